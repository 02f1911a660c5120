#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "game/ads/admanager.h"

namespace eng {
class GameObject;
}

// Shows an advertisement, and optionally a pop-up panel, every `interval`
// seconds for the rest of the run. Only the first timer lives; later ones
// (from later scenes) remove themselves.
class NativeTimer : public eng::Behaviour {
  ENG_COMPONENT(NativeTimer)

 public:
  int32_t interval = 30;
  static inline bool existTimer = false;
  bool blackAD = true;
  ADManager::ADName adName = ADManager::ADName::AutoAD;
  eng::Prefab popPanelTemplate;
  eng::Ref<eng::GameObject> panelShowing;

  void Start() override;
  void Show();
};
