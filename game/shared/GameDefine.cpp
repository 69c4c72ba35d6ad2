/*
 * Turns a mission kind's number into its name through a table indexed by that number, so the table
 * has to follow the order of GameDefine::MISSIONTYPE exactly.
 */
#include "game/shared/GameDefine.h"

namespace {
// Entry i names the kind with value i: INVALID is entry 0, HIT_TREE entry 22 and COUNT entry 34,
// which makes 35 entries. A kind inserted into the enumeration needs its name at the same position
// here, or the kinds after it are reported under a neighbour's name. The mixed-case HIT_chimney
// and HIT_parking match the spelling of their enumerators.
constexpr const char* kMissionTypeNames[] = {"INVALID",
                                             "OFFLINE_TIMES",
                                             "CLICK_BOUNCE_TIMES",
                                             "UPGRADE_BOUNCINES_TIMES",
                                             "UPGRADE_SPEED_TIMES",
                                             "UPGRADE_STRENGTH_TIMES",
                                             "LEVEL_UP_TIMES",
                                             "FLY_DISTANCE",
                                             "PERFECT_TIMES",
                                             "HIT_TRAMP",
                                             "COLLECT_COINS",
                                             "HIT_BALL",
                                             "CROSS_GOALPOSTS",
                                             "DESTROY_CAR",
                                             "HIT_HOUSE",
                                             "HIT_ICE",
                                             "HIT_DESERT",
                                             "HIT_GRASS",
                                             "HIT_FLOWERBED",
                                             "HIT_TELEPHONE",
                                             "HIT_STREETLIGHT",
                                             "HIT_PLANE",
                                             "HIT_TREE",
                                             "HIT_WATERTANK",
                                             "HIT_CONTAINER",
                                             "HIT_WHEEL",
                                             "HIT_chimney",
                                             "HIT_RADAR",
                                             "HIT_parking",
                                             "HIT_ICEBLOCK",
                                             "HIT_REMAIN",
                                             "ONCE_HIT_TRAMP",
                                             "COMPLETE_TUTORIAL",
                                             "UNLOCK_CHARACTER",
                                             "COUNT"};
}  // namespace

const char* GameDefine::MissionTypeName(int type) {
  // COUNT itself is accepted because the table has an entry for it: 34 gives "COUNT", while 35 and
  // -1 give the empty string, so the result is never null.
  if (type < 0 || type > COUNT) return "";
  return kMissionTypeNames[type];
}
