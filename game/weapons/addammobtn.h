#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointerevents.h"

class Bazooka;

// A level-screen button that asks for three more rockets.
class AddammoBtn : public eng::Behaviour, public eng::IPointerClickHandler {
  ENG_COMPONENT(AddammoBtn)

 public:
  static constexpr int kRockets = 3;

  eng::Ref<Bazooka> bazooka;

  void OnPointerClick(const eng::PointerEventData& e) override;
};
