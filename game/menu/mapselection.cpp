/*
 * Keeps a map button's look in step with the menu's star total, recomputing the flag first and
 * then applying the look, so a map opens in the same frame its flag turns true.
 */
#include "game/menu/mapselection.h"

#include "engine/reflection/typeregistry.h"
#include "game/menu/uimanager.h"

void MapSelection::Update() {
  UpdateMapStatus();
  UnlockMap();
}

void MapSelection::UpdateMapStatus() {
  // With questNum 30 the map opens at exactly 30 stars. While no menu instance exists the flag
  // keeps its last value.
  if (UIManager* ui = UIManager::Instance.get()) isUnlock = ui->stars >= questNum;
}

void MapSelection::UnlockMap() {
  if (isUnlock) {
    if (unlocked) unlocked->SetActive(true);
    if (locked) locked->SetActive(false);
  } else if (locked) {
    // The open look is left as it is: the locked look covers it.
    locked->SetActive(true);
  }
}

ENG_REGISTER(Game, "", MapSelection, eng::Behaviour) {
  t.Field("questNum", &MapSelection::questNum)
      .Field("startLevel", &MapSelection::startLevel)
      .Field("endLevel", &MapSelection::endLevel)
      .Field("isUnlock", &MapSelection::isUnlock)
      .Method("UpdateMapStatus", &MapSelection::UpdateMapStatus)
      .Method("UnlockMap", &MapSelection::UnlockMap);
}
