// Makes the game's music and sound effects from source: renders the music's score with
// FluidSynth and a General MIDI SoundFont into a seamless loop, synthesizes or renders the
// twelve effects, matches their loudness, and writes each as Ogg Vorbis (or WAV where that is
// smaller) with a sounds.json table of what was made.
//
//   longshot_sounds --soundfont FILE.sf2 --scores DIR --out DIR [--only NAME]...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "apps/tools/sounds/EffectKit.h"
#include "apps/tools/sounds/Effects.h"
#include "apps/tools/sounds/Loudness.h"
#include "apps/tools/sounds/ScoreParser.h"
#include "apps/tools/sounds/SoundFontSynth.h"
#include "apps/tools/sounds/SoundWriter.h"
#include "apps/tools/sounds/Targets.h"

namespace fs = std::filesystem;
using namespace sounds;

namespace {

// Returns the process's exit code, so that main can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "longshot_sounds: %s\n", message.c_str());
  return 1;
}

const char* kUsage = "usage: longshot_sounds --soundfont FILE.sf2 --scores DIR --out DIR [--only NAME]...";

// Normalises, writes and records one sound; false with `error` on failure.
bool Finish(const fs::path& out, const std::string& name, Signal signal, const NormaliseOptions& loudness,
            float quality, nlohmann::json& table, std::string& error) {
  // Checked before normalising, since no gain can bring silence up to a target. A reading of
  // exactly -60 already counts as silent.
  if (Loudness(signal) <= -60.0) {
    error = name + " came out silent";
    return false;
  }
  // This has to come before the write, so that the file holds the normalised samples. The signal
  // is this function's own, as it was passed by value.
  const double reached = Normalise(signal, loudness);
  const auto written = SoundWriter::Write(out, name, signal, quality, error);
  // Leaving here keeps the table to sounds whose files were written.
  if (!written) return false;
  // The file name is taken from the writer's result, because the extension depends on the format
  // it picked.
  table.push_back({{"name", name},
                   {"file", written->file.filename().string()},
                   {"seconds", signal.Seconds()},
                   {"frames", signal.Frames()},
                   {"channels", signal.channels},
                   {"bytes", written->bytes},
                   {"loudness", reached},
                   {"loop", loudness.periodic}});
  // filename() makes a temporary path; its c_str() stays valid until the printf call has ended.
  std::printf("  %-14s %6.2f s %8.1f KB  %6.1f LUFS  %s\n", written->file.filename().c_str(), signal.Seconds(),
              static_cast<double>(written->bytes) / 1024.0, reached, loudness.periodic ? "loop" : "");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path soundFont, scores, out;
  std::set<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Options come strictly in pairs, so a lone last argument ends here, even one that is no known
    // option.
    if (i + 1 >= argc) return Fail("'" + arg + "' needs a value\n" + kUsage);
    const std::string value = argv[++i];
    if (arg == "--soundfont")
      soundFont = value;
    else if (arg == "--scores")
      scores = value;
    else if (arg == "--out")
      out = value;
    else if (arg == "--only")
      only.insert(value);
    else
      return Fail("unknown option '" + arg + "'\n" + kUsage);
  }
  if (soundFont.empty() || scores.empty() || out.empty()) return Fail(kUsage);
  // The names given to --only are checked against this set before the SoundFont is opened, so a
  // misspelt one fails at once instead of quietly making nothing.
  std::set<std::string> known = {kMusicName};
  for (const EffectRecipe& e : Effects()) known.insert(e.name);
  for (const std::string& name : only)
    if (!known.count(name)) return Fail("--only " + name + ": no sound has that name");
  // With no --only given, every sound is wanted.
  auto wanted = [&](const std::string& name) { return only.empty() || only.count(name) > 0; };

  std::string error;
  const auto synth = SoundFontSynth::Open(soundFont.string(), error);
  if (!synth) return Fail(error);
  std::error_code ec;
  // The error_code overload reports through ec instead of throwing, and a folder that already
  // exists is no error.
  fs::create_directories(out, ec);
  if (ec) return Fail(out.string() + ": cannot be made (" + ec.message() + ")");

  nlohmann::json table = nlohmann::json::array();
  std::printf("longshot_sounds: writing %s\n", out.c_str());
  if (wanted(kMusicName)) {
    const auto parsed = ScoreParser::ParseFile((scores / (std::string(kMusicName) + ".score")).string());
    if (!parsed.score) return Fail(parsed.error);
    // Finish is told below that the music is periodic, which holds only for a score with a loop
    // length.
    if (!parsed.score->loopBars)
      return Fail(std::string(kMusicName) + ".score: the music must be a loop ('loop BARS')");
    Signal music = synth->Render(*parsed.score, error);
    // `error` is the only sign of a failed render, so it must still be empty when Render is
    // called.
    if (!error.empty()) return Fail(std::string(kMusicName) + ".score: " + error);
    if (!Finish(out, kMusicName, std::move(music), {kMusicLoudness, kCeiling, true}, kMusicQuality, table, error))
      return Fail(error);
  }
  // One kit serves all the recipes. Its failure state is looked at after each recipe, before the
  // signal is used.
  EffectKit kit(*synth, scores);
  for (const EffectRecipe& effect : Effects()) {
    if (!wanted(effect.name)) continue;
    Signal s = effect.make(kit);
    if (kit.Failed()) return Fail(effect.name + ": " + kit.Error());
    // Tested before Finish, so an effect that is too long leaves no new file. Files finished
    // earlier in the run stay, but the table is not replaced.
    if (s.Seconds() > effect.maxSeconds)
      return Fail(effect.name + " is " + std::to_string(s.Seconds()) + " s long, more than its " +
                  std::to_string(effect.maxSeconds) + " s");
    if (!Finish(out, effect.name, std::move(s), {kEffectLoudness, kCeiling, false}, kEffectQuality, table, error))
      return Fail(error);
  }

  // The table only for a full run: a partial one would list fewer sounds than the folder holds.
  if (only.empty()) {
    // The table is written beside its final place and then renamed over it, so a failed write
    // leaves the previous sounds.json whole.
    const fs::path json = out / "sounds.json";
    {
      // The enclosing block closes the stream, and so flushes it, before the rename.
      std::ofstream j(json.string() + ".tmp");
      j << nlohmann::json{{"sounds", table}}.dump(1) << "\n";
      if (!j) return Fail("cannot write " + json.string());
    }
    fs::rename(json.string() + ".tmp", json, ec);
    if (ec) return Fail("cannot replace " + json.string() + ": " + ec.message());
  }
  return 0;
}
