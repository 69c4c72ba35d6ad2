/*
 * Drives the offset and brightness of a light band in one sprite's material. Awake gives the
 * sprite its own material and measures where its picture lies in the atlas, Start passes those
 * measures to the material, and every Update advances the two values, which the sprite's render
 * callback then writes. StopFlow silences that callback through mIsPlaying.
 */
#include "game/screens/UIFlowLightCtl.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIAtlas.h"
#include "game/character/DeviceQuality.h"

// Key times are shares of the cycle: with 3 seconds, the peak key falls at 0.75 s and the next
// zero key at 1.5 s.
engine::AnimationCurve UIFlowLightCtl::DefaultCurve() {
  engine::AnimationCurve c;
  c.AddKey(0.0f, 0.0f);
  c.AddKey(0.25f, 1.0f);
  c.AddKey(0.5f, 0.0f);
  c.AddKey(1.0f, 0.0f);
  return c;
}

void UIFlowLightCtl::Awake() {
  sp.Reset(GetComponent<UISpriteFlowLight>());
  UISpriteFlowLight* sprite = sp.Get();
  if (!sprite) return;
  // A private copy, so each sprite's band runs on its own.
  picMat = sprite->mTestMat ? sprite->mTestMat->Clone() : engine::Material::Create("UI/FlowLight");
  sprite->SetTestMaterial(picMat);
  if (!DeviceQuality::EffectsOn()) {
    StopFlow();
    return;
  }
  const engine::ui::UISpriteData* data = sprite->Data();
  const auto& atlas = sprite->Atlas();
  // Guards the divisions below; without a picture or an atlas image the rates stay 0.
  if (data && atlas && atlas->Image() && atlas->Image()->size.x > 0 && atlas->Image()->size.y > 0) {
    // Rates are shares of the whole image: in one 256 high, a picture at y 32 and 64 high gets
    // yOffsetRate (256 - 32 - 64) / 256 = 0.625.
    const float W = static_cast<float>(atlas->Image()->size.x);
    const float H = static_cast<float>(atlas->Image()->size.y);
    widthRate = static_cast<float>(data->width) / W;
    heightRate = static_cast<float>(data->height) / H;
    xOffsetRate = static_cast<float>(data->x) / W;
    // The atlas counts y from the top, the texture from the bottom.
    yOffsetRate = (H - static_cast<float>(data->y) - static_cast<float>(data->height)) / H;
  }
  mUvAdd = 0.0f;
  mIsPlaying = true;
  engine::Log::Debug("Effect shown: flowing light on " + gameObject().Name());
  engine::Ref<UIFlowLightCtl> self(this);
  sprite->onRender = [self](engine::ui::UIDrawCall&) {
    UIFlowLightCtl* c = self.Get();
    if (!c || !c->mIsPlaying || !c->picMat) return;
    c->picMat->SetFloat("_FlowLightOffset", c->mUvAdd);
    c->picMat->SetFloat("_FlowLightPower", c->powerVal);
  };
}

void UIFlowLightCtl::Start() {
  if (!picMat) return;
  picMat->SetFloat("_WidthRate", widthRate);
  picMat->SetFloat("_HeightRate", heightRate);
  picMat->SetFloat("_XOffset", xOffsetRate);
  picMat->SetFloat("_YOffset", yOffsetRate);
}

void UIFlowLightCtl::Update() {
  Advance(engine::Time::DeltaTime());
}

void UIFlowLightCtl::Advance(float deltaTime) {
  if (!mIsPlaying) return;
  timeCount += deltaTime;
  // The band moves a step a frame, whatever the frame's length.
  mUvAdd += mUvSpeed;
  // Keeps the offset below 1 for steps under 1; at 0.02 a pass takes about 50 frames.
  if (mUvAdd >= 1.0f) mUvAdd -= 1.0f;
  // Carries the remainder over, so 3.05 s in a 3 s cycle continues at 0.05 s.
  if (mDuration > 0.0f && timeCount >= mDuration) timeCount -= mDuration;
  powerVal = curve.Evaluate(mDuration > 0.0f ? timeCount / mDuration : 0.0f) * mPower;
}

void UIFlowLightCtl::StopFlow() {
  mIsPlaying = false;
  mUvAdd = 0.0f;
  timeCount = 0.0f;
  // Written here directly, because the render callback returns early once mIsPlaying is false.
  if (picMat) {
    picMat->SetFloat("_FlowLightOffset", 0.0f);
    picMat->SetFloat("_FlowLightPower", 0.0f);
  }
}

void UIFlowLightCtl::PlayFlow() {
  mUvAdd = 0.0f;
  timeCount = 0.0f;
  mIsPlaying = true;
}
