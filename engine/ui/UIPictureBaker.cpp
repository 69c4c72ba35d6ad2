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
  Picture p;
  p.name = std::move(name);
  p.subject.Reset(subject);
  p.radius = radius;
  pending_.push_back(std::move(p));
}

void UIPictureBaker::Add(std::string name, SubjectMaker make) {
  if (!make) {
    Log::Warn("ui picture baker: picture \"" + name + "\" needs a subject");
    return;
  }
  Picture p;
  p.name = std::move(name);
  p.make = std::move(make);
  pending_.push_back(std::move(p));
}

void UIPictureBaker::AddBlank(std::string name) {
  Picture p;
  p.name = std::move(name);
  pending_.push_back(std::move(p));
}

void UIPictureBaker::Bake(std::function<void(std::shared_ptr<UIAtlas>)> done) {
  done_ = std::move(done);
  baked_ = false;
  const int n = static_cast<int>(pending_.size());
  cols_ = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
  rows_ = std::max(1, (n + cols_ - 1) / cols_);
  page_ = RenderTexture::Create(cols_ * cellSize, rows_ * cellSize, 16);
  page_->name = "ui pictures";
  page_->wrap = TextureWrap::Clamp;
  atlas_ = std::make_shared<UIAtlas>();
  auto image = std::make_shared<UIImage>();
  AttachTexture(*image, page_);
  image->flipV = true;  // a render target's rows run from the bottom
  atlas_->SetImage(image);
  for (int i = 0; i < n; ++i) {
    Picture& p = pending_[static_cast<size_t>(i)];
    p.col = i % cols_;
    p.row = i / cols_;  // row 0 at the top of the page
    atlas_->AddSprite({p.name, p.col * cellSize, p.row * cellSize, cellSize, cellSize});
    if (GameObject* subject = p.subject.Get()) subject->SetLayerRecursive(layer);
  }
  next_ = 0;
  // Without a renderer nothing will draw the cameras: the pictures stay blank.
  if (!Runtime::Current().GetSystem<Renderer>()) {
    Finish();
    return;
  }
  if (!NextGroup()) Finish();
}

bool UIPictureBaker::NextGroup() {
  const size_t count = picturesPerFrame > 0 ? static_cast<size_t>(picturesPerFrame) : pending_.size();
  bool any = false;
  for (size_t taken = 0; next_ < pending_.size() && taken < count; ++next_, ++taken) {
    Picture& p = pending_[next_];
    any = true;
    if (p.make) {
      const Subject made = p.make();
      p.subject.Reset(made.object);
      p.radius = made.radius;
      if (made.object) made_.emplace_back(made.object);
    }
    GameObject* subject = p.subject.Get();
    if (!subject || p.radius <= 0.0f) continue;
    subject->SetLayerRecursive(layer);
    GameObject* o = GameObject::Create("PictureCamera " + p.name, &gameObject());
    o->transform().SetParent(nullptr, false);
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
    cam->rect = {static_cast<float>(p.col) / cols_, static_cast<float>(rows_ - 1 - p.row) / rows_, 1.0f / cols_,
                 1.0f / rows_};
    cameras_.emplace_back(o);
  }
  bakeFrame_ = Time::FrameCount();
  return any;
}

void UIPictureBaker::EndGroup() {
  for (Ref<GameObject>& c : cameras_)
    if (GameObject* o = c.Get()) Destroy(o);
  cameras_.clear();
  for (Ref<GameObject>& m : made_)
    if (GameObject* o = m.Get()) Destroy(o);
  made_.clear();
}

void UIPictureBaker::LateUpdate() {
  // The cameras of a group drew during the render of the frame they were set up in.
  if (bakeFrame_ < 0 || baked_ || Time::FrameCount() <= bakeFrame_) return;
  EndGroup();
  if (!NextGroup()) Finish();
}

void UIPictureBaker::Finish() {
  EndGroup();
  pending_.clear();
  baked_ = true;
  bakeFrame_ = -1;
  if (done_) {
    auto done = std::move(done_);
    done_ = nullptr;
    done(atlas_);
  }
}

}  // namespace engine::ui
