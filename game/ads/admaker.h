#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "game/ads/admanager.h"

// Asks for an advertisement when its object is first activated, each time it
// is enabled, or when its button is clicked.
class ADMaker : public eng::Behaviour {
  ENG_COMPONENT(ADMaker)

 public:
  enum class ADShowPoint : int32_t { FirstActivation = 0, EachEnable = 1, ButtonClick = 2 };

  ADShowPoint ShowTime = ADShowPoint::EachEnable;
  ADManager::ADName AD = ADManager::ADName::None;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
};
