#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/RuntimeState.h"
#include "game/flow/ScreenManager.h"
#include "game/shared/ComponentSingleton.h"
#include "game/shared/ScreenTypes.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
namespace ui {
class UIRoot;
}
}  // namespace engine
class UI_Popup;
class UI_Menu;
class UI_Upgrade;
class UI_Guide;
class UI_Misc;
class UI_DistanceSlider;
class UI_Accounts;
class UI_Effect;
class UI_Mission;
class UI_Character;
class UI_Arrow;
class UI_Loading;
class UI_Setting;
class UI_Credits;
class UI_Rate;
class UI_Surface;
class GameController;

// The owner of every screen: which buttons may respond (the current screen-type set and the
// stack of sets saved by dialogs), what the back key does (a stack of back handlers), how scene
// and viewport positions map onto the interface plane, and the screens' part of the reset.
// Provides itself as the game controller's ScreenManager and as the shared helpers' ScreenTypes.
class UIManager : public ComponentSingleton<UIManager>, public ScreenManager, public ScreenTypes {
 public:
  // Screen-type bits. `All` is a bit of its own, not the union of the others.
  enum UIType : int {
    None = 0,
    Upgrade = 1,
    Menu = 2,
    Account = 4,
    Ball = 8,
    Quit = 16,
    Gift = 32,
    Setting = 64,
    Credits = 128,
    Rate = 256,
    Mission = 512,
    Character = 1024,
    Arrow = 2048,
    All = 4096,
  };
  enum class AdapterType { OnlyShrinkWhileWidthSmaller = 0, WidthWithScreen = 1 };
  using BackHandler = std::function<void(engine::GameObject*)>;

  // The main screen's set: upgrade panel, menu bar and the four entry buttons.
  static constexpr int MAIN_SCREEN_TYPES = Upgrade | Menu | Ball | Mission | Character | Arrow;  // 3595
  static constexpr int NORMAL_WIDTH = 480;
  static constexpr int NORMAL_HEIGHT = 800;
  static constexpr int UILayers = 512;

  // The values of the static fields below, one set per runtime.
  struct Statics {
    int curUIType = MAIN_SCREEN_TYPES;
    int width = 0;
    int height = 0;
    bool hasInitUIAdapter = false;
  };
  // The current screen-type set; buttons respond only while it shares a bit with theirs.
  static inline engine::RuntimeField<&Statics::curUIType> curUIType;
  int CurUIType() const override { return curUIType; }
  // Size of the interface plane in interface units, computed once by CalculateUIInfo.
  static inline engine::RuntimeField<&Statics::width> width;
  static inline engine::RuntimeField<&Statics::height> height;
  static inline engine::RuntimeField<&Statics::hasInitUIAdapter> hasInitUIAdapter;

  // Saved sets of the dialogs opened above each other.
  std::vector<int> layerStack;
  // The screens, set when the scene is built.
  engine::Ref<UI_Menu> ui_Menu;
  engine::Ref<UI_Upgrade> ui_Upgrade;
  engine::Ref<UI_DistanceSlider> ui_distanceSlider;
  engine::Ref<UI_Misc> ui_misc;
  engine::Ref<UI_Accounts> ui_Accounts;
  engine::Ref<UI_Popup> ui_Quit;
  engine::Ref<UI_Loading> ui_load;
  engine::Ref<UI_Effect> ui_effect;
  engine::Ref<UI_Guide> ui_Guide;
  engine::Ref<UI_Setting> ui_Setting;
  engine::Ref<UI_Credits> ui_Credits;
  engine::Ref<UI_Rate> ui_Rate;
  // The double-gold overlay, played after a doubled reward.
  engine::Ref<UI_Surface> ui_Surface;
  engine::Ref<UI_Mission> ui_mission;
  engine::Ref<UI_Character> ui_character;
  engine::Ref<UI_Arrow> ui_arrow;
  // Decoration of the main screen, hidden while a kick is under way.
  engine::Ref<engine::GameObject> UILightObj;
  // While false the back key does nothing.
  bool isBackListnerEnabled = true;
  // Back handlers; the quit dialog's show stays at the bottom.
  std::vector<BackHandler> BackStack;
  engine::Ref<engine::Camera> MainCam;
  bool OnlyBall = false;
  bool ballcolorred = false;

  // Dialogs: save the current set and make `type` the only live one; restore it on close.
  void ShowPopupDisabledOtherPanel(int type) override;
  void HidePopupEnabledOtherPanel();
  void PushBackListner(BackHandler method);
  void RemoveTopBackListner();
  // The back key, once a frame.
  void BackListnerUpdate();

  // The screens' part of the reset at the start of every kick cycle.
  void ResetUI() override;
  void HideLightObj() override;
  void ShowLightObj();

  int Width() const { return width; }
  int Height() const { return height; }
  // Computes the plane size once from the first root's height and the screen size.
  static void CalculateUIInfo();
  static void CalculateUIInfo(float activeHeight, engine::Vec2 screenPixels);
  // Forgets the plane size and the current set: a new run inside the same runtime (a new
  // runtime starts with the defaults).
  static void ResetStatics();

  // World point → interface plane, through the main camera's viewport.
  engine::Vec3 ChangeScreenPosToUIPos(engine::Vec3 pos) const;
  // Viewport point (0..1, origin bottom left) → interface plane (origin centre).
  engine::Vec3 ChangeViewPosToUIPos(engine::Vec3 pos) const override;
  // Interface object → viewport position, z = 0.
  static engine::Vec3 ChangeUIPosToViewPos(const engine::Transform& target);
  // Layout hook of the menu bar and the doubling overlay; the widgets fit themselves.
  static void UIAdapter(engine::Transform* target, AdapterType adpterType) {}

  // Hand-placed scene switches.
  void CloseAllUI();
  void ClickNoBallBtn();
  void ClickBallColorBtn();

  // The scene's game controller when there is one (never creates one).
  static GameController* Controller();
  // The scene's screen manager when there is one (never creates one).
  static UIManager* Current() { return HasInstance() ? Instance() : nullptr; }

 protected:
  void Init() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void InitBackLisner();
  void InitLoadingTexture();
  engine::Provision<ScreenManager> provision_;
  engine::Provision<ScreenTypes> typesProvision_;
  int clickSoundId_ = -1;
  int goldInfoId_ = -1;
  bool wasLoading_ = false;
  engine::Ref<engine::ui::UIRoot> hiddenRoot_;
};
