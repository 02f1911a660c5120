#pragma once
#include "engine/core/component.h"
#include "engine/core/gameobject.h"

// An instruction panel that hides the player while it is open.
class InstructManager : public eng::Behaviour {
  ENG_COMPONENT(InstructManager)

 public:
  eng::Ref<eng::GameObject> instructPanel;
  eng::Ref<eng::GameObject> player;

  void Start() override;
  void TurnOnInstructionPanel();
  void TurnOffInstructionPanel();
};
