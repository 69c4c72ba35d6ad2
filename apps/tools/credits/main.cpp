// Writes the credits the game shows: every library, font and sound bank the game is made with and
// ships, as scripts/deps lists them (its arrays `libraries`, `fonts` and `sound_banks`), each with
// its version, home page, copyright holders and licence from the package's Debian copyright file.
//
//   longshot_credits --deps scripts/deps --doc /usr/share/doc --status /var/lib/dpkg/status --out FILE.json
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "apps/tools/credits/Notice.h"
#include "apps/tools/credits/ShellLists.h"

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: longshot_credits --deps scripts/deps --doc /usr/share/doc --status /var/lib/dpkg/status --out FILE.json";

int Fail(const std::string& message) {
  std::fprintf(stderr, "longshot_credits: %s\n", message.c_str());
  return 1;
}

// An empty file counts as read: copying nothing sets the fail bit on the string stream, not on
// `in`, whose bad bit is the one tested.
bool ReadWhole(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

// The lists of scripts/deps and what each holds.
struct Kind {
  const char* list;
  const char* kind;
};
constexpr Kind kKinds[] = {{"libraries", "library"}, {"fonts", "font"}, {"sound_banks", "sound bank"}};

}  // namespace

int main(int argc, char** argv) {
  fs::path deps, doc, status, out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so this is tested before the option's name: a lone unknown
    // option at the end is reported as needing a value.
    if (i + 1 >= argc) return Fail("'" + arg + "' needs a value\n" + kUsage);
    const std::string value = argv[++i];
    if (arg == "--deps")
      deps = value;
    else if (arg == "--doc")
      doc = value;
    else if (arg == "--status")
      status = value;
    else if (arg == "--out")
      out = value;
    else
      return Fail("unknown option '" + arg + "'\n" + kUsage);
  }
  if (deps.empty() || doc.empty() || status.empty() || out.empty()) return Fail(kUsage);

  std::string script, statusText;
  if (!ReadWhole(deps, script)) return Fail(deps.string() + ": cannot be read");
  if (!ReadWhole(status, statusText)) return Fail(status.string() + ": cannot be read");
  std::map<std::string, credits::Installed> installed;
  // emplace keeps the first entry when a package name occurs more than once in the status text.
  for (auto& [name, facts] : credits::ReadStatus(statusText)) installed.emplace(name, facts);

  nlohmann::json entries = nlohmann::json::array();
  for (const Kind& kind : kKinds) {
    std::string error;
    const auto packages = credits::ReadShellArray(script, kind.list, error);
    // All the arrays in kKinds are required: a missing or empty one ends the run before anything
    // is written.
    if (!packages) return Fail(deps.string() + ": " + error);
    for (const std::string& package : *packages) {
      const fs::path file = doc / package / "copyright";
      std::string text;
      if (!ReadWhole(file, text))
        return Fail(file.string() + ": cannot be read (is " + package + " installed? scripts/deps installs it)");
      credits::Notice notice = credits::ReadCopyright(text);
      // Empty when no paragraph covering all files names a licence, or when a free-form file has
      // none of the known phrases. The run stops here, so no entry goes out without a licence.
      if (notice.licence.empty()) return Fail(file.string() + ": names no licence for the project's files");
      const auto facts = installed.find(package);
      // Free-form files never set a name, so they are listed under the package's synopsis, or
      // under the package name if dpkg's status does not show it as installed.
      if (notice.name.empty()) notice.name = facts != installed.end() ? facts->second.synopsis : package;
      // Packages of one project (the GL and EGL headers of libglvnd) make one entry.
      bool merged = false;
      // Name and kind together identify an entry, so a font and a library of the same name stay
      // apart. A merged package adds only its own name: version, holders and licence remain those
      // of the package listed first.
      for (auto& e : entries)
        if (e["name"] == notice.name && e["kind"] == kind.kind) {
          e["packages"].push_back(package);
          merged = true;
        }
      if (merged) continue;
      // "packages" is an array even for a single package, because the merge above pushes onto it.
      // A package that is not in `installed` gets an empty version.
      entries.push_back({{"kind", kind.kind},
                         {"name", notice.name},
                         {"version", facts != installed.end() ? facts->second.version : ""},
                         {"packages", {package}},
                         {"homepage", notice.homepage},
                         {"licence", notice.licence},
                         {"copyright", notice.copyright},
                         {"licenceText", notice.licenceText}});
    }
  }

  const nlohmann::json credits = {{"generatedFrom", deps.filename().string()}, {"entries", entries}};
  std::error_code ec;
  // The error code is not looked at here; if the directory is really missing, opening the partial
  // file fails and is reported below.
  fs::create_directories(out.parent_path(), ec);
  // Written beside the target and then renamed over it, so a failed write leaves the earlier
  // credits file in place. Being in the same directory keeps both names on one file system, which
  // rename needs.
  const fs::path partial = out.string() + ".partial";
  {
    // The inner block closes the stream, and so flushes it, before the rename.
    std::ofstream o(partial, std::ios::binary | std::ios::trunc);
    o << credits.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    if (!o) return Fail(partial.string() + ": cannot be written");
  }
  fs::rename(partial, out, ec);
  if (ec) return Fail(out.string() + ": cannot be written (" + ec.message() + ")");
  std::printf("longshot_credits: %zu entries in %s\n", entries.size(), out.string().c_str());
  return 0;
}
