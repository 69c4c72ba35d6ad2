/*
 * Feeds short score texts to the parser and checks either the score that comes out or the exact
 * message that comes back instead. Texts meant to succeed mostly go through the local Parse
 * helper, which prints the parser's message on failure; texts meant to fail call the parser
 * directly. Messages about a text begin with the name passed in and a line number counted from 1,
 * so adding a line to a text shifts the numbers expected of it.
 */
#include <gtest/gtest.h>

#include <string>

#include "apps/tools/sounds/ScoreParser.h"

using sounds::Score;
using sounds::ScoreParser;

namespace {

// A failure here doesn't stop the calling test, which goes on with an empty Score; callers
// therefore assert the element counts before they index.
Score Parse(const std::string& text) {
  const auto r = ScoreParser::Parse(text, "test.score");
  EXPECT_TRUE(r.score) << r.error;
  return r.score.value_or(Score{});
}

TEST(ScoreParser, NoteNames) {
  struct Case {
    const char* name;
    int key;  // -1: not a note
  };
  // Keys count 12 to an octave with C-1 at 0, so C4 is 12 * 5 = 60. An accidental may cross the
  // octave: B#3 is 59 + 1 = 60 and Cb4 is 60 - 1 = 59. It can also leave the range: G#9 would be
  // 128 and Cb-1 would be -1, so neither is a note.
  const Case cases[] = {
      {"C4", 60},  {"A4", 69}, {"C#4", 61}, {"Db4", 61}, {"Bb3", 58}, {"B#3", 60},
      {"Cb4", 59}, {"A0", 21}, {"C-1", 0},  {"G9", 127}, {"G#9", -1}, {"Cb-1", -1},
      {"H4", -1},  {"c4", -1}, {"C", -1},   {"C10", -1}, {"C4x", -1}, {"", -1},
  };
  for (const Case& c : cases) {
    const auto key = ScoreParser::NoteKey(c.name);
    if (c.key < 0)
      EXPECT_FALSE(key) << c.name;
    else
      EXPECT_EQ(key.value_or(-1), c.key) << c.name;
  }
  EXPECT_EQ(ScoreParser::DrumKey("kick").value_or(0), 36);
  EXPECT_EQ(ScoreParser::DrumKey("crash").value_or(0), 49);
  EXPECT_EQ(ScoreParser::DrumKey("triangle").value_or(0), 81);
  EXPECT_FALSE(ScoreParser::DrumKey("C4"));
}

TEST(ScoreParser, PlacesPatternsInTime) {
  // With 3 beats to a bar, bar 2 starts at beat 3, and 1:2.5 is beat 1.5. The tune's bar line
  // falls after 1/2 + 1/2 + 2 = 3 beats, a full bar; the beat pattern lasts 1 + 0.5 + 1.5 = 3, so
  // its second play starts at beat 4.5.
  const Score s = Parse(R"(
    tempo 150        # a comment
    beats-per-bar 3
    tail 1.5
    instrument lead program 13 volume 90 pan 10 reverb 5 chorus 6 velocity 70 gate 0.5
    instrument kit percussion kit 8
    pattern tune
      C4:1/2 E4:1/2 G4:2:120 |
      r:1 C4+E4:2
    end
    pattern beat
      kick+hat:1 snare:0.5 36:1.5
    end
    at 2 lead tune transpose 12
    at 1:2.5 kit beat repeat 2
  )");
  EXPECT_DOUBLE_EQ(s.tempo, 150.0);
  EXPECT_EQ(s.beatsPerBar, 3);
  EXPECT_DOUBLE_EQ(s.tailSeconds, 1.5);
  EXPECT_FALSE(s.loopBars);
  ASSERT_EQ(s.instruments.size(), 2u);
  const Score::Instrument& lead = s.instruments[0];
  EXPECT_EQ(lead.program, 12);  // written 1-based
  EXPECT_EQ(lead.bank, 0);
  EXPECT_EQ(lead.volume, 90);
  EXPECT_EQ(lead.pan, 10);
  EXPECT_EQ(lead.reverb, 5);
  EXPECT_EQ(lead.chorus, 6);
  EXPECT_EQ(lead.velocity, 70);
  EXPECT_DOUBLE_EQ(lead.gate, 0.5);
  EXPECT_TRUE(s.instruments[1].percussion);
  // Percussion selects bank 128, and the kit number is kept as written, while a program number is
  // lowered by one.
  EXPECT_EQ(s.instruments[1].bank, 128);
  EXPECT_EQ(s.instruments[1].program, 8);

  // Lengths are the written ones: the gate of 0.5 doesn't shorten them here, but it does count in
  // EndBeat. Velocity comes from the note if it has its own (G4 at 120), else from the instrument
  // (70), and is 96 where neither gives one.
  struct Expected {
    double beat, length;
    int key, velocity, instrument;
  };
  // In time order; the tune from bar 2 (beat 3) an octave up, the beat from bar 1 beat 2.5 twice.
  const Expected expected[] = {
      {1.5, 1, 36, 96, 1},   {1.5, 1, 42, 96, 1}, {2.5, 0.5, 38, 96, 1}, {3, 0.5, 72, 70, 0}, {3, 1.5, 36, 96, 1},
      {3.5, 0.5, 76, 70, 0}, {4, 2, 79, 120, 0},  {4.5, 1, 36, 96, 1},   {4.5, 1, 42, 96, 1}, {5.5, 0.5, 38, 96, 1},
      {6, 1.5, 36, 96, 1},   {7, 2, 72, 70, 0},   {7, 2, 76, 70, 0},
  };
  ASSERT_EQ(s.notes.size(), std::size(expected));
  for (size_t i = 0; i < s.notes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(s.notes[i].beat, expected[i].beat);
    EXPECT_DOUBLE_EQ(s.notes[i].length, expected[i].length);
    EXPECT_EQ(s.notes[i].key, expected[i].key);
    EXPECT_EQ(s.notes[i].velocity, expected[i].velocity);
    EXPECT_EQ(s.notes[i].instrument, expected[i].instrument);
  }
  // The last note (C4+E4 from beat 7, two beats at gate 0.5) stops at beat 8.
  EXPECT_DOUBLE_EQ(s.EndBeat(), 8.0);
}

TEST(ScoreParser, GroupsRepeatAndPatternsMayFollowTheirUse) {
  const Score s = Parse(R"(
    loop 2
    instrument keys program 5
    at 1 keys stabs
    pattern stabs
      ( r:1/2 C4+E4:1/2 )*4 | (C5:1)*4 |
    end
  )");
  // Four plays of a two-note chord give notes 0 to 7, the last chord at beat 3 + 0.5; the four C5
  // follow from beat 4. Without beats-per-bar a bar has 4 beats, so the 2-bar loop is 8 long.
  ASSERT_EQ(s.notes.size(), 12u);
  EXPECT_DOUBLE_EQ(s.notes[0].beat, 0.5);
  EXPECT_DOUBLE_EQ(s.notes[7].beat, 3.5);
  EXPECT_DOUBLE_EQ(s.notes[8].beat, 4.0);
  EXPECT_EQ(s.notes[8].key, 72);
  EXPECT_DOUBLE_EQ(s.notes[11].beat, 7.0);
  EXPECT_EQ(s.LoopBeats().value_or(0), 8.0);
}

TEST(ScoreParser, NotesMayRingPastTheLoopButNotStartThere) {
  // A note that starts inside the loop and lasts past its end is fine (it carries over).
  EXPECT_TRUE(ScoreParser::Parse("loop 1\ninstrument a program 1\npattern p\nr:3 C4:4\nend\nat 1 a p\n", "t").score);
  // Five plays of a one-beat pattern start at beats 0 to 4, and beat 4 is already bar 2. The error
  // names the placement's line, not the note's.
  const auto r = ScoreParser::Parse("loop 1\ninstrument a program 1\npattern p\nC4:1\nend\nat 1 a p repeat 5\n", "t");
  EXPECT_FALSE(r.score);
  EXPECT_EQ(r.error, "t:6: pattern 'p' placed here starts a note at bar 2, past the end of the 1-bar loop");
}

TEST(ScoreParser, ReportsWhatIsWrongAndWhere) {
  const std::string ok = "instrument a program 1\ninstrument k percussion\npattern p\nC4:1\nend\n";
  struct Case {
    std::string text;
    std::string error;
  };
  // An unclosed pattern is reported at its opening line. Whether a pitch suits its instrument
  // depends on the placement, so those errors give the note's line and add the placement's. C8 is
  // 108, and 48 more makes 156, above 127.
  const Case cases[] = {
      {"", "test.score:1: the score plays no notes"},
      {"tempo fast\n", "test.score:1: the tempo must be a number 20..400, not 'fast'"},
      {"tempo 120 130\n", "test.score:1: 'tempo' takes one value"},
      {"\n\nloop 0\n", "test.score:3: the loop's bar count must be a whole number 1..1000, not '0'"},
      {"volume 3\n", "test.score:1: unknown statement 'volume'"},
      {"instrument a\n", "test.score:1: an instrument needs a name and 'program N' or 'percussion'"},
      {"instrument a program 0\n", "test.score:1: the program must be a whole number 1..128, not '0'"},
      {"instrument a program 1 volume\n", "test.score:1: 'volume' needs a value"},
      {"instrument a program 1 colour 3\n", "test.score:1: unknown instrument setting 'colour'"},
      {"instrument a volume 3\n", "test.score:1: instrument 'a' needs 'program N' or 'percussion'"},
      {"instrument a program 1\ninstrument a program 2\n", "test.score:2: instrument 'a' is defined twice"},
      {"instrument a program 1 gate 1.5\n", "test.score:1: the gate must be a number 0.01..1, not '1.5'"},
      {"pattern p\nC4:1\n", "test.score:1: pattern 'p' has no 'end'"},
      {"pattern p\nend\n", "test.score:1: pattern 'p' has no notes"},
      {"end\n", "test.score:1: 'end' without a pattern"},
      {"pattern p\nC4\nend\n", "test.score:2: 'C4' is not a note: write PITCH:LENGTH or PITCH:LENGTH:VELOCITY"},
      {"pattern p\nC4:0\nend\n", "test.score:2: 'C4:0': the length must be a number of beats above 0 (1, 1/2, 0.25)"},
      {"pattern p\nC4:1/0\nend\n",
       "test.score:2: 'C4:1/0': the length must be a number of beats above 0 (1, 1/2, 0.25)"},
      {"pattern p\nC4:1:200\nend\n", "test.score:2: 'C4:1:200': the velocity must be 1..127"},
      {"pattern p\nC4+:1\nend\n", "test.score:2: 'C4+:1': an empty pitch in the chord"},
      {"pattern p\nC4:3 |\nend\n", "test.score:2: bar line after 3 beats: the bar before it is not 4 beats long"},
      {"pattern p\n( C4:1\nend\n", "test.score:2: '(' without ')'"},
      {"pattern p\nC4:1 )*2\nend\n", "test.score:2: ')' without '('"},
      {"pattern p\n( C4:1 ( D4:1 ) )*2\nend\n", "test.score:2: groups cannot be nested"},
      {"pattern p\n( C4:1 )\nend\n", "test.score:2: a group ends with ')*N', the number of times it plays"},
      {"pattern p\n( C4:1 )*0\nend\n", "test.score:2: a group repeats 1..256 times, not '*0'"},
      {ok + "pattern p\nD4:1\nend\n", "test.score:6: pattern 'p' is defined twice"},
      {ok + "at 1 a\n", "test.score:6: write 'at BAR[:BEAT] INSTRUMENT PATTERN [transpose N] [repeat N]'"},
      {ok + "at 0 a p\n", "test.score:6: '0' is not a place: write BAR or BAR:BEAT, counting from 1"},
      {ok + "at 1:5 a p\n", "test.score:6: '1:5' is not a place: write BAR or BAR:BEAT, counting from 1"},
      {ok + "at 1 b p\n", "test.score:6: no instrument named 'b'"},
      {ok + "at 1 a q\n", "test.score:6: no pattern named 'q'"},
      {ok + "at 1 a p transpose\n", "test.score:6: 'transpose' needs a value"},
      {ok + "at 1 a p speed 2\n", "test.score:6: unknown placement setting 'speed'"},
      {ok + "at 1 k p\n", "test.score:4: 'C4' is not a drum (played by 'k' from line 6)"},
      {ok + "pattern d\nkick:1\nend\nat 1 a d\n", "test.score:7: 'kick' is not a note (played by 'a' from line 9)"},
      {ok + "pattern h\nC8:1\nend\nat 1 a h transpose 48\n",
       "test.score:7: 'C8' transposed leaves the MIDI range 0..127"},
  };
  for (const Case& c : cases) {
    const auto r = ScoreParser::Parse(c.text, "test.score");
    EXPECT_FALSE(r.score) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
  }
}

TEST(ScoreParser, AtMostSixteenInstruments) {
  std::string text;
  for (int i = 0; i < 17; ++i) text += "instrument i" + std::to_string(i) + " program 1\n";
  const auto r = ScoreParser::Parse(text, "t");
  EXPECT_EQ(r.error, "t:17: a score has at most 16 instruments");
}

TEST(ScoreParser, ReadsFiles) {
  // An unreadable file has no line to point at, so the message carries just the path.
  const auto missing = ScoreParser::ParseFile("/nonexistent/tune.score");
  EXPECT_FALSE(missing.score);
  EXPECT_EQ(missing.error, "/nonexistent/tune.score: cannot be read");
}

}  // namespace
