/*
 * Manages ground items and air coins in separate lists. Ground items are created as spawn points
 * register, and a random draw of item numbers decides which become coins. Taken ones wait in
 * DisableGroundItemList until they lie ahead of the ball or a reshuffle brings them back. Air
 * coins are created on demand along a predicted flight, then hidden and reused for later kicks.
 */
#include "game/course/ItemsToolManager.h"

#include <algorithm>
#include <numeric>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "game/ball/Ball.h"
#include "game/character/DeviceQuality.h"
#include "game/course/GameItemTool.h"
#include "game/course/ItemPosInfo.h"

void ItemsToolManager::Awake() {
  // The base class runs first because the next test reads Instance(); only the spawner that is the
  // instance provides itself.
  SceneSingleton<ItemsToolManager>::Awake();
  if (Instance() == this) provision_.Provide(this);
}

float ItemsToolManager::BallZ() const {
  if (engine::GameObject* b = ballObject.Get()) return b->transform().Position().z;
  if (Ball* b = engine::Service<Ball>()) return b->transform().Position().z;
  return 0.0f;
}

void ItemsToolManager::AddGroundPoint(ItemPosInfo* posinfo) {
  if (!posinfo) return;
  // Below Medium, a draw of 0 to 29 out of 0 to 99 keeps the point. A point that loses is not
  // listed and gets no item.
  if (DeviceQuality::Level() >= Quality::Medium || engine::Random::Range(0, 100) < 30) {
    GroundPointList.emplace_back(posinfo);
    CreateGroundItem(*posinfo);
  }
}

// Draws 84 different numbers from 0 to 239; a picked number leaves the pool, so it cannot come up
// twice. MoneyItemNum must not exceed MaxGroundItemNum, or the pool would run empty. The binary
// search in CreateGroundItem needs the final sort.
void ItemsToolManager::DrawMoneyIndices() {
  std::vector<int> pool(MaxGroundItemNum);
  std::iota(pool.begin(), pool.end(), 0);
  for (int i = 0; i < MoneyItemNum; ++i) {
    const int pick = engine::Random::Range(0, static_cast<int>(pool.size()));
    MoneyPointNumList.push_back(pool[static_cast<size_t>(pick)]);
    pool.erase(pool.begin() + pick);
  }
  std::sort(MoneyPointNumList.begin(), MoneyPointNumList.end());
}

void ItemsToolManager::CreateGroundItem(ItemPosInfo& point) {
  if (MoneyPointNumList.empty()) DrawMoneyIndices();
  // The list's length is the new item's number: with 5 items made, this one is number 5. A failed
  // creation adds nothing, so the next point tries the same number. Numbers from 240 up are
  // outside the draw and become pads.
  const int n = static_cast<int>(GroundItemList.size());
  const bool coin = std::binary_search(MoneyPointNumList.begin(), MoneyPointNumList.end(), n);
  const std::string path = "Prefabs/" + ItemNameList[coin ? 0 : 1];
  engine::GameObject* object = engine::Resources::Instantiate(path, &point.gameObject());
  GameItemTool* item = object ? object->GetComponent<GameItemTool>() : nullptr;
  if (!item) {
    engine::Log::Error("not found file :" + path);
    if (object) engine::Destroy(object);
    return;
  }
  item->CurItemType = coin ? GameItemTool::ItemType::Gold : GameItemTool::ItemType::Bouncer;
  (coin ? MoneyItemCount : JumpItemCount) += 1;
  object->transform().SetLocalPosition(engine::Vec3(0.0f));
  GroundItemList.emplace_back(item);
}

void ItemsToolManager::AddDisableGroundItem(GameItemTool* item) {
  if (item) DisableGroundItemList.emplace_back(item);
}

void ItemsToolManager::EnableDisGroundItem() {
  if (DisableGroundItemList.empty()) return;
  const float ballZ = BallZ();
  // Runs from the back, so an erase shifts only entries already visited.
  for (int i = static_cast<int>(DisableGroundItemList.size()) - 1; i >= 0; --i) {
    GameItemTool* item = DisableGroundItemList[static_cast<size_t>(i)].Get();
    if (!item) {
      DisableGroundItemList.erase(DisableGroundItemList.begin() + i);
      continue;
    }
    if (item->transform().Position().z > ballZ) {
      item->gameObject().SetActive(true);
      DisableGroundItemList.erase(DisableGroundItemList.begin() + i);
    }
  }
}

void ItemsToolManager::RefreshGroundItems() {
  const int count = static_cast<int>(GroundItemList.size());
  if (count == 0) return;
  for (int i = 0; i < count; ++i) {
    // Makes as many random pair draws as there are items. Only a coin and a pad trade parents, so
    // the number of each kind stays the same, as does the order of GroundItemList.
    const int a = engine::Random::Range(0, count);
    const int b = engine::Random::Range(0, count);
    if (a == b) continue;
    GameItemTool* ia = GroundItemList[static_cast<size_t>(a)].Get();
    GameItemTool* ib = GroundItemList[static_cast<size_t>(b)].Get();
    if (!ia || !ib || ia->CurItemType == ib->CurItemType) continue;
    engine::Transform* pa = ia->transform().Parent();
    engine::Transform* pb = ib->transform().Parent();
    ia->transform().SetParent(pb, false);
    ib->transform().SetParent(pa, false);
    ia->transform().SetLocalPosition(engine::Vec3(0.0f));
    ib->transform().SetLocalPosition(engine::Vec3(0.0f));
  }
  for (auto& taken : DisableGroundItemList)
    if (GameItemTool* item = taken.Get()) item->gameObject().SetActive(true);
  DisableGroundItemList.clear();
}

void ItemsToolManager::Reset() {
  RefreshGroundItems();
  for (auto& coin : AirItemList)
    if (GameItemTool* item = coin.Get()) item->gameObject().SetActive(false);
}

void ItemsToolManager::SimulateAirItemPath(engine::Rigidbody& rigi, engine::Vec3 Addforce) {
  // Clears the previous kick's coins first, since this path may need fewer of them.
  for (auto& coin : AirItemList)
    if (GameItemTool* item = coin.Get()) item->gameObject().SetActive(false);
  BallRigidbody.Reset(&rigi);

  const float t = engine::Time::FixedDeltaTime();
  // The simulation works in displacement per physics step: the force acting for one step gives F /
  // m × t², then each step adds gravity and damps the sum by k. With t 0.02 and drag 0.5, k is
  // 0.99.
  const float k = 1.0f - t * rigi.Drag();
  const engine::Vec3 a = engine::Physics::Gravity() * t * t * k;
  const engine::Vec3 p0 = rigi.transform().Position();
  const engine::Vec3 s0 = (Addforce / rigi.Mass()) * t * t;

  // The predicted path: the steps that stay at or above the ground, and the landing point.
  int steps = 0;
  engine::Vec3 s = s0;
  engine::Vec3 p = p0;
  // The step limit ends the loop for a path that does not come down.
  while (steps < MaxPathSteps) {
    s = s * k + a;
    p = p + s;
    if (p.y < 0.0f) break;
    ++steps;
  }
  const engine::Vec3 landing = p;

  const Ball* ball = rigi.gameObject().GetComponent<Ball>();
  const bool perfect = ball && ball->CurEvaluation() == EularEvaluation::Perfect;
  // A landing 2500 away spaces the coins (2500 - 100) / 6 = 400 apart. One 700 away gives 100,
  // which is raised to 250, or to 125 for a perfect kick.
  const float spacing =
      std::max(perfect ? MinimumDistancePerfect : MinimumDistance, (glm::length(landing - p0) - StartDistance) / 6.0f);

  engine::GameObject* parent = AirParentTra.Get() ? AirParentTra.Get() : &gameObject();
  engine::Vec3 last = p0;
  int placed = 0;
  s = s0;
  engine::Vec3 h = p0;
  // Replays the steps counted above, so the recurrence must stay the same in both loops. As last
  // starts at p0, the first coin is also a full spacing away from the start.
  for (int i = 0; i < steps && placed < MaxAirItemNum; ++i) {
    s = s * k + a;
    h = h + s;
    if (glm::length(h - p0) < StartDistance || glm::length(h - last) < spacing) continue;
    // Skipping leaves last unchanged, so the next step that fits takes the coin instead.
    if (h.x <= -AirBorderWidth || h.x >= AirBorderWidth || h.y < MinimumHeight) continue;
    // Slot number placed is reused if its coin still exists; otherwise a new coin fills the slot
    // or extends the list.
    GameItemTool* item =
        placed < static_cast<int>(AirItemList.size()) ? AirItemList[static_cast<size_t>(placed)].Get() : nullptr;
    if (!item) {
      const std::string path = "Prefabs/" + ItemNameList[0];
      engine::GameObject* object = engine::Resources::Instantiate(path, parent);
      item = object ? object->GetComponent<GameItemTool>() : nullptr;
      if (!item) {
        engine::Log::Error("not found file :" + path);
        if (object) engine::Destroy(object);
        return;
      }
      item->CurItemType = GameItemTool::ItemType::AirGold;
      if (placed < static_cast<int>(AirItemList.size()))
        AirItemList[static_cast<size_t>(placed)].Reset(item);
      else
        AirItemList.emplace_back(item);
    }
    item->transform().SetPosition(h);
    item->gameObject().SetName(std::to_string(placed));
    item->gameObject().SetActive(true);
    ++placed;
    last = h;
  }
}
