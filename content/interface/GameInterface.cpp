// Assembles the game scene's interface from its screens (one file each, see UILayout.h) and hands
// them to the screen manager.
#include "content/interface/GameInterface.h"

#include <vector>

#include "content/interface/Screens.h"
#include "content/interface/UILayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "game/flow/UI_Loading.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Accounts.h"
#include "game/screens/UI_Arrow.h"
#include "game/screens/UI_Character.h"
#include "game/screens/UI_Credits.h"
#include "game/screens/UI_DistanceSlider.h"
#include "game/screens/UI_Effect.h"
#include "game/screens/UI_Guide.h"
#include "game/screens/UI_Menu.h"
#include "game/screens/UI_Misc.h"
#include "game/screens/UI_Mission.h"
#include "game/screens/UI_Quit.h"
#include "game/screens/UI_Rate.h"
#include "game/screens/UI_Setting.h"
#include "game/screens/UI_Surface.h"
#include "game/screens/UI_Upgrade.h"

namespace content {

// Runs the screen builders one after another under the given UI root, then adds a UIManager and
// stores in it what they returned, so the manager is the one place from which game code reaches
// the screens. The order matters where a builder needs earlier work: the distance bars take the
// entry buttons as an argument, and the mission screen looks its buttons up by name under the
// root. A null root gives nullptr and builds nothing.
engine::GameObject* BuildGameInterface(engine::GameObject* uiRoot) {
  using namespace content::interface;
  if (!uiRoot) return nullptr;
  engine::BuildScope scope;  // the screens wake once every reference is set
  UI_Menu* menu = BuildTopBar(uiRoot);
  std::vector<GameObject*> entries = BuildEntryButtons(uiRoot);
  // The hint is a bare object, not a screen component; it ends up in the manager's UILightObj.
  GameObject* hint = BuildTapHint(uiRoot);
  UI_Upgrade* upgrade = BuildUpgradePanel(uiRoot);
  UI_DistanceSlider* slider = BuildDistanceBars(uiRoot, entries);
  UI_Misc* misc = BuildHud(uiRoot);
  UI_Accounts* accounts = BuildResultDialog(uiRoot);
  UI_Effect* effect = BuildRewardIcons(uiRoot);
  UI_Guide* guide = BuildGuide(uiRoot);
  // The one builder whose result is not kept: the manager holds no reference to the portraits.
  BuildPortraits(uiRoot);
  UI_Mission* mission = BuildMissionScreen(uiRoot);
  UI_Character* character = BuildCharacterScreen(uiRoot);
  UI_Arrow* arrow = BuildArrowScreen(uiRoot);
  UI_Setting* setting = BuildSettingsDialog(uiRoot);
  UI_Credits* credits = BuildCreditsDialog(uiRoot);
  UI_Rate* rate = BuildRateDialog(uiRoot);
  UI_Quit* quit = BuildQuitDialog(uiRoot);
  UI_Surface* surface = BuildDoubleGoldOverlay(uiRoot);

  // The manager is added after the builders have run, so the pointers it receives below already
  // exist.
  GameObject* managerObject = Node("UIManager", uiRoot);
  auto* manager = managerObject->AddComponent<UIManager>();
  manager->ui_Menu.Reset(menu);
  manager->ui_Upgrade.Reset(upgrade);
  manager->ui_distanceSlider.Reset(slider);
  manager->ui_misc.Reset(misc);
  manager->ui_Accounts.Reset(accounts);
  manager->ui_effect.Reset(effect);
  manager->ui_Guide.Reset(guide);
  manager->ui_Setting.Reset(setting);
  manager->ui_Credits.Reset(credits);
  manager->ui_Rate.Reset(rate);
  manager->ui_Quit.Reset(quit);
  manager->ui_Surface.Reset(surface);
  manager->ui_mission.Reset(mission);
  manager->ui_character.Reset(character);
  manager->ui_arrow.Reset(arrow);
  manager->UILightObj.Reset(hint);
  // The scene's loading screen stands beside the screens under the same root.
  if (engine::Transform* loading = uiRoot->transform().Find("UI_Loading"))
    manager->ui_load.Reset(loading->gameObject().GetComponent<UI_Loading>());
  // The build scope closes on the way out, after the last Reset above, so an early return placed
  // among the assignments would let the screens wake with references still unset.
  return managerObject;
}

}  // namespace content
