/*
 * Checks how the picture baker lays out its atlas page, names the sprites and refuses bad entries,
 * all without a renderer. Pictures are queued with Add, then Bake builds the atlas and hands it to
 * the callback.
 */
#include <gtest/gtest.h>

#include "RuntimeTest.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIPictureBaker.h"

namespace {

using namespace engine;
using namespace engine::ui;

class PictureBakerHeadless : public RuntimeTest {};

TEST_F(PictureBakerHeadless, LaysSeventyPicturesOutOnOnePageAndFinishesWithoutARenderer) {
  auto* baker = GameObject::Create("baker")->AddComponent<UIPictureBaker>();
  baker->cellSize = 100;
  std::vector<GameObject*> subjects;
  for (int i = 1; i <= 70; ++i) {
    subjects.push_back(GameObject::Create("ball"));
    baker->Add("tuBiao_" + std::to_string(i), subjects.back(), 1.0f);
  }
  std::shared_ptr<UIAtlas> got;
  baker->Bake([&](std::shared_ptr<UIAtlas> atlas) { got = atlas; });
  // No frame is run in between, so the callback must have fired inside Bake.
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(baker->IsBaked());
  EXPECT_EQ(got->SpriteNames().size(), 70u);
  EXPECT_EQ(baker->Page()->Width(), 900);   // 9 columns
  EXPECT_EQ(baker->Page()->Height(), 800);  // 8 rows
  const UISpriteData* last = got->GetSprite("tuBiao_70");
  ASSERT_NE(last, nullptr);
  // Names start at 1, so picture 70 has index 69 = 7 * 9 + 6, which puts its 100-pixel cell at
  // (600, 700).
  EXPECT_EQ(last->x, 600);  // index 69: column 6, row 7
  EXPECT_EQ(last->y, 700);
  // The page is a render target: its rows run from the bottom, so the top row is v = 1.
  const Rect uv = got->UV(0, 0, 100, 100);
  EXPECT_FLOAT_EQ(uv.y1, 1.0f);
  EXPECT_FLOAT_EQ(uv.y0, 1.0f - 100.0f / 800.0f);
  EXPECT_EQ(subjects[0]->Layer(), 31);
}

TEST_F(PictureBakerHeadless, MakesNoSubjectWhenNothingDraws) {
  auto* baker = GameObject::Create("baker")->AddComponent<UIPictureBaker>();
  baker->picturesPerFrame = 2;
  int made = 0;
  for (int i = 0; i < 5; ++i)
    baker->Add("p" + std::to_string(i), [&]() -> UIPictureBaker::Subject {
      ++made;
      return {GameObject::Create("made"), 1.0f};
    });
  bool done = false;
  baker->Bake([&](std::shared_ptr<UIAtlas> atlas) { done = atlas->SpriteNames().size() == 5; });
  // At two pictures a frame, five would need three frames, yet no frame is run here.
  EXPECT_TRUE(done) << "finished at once, with every picture named";
  EXPECT_EQ(made, 0);
}

TEST_F(PictureBakerHeadless, RejectsPicturesWithoutSubjectOrSize) {
  // Has to exist before the Add calls, since it counts the message each refusal logs.
  LogCapture log;
  auto* baker = GameObject::Create("baker")->AddComponent<UIPictureBaker>();
  baker->Add("none", nullptr, 1.0f);
  baker->Add("flat", GameObject::Create("x"), 0.0f);
  baker->Add("unmade", UIPictureBaker::SubjectMaker());
  EXPECT_EQ(log.Count("ui picture baker"), 3);
  baker->Bake();
  // Baking with nothing queued still yields an atlas, just an empty one.
  EXPECT_TRUE(baker->Atlas()->SpriteNames().empty());
}

}  // namespace
