#pragma once
#include <array>
#include <functional>

#include "engine/core/Event.h"

namespace engine {
class GameObject;
}

// The judgement of a kick.
enum class EularEvaluation { Normal = 0, Great = 1, Perfect = 2 };

// Single-method callback holders; each may be empty, and callers test for that before calling.
using Void_None_Delegate = engine::Event<>;
using Void_Float_Delegate = engine::Event<float>;
using Void_Bool_Delegate = engine::Event<bool>;
using Void_Int_Delegate = engine::Event<int>;
using Void_SceneObject_Delegate = engine::Event<engine::GameObject*>;
using Void_EularDetection_Delegate = engine::Event<EularEvaluation>;

// The game's fixed lists and enumerations.
struct GameDefine {
  // Mission event kinds. Per-kick kinds are counted during a kick and folded in afterwards, direct
  // kinds are written at once, derived kinds are read from elsewhere.
  enum MISSIONTYPE : int {
    INVALID = 0,
    OFFLINE_TIMES = 1,
    CLICK_BOUNCE_TIMES = 2,
    UPGRADE_BOUNCINES_TIMES = 3,
    UPGRADE_SPEED_TIMES = 4,
    UPGRADE_STRENGTH_TIMES = 5,
    LEVEL_UP_TIMES = 6,
    FLY_DISTANCE = 7,
    PERFECT_TIMES = 8,
    HIT_TRAMP = 9,
    COLLECT_COINS = 10,
    HIT_BALL = 11,
    CROSS_GOALPOSTS = 12,
    DESTROY_CAR = 13,
    HIT_HOUSE = 14,
    HIT_ICE = 15,
    HIT_DESERT = 16,
    HIT_GRASS = 17,
    HIT_FLOWERBED = 18,
    HIT_TELEPHONE = 19,
    HIT_STREETLIGHT = 20,
    HIT_PLANE = 21,
    HIT_TREE = 22,
    HIT_WATERTANK = 23,
    HIT_CONTAINER = 24,
    HIT_WHEEL = 25,
    HIT_chimney = 26,
    HIT_RADAR = 27,
    HIT_parking = 28,
    HIT_ICEBLOCK = 29,
    HIT_REMAIN = 30,
    ONCE_HIT_TRAMP = 31,
    COMPLETE_TUTORIAL = 32,
    UNLOCK_CHARACTER = 33,
    COUNT = 34,
  };

  // Name of a mission kind as written in the tables and logs ("HIT_TREE"); "" when out of range.
  static const char* MissionTypeName(int type);

  // Entry i: the highest ball the player must own for arrow skin i to unlock.
  static constexpr std::array<int, 6> ArrowUnlocks = {0, 3, 5, 8, 12, 17};

  // Character model and material names, by character index.
  static constexpr std::array<const char*, 8> PlayerModelName = {
      "footBallplayer_01",    "footballplayer_nv02",     "footBallplayer_jiXiangwu03", "footBallplayer_renzhe",
      "BlackMenFootbal_Mesh", "footBallplayer_xiaochou", "footBallplayer_nv03_Mesh",   "footBallplayer_jiXiangwu02"};
  static constexpr std::array<const char*, 8> PlayerMaterialName = {
      "footBallplayer_01", "footBallplayer_02", "footBallplayer_03", "footBallplayer_04",
      "footBallplayer_05", "footBallplayer_06", "footBallplayer_07", "footBallplayer_08"};

  // A callback without arguments or result.
  using OnDelegateEvent = std::function<void()>;
};
