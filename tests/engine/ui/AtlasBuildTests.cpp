#include <gtest/gtest.h>

#include "engine/ui/UIAtlas.h"

namespace {

using engine::ui::UIAtlas;

// The atlas the build packs from assets/ui holds the sprites the screens ask for by name.
TEST(BuiltAtlas, HoldsTheInterfaceSprites) {
  std::shared_ptr<UIAtlas> atlas = UIAtlas::Default();
  ASSERT_NE(atlas, nullptr) << "the build should have packed assets/ui into an atlas";
  for (const char* name :
       {"button_g01", "button_o_01", "up_button01", "ball_bg",      "ball_select",    "great",     "perfect", "coin",
        "lock",       "star",        "badge",       "gear",         "flag",           "flag_best", "tab_on",  "tab_off",
        "panel",      "close",       "icon_ball",   "icon_mission", "icon_character", "icon_arrow"})
    EXPECT_TRUE(atlas->HasSprite(name)) << name;
  // Buttons and cards are nine-sliced; icons are not.
  EXPECT_TRUE(atlas->GetSprite("button_g01")->HasBorder());
  EXPECT_TRUE(atlas->GetSprite("panel")->HasBorder());
  EXPECT_FALSE(atlas->GetSprite("coin")->HasBorder());
  EXPECT_GT(atlas->Image()->size.x, 0);
}

}  // namespace
