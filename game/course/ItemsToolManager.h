#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"
#include "game/flow/PickUps.h"
#include "game/shared/SceneSingleton.h"

class GameItemTool;
class ItemPosInfo;
namespace engine {
class Rigidbody;
class Transform;
class GameObject;
}  // namespace engine

// The pick-up spawner: creates a coin or a bouncer pad at each ground spawn point, reshuffles them
// between kicks, brings taken ones back when their road piece moves ahead, and places up to six
// coins in the air along the path a kick's force predicts. Provides itself as the PickUps of the
// game controller and the ball.
class ItemsToolManager : public SceneSingleton<ItemsToolManager>, public PickUps {
 public:
  static constexpr int MaxGroundItemNum = 240;
  static constexpr int MoneyItemNum = 84;
  static constexpr float MinimumDistance = 250.0f;
  static constexpr float MinimumDistancePerfect = 125.0f;
  static constexpr float StartDistance = 100.0f;
  static constexpr float MinimumHeight = 15.0f;
  static constexpr int MaxAirItemNum = 6;
  static constexpr int MaxPathSteps = 10000;
  // Lateral limit of air coins: the road builder's UPDATE_BORDER_WIDTH.
  static constexpr float AirBorderWidth = 500.0f;

  std::vector<engine::Ref<ItemPosInfo>> GroundPointList;
  engine::Ref<engine::GameObject> AirParentTra;
  std::vector<engine::Ref<GameItemTool>> GroundItemList;
  std::vector<engine::Ref<GameItemTool>> DisableGroundItemList;
  std::vector<engine::Ref<GameItemTool>> AirItemList;
  std::array<std::string, 2> ItemNameList{"MoneyItem", "JumpItem"};
  std::vector<int> MoneyPointNumList;
  int MoneyItemCount = 0;
  int JumpItemCount = 0;
  engine::Ref<engine::Rigidbody> BallRigidbody;
  // The ball whose z decides which taken items come back; the game controller's when not set.
  engine::Ref<engine::GameObject> ballObject;

  // A spawn point registers itself; it receives an item unless the device is weak (then 30 %).
  void AddGroundPoint(ItemPosInfo* posinfo);
  // Places the air coins along the path of a kick with force `Addforce`.
  void SimulateAirItemPath(engine::Rigidbody& rigi, engine::Vec3 Addforce) override;
  // Brings back the taken ground items that are now ahead of the ball.
  void EnableDisGroundItem();
  void AddDisableGroundItem(GameItemTool* item);
  // Reshuffles the ground items, brings back the taken ones and hides the air coins.
  void Reset() override;
  void RefreshGroundItems();

 protected:
  void Awake() override;

 private:
  engine::Provision<PickUps> provision_;
  void CreateGroundItem(ItemPosInfo& point);
  void DrawMoneyIndices();
  float BallZ() const;
};
