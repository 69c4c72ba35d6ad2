#pragma once
// What the credits say about one package, read from its Debian copyright file
// (/usr/share/doc/<package>/copyright) and its entry in dpkg's status file.
#include <string>
#include <string_view>
#include <vector>

#include "apps/tools/credits/Paragraphs.h"

namespace credits {

struct Notice {
  // The upstream project's name (the copyright file's Upstream-Name).
  std::string name;
  // Where the project lives (Source), or the first web address of a free-form file.
  std::string homepage;
  // The licence of the project's main files, as the file writes it ("Expat", "zlib/libpng and ...").
  std::string licence;
  // The holders of the main files, one a line, as the credits show them ("© 2013-2022 Niels Lohmann").
  std::vector<std::string> copyright;
  // The licence's full text as the file gives it (the whole file when it is free-form).
  std::string licenceText;
  // False for a copyright file that is not in the machine-readable format, read by its wording.
  bool machineReadable = true;
};

// Reads a copyright file; `name` stays empty when the file does not name its project.
Notice ReadCopyright(std::string_view text);

// A package's version and one-line description, from dpkg's status file.
struct Installed {
  std::string version;   // the upstream part (UpstreamVersion)
  std::string synopsis;  // the first line of its description
};
// The installed packages of a status file, by name (only those whose Status says installed).
std::vector<std::pair<std::string, Installed>> ReadStatus(std::string_view text);
// "1:2.26.5+dfsg-1ubuntu2" → "2.26.5": no epoch, Debian revision or repack suffix.
std::string UpstreamVersion(std::string_view debianVersion);

}  // namespace credits
