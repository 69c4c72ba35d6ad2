/*
 * Keeps at most one upgrade page open, with its tab lit, and passes news between the pages, the
 * game controller and the video platform. Init hands each page its callbacks, opens the strength
 * page and then provides the panel as a service. A tab tap goes through ChangeButtonClicked and
 * ChangePage to UpdatePageInfo, which shows one page, hides the others and refreshes the buttons.
 * That refresh comes back through Updatereminder, page by page, to set the badges on the tabs.
 * curIndex is the shared state: the tabs, the close button and the video's result all go by it.
 */
#include "game/screens/UI_Upgrade.h"

#include <utility>

#include "engine/core/EventStream.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "game/flow/Effects.h"
#include "game/flow/GameController.h"
#include "game/flow/GameSound.h"
#include "game/host/Platform.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_UpgradeItem.h"

namespace {

// The free-upgrade badge's place on its tab.
constexpr engine::Vec3 kReminderOnTab{59.0f, 25.0f, 0.0f};

Platform* Bridge() {
  return Platform::HasInstance() ? Platform::Instance() : nullptr;
}

bool IsVideoReady() {
  Platform* platform = Bridge();
  return platform && platform->IsVideoAdsReady();
}

// Without a controller the answer is −1, which matches no page's index, so nothing counts as
// offered.
int CurAdsUpgradeIndex() {
  const GameController* game = UIManager::Controller();
  return game ? game->CurAdsUpgradeIndex() : -1;
}

void PlayButtonSound() {
  if (GameSound* sound = engine::Service<GameSound>()) sound->PlayButtonEffect();
}

}  // namespace

int UI_Upgrade::uiType() const {
  return UIManager::Upgrade;
}

void UI_Upgrade::Init() {
  InitiateUI();
  provision_.Provide(this);
}

void UI_Upgrade::InitiateUI() {
  // The pages keep these callbacks, so each one goes through a Ref and checks it before use
  // instead of holding a bare pointer to the panel.
  engine::Ref<UI_Upgrade> self(this);
  for (size_t i = 0; i < UpgradePages.size(); ++i) {
    UI_UpgradeItem* page = UpgradePages[i].Get();
    if (!page) continue;
    page->Reset(
        static_cast<int>(i),
        [self] {
          if (UI_Upgrade* panel = self.Get()) panel->UpdateGold();
        },
        [self](int pageindex) {
          if (UI_Upgrade* panel = self.Get()) panel->OnclickClosePage(pageindex);
        },
        [self](int pageindex, bool istrue) {
          if (UI_Upgrade* panel = self.Get()) panel->Updatereminder(pageindex, istrue);
        });
  }
  for (auto& badge : UpgradeSps)
    if (engine::ui::UISprite* s = badge.Get()) s->gameObject().SetActive(false);
  if (engine::ui::UISprite* s = reminderSp.Get()) s->gameObject().SetActive(false);
  // ChangePage ignores the index that is already current; starting from −1 lets the first page
  // really open.
  curIndex = -1;
  // The strength page is open at start (without the click sound: nobody clicked).
  ChangeButtonClicked(STRENGTH_INDEX);
  SetPosReference();
}

// ---- Tabs and pages ----

void UI_Upgrade::OnPowerBtnClicked() {
  ChangeButtonClicked(STRENGTH_INDEX);
  PlayButtonSound();
}

void UI_Upgrade::OnSpeedBtnClicked() {
  ChangeButtonClicked(SPEED_INDEX);
  PlayButtonSound();
}

void UI_Upgrade::OnElasticityBtnClicked() {
  ChangeButtonClicked(ELASTICITY_INDEX);
  PlayButtonSound();
}

void UI_Upgrade::ChangeButtonClicked(int index) {
  if (GameController::gameState == GameState::Guide) return;
  ChangePage(index);
}

void UI_Upgrade::ChangePage(int index) {
  // Page() gives null for an index out of range as well as for an empty entry, so curIndex is set
  // only to a page that exists.
  if (index == curIndex || !Page(index)) return;
  curIndex = index;
  UpdatePageInfo(index);
}

void UI_Upgrade::UpdatePageInfo(int index) {
  for (size_t i = 0; i < UpgradePages.size(); ++i) {
    UI_UpgradeItem* page = UpgradePages[i].Get();
    const bool selected = static_cast<int>(i) == index;
    PlayTab(static_cast<int>(i), selected);
    if (!page) continue;
    if (selected)
      page->ShowUI(index);
    else
      page->HideUI();
  }
  // Has to follow ShowUI: a page's button accepts taps only while the page is marked as shown, so
  // refreshing first would leave the newly opened page's button dead.
  UpdateUpgradeButtonState();
}

void UI_Upgrade::OnclickClosePage(int pageindex) {
  // A close request from a page that is no longer the open one is dropped, so it can't reset
  // curIndex under the current page.
  if (pageindex != curIndex) return;
  PlayTab(curIndex, false);
  if (UI_UpgradeItem* page = Page(curIndex)) page->HideUI();
  curIndex = -1;
}

void UI_Upgrade::HideAllPage() {
  for (size_t i = 0; i < UpgradePages.size(); ++i) {
    PlayTab(static_cast<int>(i), false);
    if (UI_UpgradeItem* page = UpgradePages[i].Get()) page->HideUI();
  }
  // With no page current, ChangePage accepts any existing page again, including the one just
  // closed.
  curIndex = -1;
  for (auto& badge : UpgradeSps)
    if (engine::ui::UISprite* s = badge.Get()) s->gameObject().SetActive(false);
}

void UI_Upgrade::PlayTab(int index, bool selected) {
  if (index < 0 || index >= static_cast<int>(UpgradeBtnAnima.size())) return;
  engine::ui::TweenAlpha* look = UpgradeBtnAnima[index].Get();
  if (!look) return;
  if (selected)
    look->PlayForward();
  else
    look->PlayReverse();
}

UI_UpgradeItem* UI_Upgrade::Page(int index) const {
  if (index < 0 || index >= static_cast<int>(UpgradePages.size())) return nullptr;
  return UpgradePages[index].Get();
}

// ---- Buttons and badges ----

void UI_Upgrade::UpdateUpgradeButtonState() {
  for (auto& page : UpgradePages)
    if (UI_UpgradeItem* p = page.Get()) p->UpdateUpgradeButtonState();
  // Runs after the pages, whose refresh sets the upgrade badges, so the free-upgrade badge has the
  // last word on the tab it occupies.
  UpdateReminderState();
}

void UI_Upgrade::UpdateReminderState() {
  engine::ui::UISprite* badge = reminderSp.Get();
  if (!badge) return;
  const int offered = CurAdsUpgradeIndex();
  engine::GameObject* tab =
      offered >= 0 && offered < static_cast<int>(UpgradeTabs.size()) ? UpgradeTabs[offered].Get() : nullptr;
  // The badge needs an offer, a ready video and a tab to stand on. An offer of 1 with a video
  // ready puts it on the speed tab; the same offer without a video hides it.
  if (offered < 0 || !IsVideoReady() || !tab) {
    badge->gameObject().SetActive(false);
    return;
  }
  badge->transform().SetParent(&tab->transform(), false);
  badge->transform().SetLocalPosition(kReminderOnTab);
  // Off and on again: its animation starts over.
  badge->gameObject().SetActive(false);
  badge->gameObject().SetActive(true);
  if (offered < static_cast<int>(UpgradeSps.size()))
    if (engine::ui::UISprite* s = UpgradeSps[offered].Get()) s->gameObject().SetActive(false);
}

void UI_Upgrade::Updatereminder(int pageindex, bool istrue) {
  if (pageindex < 0 || pageindex >= static_cast<int>(UpgradeSps.size())) return;
  engine::ui::UISprite* badge = UpgradeSps[pageindex].Get();
  if (!badge) return;
  // The free-upgrade badge stands there instead while a video is ready.
  const bool on = istrue && !(pageindex == CurAdsUpgradeIndex() && IsVideoReady());
  if (badge->gameObject().ActiveSelf() != on) badge->gameObject().SetActive(on);
}

// Goes to all the pages, but a page that isn't the offered one ignores the call.
void UI_Upgrade::UpdateUpgradeAdsState(bool isEnabled) {
  for (auto& page : UpgradePages)
    if (UI_UpgradeItem* p = page.Get()) p->UpdateUpgradeAdsState(isEnabled);
}

// ---- The free upgrade's video ----

void UI_Upgrade::OnVideoAdsDone(bool isSuccess) {
  // A failed video gives no level; the buttons are still refreshed, since the availability of a
  // video may have changed.
  if (!isSuccess) {
    AnnounceVideo();
    UpdateUpgradeButtonState();
    return;
  }
  if (UI_UpgradeItem* page = Page(curIndex)) {
    // Comes before the page's own OnVideoAdsDone, which refreshes every button through the panel:
    // that refresh then reads the offer as the controller holds it after its reset.
    if (GameController* game = UIManager::Controller()) game->ResetWhileUpgradeAdsDone();
    if (Effects* fx = engine::Service<Effects>()) {
      engine::Vec3 at(0.5f, 0.2f, 0.0f);
      if (engine::ui::UISprite* button = page->BtnSp.Get()) at = UIManager::ChangeUIPosToViewPos(button->transform());
      fx->ShowFireworks(at, true);
    }
    page->OnVideoAdsDone(true);
  }
  UpdateReminderState();
  AnnounceVideo();
}

void UI_Upgrade::AnnounceVideo() {
  // The result dialog's double button and the controller's offer follow the availability.
  Platform* platform = Bridge();
  if (platform && !platform->OnVideoAdsStateChange.Empty())
    platform->OnVideoAdsStateChange.Invoke(platform->IsVideoAdsReady());
}

// ---- Slide, gold and the tutorial ----

void UI_Upgrade::SetPanelHide() {
  // The slide is played on each call, but the event is sent only when panelShown_ changes, so
  // repeated hides are reported once. SetPanelShow mirrors this.
  if (engine::ui::TweenPosition* slide = posTween.Get()) slide->PlayForward();
  if (!panelShown_) return;
  panelShown_ = false;
  engine::EventStream::Emit("screen", {{"name", "UI_Upgrade"}, {"shown", false}});
}

void UI_Upgrade::SetPanelShow() {
  if (engine::ui::TweenPosition* slide = posTween.Get()) slide->PlayReverse();
  if (panelShown_) return;
  panelShown_ = true;
  engine::EventStream::Emit("screen", {{"name", "UI_Upgrade"}, {"shown", true}});
}

void UI_Upgrade::SetPosReference() {
  engine::ui::TweenPosition* slide = posTween.Get();
  if (!slide) return;
  // Keeps the slide's length and moves both its ends. With from.y 0, to.y −300 and the panel at y
  // −500, the slide becomes −500 to −800. Call it while the panel is in place: a panel already
  // slid out would make its outer position the new start.
  const engine::Vec3 distance = slide->to - slide->from;
  slide->from = slide->transform().LocalPosition();
  slide->to = slide->from + distance;
}

void UI_Upgrade::UpdateGold() {
  UpdateGoldInfo.Invoke();
}

void UI_Upgrade::SetOnGuideFinished(std::function<void()> onGuideFinished) {
  OnGuideFinished = std::move(onGuideFinished);
}

void UI_Upgrade::RunGuideFinished() {
  if (!OnGuideFinished) return;
  // Emptied before the call, so the callback can set a new one, or cause another upgrade, without
  // being run twice or wiped afterwards.
  std::function<void()> finished = std::exchange(OnGuideFinished, nullptr);
  finished();
}
