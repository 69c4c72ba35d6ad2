/*
 * Turns a score into stereo samples by driving FluidSynth offline. Opening loads the SoundFont
 * into a long-lived synthesizer that owns it; each render creates a second one from the same
 * settings, lends it the font and gives every instrument its own MIDI channel. Notes become on and
 * off events at frame positions, and audio is generated up to each event before that event is
 * applied. The result is then folded into a loop or trimmed, depending on the score.
 */
#include "apps/tools/sounds/SoundFontSynth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "apps/tools/sounds/LoopFold.h"

namespace sounds {
namespace {

// FluidSynth's own chatter stays quiet; its errors reach the build log.
void LogError(int, const char* message, void*) {
  std::fprintf(stderr, "fluidsynth: %s\n", message);
}

struct Event {
  int64_t frame;
  bool on;
  int channel, key, velocity;
};

}  // namespace

std::unique_ptr<SoundFontSynth> SoundFontSynth::Open(const std::string& soundFont, std::string& error) {
  // These handlers are global to the library, so they apply to every synthesizer in the process.
  fluid_set_log_function(FLUID_PANIC, LogError, nullptr);
  fluid_set_log_function(FLUID_ERR, LogError, nullptr);
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);

  // Owned from the start, so each early return below frees whatever was already created; the
  // destructor skips what is still null.
  std::unique_ptr<SoundFontSynth> s(new SoundFontSynth);
  s->settings_ = new_fluid_settings();
  if (!s->settings_) {
    error = "FluidSynth cannot make its settings";
    return nullptr;
  }
  fluid_settings_setnum(s->settings_, "synth.sample-rate", kRate);
  fluid_settings_setnum(s->settings_, "synth.gain", 0.5);
  fluid_settings_setint(s->settings_, "synth.polyphony", 256);
  fluid_settings_setint(s->settings_, "synth.midi-channels", 16);
  fluid_settings_setint(s->settings_, "synth.reverb.active", 1);
  fluid_settings_setint(s->settings_, "synth.chorus.active", 1);
  // One thread: the same score always renders to the same samples.
  fluid_settings_setint(s->settings_, "synth.cpu-cores", 1);
  s->loader_ = new_fluid_synth(s->settings_);
  if (!s->loader_) {
    error = "FluidSynth cannot start its synthesizer";
    return nullptr;
  }
  const int id = fluid_synth_sfload(s->loader_, soundFont.c_str(), 0);
  s->font_ = id == FLUID_FAILED ? nullptr : fluid_synth_get_sfont_by_id(s->loader_, id);
  if (!s->font_) {
    error = soundFont + ": not a SoundFont FluidSynth can load";
    return nullptr;
  }
  return s;
}

SoundFontSynth::~SoundFontSynth() {
  // The synthesizer goes first because it was created from these settings, and deleting it also
  // frees the SoundFont it holds.
  if (loader_) delete_fluid_synth(loader_);
  if (settings_) delete_fluid_settings(settings_);
}

Signal SoundFontSynth::Render(const Score& score, std::string& error) {
  // Stays empty until all programs have been selected, so the error returns hand back no samples.
  Signal out = Signal::Silence(0.0, 2);
  fluid_synth_t* synth = new_fluid_synth(settings_);
  if (!synth) {
    error = "FluidSynth cannot start its synthesizer";
    return out;
  }
  // Borrowed: taken off again before the synthesizer goes, which would otherwise free it.
  fluid_synth_add_sfont(synth, font_);
  const int fontId = fluid_sfont_get_id(font_);
  fluid_synth_set_interp_method(synth, -1, FLUID_INTERP_HIGHEST);
  // Every exit after this point must run this once, or the synthesizer leaks.
  auto finish = [&] {
    fluid_synth_remove_sfont(synth, font_);
    delete_fluid_synth(synth);
  };
  for (size_t i = 0; i < score.instruments.size(); ++i) {
    const Score::Instrument& in = score.instruments[i];
    // The instrument's index is its channel; the note events below use the same number.
    const int ch = static_cast<int>(i);
    fluid_synth_set_channel_type(synth, ch, in.percussion ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    if (fluid_synth_program_select(synth, ch, fontId, in.bank, in.program) != FLUID_OK) {
      // Melodic programs are stored from 0 but reported from 1, so a stored 0 appears as program
      // 1. Kit numbers are reported as stored.
      error = "the SoundFont has no " + std::string(in.percussion ? "kit " : "program ") +
              std::to_string(in.percussion ? in.program : in.program + 1) + " (bank " + std::to_string(in.bank) +
              ") for instrument '" + in.name + "'";
      finish();
      return out;
    }
    fluid_synth_cc(synth, ch, 7, in.volume);
    fluid_synth_cc(synth, ch, 11, 127);
    fluid_synth_cc(synth, ch, 10, in.pan);
    fluid_synth_cc(synth, ch, 91, in.reverb);
    fluid_synth_cc(synth, ch, 93, in.chorus);
  }

  const double framesPerBeat = score.SecondsPerBeat() * kRate;
  std::vector<Event> events;
  int64_t lastOff = 0;
  for (const Score::Note& n : score.notes) {
    const Score::Instrument& in = score.instruments[static_cast<size_t>(n.instrument)];
    const int64_t on = std::llround(n.beat * framesPerBeat);
    // The gate shortens or stretches the sounding part of a note. At 22050 frames a beat, a
    // one-beat note on beat 1 with gate 0.5 starts at frame 22050 and ends at 33075. The off event
    // lies at least one frame after the on event, so the sort cannot put a very short note's end
    // before its start.
    const int64_t off = std::max<int64_t>(on + 1, std::llround((n.beat + n.length * in.gate) * framesPerBeat));
    events.push_back({on, true, n.instrument, n.key, n.velocity});
    events.push_back({off, false, n.instrument, n.key, 0});
    lastOff = std::max(lastOff, off);
  }
  // In time order; at the same moment a note ends before the next one starts on its key.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    if (a.frame != b.frame) return a.frame < b.frame;
    return !a.on && b.on;
  });

  const auto loop = score.LoopBeats();
  const int64_t loopFrames = loop ? std::llround(*loop * framesPerBeat) : 0;
  // Without a loop, the last note end alone sets the length. With a loop of 88200 frames, a last
  // note end at 90000 and a 3 s tail, the total is 90000 + 132300 = 222300 frames.
  const int64_t total = std::max(loopFrames, lastOff) + std::llround(score.tailSeconds * kRate);
  out.samples.assign(static_cast<size_t>(total * 2), 0.0f);

  int64_t cursor = 0;
  auto renderTo = [&](int64_t frame) {
    while (cursor < frame) {
      const int n = static_cast<int>(std::min<int64_t>(frame - cursor, 4096));
      float* base = out.samples.data() + cursor * 2;
      // Both channels go into one buffer: left starts at offset 0, right at 1, and each advances
      // by 2, which gives interleaved frames.
      fluid_synth_write_float(synth, n, base, 0, 2, base, 1, 2);
      cursor += n;
    }
  };
  for (const Event& e : events) {
    renderTo(e.frame);
    if (e.on)
      fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
    else
      fluid_synth_noteoff(synth, e.channel, e.key);
  }
  // Renders what follows the last event, where releases and reverb ring out.
  renderTo(total);
  finish();

  // The fade is given the full length, so it cuts nothing and only shapes the last half second, or
  // the whole tail if that is shorter.
  if (loop) {
    // The ring-out ends in exact silence before it is folded in, so the loop holds no cut.
    EndWithFade(out, out.Seconds(), std::min(0.5, score.tailSeconds));
    FoldLoop(out, loopFrames);
  } else {
    // The threshold is one ten-thousandth of the peak, and 0.02 s is 882 frames kept after the
    // last louder frame.
    TrimTail(out, 1e-4f, 0.02);
  }
  return out;
}

}  // namespace sounds
