/*
 * Lays queued pictures out in a grid on one render texture and gives each subject its own camera,
 * aimed at that picture's cell. Add and AddBlank fill the queue, and Bake turns it into sprites
 * and cameras and empties it. LateUpdate waits for a later frame, when the cameras have drawn, and
 * Finish then removes them and hands over the atlas.
 */
#include "engine/ui/UIPictureBaker.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIRenderer.h"

namespace engine::ui {

void UIPictureBaker::Add(std::string name, GameObject* subject, float radius) {
  if (!subject || radius <= 0.0f) {
    Log::Warn("ui picture baker: picture \"" + name + "\" needs a subject and a radius above 0");
    return;
  }
  pending_.push_back({std::move(name), Ref<GameObject>(subject), radius});
}

void UIPictureBaker::AddBlank(std::string name) {
  pending_.push_back({std::move(name), Ref<GameObject>(), 0.0f});
}

void UIPictureBaker::Bake(std::function<void(std::shared_ptr<UIAtlas>)> done) {
  done_ = std::move(done);
  baked_ = false;
  const int n = static_cast<int>(pending_.size());
  // The grid is nearly square: 5 pictures give 3 columns and (5 + 2) / 3 = 2 rows, a 384 x 256
  // page with cells of 128. An empty queue still gets one cell, so the page has a size.
  const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
  const int rows = std::max(1, (n + cols - 1) / cols);
  page_ = RenderTexture::Create(cols * cellSize, rows * cellSize, 16);
  page_->name = "ui pictures";
  page_->wrap = TextureWrap::Clamp;
  atlas_ = std::make_shared<UIAtlas>();
  auto image = std::make_shared<UIImage>();
  AttachTexture(*image, page_);
  image->flipV = true;  // a render target's rows run from the bottom
  atlas_->SetImage(image);

  for (int i = 0; i < n; ++i) {
    const Picture& p = pending_[static_cast<size_t>(i)];
    const int col = i % cols, row = i / cols;  // row 0 at the top of the page
    atlas_->AddSprite({p.name, col * cellSize, row * cellSize, cellSize, cellSize});
    GameObject* subject = p.subject.Get();
    if (!subject) continue;
    subject->SetLayerRecursive(layer);
    GameObject* o = GameObject::Create("PictureCamera " + p.name, &gameObject());
    o->transform().SetParent(nullptr, false);
    // For radius 1 the camera stands 4 in front, so the sphere lies at distances 3 to 5, well
    // between the clip planes at 0.5 and 8.
    o->transform().SetPosition(subject->transform().Position() - Vec3(0, 0, p.radius * 4.0f));
    o->transform().SetRotation(math::Identity());
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = p.radius;
    cam->nearClipPlane = p.radius * 0.5f;
    cam->farClipPlane = p.radius * 8.0f;
    cam->cullingMask = 1u << layer;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    cam->targetTexture = page_;
    cam->depth = -100.0f;
    // Viewports count from the bottom while sprite rows count from the top: with 2 rows, row 0
    // gets y = 0.5, the upper half.
    cam->rect = {static_cast<float>(col) / cols, static_cast<float>(rows - 1 - row) / rows, 1.0f / cols, 1.0f / rows};
    cameras_.emplace_back(o);
  }
  pending_.clear();
  bakeFrame_ = Time::FrameCount();
  // Without a renderer nothing will draw the cameras: the pictures stay blank.
  if (!Runtime::Current().GetSystem<Renderer>()) Finish();
}

void UIPictureBaker::LateUpdate() {
  // The cameras drew during the render of the frame Bake ran in.
  if (bakeFrame_ >= 0 && !baked_ && Time::FrameCount() > bakeFrame_) Finish();
}

void UIPictureBaker::Finish() {
  for (Ref<GameObject>& c : cameras_)
    if (GameObject* o = c.Get()) Destroy(o);
  cameras_.clear();
  baked_ = true;
  bakeFrame_ = -1;
  if (done_) {
    // The callback is moved out before it runs, so it may call Bake again without its new callback
    // being cleared here.
    auto done = std::move(done_);
    done_ = nullptr;
    done(atlas_);
  }
}

}  // namespace engine::ui
