/*
 * Bakes a picture of each ball model into one atlas, once per runtime, and hands it out through
 * callbacks. Request answers at once when the cached atlas is ready; otherwise it queues the
 * callback and starts a bake unless one is running. StartBake gives the baker one job per ball
 * record, and the baker's completion callback removes the studio and calls Finish, which stores
 * the atlas and empties the queue. Without a Renderer, an atlas of bare names goes through the
 * same Finish.
 */
#include "game/screens/BallPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/RuntimeSystem.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIPictureBaker.h"
#include "engine/ui/UIRoot.h"
#include "game/progression/DataManager.h"
#include "game/screens/UIWidgetFit.h"
#include "game/screens/UI_Ball.h"

namespace {

// The pictures of one runtime, kept for its whole run.
struct BallPictureCache : engine::RuntimeSystem {
  std::shared_ptr<engine::ui::UIAtlas> atlas;
  bool ready = false;
  // The bake under way (it goes if its scene is unloaded before it is done).
  engine::Ref<engine::ui::UIPictureBaker> baker;
  std::vector<BallPictures::Done> waiting;

  static BallPictureCache& Of(engine::Runtime& runtime) {
    if (auto* c = runtime.GetSystem<BallPictureCache>()) return *c;
    return *runtime.AddSystem(std::make_unique<BallPictureCache>());
  }
  void Finish(std::shared_ptr<engine::ui::UIAtlas> baked) {
    atlas = std::move(baked);
    ready = true;
    baker.Reset();
    // The list is moved out after `ready` is set, so a callback that calls Request again is
    // answered from the cache and cannot grow the list being walked.
    std::vector<BallPictures::Done> calls = std::move(waiting);
    waiting.clear();
    for (auto& done : calls)
      if (done) done(atlas);
  }
};

// Every picture named, with no image: what a run that draws nothing needs.
std::shared_ptr<engine::ui::UIAtlas> NamesOnly() {
  auto atlas = std::make_shared<engine::ui::UIAtlas>();
  for (int id = 1; id <= UI_Ball::BallCount; ++id) atlas->AddSprite({BallPictures::PictureName(id), 0, 0, 1, 1});
  return atlas;
}

// The radius of a sphere around everything the model draws, seen from its centre.
float FramingRadius(engine::GameObject& model, engine::Vec3 centre) {
  // Takes the largest x or y distance from the centre to a box side, leaving z out: bounds from
  // (-1, -2) to (3, 1) around 0 give 3. With no mesh it stays 0, and StartBake uses
  // DEFAULT_RADIUS.
  float r = 0.0f;
  for (engine::MeshRenderer* m : model.GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Bounds b = m->WorldBounds();
    const engine::Vec3 far = glm::max(glm::abs(b.Min() - centre), glm::abs(b.Max() - centre));
    r = std::max(r, std::max(far.x, far.y));
  }
  return r;
}

void StartBake(BallPictureCache& cache) {
  engine::GameObject* studio = engine::GameObject::Create("BallPictureStudio");
  studio->transform().SetPosition(BallPictures::STUDIO_POSITION);
  auto* baker = studio->AddComponent<engine::ui::UIPictureBaker>();
  cache.baker.Reset(baker);
  baker->cellSize =
      BallPictures::CellSize(UI_Ball::PICTURE_SIZE * UI_Ball::BALL_UI_RATIO, engine::ui::UIRoot::ScreenPixels());
  baker->picturesPerFrame = BallPictures::PICTURES_PER_FRAME;
  engine::Ref<engine::GameObject> keep(studio);
  for (int id = 1; id <= UI_Ball::BallCount; ++id) {
    const BallData* record = DataManager::GetBallDataById(std::to_string(id));
    // An id without a record gets no picture here, while NamesOnly names every id.
    if (!record) continue;
    // Each model is made just before its picture is taken, and goes right after.
    baker->Add(BallPictures::PictureName(id), [keep, record, id]() -> engine::ui::UIPictureBaker::Subject {
      const std::string path = "Prefabs/Balls/" + record->Name;
      engine::GameObject* model = engine::Resources::Instantiate(path, keep.Get());
      if (!model) {
        engine::Log::Error("not found file :" + path);
        return {};
      }
      const engine::Vec3 at =
          BallPictures::STUDIO_POSITION + engine::Vec3(BallPictures::STUDIO_SPACING * id, 0.0f, 0.0f);
      model->transform().SetPosition(at);
      model->transform().SetLocalEulerAngles(record->GetBallRot());
      model->transform().SetLocalScale(record->GetBallSca());
      // Measured only after the model is placed, turned and scaled, because the bounds are in
      // world space and are compared with `at`.
      const float radius = FramingRadius(*model, at) * BallPictures::FRAME_MARGIN;
      return {model, radius > 0.0f ? radius : BallPictures::DEFAULT_RADIUS};
    });
  }
  // Captured now so that the atlas reaches the cache of the runtime that began the bake.
  engine::Runtime* runtime = &engine::Runtime::Current();
  baker->Bake([keep, runtime](std::shared_ptr<engine::ui::UIAtlas> atlas) {
    // The pictures are taken: the studio goes.
    if (engine::GameObject* s = keep.Get()) engine::Destroy(s);
    BallPictureCache::Of(*runtime).Finish(std::move(atlas));
  });
}

}  // namespace

// Uses the text after the last underscore: a record named "Ball_07" gives "tuBiao_07". With no
// record, no underscore or nothing after it, the id itself is used.
std::string BallPictures::PictureName(int ballId) {
  std::string n = std::to_string(ballId);
  if (const BallData* record = DataManager::GetBallDataById(n)) {
    const size_t underscore = record->Name.rfind('_');
    if (underscore != std::string::npos && underscore + 1 < record->Name.size())
      n = record->Name.substr(underscore + 1);
  }
  return "tuBiao_" + n;
}

int BallPictures::CellSize(float pictureUnits, engine::Vec2 screen) {
  if (screen.x <= 0.0f || screen.y <= 0.0f) return MIN_CELL;
  // The plane is 800 high; the card shrinks on screens narrower than 480 : 800.
  const float pixels = pictureUnits * ScaleUI::Scale(screen) * screen.y / 800.0f * CELL_SPARE;
  // Rounds up to a multiple of 16 before clamping: 130.2 pixels become 144.
  const int cell = static_cast<int>(std::ceil(pixels / 16.0f)) * 16;
  return std::clamp(cell, MIN_CELL, MAX_CELL);
}

void BallPictures::Request(Done done) {
  engine::Runtime& runtime = engine::Runtime::Current();
  BallPictureCache& cache = BallPictureCache::Of(runtime);
  if (cache.ready) {
    if (done) done(cache.atlas);
    return;
  }
  // Queued before the renderer check, since Finish answers only what is in the queue, this request
  // included.
  cache.waiting.push_back(std::move(done));
  // If the bake went with its scene, this is empty and a new bake starts, which also answers the
  // callbacks still waiting.
  if (cache.baker) return;  // one is under way
  if (!runtime.GetSystem<engine::Renderer>()) {
    cache.Finish(NamesOnly());
    return;
  }
  StartBake(cache);
}
