#pragma once
// The list the credits dialog shows: what the game is made with and ships, each with its licence,
// as the build writes it into Data/Credits.json (apps/tools/credits, from scripts/deps).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CreditEntry {
  std::string kind;  // "library", "font" or "sound bank"
  std::string name;
  std::string version;
  std::string licence;
  std::string homepage;
  std::vector<std::string> copyright;
};

class CreditsList {
 public:
  static constexpr const char* kFile = "Data/Credits.json";
  // Reads the list from the data folders; nothing, with `error` naming the file and the fault,
  // when it is missing or not a list of entries.
  static std::optional<std::vector<CreditEntry>> Load(std::string& error);
  // Reads the text of such a file; an entry without a name or licence is a fault.
  static std::optional<std::vector<CreditEntry>> Parse(std::string_view text, std::string& error);
  // The lines shown under an entry's name: its kind and licence, its holders and its home page.
  static std::string Details(const CreditEntry& entry);
};
