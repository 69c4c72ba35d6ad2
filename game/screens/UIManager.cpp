/*
 * Keeps the state the screens share: the set of button types that respond, the stack of back
 * handlers and the size of the interface plane. Init prepares all three and plugs the set into the
 * toolkit, Start subscribes to paid upgrades, Update polls the back key and the loading screen,
 * and OnDestroy takes the subscriptions off again. Saved sets form a stack, so each
 * ShowPopupDisabledOtherPanel needs its own HidePopupEnabledOtherPanel, in reverse order. The
 * position conversions rely on the width and height that CalculateUIInfo stores.
 */
#include "game/screens/UIManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "game/ball/Ball.h"
#include "game/flow/GameController.h"
#include "game/flow/GameSound.h"
#include "game/flow/UI_Loading.h"
#include "game/flow/UpgradePanel.h"
#include "game/presentation/CameraController.h"
#include "game/screens/UI_Base.h"
#include "game/screens/UI_DistanceSlider.h"
#include "game/screens/UI_Menu.h"
#include "game/screens/UI_Upgrade.h"

GameController* UIManager::Controller() {
  if (GameController::HasInstance()) return GameController::Instance();
  return engine::FindObjectOfType<GameController>();
}

// ---- Life ----

void UIManager::Init() {
  // A new scene starts on its main screen, whatever set an earlier scene's dialogs left.
  curUIType = MAIN_SCREEN_TYPES;
  layerStack.clear();
  MainCam.Reset(engine::Camera::Main());
  CalculateUIInfo();
  InitBackLisner();
  InitLoadingTexture();
  // The toolkit reads the current set through its gating seam.
  engine::ui::UISystem& system = engine::ui::UISystem::Get();
  system.typeSetSource = [] { return static_cast<uint32_t>(curUIType); };
  // The id is kept so that OnDestroy can remove this listener from the UI system, which is not
  // owned by this screen manager.
  clickSoundId_ = system.onClickDelivered.Add([](engine::GameObject*) {
    if (GameSound* sound = engine::Service<GameSound>()) sound->PlayButtonEffect();
  });
  provision_.Provide(this);
  typesProvision_.Provide(this);
}

void UIManager::Start() {
  // Second try, for a main camera that did not exist yet when Init ran.
  if (!MainCam.Get()) MainCam.Reset(engine::Camera::Main());
  // Every paid upgrade rolls the menu's gold counter to the new gold.
  if (UI_Upgrade* upgrade = ui_Upgrade.Get()) {
    engine::Ref<UIManager> self(this);
    goldInfoId_ = upgrade->UpdateGoldInfo.Add([self] {
      if (UIManager* m = self.Get())
        if (UI_Menu* menu = m->ui_Menu.Get()) menu->UpdateGoldDynamicly(1.0f);
    });
  }
}

void UIManager::Update() {
  BackListnerUpdate();
  // The main screen's decoration waits for the loading screen to go.
  const UI_Loading* loading = ui_load.Get();
  // Compared with last frame's value below, so the decoration comes back just on the frame loading
  // ends; switching it on every frame would undo a later HideLightObj.
  const bool isLoading = loading && loading->IsShowing;
  if (isLoading) {
    HideLightObj();
  } else if (wasLoading_ && GameController::gameState == GameState::Normal) {
    ShowLightObj();
  }
  wasLoading_ = isLoading;
}

void UIManager::OnDestroy() {
  // Find can come back empty, so teardown also works without a UI system. An id still at -1 means
  // that nothing was subscribed.
  if (engine::ui::UISystem* system = engine::ui::UISystem::Find()) {
    if (clickSoundId_ >= 0) system->onClickDelivered.Remove(clickSoundId_);
    system->typeSetSource = nullptr;
  }
  if (UI_Upgrade* upgrade = ui_Upgrade.Get(); upgrade && goldInfoId_ >= 0) upgrade->UpdateGoldInfo.Remove(goldInfoId_);
  ComponentSingleton<UIManager>::OnDestroy();
}

void UIManager::InitBackLisner() {
  // The quit handler has to be the first entry, because BackListnerUpdate treats the bottom of the
  // stack as the one it never removes.
  BackStack.clear();
  engine::Ref<UIManager> self(this);
  // The bottom handler opens the quit dialog (which refuses while a kick is under way).
  BackStack.push_back([self](engine::GameObject* button) {
    if (UIManager* m = self.Get())
      if (UI_Popup* quit = m->ui_Quit.Get()) quit->PopupShow(button);
  });
}

void UIManager::InitLoadingTexture() {
  if (UI_Loading* loading = ui_load.Get()) loading->enable();
}

// ---- Layers and the back key ----

void UIManager::ShowPopupDisabledOtherPanel(int type) {
  // From the main set 3595, opening Setting saves 3595 and leaves 64; opening Credits above it
  // saves 64 and leaves 128. Two closes bring back 64, then 3595.
  layerStack.push_back(curUIType);
  curUIType = type;
}

void UIManager::HidePopupEnabledOtherPanel() {
  // A close without a matching open keeps the current set.
  if (layerStack.empty()) return;
  curUIType = layerStack.back();
  layerStack.pop_back();
}

void UIManager::PushBackListner(BackHandler method) {
  BackStack.push_back(std::move(method));
}

void UIManager::RemoveTopBackListner() {
  // Pops whatever is on top, the quit handler included, so call it only to undo a push that is
  // still on the stack.
  if (!BackStack.empty()) BackStack.pop_back();
}

void UIManager::BackListnerUpdate() {
  if (!engine::Runtime::Current().GetInput().GetBackDown() || !isBackListnerEnabled) return;
  // A press during loading is dropped, not kept for later.
  if (UI_Loading* loading = ui_load.Get(); loading && loading->IsShowing) return;
  // Equality with the whole set: a dialog of its own is up.
  if (curUIType == Account || curUIType == Gift) return;
  if (BackStack.size() > 1) {
    // The handler leaves the stack before it runs. If it were popped afterwards, a handler that
    // pushes a new one would lose that entry instead of its own. Code reached from here must
    // therefore not pop this handler again.
    BackHandler top = std::move(BackStack.back());
    BackStack.pop_back();
    if (top) top(nullptr);
  } else if (BackStack.size() == 1) {
    BackHandler bottom = BackStack.front();  // a copy: the handler may push onto the stack
    if (bottom) bottom(nullptr);
  }
}

// ---- Reset ----

void UIManager::ResetUI() {
  if (UI_DistanceSlider* slider = ui_distanceSlider.Get()) slider->ResetUI();
  if (UpgradePanel* upgrade = engine::Service<UpgradePanel>()) {
    upgrade->SetPanelShow();
    upgrade->UpdateUpgradeButtonState();
  }
  ShowLightObj();
}

void UIManager::HideLightObj() {
  if (engine::GameObject* light = UILightObj.Get(); light && light->ActiveSelf()) light->SetActive(false);
}

void UIManager::ShowLightObj() {
  if (engine::GameObject* light = UILightObj.Get(); light && !light->ActiveSelf()) light->SetActive(true);
}

// ---- The plane and conversions ----

void UIManager::CalculateUIInfo() {
  if (hasInitUIAdapter) return;
  engine::ui::UIRoot* root = engine::ui::UIRoot::First();
  CalculateUIInfo(root ? root->ActiveHeight() : static_cast<float>(NORMAL_HEIGHT), engine::ui::UIRoot::ScreenPixels());
}

void UIManager::CalculateUIInfo(float activeHeight, engine::Vec2 screen) {
  // The first result stays until ResetStatics clears the flag; later calls, from later scenes too,
  // change nothing.
  if (hasInitUIAdapter) return;
  if (screen.x <= 0.0f || screen.y <= 0.0f) {
    engine::Log::Warn("UIManager: no screen size yet, laying out for 480 x 800");
    screen = {static_cast<float>(NORMAL_WIDTH), static_cast<float>(NORMAL_HEIGHT)};
  }
  // Interface units per pixel: a 900 x 1600 screen with an active height of 800 gives 0.5, hence a
  // plane of 450 x 800. Rounding up keeps the plane from ending short of the screen's edge.
  const float r = activeHeight / screen.y;
  height = static_cast<int>(std::ceil(r * screen.y));
  width = static_cast<int>(std::ceil(r * screen.x));
  hasInitUIAdapter = true;
}

void UIManager::ResetStatics() {
  engine::RuntimeState<Statics>() = Statics{};
}

// On a 480 x 800 plane the viewport point (0.75, 0.5) becomes (120, 0).
engine::Vec3 UIManager::ChangeViewPosToUIPos(engine::Vec3 v) const {
  return {(v.x - 0.5f) * static_cast<float>(width), (v.y - 0.5f) * static_cast<float>(height), 0.0f};
}

engine::Vec3 UIManager::ChangeScreenPosToUIPos(engine::Vec3 pos) const {
  engine::Camera* cam = MainCam.Get();
  if (!cam) cam = engine::Camera::Main();
  // Without a camera the answer is the plane's centre.
  if (!cam) return {0.0f, 0.0f, 0.0f};
  return ChangeViewPosToUIPos(cam->WorldToViewportPoint(pos));
}

engine::Vec3 UIManager::ChangeUIPosToViewPos(const engine::Transform& target) {
  const engine::Vec3 world = target.Position();
  engine::ui::UIRoot* root = engine::ui::UIRoot::First();
  // Without a root the design size stands in, one world unit counting as one interface unit: x =
  // 120 gives 120 / 480 + 0.5 = 0.75.
  if (!root) return {world.x / NORMAL_WIDTH + 0.5f, world.y / NORMAL_HEIGHT + 0.5f, 0.0f};
  const engine::Vec2 v = root->PlaneToViewport({world.x, world.y});
  return {v.x, v.y, 0.0f};
}

// ---- Hand-placed switches ----

void UIManager::CloseAllUI() {
  // The interface is drawn through its root: switching the root hides (or shows) all of it.
  if (engine::ui::UIRoot* root = engine::ui::UIRoot::First()) {
    // The root is remembered because the next call may show it again only when First() finds no
    // root; the reference is then the one way back to it.
    root->SetEnabled(false);
    hiddenRoot_.Reset(root);
  } else if (engine::ui::UIRoot* hidden = hiddenRoot_.Get()) {
    hidden->SetEnabled(true);
    hiddenRoot_.Reset();
  }
}

void UIManager::ClickNoBallBtn() {
  if (CameraController* camera = engine::Service<CameraController>()) {
    if (OnlyBall)
      camera->ShowNoBall();
    else
      camera->ShowOnlyBall();
  }
  OnlyBall = !OnlyBall;
}

void UIManager::ClickBallColorBtn() {
  // The leading colons are needed: inside this class plain Ball is the UIType bit, not the ball
  // component. The flag starts false, so the first press asks for "red".
  if (::Ball* ball = engine::Service<::Ball>()) ball->ChangeBallColor(ballcolorred ? "yew" : "red");
  ballcolorred = !ballcolorred;
}
