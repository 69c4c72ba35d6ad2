/*
 * Probes for each required file before composing anything, so that one message lists all the gaps
 * together.
 */
#include "apps/longshot/GameData.h"

#include <cstdlib>
#include <vector>

#include "engine/scene/DataFolders.h"
#include "engine/scene/Resources.h"

std::string MissingGameData() {
  std::vector<std::string> missing;
  // The tables are looked up without an extension; ".txt" is added for the message alone.
  for (const char* table : {"Data/BallData", "Data/CharacterData", "Data/MissionData"})
    if (!engine::Resources::FindText(table)) missing.push_back(std::string(table) + ".txt");
  for (const char* file : {"ui/atlas.json", "ui/atlas.png"})
    if (!engine::DataFolders::Find(file)) missing.push_back(file);
  if (missing.empty()) return {};

  std::string text = "the game's data was not found: ";
  for (size_t i = 0; i < missing.size(); ++i) text += (i ? ", " : "") + missing[i];
  text += "\nLooked in:\n" + engine::DataFolders::Describe();
  const char* variable = std::getenv("LONGSHOT_ASSETS");
  // A variable that is set but empty is reported like one that is not set.
  if (!variable || !*variable) text += "  ($LONGSHOT_ASSETS is not set)\n";
  text += "Install the game again, or set LONGSHOT_ASSETS to a folder that holds Data/ and ui/.";
  return text;
}
