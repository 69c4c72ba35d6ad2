/*
 * Turns the credits file's JSON into entries and writes the text shown for one of them. Load
 * fetches the text and hands it to Parse, which checks and copies each entry; Details works on a
 * finished entry alone. Reading is all or nothing: one bad entry discards the whole list and
 * leaves a message in `error`.
 */
#include "game/screens/CreditsList.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/scene/DataFolders.h"
#include "engine/scene/Resources.h"

namespace {

// A missing key and a value that isn't a string both give an empty string, where a plain get would
// throw on the wrong type.
std::string Text(const nlohmann::json& entry, const char* key) {
  const auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<std::vector<CreditEntry>> CreditsList::Load(std::string& error) {
  const std::optional<std::string> text = engine::Resources::LoadText(kFile);
  if (!text) {
    error = std::string(kFile) + " not found in:\n" + engine::DataFolders::Describe();
    return std::nullopt;
  }
  // Parse describes the fault without knowing the file, so its message is caught here and prefixed
  // with the file's name.
  std::string fault;
  auto entries = Parse(*text, fault);
  if (!entries) error = std::string(kFile) + ": " + fault;
  return entries;
}

std::optional<std::vector<CreditEntry>> CreditsList::Parse(std::string_view text, std::string& error) {
  // With exceptions turned off, malformed text comes back as a discarded value, tested first
  // below.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  // The order matters: reading a missing key from a const JSON object is undefined, so contains
  // comes before the lookup.
  if (json.is_discarded() || !json.is_object() || !json.contains("entries") || !json["entries"].is_array()) {
    error = "not a credits file (a JSON object with a list \"entries\")";
    return std::nullopt;
  }
  std::vector<CreditEntry> entries;
  for (const nlohmann::json& e : json["entries"]) {
    if (!e.is_object()) {
      // Earlier entries have all been stored, so size plus one is this entry's position counted
      // from 1: after two good ones it reports "entry 3".
      error = "entry " + std::to_string(entries.size() + 1) + " is not an object";
      return std::nullopt;
    }
    CreditEntry entry{Text(e, "kind"),    Text(e, "name"),     Text(e, "version"),
                      Text(e, "licence"), Text(e, "homepage"), {}};
    if (entry.name.empty() || entry.licence.empty()) {
      error = "entry " + std::to_string(entries.size() + 1) + " has no name or no licence";
      return std::nullopt;
    }
    // Holders are optional: anything but a list is ignored, and so are items in it that aren't
    // strings.
    if (const auto c = e.find("copyright"); c != e.end() && c->is_array())
      for (const nlohmann::json& line : *c)
        if (line.is_string()) entry.copyright.push_back(line.get<std::string>());
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string CreditsList::Details(const CreditEntry& entry) {
  // The fallback also guarantees a first character to capitalise: "font" under "MIT" begins "Font,
  // licence: MIT".
  std::string kind = entry.kind.empty() ? std::string("Library") : entry.kind;
  kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
  std::string text = kind + ", licence: " + entry.licence;
  for (const std::string& line : entry.copyright) text += "\n" + line;
  if (!entry.homepage.empty()) text += "\n" + entry.homepage;
  return text;
}
