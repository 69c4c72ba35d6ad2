/*
 * Runs the mission screen: its list of lines, the star bar towards the next character, and the
 * unlock celebration. Opening refreshes the bar and the list before the panel slides in, and
 * closing undoes the changes to camera, kicker and swing. A claimed line passes through
 * OnLineClaimed, which updates unlocks and gold and then moves the bar. If the target is met, a
 * timed sequence plays, switches the bar to the next character midway and ends when the backdrop
 * has faded out. TargetCharacterData holds the character shown until that switch.
 */
#include "game/screens/UI_Mission.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/EventStream.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweens.h"
#include "game/ball/SwingController.h"
#include "game/character/PlayerAnimator.h"
#include "game/flow/Effects.h"
#include "game/flow/GameController.h"
#include "game/flow/GameSound.h"
#include "game/flow/MenuBar.h"
#include "game/flow/UpgradePanel.h"
#include "game/host/MyAnalytics.h"
#include "game/presentation/CameraController.h"
#include "game/progression/CharacterRoster.h"
#include "game/progression/DataManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/FullPanelChrome.h"
#include "game/screens/MissionLineItem.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIPortraits.h"
#include "game/screens/UI_Character.h"
#include "game/screens/UI_Effect.h"
#include "game/screens/UI_Menu.h"

namespace {

template <class T>
void Play(const engine::Ref<T>& tween, bool forward) {
  if (T* t = tween.Get()) t->Play(forward);
}

}  // namespace

int UI_Mission::uiType() const {
  return UIManager::Mission;
}

MissionManager* UI_Mission::Missions() {
  // When a controller exists its answer is final, even if its reference is empty; the scene search
  // serves the case without a controller.
  if (GameController* gc = UIManager::Controller()) return gc->CurMissionManager.Get();
  return engine::FindObjectOfType<MissionManager>();
}

// ---- Life ----

void UI_Mission::Init() {
  CHANGE_TIME = 0.6f;
  engine::Ref<UI_Mission> self(this);
  // The timer's callbacks move the star bar: OnTimeChange places it during the run and OnTimeUp
  // puts it on the target. They hold a reference and not a bare pointer, so a call after this
  // screen is gone does nothing.
  TargetSliderTimer.OnTimeChange.Add([self](float t) {
    if (UI_Mission* s = self.Get()) s->SliderChange(t);
  });
  TargetSliderTimer.OnTimeUp.Add([self] {
    if (UI_Mission* s = self.Get()) s->SliderFinish();
  });
  if (engine::ui::TweenAlpha* backdrop = EffectBgAlpha.Get())
    backdrop->onFinished.Add([self] {
      UI_Mission* s = self.Get();
      // The backdrop also finishes its fade-in, which must leave the celebration running, so just
      // the end of the reverse run cleans up.
      if (s && s->EffectBgAlpha && s->EffectBgAlpha->Direction() < 0) s->OnAlphaFinished();
    });
}

FullPanelChrome UI_Mission::Chrome() const {
  // Built afresh for each use from the references as they stand now. It carries plain pointers, so
  // it should not be kept beyond the call.
  return {BigbackButton.Get(), popup_anima.Get(), mission_anima.Get(), Back_anima.Get(), &otherEntryTweens};
}

void UI_Mission::Start() {
  engine::Ref<UI_Mission> self(this);
  // The entry button and both back buttons share this handler, since OnGolfClicked opens or closes
  // according to isShowPopup.
  auto toggle = [self](engine::GameObject* button) {
    if (UI_Mission* s = self.Get()) s->OnGolfClicked(button);
  };
  FullPanelChrome::RegisterToggle(FullPanelChrome::ButtonOf(MissionBtn.Get()), toggle, UIManager::Mission, true);
  FullPanelChrome::RegisterToggle(FullPanelChrome::ButtonOf(backBtn.Get()), toggle, UIManager::Mission, true);
  FullPanelChrome::RegisterToggle(BigbackButton.Get(), toggle, UIManager::Mission, false);
  if (engine::ui::TweenPosition* t = popup_anima.Get()) {
    t->onFinished.Add([self] {
      if (UI_Mission* s = self.Get()) s->CloseGrid();
    });
  }
  // The mission manager's reminder lights the badge; its claims are reported to analytics and
  // celebrated by the kicker.
  if (MissionManager* missions = Missions()) {
    // Remembers which manager the handlers were added to, so OnDestroy removes them from that one
    // even if Missions() would give another by then.
    hooked_.Reset(missions);
    reminderHandler_ = missions->onMissionReminder.Add([self](bool on) {
      if (UI_Mission* s = self.Get()) s->SetMissionReminder(on);
    });
    completeHandler_ = missions->onMissionComplete.Add(
        [](const MissionData& mission, int value) { MyAnalytics::MissionComplete(mission.Type, value); });
    animaHandler_ = missions->onPlayMissionAnima.Add([] {
      if (PlayerAnimator* kicker = engine::Service<PlayerAnimator>()) kicker->PlayMissionAnima();
    });
  }
  ResetUI();
  // The handler above hears of later changes, so missions already complete at this point need a
  // direct check.
  UpdateReminder();
}

void UI_Mission::OnDestroy() {
  if (MissionManager* missions = hooked_.Get()) {
    missions->onMissionReminder.Remove(reminderHandler_);
    missions->onMissionComplete.Remove(completeHandler_);
    missions->onPlayMissionAnima.Remove(animaHandler_);
  }
  // Stopped here so that no step of a running celebration is left to act after the screen is gone.
  MissionFinishSequence.Kill();
}

void UI_Mission::Update() {
  TargetSliderTimer.TimerUpdate(engine::Time::DeltaTime());
}

void UI_Mission::ResetUI() {
  Chrome().Reset();
  AddLines();
  if (engine::ui::UIScrollView* view = scrollView.Get()) view->ResetPosition();
  if (engine::ui::UIGrid* grid = parGrid.Get()) grid->Reposition();
}

// Grows the list to one line per mission record and never shrinks it. With 5 lines and 8 records
// it makes Item05 to Item07; a second call adds nothing, so ResetUI and UpdateMissionLine can both
// call it freely.
void UI_Mission::AddLines() {
  const auto& records = DataManager::GetMissionDataList();
  engine::GameObject* grid = parGrid ? &parGrid->gameObject() : nullptr;
  if (!grid) return;
  while (LineItemLists.size() < records.size()) {
    engine::GameObject* made = engine::Resources::Instantiate(lineTemplate, grid);
    MissionLineItem* line = made ? made->GetComponent<MissionLineItem>() : nullptr;
    if (!line) {
      // An object without the line component is of no use and is removed. Leaving the loop matters
      // too: the list did not grow, so the condition would stay true and the loop would not end.
      if (made) engine::Destroy(made);
      break;
    }
    made->SetName(fmt::format("Item{:02}", LineItemLists.size()));
    made->transform().SetLocalPosition(engine::Vec3(0.0f));
    made->transform().SetLocalScale(engine::Vec3(1.0f));
    // Gives the line its way back to this screen.
    line->owner.Reset(this);
    LineItemLists.emplace_back(line);
  }
}

// ---- Opening and closing ----

void UI_Mission::OnGolfClicked(engine::GameObject* button) {
  if (isShowPopup)
    PopupHide(button);
  else
    PopupShow(button);
}

void UI_Mission::PopupShow(engine::GameObject* button) {
  // Only between kicks: the entry button slides away while the ball is in play, and a tap that
  // arrives on its way out must not open the screen over a kick.
  if (isShowPopup || GameController::gameState != GameState::Normal) return;
  UI_Popup::PopupShow(button);
  // Set before the slide begins, because CloseGrid reads it when the slide ends.
  isShowPopup = true;
  // The panel's object is switched on before Chrome().Open() starts its slide.
  if (engine::ui::TweenPosition* t = popup_anima.Get()) t->gameObject().SetActive(true);
  // The bar and the lines are brought up to date on each opening, as stars and mission progress
  // may have changed since the last one.
  UpdateTargetMission();
  UpdateMissionLine();
  Chrome().Open();
  if (CameraController* camera = engine::Service<CameraController>()) camera->SetMissionFeature();
  if (PlayerAnimator* kicker = engine::Service<PlayerAnimator>()) kicker->PlayIdelUIAnima();
  if (GameController* gc = UIManager::Controller()) gc->HideSwingAnima(SWING_HIDE_DELAY);
  // The swing object is off while the screen is shown; PopupHide switches it on again.
  if (SwingController::HasInstance()) SwingController::Instance()->SetObjectActive(false);
  Announce(true);
}

void UI_Mission::PopupHide(engine::GameObject* button) {
  if (!isShowPopup) return;
  UI_Popup::PopupHide(button);
  isShowPopup = false;
  Chrome().Close();
  if (PlayerAnimator* kicker = engine::Service<PlayerAnimator>()) kicker->PlayCrossIdelAnima();
  if (CameraController* camera = engine::Service<CameraController>()) camera->SetMissionNormal();
  if (GameController* gc = UIManager::Controller()) gc->ShowSwingAnima();
  if (UIManager* manager = UIManager::Current())
    if (UI_Effect* effect = manager->ui_effect.Get()) effect->CloseEffect();
  if (SwingController::HasInstance()) SwingController::Instance()->SetObjectActive(true);
  Announce(false);
}

void UI_Mission::Announce(bool shown) {
  engine::EventStream::Emit("screen", {{"name", "UI_Mission"}, {"shown", shown}});
}

// Runs when the panel's slide ends in either direction, despite its name. After sliding out it
// rewinds the scroll view and lets the chrome finish; after sliding in it refreshes the progress
// bars of the lines.
void UI_Mission::CloseGrid() {
  engine::ui::TweenPosition* t = popup_anima.Get();
  if (!t) return;
  if (t->Direction() < 0) {
    if (engine::ui::UIScrollView* view = scrollView.Get()) view->ResetPosition();
    // Passes the present state and does not assume closed, because the flag and the slide's end
    // are separate events.
    Chrome().SlideEnded(isShowPopup);
  } else {
    for (auto& line : LineItemLists)
      if (MissionLineItem* l = line.Get()) l->RefreshSlider();
  }
}

// ---- The badge ----

void UI_Mission::UpdateReminder() {
  MissionManager* missions = Missions();
  // Without a mission manager the badge stays off.
  SetMissionReminder(missions && missions->IsHaveMissionComplete());
}

void UI_Mission::SetMissionReminder(bool istrue) {
  if (engine::GameObject* badge = MissionRemindFlag.Get()) badge->SetActive(istrue);
}

void UI_Mission::MissionBtnHide() {
  // Forward is the way out for the entry button, reverse brings it back.
  Play(mission_anima, true);
}

void UI_Mission::MissionBtnShow() {
  Play(mission_anima, false);
}

// ---- The next character and the star bar ----

void UI_Mission::SetBar(float value) {
  if (engine::ui::UIProgressBar* bar = TargetSlider.Get()) bar->SetValue(value);
}

void UI_Mission::StartSliderAnima(float target, float time) {
  // Starts from the value the bar shows now, so a new target given in mid-run continues from there
  // without a jump back.
  curCount = TargetSlider ? TargetSlider->Value() : 0.0f;
  targetCount = target;
  CHANGE_TIME = time;
  TargetSliderTimer.SetTimerStart(time, true);
}

void UI_Mission::SliderChange(float curTime) {
  // The share of time passed, held within 0 to 1. From 0.2 to 0.8 over 0.6 seconds, a time of 0.3
  // gives f = 0.5 and a bar value of 0.5. A duration of zero counts as finished, which avoids
  // dividing by it.
  const float f = CHANGE_TIME > 0.0f ? std::clamp(curTime / CHANGE_TIME, 0.0f, 1.0f) : 1.0f;
  SetBar(curCount + (targetCount - curCount) * f);
}

void UI_Mission::SliderFinish() {
  // Passing the full duration makes the share 1, so the bar rests on its target even if the last
  // timer step fell short of it.
  SliderChange(CHANGE_TIME);
}

// Picks the next character for the present star total and fills the bar, texts and portrait from
// its record. ShowTargetMission differs in that it stays with the character already shown.
void UI_Mission::UpdateTargetMission() {
  const int stars = PlayerPrefsManager::GetTargetMissionVlue();
  const auto& characters = DataManager::GetCharacterDataList();
  const int index = CharacterRoster::NextTargetIndex(stars);
  // With no next character the bar, the texts and TargetCharacterData keep what they had.
  if (index < 0) return;
  CurTargetChaIndex = index;
  TargetCharacterData = characters[static_cast<std::size_t>(index)].get();
  const CharacterData& target = *TargetCharacterData;
  // With 30 stars and a target of 40 the bar stands at 0.75; 50 stars are capped at 1. A target of
  // zero counts as reached, so there is no division by it.
  const float b =
      target.Target > 0 ? std::min(static_cast<float>(stars) / static_cast<float>(target.Target), 1.0f) : 1.0f;
  // The bar glides upwards only. A new character with a higher target usually means a lower share,
  // and that is set at once.
  if (TargetSlider && TargetSlider->Value() < b)
    StartSliderAnima(b, 0.6f);
  else
    SetBar(b);
  // The filling is switched off at exactly zero, so an empty bar draws none of it.
  if (engine::ui::UISprite* fore = TargetSliderFore.Get()) fore->SetEnabled(b != 0.0f);
  if (engine::ui::UILabel* l = TargetSliderLabel.Get())
    l->SetText(std::to_string(stars) + "/" + std::to_string(target.Target));
  if (engine::ui::UILabel* l = TargetNameLabel.Get()) l->SetText(target.Name);
  if (engine::ui::UILabel* l = TargetDescLabel.Get()) l->SetText(target.Desc);
  UIPortraits::Show(targetIcon.Get(), target.Icon);
}

void UI_Mission::ShowTargetMission() {
  const int stars = PlayerPrefsManager::GetTargetMissionVlue();
  // The character on display is kept on purpose: asking for the next one here could skip past a
  // target that was just met, and its celebration with it.
  const CharacterData* shown = TargetCharacterData;
  if (!shown) {
    // Nothing has been shown yet, so there is no target to complete.
    UpdateTargetMission();
    return;
  }
  float b = 1.0f;
  if (stars < shown->Target) {
    b = static_cast<float>(stars) / static_cast<float>(shown->Target);
  } else if (PlayerPrefsManager::GetCharacterState(shown->ID) == 2) {
    // Already chosen once: nothing to celebrate, the bar moves on to the next character.
    UpdateTargetMission();
    return;
  } else {
    // The bar still fills to 1 for this character below; MidShow moves it to the next one during
    // the celebration.
    PlayEffectAnima();
  }
  if (TargetSlider && b > TargetSlider->Value())
    StartSliderAnima(b, CLAIM_BAR_TIME);
  else
    SetBar(b);
  if (engine::ui::UISprite* fore = TargetSliderFore.Get()) fore->SetEnabled(b != 0.0f);
  if (engine::ui::UILabel* l = TargetSliderLabel.Get())
    l->SetText(std::to_string(stars) + "/" + std::to_string(shown->Target));
}

// ---- The list ----

std::vector<int> UI_Mission::SortMission() const {
  const auto& records = DataManager::GetMissionDataList();
  const MissionManager* missions = Missions();
  std::vector<int> claimable, running, finished;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const MissionData* m = records[i].get();
    const int index = static_cast<int>(i);
    // Without a mission manager both tests fail and the whole list counts as running, in its
    // original order.
    if (missions && missions->CheckMissionIsComplete(m))
      claimable.push_back(index);
    else if (missions && missions->CheckMissionIsFinish(m))
      finished.push_back(index);
    else
      running.push_back(index);
  }
  claimable.insert(claimable.end(), running.begin(), running.end());
  claimable.insert(claimable.end(), finished.begin(), finished.end());
  return claimable;
}

void UI_Mission::UpdateMissionLine() {
  const auto& records = DataManager::GetMissionDataList();
  AddLines();
  const std::vector<int> order = SortMission();
  for (std::size_t i = 0; i < LineItemLists.size(); ++i) {
    MissionLineItem* line = LineItemLists[i].Get();
    if (!line) continue;
    // Lines are reused by position: line i shows records[order[i]], so a refresh reassigns
    // missions and leaves the objects where they are. Lines beyond the number of records are
    // hidden.
    const bool used = i < order.size();
    line->gameObject().SetActive(used);
    if (used) line->Reset(records[static_cast<std::size_t>(order[i])].get());
  }
  if (engine::ui::UIGrid* grid = parGrid.Get()) grid->Reposition();
  if (engine::ui::UIScrollView* view = scrollView.Get()) view->ResetPosition();
}

// ---- Claims and the celebration ----

void UI_Mission::OnLineClaimed(MissionLineItem& line) {
  // Characters whose target the star total now meets unlock, and the character screen's dot.
  UIManager* manager = UIManager::Current();
  // The unlocks are brought up to date before ShowTargetMission runs, which reads the character's
  // state.
  if (UI_Character* characters = manager ? manager->ui_character.Get() : nullptr)
    characters->UpdateReminder();
  else
    CharacterRoster::UpdateUnlocks();
  // The counter rolls to the new total over one second instead of jumping.
  if (MenuBar* menu = engine::Service<MenuBar>()) menu->UpdateGoldDynamicly(1.0f);
  if (GameSound* sound = engine::Service<GameSound>()) sound->PlayGetGoldEffect();
  if (UpgradePanel* panel = engine::Service<UpgradePanel>()) panel->UpdateUpgradeButtonState();
  if (engine::GameObject* button = line.ClaimBtnObj.Get()) ShowRewardEffect(&button->transform());
  ShowTargetMission();
  // Asks again, so the badge stays lit if another mission is still waiting to be claimed.
  UpdateReminder();
}

void UI_Mission::ShowRewardEffect(engine::Transform* starttra) {
  UIManager* manager = UIManager::Current();
  UI_Effect* effect = manager ? manager->ui_effect.Get() : nullptr;
  engine::ui::UILabel* figure = TargetSliderLabel.Get();
  // Without the effect screen, a start point or the bar's label the flight is left out; the claim
  // itself does not depend on it.
  if (!effect || !starttra || !figure) return;
  // Gone once it has reached the bar (the last of several in flight takes the others along).
  engine::Ref<UI_Effect> icons(effect);
  effect->ShowGetReward(starttra, &figure->transform(), [icons] {
    if (UI_Effect* e = icons.Get()) e->CloseEffect();
  });
}

void UI_Mission::PlayEffectAnima() {
  engine::GameObject* icon = Movetarget.Get();
  engine::ui::TweenAlpha* backdrop = EffectBgAlpha.Get();
  if (!icon || !backdrop) return;
  celebrating_ = true;
  // The picture takes off from the star bar's picture of the character.
  engine::Vec3 start = rightDonwPos;
  if (engine::ui::UISprite* from = targetIcon.Get(); from && from->gameObject().ActiveInHierarchy())
    if (engine::Transform* parent = icon->transform().Parent())
      start = parent->InverseTransformPoint(from->transform().Position());
  icon->transform().SetLocalPosition(engine::Vec3(start.x, start.y, 0.0f));
  // An earlier celebration may have left the picture enlarged, so its size is restored before the
  // flight.
  icon->transform().SetLocalScale(engine::Vec3(1.0f));
  backdrop->gameObject().SetActive(true);
  icon->SetActive(true);
  backdrop->PlayForwardFromStart();
  if (TargetCharacterData) {
    UIPortraits::Show(EffectIcon.Get(), TargetCharacterData->Icon);
    if (engine::ui::UILabel* l = EffectNameLabel.Get()) l->SetText(TargetCharacterData->Name);
  }
  // The back key stays off until OnAlphaFinished, so it cannot close the screen in
  // mid-celebration.
  if (UIManager* manager = UIManager::Current()) manager->isBackListnerEnabled = false;
  BuildFinishSequence();
  if (GameSound* sound = engine::Service<GameSound>()) sound->PlayUnlockEffect();
}

void UI_Mission::BuildFinishSequence() {
  // The unlock celebration: the picture flies to the middle and grows, the glow turns and the
  // star bar moves on to the next character, the ribbons fall, then it all goes back. Made for
  // each unlock, so the flight starts wherever the picture is at that moment.
  MissionFinishSequence.Kill();
  engine::GameObject* icon = Movetarget.Get();
  if (!icon) return;
  engine::Ref<UI_Mission> self(this);
  engine::Transform& tr = icon->transform();
  MissionFinishSequence = engine::Sequence::Create(this);
  // The appended steps follow one another: a pause, the flight and the growth take UNLOCK_TIME
  // each, then MidShow runs, the ribbons come one second later and EndShow one second after that.
  // If UNLOCK_TIME were 0.5, these would fall at 1.5, 2.5 and 3.5 seconds.
  MissionFinishSequence.AppendInterval(UNLOCK_TIME)
      .Append(engine::Tween::LocalMove(tr, middlePos, UNLOCK_TIME))
      .Append(engine::Tween::Scale(tr, 1.6f, UNLOCK_TIME))
      .AppendCallback([self] {
        if (UI_Mission* s = self.Get()) s->MidShow();
      })
      .AppendInterval(1.0f)
      .AppendCallback([] {
        if (Effects* fx = engine::Service<Effects>()) fx->ColorRibbonShowLow();
      })
      .AppendInterval(1.0f)
      .AppendCallback([self] {
        if (UI_Mission* s = self.Get()) s->EndShow();
      });
}

void UI_Mission::MidShow() {
  if (Effects* fx = engine::Service<Effects>()) fx->RotateFxShowLow();
  // Stars already count towards the next character, so the bar changes over here while the picture
  // covers the middle.
  UpdateTargetMission();
}

void UI_Mission::EndShow() {
  if (engine::GameObject* icon = Movetarget.Get()) engine::Tween::Scale(icon->transform(), 1.0f, UNLOCK_TIME);
  // This reverse fade closes the celebration: its end calls OnAlphaFinished through the listener
  // added in Init.
  Play(EffectBgAlpha, false);
}

void UI_Mission::OnAlphaFinished() {
  // Both objects are hidden here and not in EndShow, so the shrinking and the fade remain visible
  // to the end.
  if (engine::ui::TweenAlpha* backdrop = EffectBgAlpha.Get()) backdrop->gameObject().SetActive(false);
  if (engine::GameObject* icon = Movetarget.Get()) icon->SetActive(false);
  if (UIManager* manager = UIManager::Current()) manager->isBackListnerEnabled = true;
  celebrating_ = false;
}
