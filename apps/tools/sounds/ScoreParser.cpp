/*
 * Turns the text of a score into a Score, or into an error that names the line at fault. The text
 * is cut into lines of tokens, then Parser::Run takes the statements in order, filling in
 * settings, instruments and patterns and queueing the placements. Placements become notes only
 * after the last line, so an 'at' may name an instrument or pattern defined further down.
 * Beats-per-bar is used while patterns and placements are being read, so it has to stand above
 * them to count. Problems are thrown as ParseError by Fail and turned into a Result in Parse.
 */
#include "apps/tools/sounds/ScoreParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace sounds {
namespace {

// Each word carries its line number, counted from 1, so that a fault found much later can still be
// reported where it was written.
struct Token {
  std::string text;
  int line = 0;
};

// One step of a pattern: notes (or a rest) with a length, pitches still as written.
struct Step {
  double offset = 0.0;  // beats from the pattern's start
  double length = 0.0;
  std::vector<std::string> pitches;  // empty for a rest
  std::optional<int> velocity;
  int line = 0;
};

// The length is the sum of all steps, rests included, and is also the distance between two
// repeats.
struct Pattern {
  std::vector<Step> steps;
  double length = 0.0;
  int line = 0;
};

// An 'at' statement, held by name until everything is read. The beat counts from 0 at the start of
// the piece, though the text counts bars and beats from 1.
struct Placement {
  double beat = 0.0;
  std::string instrument, pattern;
  int transpose = 0, repeat = 1;
  int line = 0;
};

// Thrown inside the parser only, caught by Parse.
struct ParseError {
  int line;
  std::string message;
};

// Being [[noreturn]], it lets callers use an optional right after the check that calls it, with no
// else branch.
[[noreturn]] void Fail(int line, std::string message) {
  throw ParseError{line, std::move(message)};
}

// The whole text must be consumed, so "1x" is refused. from_chars also reads "inf" and "nan",
// which is why the result must be finite.
std::optional<double> Number(std::string_view text) {
  double v = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A value too large for int comes back as an error code, so it is refused rather than wrapped. A
// minus sign is read, a leading plus is not.
std::optional<int> Integer(std::string_view text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// "1/2", "3/2", "0.25", "2": a length or a position in beats.
std::optional<double> Beats(std::string_view text) {
  // "3/2" gives 1.5. The denominator is checked before the division, so zero cannot reach it.
  if (const size_t slash = text.find('/'); slash != std::string_view::npos) {
    const auto num = Integer(text.substr(0, slash));
    const auto den = Integer(text.substr(slash + 1));
    if (!num || !den || *den <= 0) return std::nullopt;
    return static_cast<double>(*num) / *den;
  }
  return Number(text);
}

int IntegerIn(const Token& t, int lo, int hi, std::string_view what) {
  const auto v = Integer(t.text);
  if (!v || *v < lo || *v > hi)
    Fail(t.line, std::string(what) + " must be a whole number " + std::to_string(lo) + ".." + std::to_string(hi) +
                     ", not '" + t.text + "'");
  return *v;
}

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, by)) parts.push_back(part);
  // getline yields nothing after a final separator. Adding the empty part makes "C4:" two parts,
  // so the caller sees a missing length instead of a bare pitch.
  if (!text.empty() && text.back() == by) parts.emplace_back();
  return parts;
}

// An instrument's whole-number settings: MIDI controller values and the like.
struct WholeSetting {
  std::string_view key;
  // A pointer to member, so one branch in Instrument can set whichever field the table names.
  int Score::Instrument::*field;
  int lo, hi;
  std::string_view what;
};
// The limits are inclusive. Velocity starts at 1 because MIDI reads a note-on with velocity 0 as a
// note-off. 'kit' is stored as written, while 'program' is written from 1 and lowered by one.
constexpr WholeSetting kWholeSettings[] = {
    {"kit", &Score::Instrument::program, 0, 127, "the kit"},
    {"bank", &Score::Instrument::bank, 0, 128, "the bank"},
    {"volume", &Score::Instrument::volume, 0, 127, "the volume"},
    {"pan", &Score::Instrument::pan, 0, 127, "the pan"},
    {"reverb", &Score::Instrument::reverb, 0, 127, "the reverb"},
    {"chorus", &Score::Instrument::chorus, 0, 127, "the chorus"},
    {"velocity", &Score::Instrument::velocity, 1, 127, "the velocity"},
};

const WholeSetting* FindSetting(std::string_view key) {
  for (const WholeSetting& s : kWholeSettings)
    if (s.key == key) return &s;
  return nullptr;
}

// Good for one Run: the results gather in score_ and patterns_, so a second Run would find its
// names already defined.
class Parser {
 public:
  explicit Parser(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      // Counted before empty lines are dropped, so messages match the lines of the text.
      ++number;
      if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
      // Group brackets are tokens of their own even when written against a note.
      std::string spaced;
      // "(C4:1 D4:1)*2" becomes the five words "(", "C4:1", "D4:1", ")" and "*2", the form Expand
      // looks for.
      for (char c : line) {
        if (c == '(' || c == ')') {
          spaced += ' ';
          spaced += c;
          spaced += ' ';
        } else {
          spaced += c;
        }
      }
      std::istringstream words(spaced);
      std::vector<Token> tokens;
      for (std::string w; words >> w;) tokens.push_back({w, number});
      // Only lines with at least one token are kept; the methods below rely on this when they read
      // l[0] unchecked.
      if (!tokens.empty()) lines_.push_back(std::move(tokens));
    }
  }

  Score Run() {
    for (size_t i = 0; i < lines_.size(); ++i) {
      const std::vector<Token>& l = lines_[i];
      const std::string& word = l[0].text;
      if (word == "tempo") {
        score_.tempo = NumberIn(Only(l), 20, 400, "the tempo");
      } else if (word == "beats-per-bar") {
        score_.beatsPerBar = IntegerIn(Only(l), 1, 16, "beats-per-bar");
      } else if (word == "loop") {
        score_.loopBars = IntegerIn(Only(l), 1, 1000, "the loop's bar count");
      } else if (word == "tail") {
        score_.tailSeconds = NumberIn(Only(l), 0, 30, "the tail");
      } else if (word == "instrument") {
        Instrument(l);
      } else if (word == "pattern") {
        // Moves on to the pattern's 'end' line, and the loop's own step then passes it. An 'end'
        // met by this loop is therefore a stray one.
        i = PatternAt(i);
      } else if (word == "at") {
        PlacementFrom(l);
      } else if (word == "end") {
        Fail(l[0].line, "'end' without a pattern");
      } else {
        Fail(l[0].line, "unknown statement '" + word + "'");
      }
    }
    // By now the loop length is final too, so the check in Place holds wherever 'loop' was
    // written.
    for (const Placement& p : placements_) Place(p);
    if (score_.notes.empty()) Fail(lines_.empty() ? 1 : lines_.back()[0].line, "the score plays no notes");
    // Ordered by start, then instrument, then key. The stable sort keeps notes equal in all three
    // in the order they were placed.
    std::stable_sort(score_.notes.begin(), score_.notes.end(), [](const Score::Note& a, const Score::Note& b) {
      if (a.beat != b.beat) return a.beat < b.beat;
      if (a.instrument != b.instrument) return a.instrument < b.instrument;
      return a.key < b.key;
    });
    return score_;
  }

 private:
  static const Token& Only(const std::vector<Token>& l) {
    if (l.size() != 2) Fail(l[0].line, "'" + l[0].text + "' takes one value");
    return l[1];
  }

  static double NumberIn(const Token& t, double lo, double hi, std::string_view what) {
    const auto v = Number(t.text);
    if (!v || *v < lo || *v > hi) {
      // A stream prints the limits as "20" and "400", where std::to_string would write a double as
      // "20.000000".
      std::ostringstream m;
      m << what << " must be a number " << lo << ".." << hi << ", not '" << t.text << "'";
      Fail(t.line, m.str());
    }
    return *v;
  }

  // Settings may come in any order and a later one wins: 'bank' after 'percussion' replaces the
  // 128 that 'percussion' set.
  void Instrument(const std::vector<Token>& l) {
    if (l.size() < 3) Fail(l[0].line, "an instrument needs a name and 'program N' or 'percussion'");
    // The synthesizer has sixteen channels, one for each instrument.
    if (score_.instruments.size() == 16) Fail(l[0].line, "a score has at most 16 instruments");
    Score::Instrument in;
    in.name = l[1].text;
    for (const auto& other : score_.instruments)
      if (other.name == in.name) Fail(l[1].line, "instrument '" + in.name + "' is defined twice");
    // Set by 'program' or 'percussion' only; a 'kit' or 'bank' alone does not say what the
    // instrument is.
    bool sound = false;
    for (size_t k = 2; k < l.size(); ++k) {
      const std::string& key = l[k].text;
      if (key == "percussion") {
        in.percussion = true;
        in.bank = 128;
        sound = true;
        continue;
      }
      if (k + 1 >= l.size()) Fail(l[k].line, "'" + key + "' needs a value");
      // Steps onto the value, so the loop goes on with the next setting. The key is then at k - 1,
      // and the reference to it still holds.
      const Token& v = l[++k];
      if (key == "program") {
        // "program 57" is stored as 56.
        in.program = IntegerIn(v, 1, 128, "the program") - 1;
        sound = true;
      } else if (key == "gate") {
        in.gate = NumberIn(v, 0.01, 1.0, "the gate");
      } else if (const WholeSetting* setting = FindSetting(key)) {
        in.*setting->field = IntegerIn(v, setting->lo, setting->hi, setting->what);
      } else {
        Fail(l[k - 1].line, "unknown instrument setting '" + key + "'");
      }
    }
    if (!sound) Fail(l[0].line, "instrument '" + in.name + "' needs 'program N' or 'percussion'");
    score_.instruments.push_back(in);
  }

  // Reads the pattern that starts on line i; returns the index of its 'end' line.
  size_t PatternAt(size_t i) {
    const std::vector<Token>& head = lines_[i];
    if (head.size() != 2) Fail(head[0].line, "a pattern needs one name: 'pattern NAME'");
    const std::string name = head[1].text;
    if (patterns_.count(name)) Fail(head[1].line, "pattern '" + name + "' is defined twice");
    std::vector<Token> body;
    size_t j = i + 1;
    for (; j < lines_.size(); ++j) {
      if (lines_[j][0].text == "end") {
        if (lines_[j].size() != 1) Fail(lines_[j][0].line, "'end' stands alone on its line");
        break;
      }
      // The lines are joined into one run of tokens, so a group may open on one line and close on
      // another.
      body.insert(body.end(), lines_[j].begin(), lines_[j].end());
    }
    if (j == lines_.size()) Fail(head[0].line, "pattern '" + name + "' has no 'end'");
    Pattern p;
    p.line = head[0].line;
    for (const Token& t : Expand(body)) {
      if (t.text == "|") {
        const double bar = score_.beatsPerBar;
        // remainder measures the distance to the nearest multiple of the bar, above or below. In
        // 4-beat bars a length of 3 gives -1 and fails, while 3.9999999, as summed fractions may
        // leave it, passes.
        if (std::fabs(std::remainder(p.length, bar)) > 1e-6) {
          std::ostringstream m;
          m << "bar line after " << p.length << " beats: the bar before it is not " << score_.beatsPerBar
            << " beats long";
          Fail(t.line, m.str());
        }
        continue;
      }
      Step s = StepFrom(t);
      // Taken before the length grows: "C4:1 r:1/2 D4:1" gets the offsets 0, 1 and 1.5.
      s.offset = p.length;
      p.length += s.length;
      p.steps.push_back(s);
    }
    if (p.steps.empty()) Fail(head[0].line, "pattern '" + name + "' has no notes");
    patterns_[name] = p;
    return j;
  }

  // Writes out every ( ... )*N group.
  static std::vector<Token> Expand(const std::vector<Token>& body) {
    std::vector<Token> out;
    for (size_t k = 0; k < body.size(); ++k) {
      // A group's own ')' is stepped over below, so one met here has no opening bracket.
      if (body[k].text == ")") Fail(body[k].line, "')' without '('");
      if (body[k].text != "(") {
        out.push_back(body[k]);
        continue;
      }
      size_t close = k + 1;
      while (close < body.size() && body[close].text != ")") {
        if (body[close].text == "(") Fail(body[close].line, "groups cannot be nested");
        ++close;
      }
      if (close == body.size()) Fail(body[k].line, "'(' without ')'");
      int times = 1;
      if (close + 1 < body.size() && body[close + 1].text.starts_with("*")) {
        const auto n = Integer(std::string_view(body[close + 1].text).substr(1));
        if (!n || *n < 1 || *n > 256)
          Fail(body[close + 1].line, "a group repeats 1..256 times, not '" + body[close + 1].text + "'");
        times = *n;
      } else {
        Fail(body[close].line, "a group ends with ')*N', the number of times it plays");
      }
      // Copies what lies between the brackets, bar lines included, so those are checked again on
      // each round. The copies keep their line numbers for messages.
      for (int r = 0; r < times; ++r) out.insert(out.end(), body.begin() + k + 1, body.begin() + close);
      // Leaves k on the "*N" token, which the loop's step then passes.
      k = close + 1;
    }
    return out;
  }

  // "C4+E4:1/2:100" gives the pitches C4 and E4, length 0.5 and velocity 100. Pitches stay text
  // because only the instrument a pattern is placed with decides whether a name is a drum or a
  // note.
  static Step StepFrom(const Token& t) {
    const std::vector<std::string> parts = Split(t.text, ':');
    if (parts.size() < 2 || parts.size() > 3 || parts[0].empty())
      Fail(t.line, "'" + t.text + "' is not a note: write PITCH:LENGTH or PITCH:LENGTH:VELOCITY");
    Step s;
    s.line = t.line;
    const auto length = Beats(parts[1]);
    if (!length || *length <= 0.0 || *length > 64.0)
      Fail(t.line, "'" + t.text + "': the length must be a number of beats above 0 (1, 1/2, 0.25)");
    s.length = *length;
    if (parts.size() == 3) {
      const auto v = Integer(parts[2]);
      if (!v || *v < 1 || *v > 127) Fail(t.line, "'" + t.text + "': the velocity must be 1..127");
      s.velocity = *v;
    }
    // A rest keeps its pitches empty but still has a length, so it moves the following steps
    // along.
    if (parts[0] != "r") s.pitches = Split(parts[0], '+');
    for (const std::string& pitch : s.pitches)
      if (pitch.empty()) Fail(t.line, "'" + t.text + "': an empty pitch in the chord");
    return s;
  }

  void PlacementFrom(const std::vector<Token>& l) {
    if (l.size() < 4) Fail(l[0].line, "write 'at BAR[:BEAT] INSTRUMENT PATTERN [transpose N] [repeat N]'");
    Placement p;
    p.line = l[0].line;
    const std::vector<std::string> where = Split(l[1].text, ':');
    // Three or more parts leave the bar unset, which the check below refuses. A missing beat means
    // beat 1.
    const auto bar = where.size() <= 2 ? Integer(where[0]) : std::nullopt;
    const auto beat = where.size() == 2 ? Beats(where[1]) : std::optional<double>(1.0);
    if (!bar || *bar < 1 || !beat || *beat < 1.0 || *beat >= score_.beatsPerBar + 1.0)
      Fail(l[1].line, "'" + l[1].text + "' is not a place: write BAR or BAR:BEAT, counting from 1");
    // In 4-beat bars "3:2.5" is (3 - 1) * 4 + 1.5 = 9.5 beats from the start.
    p.beat = (*bar - 1) * score_.beatsPerBar + (*beat - 1.0);
    p.instrument = l[2].text;
    p.pattern = l[3].text;
    for (size_t k = 4; k < l.size(); k += 2) {
      if (k + 1 >= l.size()) Fail(l[k].line, "'" + l[k].text + "' needs a value");
      if (l[k].text == "transpose")
        p.transpose = IntegerIn(l[k + 1], -48, 48, "the transposition");
      else if (l[k].text == "repeat")
        p.repeat = IntegerIn(l[k + 1], 1, 1000, "the repeat count");
      else
        Fail(l[k].line, "unknown placement setting '" + l[k].text + "'");
    }
    placements_.push_back(p);
  }

  // Writes the pattern's notes into the score once for each repeat, looking up its names now that
  // all are defined.
  void Place(const Placement& p) {
    int index = -1;
    for (size_t k = 0; k < score_.instruments.size(); ++k)
      if (score_.instruments[k].name == p.instrument) index = static_cast<int>(k);
    if (index < 0) Fail(p.line, "no instrument named '" + p.instrument + "'");
    const auto found = patterns_.find(p.pattern);
    if (found == patterns_.end()) Fail(p.line, "no pattern named '" + p.pattern + "'");
    const Pattern& pattern = found->second;
    const Score::Instrument& in = score_.instruments[static_cast<size_t>(index)];
    const auto loop = score_.LoopBeats();
    for (int r = 0; r < p.repeat; ++r) {
      for (const Step& s : pattern.steps) {
        // A 4-beat pattern placed at beat 8 starts its step at offset 1.5 on beat 9.5, and on 13.5
        // the second time.
        const double beat = p.beat + r * pattern.length + s.offset;
        // Only note starts are held to the loop: rests may run past its end, and so may a note
        // that begins inside it. The small margin treats a start that rounding left just short of
        // the end as being on it.
        if (!s.pitches.empty() && loop && beat >= *loop - 1e-9) {
          std::ostringstream m;
          m << "pattern '" << p.pattern << "' placed here starts a note at bar "
            << static_cast<int>(beat / score_.beatsPerBar) + 1 << ", past the end of the " << *score_.loopBars
            << "-bar loop";
          Fail(p.line, m.str());
        }
        for (const std::string& pitch : s.pitches) {
          // A plain number is taken as a MIDI key for either sort of instrument; names are tried
          // only after that.
          std::optional<int> key = Integer(pitch);
          if (!key) key = in.percussion ? ScoreParser::DrumKey(pitch) : ScoreParser::NoteKey(pitch);
          if (!key)
            Fail(s.line, "'" + pitch + "' is not " + (in.percussion ? "a drum" : "a note") + " (played by '" + in.name +
                             "' from line " + std::to_string(p.line) + ")");
          // Drum keys choose a sound rather than a pitch, so transposing leaves them alone.
          const int k = *key + (in.percussion ? 0 : p.transpose);
          // Needed without transposition as well, since a pitch written as a number has not been
          // range-checked yet.
          if (k < 0 || k > 127) Fail(s.line, "'" + pitch + "' transposed leaves the MIDI range 0..127");
          score_.notes.push_back({beat, s.length, k, s.velocity.value_or(in.velocity), index});
        }
      }
    }
  }

  std::vector<std::vector<Token>> lines_;
  std::map<std::string, Pattern> patterns_;
  std::vector<Placement> placements_;
  Score score_;
};

}  // namespace

// The result holds either a score and an empty error, or no score and a message such as
// "Finish.score:12: ...". Exceptions other than ParseError pass through to the caller.
ScoreParser::Result ScoreParser::Parse(std::string_view text, std::string_view name) {
  try {
    return {Parser(text).Run(), {}};
  } catch (const ParseError& e) {
    return {std::nullopt, std::string(name) + ":" + std::to_string(e.line) + ": " + e.message};
  }
}

// Bytes are read unchanged; a carriage return before a line break counts as white space when the
// line is cut into words.
ScoreParser::Result ScoreParser::ParseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, path + ": cannot be read"};
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

std::optional<int> ScoreParser::NoteKey(std::string_view name) {
  // Semitones above the C that begins the octave, so A and B lie above C within the same octave
  // number.
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int key = kSteps[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#')
    ++key, ++at;
  else if (name[at] == 'b')
    --key, ++at;
  const auto octave = Integer(name.substr(at));
  if (!octave || *octave < -1 || *octave > 9) return std::nullopt;
  // C4 is 0 + 5 * 12 = 60 and Bb3 is 10 + 4 * 12 = 58. The range is checked afterwards because the
  // ends of the scale can leave it: G9 is 127, but A9 would be 129.
  key += (*octave + 1) * 12;
  if (key < 0 || key > 127) return std::nullopt;
  return key;
}

// Names must match exactly, in lower case. Keys without a name here, such as 62, can still be
// written as numbers, which Place tries first.
std::optional<int> ScoreParser::DrumKey(std::string_view name) {
  static const std::map<std::string_view, int> kDrums = {
      {"kick2", 35},        {"kick", 36},         {"sidestick", 37}, {"snare", 38},     {"clap", 39},
      {"snare2", 40},       {"floortom", 41},     {"hat", 42},       {"floortom2", 43}, {"pedalhat", 44},
      {"lowtom", 45},       {"openhat", 46},      {"midtom", 47},    {"midtom2", 48},   {"crash", 49},
      {"hightom", 50},      {"ride", 51},         {"china", 52},     {"ridebell", 53},  {"tambourine", 54},
      {"splash", 55},       {"cowbell", 56},      {"crash2", 57},    {"vibraslap", 58}, {"ride2", 59},
      {"bongo", 60},        {"lowbongo", 61},     {"conga", 63},     {"lowconga", 64},  {"timbale", 65},
      {"agogo", 67},        {"cabasa", 69},       {"shaker", 70},    {"claves", 75},    {"woodblock", 76},
      {"lowwoodblock", 77}, {"mutetriangle", 80}, {"triangle", 81},
  };
  const auto it = kDrums.find(name);
  if (it == kDrums.end()) return std::nullopt;
  return it->second;
}

}  // namespace sounds
