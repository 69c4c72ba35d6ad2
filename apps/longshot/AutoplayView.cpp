/*
 * Answers the bot's questions from the game's singletons, the interface system, the host layer and
 * the stored preferences. Queries read the live state at the time of the call, except the arrow's
 * centres, which are computed once and kept in the view. Where a controller, panel or host may not
 * exist yet, the query checks for it and gives an empty or default answer, so the bot can ask at
 * any moment of the start. Points are handed out in virtual coordinates and turned into pixels
 * here for hit tests.
 */
#include "apps/longshot/AutoplayView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Services.h"
#include "engine/ui/UISystem.h"
#include "game/ball/Ball.h"
#include "game/ball/SwingController.h"
#include "game/flow/GameController.h"
#include "game/host/DesktopHost.h"
#include "game/host/Platform.h"
#include "game/progression/CharacterData.h"
#include "game/progression/DataManager.h"
#include "game/progression/MissionData.h"
#include "game/progression/MissionManager.h"
#include "game/progression/PlayerPrefsManager.h"
#include "game/screens/UIManager.h"
#include "game/screens/UI_Upgrade.h"
#include "game/screens/UI_UpgradeItem.h"
#include "game/shared/GameDefine.h"

namespace {

// The ball's radius at rest on the road: it lies at height 0.2.
constexpr float kRestHeight = 0.2f;

// Null while there is no controller; the queries built on it test for that and fall back to their
// defaults.
GameController* Controller() {
  return GameController::HasInstance() ? GameController::Instance() : nullptr;
}

const MissionManager* Missions() {
  GameController* game = Controller();
  return game ? game->CurMissionManager.Get() : nullptr;
}

}  // namespace

AutoplayView::AutoplayView(engine::Runtime& runtime) : runtime_(runtime) {}

std::optional<glm::vec2> AutoplayView::Clickable(std::string_view name) const {
  engine::ui::UISystem* ui = engine::ui::UISystem::Find();
  if (!ui) return std::nullopt;
  const std::optional<glm::vec2> point = engine::ui::FindClickPoint(name);
  if (!point) return std::nullopt;
  // The tap must reach that object: the top-most control under the point is it or inside it.
  const glm::vec2 pixels = runtime_.GetInput().VirtualToPixels(*point);
  std::vector<engine::ui::UISystem::Hit> hits = ui->RaycastAll(ui->ScreenToPlane(pixels));
  if (hits.empty() || !hits.front().object) return std::nullopt;
  // The hit may be a child of the named control, such as its label, so the walk goes up through
  // the parents. A hit on something that covers the control climbs to the root without meeting the
  // name, and the tap is refused.
  for (const engine::Transform* t = &hits.front().object->transform(); t; t = t->Parent())
    if (t->gameObject().Name() == name) return point;
  return std::nullopt;
}

bool AutoplayView::KickPointFree() const {
  return !engine::ui::IsPointerOverUI(runtime_.GetInput().VirtualToPixels(kKickPoint));
}

GameState AutoplayView::State() const {
  return GameController::gameState.Get();
}

AutoplayView::Advert AutoplayView::CurrentAdvert() const {
  Advert advert;
  const auto* host = dynamic_cast<const DesktopHost*>(Platform::currentActivity());
  // The cast gives null both when there is no activity and when the host is of another kind;
  // either way no advert is reported.
  if (!host || host->CurrentAdvert().kind == DesktopHost::AdvertKind::None) return advert;
  advert.showing = true;
  advert.video = host->CurrentAdvert().kind == DesktopHost::AdvertKind::Video;
  advert.closable = host->SkipControlActive();
  const engine::Input& input = runtime_.GetInput();
  // The control's place depends on the width of the screen in virtual units, so it is asked for
  // anew each time, and the tap aims at the middle of its rectangle.
  const DesktopHost::Rect control = host->SkipControl(input.PixelsToVirtual(input.ScreenSize()).x);
  advert.control = {control.x + control.w * 0.5f, control.y + control.h * 0.5f};
  return advert;
}

// Without a swing controller the arrow reads as not sweeping, with the cycle length still filled
// in. A full cycle is added before the remainder is taken so that the phase cannot go negative:
// with a timer of 0, a step of 0.02 and a cycle of 2, it is 1.98.
AutoplayView::Arrow AutoplayView::ArrowState() const {
  Arrow arrow;
  arrow.cycle = SwingController::SWING_ONE_CIRCULATION_TIME;
  if (!SwingController::HasInstance()) return arrow;
  const SwingController* swing = SwingController::Instance();
  arrow.sweeping = swing->isSwingNow;
  // Each step shows the curve at the cycle time before it advanced the timer by one step.
  arrow.phase = std::fmod(swing->curTimer - engine::Time::FixedDeltaTime() + arrow.cycle, arrow.cycle);
  return arrow;
}

std::vector<double> AutoplayView::ArrowCentres() const {
  // Once found, the centres are kept for the life of the view, which relies on the curve staying
  // the same. An empty list is not taken as an answer, so a call made before the controller exists
  // does not spoil later ones.
  if (!centres_.empty() || !SwingController::HasInstance()) return centres_;
  const SwingController* swing = SwingController::Instance();
  const double cycle = SwingController::SWING_ONE_CIRCULATION_TIME;
  auto value = [&](double phase) { return swing->swingCurve.Evaluate(static_cast<float>(phase / cycle)); };
  // The zero crossings of the sweep, found by sampling and then halving the bracket.
  constexpr int kSamples = 400;
  // With a cycle of 2 s each step spans 0.005 s. Two crossings within one step would leave the
  // signs at its ends equal and go unnoticed.
  for (int i = 0; i < kSamples; ++i) {
    double lo = cycle * i / kSamples, hi = cycle * (i + 1) / kSamples;
    // Zero counts as not negative, so a crossing that falls exactly on a sample shared by two
    // steps is recorded by just one of them.
    if ((value(lo) < 0.0f) == (value(hi) < 0.0f)) continue;
    // Each pass keeps the half whose ends differ in sign. Forty halvings shrink the bracket far
    // below what the curve's float argument can tell apart.
    for (int k = 0; k < 40; ++k) {
      const double mid = 0.5 * (lo + hi);
      ((value(mid) < 0.0f) == (value(lo) < 0.0f) ? lo : hi) = mid;
    }
    centres_.push_back(0.5 * (lo + hi));
  }
  return centres_;
}

AutoplayView::Flight AutoplayView::BallFlight() const {
  Flight flight;
  // Set before the early returns, so the time scale is right even when there is no game or ball.
  flight.timeScale = engine::Time::TimeScale();
  const GameController* game = Controller();
  if (!game) return flight;
  flight.canBounce = game->canClickBounce;
  flight.bouncesLeft = game->RemainBounceTimes();
  const Ball* ball = engine::Service<Ball>();
  const engine::Rigidbody* body = ball ? ball->ballRigid.Get() : nullptr;
  if (!body) return flight;
  // Measured from the resting height, so 0 means the ball touches the road.
  const float height = ball->transform().Position().y - kRestHeight;
  const float vy = body->Velocity().y;
  const float g = -engine::Physics::Gravity().y;
  // Height over time: height + vy t - g t² / 2; the later root is when it reaches the road.
  if (g <= 0.0f) return flight;
  // A ball slightly below its resting height counts as on the road, which keeps the root real and
  // the time from going negative. At height 10, rising at 5 with gravity 10, this is 25 + 200 =
  // 225, and (5 + 15) / 10 gives 2 seconds.
  const float disc = vy * vy + 2.0f * g * std::max(height, 0.0f);
  flight.secondsToGround = (vy + std::sqrt(disc)) / g;
  return flight;
}

long long AutoplayView::Gold() const {
  // Before the game's first read a profile of an earlier version still holds its gold as an int;
  // the game moves it over, the bot only reads it.
  if (!engine::PlayerPrefs::HasKey("GoldLong")) return engine::PlayerPrefs::GetInt("Gold", 0);
  return PlayerPrefsManager::Gold();
}

// The order is a contract: Prices passes the position in this array to GetUpgradeGold as the
// upgrade's index, so a reordering here would pair a level with another upgrade's price.
std::array<int, 3> AutoplayView::Levels() const {
  return {PlayerPrefsManager::Stength_Level(), PlayerPrefsManager::Speed_Level(),
          PlayerPrefsManager::Elasticity_Level()};
}

std::array<long long, 3> AutoplayView::Prices() const {
  std::array<long long, 3> prices{};
  const std::array<int, 3> levels = Levels();
  for (int i = 0; i < 3; ++i) prices[i] = UI_UpgradeItem::GetUpgradeGold(i, levels[i]);
  return prices;
}

int AutoplayView::OpenUpgradePage() const {
  if (!UIManager::HasInstance()) return -1;
  const UI_Upgrade* panel = UIManager::Instance()->ui_Upgrade.Get();
  return panel ? panel->curIndex : -1;
}

int AutoplayView::OfferedUpgrade() const {
  const GameController* game = Controller();
  return game ? game->CurAdsUpgradeIndex() : -1;
}

bool AutoplayView::VideoReady() const {
  return Platform::HasInstance() && Platform::Instance()->IsVideoAdsReady();
}

std::vector<int> AutoplayView::ClaimableMissions() const {
  std::vector<int> types;
  const MissionManager* missions = Missions();
  if (!missions) return types;
  // The types come in the order of the mission table, not sorted by type.
  for (const auto& mission : DataManager::GetMissionDataList())
    if (missions->CheckMissionIsComplete(mission.get())) types.push_back(mission->Type);
  return types;
}

std::optional<int> AutoplayView::NewCharacter() const {
  const auto& list = DataManager::GetCharacterDataList();
  // State 1 alone counts as new here, while UnlockedCharacters accepts 1 and above. The state is
  // looked up by the character's ID, but the result is its position in the list; the first match
  // wins.
  for (size_t i = 0; i < list.size(); ++i)
    if (PlayerPrefsManager::GetCharacterState(list[i]->ID) == 1) return static_cast<int>(i);
  return std::nullopt;
}

std::vector<int> AutoplayView::UnlockedCharacters() const {
  std::vector<int> unlocked;
  const auto& list = DataManager::GetCharacterDataList();
  for (size_t i = 0; i < list.size(); ++i)
    if (PlayerPrefsManager::GetCharacterState(list[i]->ID) >= 1) unlocked.push_back(static_cast<int>(i));
  return unlocked;
}

std::optional<int> AutoplayView::NewArrow() const {
  const int highest = HighestBall();
  std::optional<int> newest;
  // The loop runs to the end and overwrites `newest`, so the highest matching index wins. It does
  // not stop at a locked arrow, so the thresholds need not be in ascending order.
  for (int i = 0; i < static_cast<int>(GameDefine::ArrowUnlocks.size()); ++i)
    if (GameDefine::ArrowUnlocks[i] <= highest && PlayerPrefsManager::IsNewArrow(i)) newest = i;
  return newest;
}

int AutoplayView::HighestBall() const {
  return PlayerPrefsManager::GetBallMaxID();
}

int AutoplayView::CurrentBall() const {
  return PlayerPrefsManager::CurBall();
}

int AutoplayView::CurrentCharacter() const {
  return PlayerPrefsManager::GetCurCharacter();
}

int AutoplayView::CurrentArrow() const {
  return PlayerPrefsManager::GetCurArrow();
}

int AutoplayView::Stars() const {
  return PlayerPrefsManager::GetTargetMissionVlue();
}
