#pragma once
// The builders of the game scene's screens, one file each, called by BuildGameInterface.
#include <vector>

namespace engine {
class GameObject;
}
class UI_Accounts;
class UI_Credits;
class UI_DistanceSlider;
class UI_Effect;
class UI_Guide;
class UI_Menu;
class UI_Misc;
class UI_Quit;
class UI_Rate;
class UI_Setting;
class UI_Surface;
class UI_Upgrade;
class UI_Mission;
class UI_Character;
class UI_Arrow;
class UIPortraits;

namespace content::interface {

// The top bar: the gold counter and the settings gear (TopBar.cpp).
UI_Menu* BuildTopBar(engine::GameObject* root);
// The buttons that open the selection screens, at the screen's sides (EntryButtons.cpp).
std::vector<engine::GameObject*> BuildEntryButtons(engine::GameObject* root);
// The main screen's call to play (TapHint.cpp).
engine::GameObject* BuildTapHint(engine::GameObject* root);
// The current distance, the record and the next unlock during a kick (DistanceBars.cpp); the
// entry buttons slide out of the way while it shows.
UI_DistanceSlider* BuildDistanceBars(engine::GameObject* root, const std::vector<engine::GameObject*>& entryButtons);
// The kick's judgement, gold amounts, record line, flag, distance and the reset fade (Hud.cpp).
UI_Misc* BuildHud(engine::GameObject* root);
// The result dialog paying the kick (ResultDialog.cpp).
UI_Accounts* BuildResultDialog(engine::GameObject* root);
// The upgrade panel: the tabs and pages at the bottom of the main screen (UpgradePanel.cpp).
UI_Upgrade* BuildUpgradePanel(engine::GameObject* root);
// The reward icons flying to their button (RewardIcons.cpp).
UI_Effect* BuildRewardIcons(engine::GameObject* root);
// The first-run tutorial overlay: finger, label and dimming mask (Guide.cpp).
UI_Guide* BuildGuide(engine::GameObject* root);
// The settings dialog: the three switches and the button to the credits (SettingsDialog.cpp).
UI_Setting* BuildSettingsDialog(engine::GameObject* root);
// The credits: name, version and the open-source works with their licences (CreditsDialog.cpp).
UI_Credits* BuildCreditsDialog(engine::GameObject* root);
// The store-rating prompt (RateDialog.cpp).
UI_Rate* BuildRateDialog(engine::GameObject* root);
// The quit confirmation (QuitDialog.cpp).
UI_Quit* BuildQuitDialog(engine::GameObject* root);
// The double-gold overlay after a doubled reward (DoubleGoldOverlay.cpp).
UI_Surface* BuildDoubleGoldOverlay(engine::GameObject* root);
// The pictures of the characters and arrow skins, photographed from their models (Portraits.cpp).
UIPortraits* BuildPortraits(engine::GameObject* root);
// The mission screen with its entry button's badge and the unlock celebration (MissionScreen.cpp),
// after the entry buttons.
UI_Mission* BuildMissionScreen(engine::GameObject* root);
// One line of the mission list, also the template "Interface/MissionLine" (MissionScreen.cpp).
engine::GameObject* BuildMissionLine(engine::GameObject* parent);
// The character screen with its corner button's dot (CharacterScreen.cpp), after the entry buttons.
UI_Character* BuildCharacterScreen(engine::GameObject* root);
// One cell of its grid, also the template "Interface/CharacterItem" (CharacterScreen.cpp).
engine::GameObject* BuildCharacterItem(engine::GameObject* parent);
// The arrow screen with its corner button's dot (ArrowScreen.cpp), after the entry buttons.
UI_Arrow* BuildArrowScreen(engine::GameObject* root);
// One cell of its grid, also the template "Interface/ArrowItem" (ArrowScreen.cpp).
engine::GameObject* BuildArrowItem(engine::GameObject* parent);

}  // namespace content::interface
