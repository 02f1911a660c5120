#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"

// A map button of the menu's map view. Every frame it compares the overall
// star total with the stars its map needs and shows the open or the locked
// look. The total only grows, so a map once open stays open.
class MapSelection : public eng::Behaviour {
  ENG_COMPONENT(MapSelection)

 public:
  eng::Ref<eng::GameObject> unlocked;  // the open look
  eng::Ref<eng::GameObject> locked;    // the closed look
  int32_t questNum = 0;                // overall stars that open the map
  int32_t startLevel = 1;
  int32_t endLevel = 0;                // three times this is the locked label's target
  bool isUnlock = false;

  void Update() override;
  // Recomputes `isUnlock` from the menu's star total.
  void UpdateMapStatus();
  // Shows the look that belongs to `isUnlock`.
  void UnlockMap();
};
