/*
 * Registers this spawn point once; IsInit blocks a second registration.
 */
#include "game/course/ItemPosInfo.h"

#include "game/course/ItemsToolManager.h"

void ItemPosInfo::Start() {
  if (IsInit) return;
  IsInit = true;
  if (ItemsToolManager* spawner = ItemsToolManager::Instance()) spawner->AddGroundPoint(this);
}
