/*
 * Turns the text of a clip into an engine animation in two stages. ParseClipText cuts the text
 * into numbered lines and feeds them in order to a Reader, which fills a ClipText and gathers
 * faults instead of stopping at the first. Finish then makes the checks that need the whole file
 * and gives the result only if nothing failed. BuildClip turns that result into tracks and events
 * without checking it again, so it must get the same bone list the text was parsed with.
 */
#include "content/characters/ClipText.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace content {

namespace {

// Splits at spaces, tabs and carriage returns; the last lets files with Windows line ends read the
// same. The words are views into `line`, valid only while its text lives.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    // After trailing blanks `j` equals `i`, and no empty word is added.
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// The whole word must be one finite number: "1.5" passes, while "1.5x", "+1", "inf" and "nan" give
// nothing.
std::optional<float> Number(std::string_view word) {
  float value = 0.0f;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Stream formatting keeps messages short: 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
std::string Text(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Holds the clip so far and the state of the key being read. Lines must come in file order, with
// Finish called once at the end.
class Reader {
 public:
  Reader(const std::string& file, const std::vector<std::string>& bones, std::vector<std::string>& errors)
      : file_(file), bones_(bones), errors_(errors) {}

  // Reading goes on after a fault, so one pass can report several, but the clip is then withheld.
  void Fail(int line, const std::string& message) {
    errors_.push_back(file_ + ":" + std::to_string(line) + ": " + message);
    failed_ = true;
  }

  void Line(int line, std::string_view raw) {
    // The comment is cut before the words are split, so a '#' ends the line even inside a name.
    if (size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
    const std::vector<std::string_view> w = Words(raw);
    if (w.empty()) return;
    const std::string_view verb = w[0];
    if (verb == "clip") {
      if (w.size() != 2) return Fail(line, "clip takes one name");
      if (!clip_.name.empty()) return Fail(line, "a second clip line");
      clip_.name = std::string(w[1]);
      return;
    }
    if (clip_.name.empty()) return Fail(line, "the file must start with 'clip NAME'");
    if (verb == "wrap") {
      if (w.size() != 2 || (w[1] != "once" && w[1] != "loop")) return Fail(line, "wrap takes 'once' or 'loop'");
      clip_.wrap = w[1] == "once" ? engine::AnimationWrapMode::Once : engine::AnimationWrapMode::Loop;
      return;
    }
    if (verb == "event") {
      // Events may stand anywhere after the clip line. Whether they lie within the clip is checked
      // in Finish, as the length is unknown until the last key.
      if (w.size() != 3 && w.size() != 4) return Fail(line, "event takes TIME FUNCTION [NUMBER]");
      std::optional<float> time = Number(w[1]);
      if (!time || *time < 0.0f) return Fail(line, "bad event time '" + std::string(w[1]) + "'");
      ClipEventText event{*time, std::string(w[2]), std::nullopt, line};
      if (w.size() == 4) {
        event.number = Number(w[3]);
        if (!event.number) return Fail(line, "bad event number '" + std::string(w[3]) + "'");
      }
      clip_.events.push_back(std::move(event));
      return;
    }
    if (verb == "key") {
      // Checks the previous key first, before its line number and seen marks are overwritten
      // below.
      EndKey();
      if (w.size() != 2) return Fail(line, "key takes one time");
      std::optional<float> time = Number(w[1]);
      if (!time) return Fail(line, "bad key time '" + std::string(w[1]) + "'");
      if (clip_.keys.empty() && *time != 0.0f) return Fail(line, "the first key must be at time 0");
      if (!clip_.keys.empty() && *time <= clip_.keys.back().time)
        return Fail(line,
                    "key time " + Text(*time) + " is not after the key before (" + Text(clip_.keys.back().time) + ")");
      // Every bone gets a zero rotation in a slot at its own index; the bone lines that follow
      // fill the slots in any order.
      clip_.keys.push_back({*time, engine::Vec3(0.0f), std::vector<engine::Vec3>(bones_.size(), engine::Vec3(0.0f))});
      keyLine_ = line;
      seen_.assign(bones_.size(), false);
      offsetSeen_ = false;
      return;
    }
    // Lines inside a key: the offset or a bone.
    if (keyLine_ == 0) return Fail(line, "'" + std::string(verb) + "' before the first key");
    if (w.size() != 4) return Fail(line, std::string(verb) + " takes X Y Z");
    engine::Vec3 v(0.0f);
    for (int i = 0; i < 3; ++i) {
      std::optional<float> n = Number(w[static_cast<size_t>(i) + 1]);
      if (!n) return Fail(line, "bad number '" + std::string(w[static_cast<size_t>(i) + 1]) + "'");
      v[i] = *n;
    }
    ClipPose& key = clip_.keys.back();
    if (verb == "offset") {
      if (offsetSeen_) return Fail(line, "a second offset in the key at " + Text(key.time));
      offsetSeen_ = true;
      key.offset = v;
      return;
    }
    // The position of the name in `bones_` is also the index of its rotation.
    for (size_t b = 0; b < bones_.size(); ++b) {
      if (bones_[b] != verb) continue;
      if (seen_[b]) return Fail(line, "bone " + bones_[b] + " twice in the key at " + Text(key.time));
      seen_[b] = true;
      key.degrees[b] = v;
      return;
    }
    Fail(line, "unknown bone '" + std::string(verb) + "'");
  }

  // Checks the key just read lists every bone and its offset.
  void EndKey() {
    if (keyLine_ == 0) return;
    std::string missing;
    for (size_t b = 0; b < bones_.size(); ++b)
      if (!seen_[b]) missing += (missing.empty() ? "" : ", ") + bones_[b];
    // The offset goes to the front of the list, as in "lacks offset, Hips, Head".
    if (!offsetSeen_) missing = "offset" + (missing.empty() ? "" : ", " + missing);
    if (!missing.empty()) Fail(keyLine_, "the key at " + Text(clip_.keys.back().time) + " lacks " + missing);
  }

  std::optional<ClipText> Finish(int lastLine) {
    EndKey();
    if (clip_.name.empty()) Fail(lastLine, "no 'clip NAME' line");
    if (!failed_ && clip_.keys.size() < 2) Fail(lastLine, "a clip needs at least two keys");
    // Tested again because the key count check may just have failed; `keys.back()` needs at least
    // one key.
    if (!failed_) {
      const float length = clip_.keys.back().time;
      for (const ClipEventText& e : clip_.events)
        if (e.time > length)
          Fail(e.line,
               "event " + e.function + " at " + Text(e.time) + " is past the clip's end (" + Text(length) + ")");
    }
    if (failed_) return std::nullopt;
    // Moves the clip out, leaving the reader spent.
    return std::move(clip_);
  }

 private:
  // The three references belong to the caller and must outlive the reader.
  const std::string& file_;
  const std::vector<std::string>& bones_;
  std::vector<std::string>& errors_;
  ClipText clip_;
  bool failed_ = false;
  // Line of the open key. Lines count from 1, so 0 means no key yet.
  int keyLine_ = 0;
  std::vector<bool> seen_;
  bool offsetSeen_ = false;
};

}  // namespace

std::optional<ClipText> ParseClipText(std::string_view text, const std::string& file,
                                      const std::vector<std::string>& bones, std::vector<std::string>& errors) {
  Reader reader(file, bones, errors);
  int line = 0;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    ++line;
    reader.Line(line, text.substr(at, end - at));
    at = end + 1;
  }
  return reader.Finish(line);
}

// Needs at least one key and one bone, since it reads the last key and the first bone.
std::shared_ptr<engine::AnimationClip> BuildClip(const ClipText& text, const std::vector<std::string>& bones,
                                                 engine::Vec3 hipsRest) {
  auto clip = std::make_shared<engine::AnimationClip>(text.name, text.wrap);
  clip->SetLength(text.keys.back().time);
  for (size_t b = 0; b < bones.size(); ++b) {
    std::vector<engine::AnimationClip::EulerKey> rotation;
    rotation.reserve(text.keys.size());
    for (const ClipPose& k : text.keys) rotation.push_back({k.time, k.degrees[b]});
    clip->SetRotationEuler(bones[b], rotation);
  }
  std::vector<engine::Vec3Key> hips;
  // Offsets are relative: a rest height of 0.93 with an offset of -0.1 puts the hips at 0.83.
  for (const ClipPose& k : text.keys) hips.push_back({k.time, hipsRest + k.offset});
  clip->SetPositionKeys(bones.front(), hips);
  for (const ClipEventText& e : text.events) {
    if (e.number)
      clip->AddEvent(e.time, e.function, *e.number);
    else
      clip->AddEvent(e.time, e.function);
  }
  return clip;
}

}  // namespace content
