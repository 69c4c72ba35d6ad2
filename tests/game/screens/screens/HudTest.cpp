/*
 * Pins down the interface's small rules with exact figures: how a number is written, how a counter
 * label rolls to a new value, when the record marker dims and where the landing flag may stand.
 * The static rules are called directly on tables of cases. The counter tests put a real label in a
 * bare runtime and pass the time steps in by hand, so the text and scale after a step follow from
 * the arithmetic and not from frame timing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "RuntimeTest.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/Label_Counter.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_DistanceSlider.h"
#include "game/screens/UI_Misc.h"

using namespace engine;

namespace {

// From 1000000 up the number is divided by 1000 and cut, not rounded: 1234567 gives 1234k.
// Negative numbers stay in full, however large.
TEST(NumberRule, ThousandsWithKFromAMillion) {
  struct Case {
    int64_t num;
    const char* text;
  } cases[] = {
      {0, "0"},           {-5, "-5"},         {999999, "999999"},     {1000000, "1000k"},
      {1234567, "1234k"}, {2500000, "2500k"}, {-2000000, "-2000000"}, {99999999999LL, "99999999k"},
  };
  for (const Case& c : cases) EXPECT_EQ(Label_Counter::ChangeNumToString(c.num), c.text) << c.num;
}

class Counter : public RuntimeTest {
 protected:
  ui::UILabel* label = nullptr;
  void SetUp() override {
    RuntimeTest::SetUp();
    PlayerPrefs::Close();
    // The delayed roll reads its gold from the preferences, so a test must not inherit a balance.
    PlayerPrefs::DeleteAll();
    label = GameObject::Create("label")->AddComponent<ui::UILabel>();
  }
};

// The text follows 100 + 1000 * t, so t = 0.125 shows 225. The scales agree with a rise over the
// first fifth and a fall over the last: 0.125 / 0.2 = 0.625 of the extra 0.1 gives 1.0625. The
// steps are exact binary fractions, so they add up to exactly 1.
TEST_F(Counter, RollsLinearlyWithAPopOfItsScaleAndEndsOnTheTarget) {
  Label_Counter counter(label);
  counter.SetValueDirectly(100);
  EXPECT_EQ(label->Text(), "100");
  counter.SetLabelChangeEffect(1100, 1.0f);
  struct Step {
    float dt;
    const char* text;
    float scale;
  } steps[] = {
      {0.125f, "225", 1.0625f},  // t = 0.125: on the way up
      {0.375f, "600", 1.1f},     // t = 0.5: full size
      {0.375f, "975", 1.0625f},  // t = 0.875: on the way down
      {0.125f, "1100", 1.0f},    // the end: the target, back to size
  };
  for (const Step& s : steps) {
    counter.LabelCounterUpdate(s.dt);
    EXPECT_EQ(label->Text(), s.text);
    EXPECT_NEAR(label->transform().LocalScale().x, s.scale, 1e-4f) << s.text;
  }
  EXPECT_FALSE(counter.IsChangingValue());
}

TEST_F(Counter, ANewRollStartsFromTheValueShownAndFormatsFillThePattern) {
  Label_Counter counter(label);
  counter.SetStringFormat("+ {0}%");
  counter.SetValueDirectly(0);
  counter.SetLabelChangeEffect(100, 1.0f);
  counter.LabelCounterUpdate(0.5f);
  EXPECT_EQ(label->Text(), "+ 50%");
  counter.SetLabelChangeEffect(0, 1.0f);  // turns back from 50
  counter.LabelCounterUpdate(0.5f);
  // Halfway from 50 to 0. A roll starting from the old target of 100 would show 50 here.
  EXPECT_EQ(label->Text(), "+ 25%");
}

TEST_F(Counter, ARollPastAMillionSwitchesToK) {
  Label_Counter counter(label);
  counter.SetValueDirectly(0);
  counter.SetLabelChangeEffect(1500000, 1.0f);
  counter.LabelCounterUpdate(0.6f);  // 900000
  EXPECT_EQ(label->Text(), "900000");
  counter.LabelCounterUpdate(0.1f);  // 1050000
  EXPECT_EQ(label->Text(), "1050k");
  counter.LabelCounterUpdate(1.0f);
  EXPECT_EQ(label->Text(), "1500k");
}

// At the largest gold the roll's difference did not fit 64 bits (the counter stopped on an
// overflow); it rolls in doubles and lands on the balance itself.
TEST_F(Counter, RollsAtTheLargestGoldLandOnTheBalance) {
  Label_Counter counter(label);
  counter.SetValueDirectly(INT64_MAX);
  counter.SetLabelChangeEffect(INT64_MAX - 1, 1.0f);
  counter.LabelCounterUpdate(0.5f);
  counter.LabelCounterUpdate(1.0f);
  // A double has 53 bits of precision and cannot hold this balance exactly, so the last update has
  // to show the integer target and not the rolled value.
  EXPECT_EQ(label->Text(), std::to_string((INT64_MAX - 1) / 1000) + "k");
  counter.SetValueDirectly(INT64_MIN);
  // The widest roll there is: the difference, 2^64 - 1, is about twice what a signed 64-bit
  // integer can hold.
  counter.SetLabelChangeEffect(INT64_MAX, 1.0f);
  counter.LabelCounterUpdate(0.999f);
  counter.LabelCounterUpdate(1.0f);
  EXPECT_EQ(label->Text(), std::to_string(INT64_MAX / 1000) + "k");
}

TEST_F(Counter, ADelayedUpdateRollsToTheGoldReadWhenTheDelayEnds) {
  PlayerPrefsManager::SetGold(300);
  Label_Counter counter(label);
  counter.SetValueDirectly(300);
  // No target is passed. The roll goes to the 800 stored when 0.5 + 0.6 has run past the delay of
  // 1, not to the 300 held now.
  counter.StartDelayUpdate(1.0f);
  counter.LabelCounterUpdate(0.5f);
  PlayerPrefsManager::SetGold(800);  // changes during the delay
  EXPECT_TRUE(counter.IsDelayChanging());
  counter.LabelCounterUpdate(0.6f);  // the delay ends: the roll starts
  EXPECT_FALSE(counter.IsDelayChanging());
  EXPECT_TRUE(counter.IsChangingValue());
  counter.LabelCounterUpdate(1.0f);
  EXPECT_EQ(label->Text(), "800");
}

TEST(RecordMarker, DimsWhileTheCurrentBarIsCloseToTheRecord) {
  struct Case {
    float current, record, alpha;
  } cases[] = {
      {0.40f, 0.35f, 0.5f}, {0.47f, 0.35f, 1.0f}, {0.30f, 0.35f, 0.5f},
      {0.29f, 0.35f, 1.0f}, {0.35f, 0.35f, 0.5f}, {0.0f, 0.5f, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(UI_DistanceSlider::RecordAlpha(c.current, c.record), c.alpha) << c.current << " vs " << c.record;
}

TEST(Flag, StaysWhereItAndItsFigureCanBeRead) {
  UIManager::ResetStatics();
  // A plane of 480 by 800 centred on the origin, so its edges lie at x = ±240 and y = ±400. The
  // cases keep the flag within x -220 to 60 and y -380 to 100, with the wider margin on the right.
  // The statics are reset afterwards so that this size does not leak into other tests.
  UIManager::CalculateUIInfo(800.0f, {480.0f, 800.0f});
  struct Case {
    Vec3 landing, flag;
  } cases[] = {
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},          // mid-screen: where the ball is
      {{-100.0f, 90.0f, 0.0f}, {-100.0f, 90.0f, 0.0f}},  // just below the bars
      {{0.0f, 200.0f, 0.0f}, {0.0f, 100.0f, 0.0f}},      // near the horizon, under the bars
      {{300.0f, 0.0f, 0.0f}, {60.0f, 0.0f, 0.0f}},       // off the right side
      {{-300.0f, -500.0f, 0.0f}, {-220.0f, -380.0f, 0.0f}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UI_Misc::KeepFlagOnScreen(c.landing), c.flag) << c.landing.x << "," << c.landing.y;
  UIManager::ResetStatics();
}

}  // namespace
