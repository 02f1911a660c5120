#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/input/inputaction.h"

namespace eng {

// Carries an action set for the scene (the game's default set unless one is
// given). Clones share the set.
class PlayerInput : public Behaviour {
  ENG_COMPONENT(PlayerInput)

 public:
  PlayerInput();
  explicit PlayerInput(std::shared_ptr<InputActionAsset> asset);

  InputActionAsset& actions() const { return *actions_; }
  void SetActions(std::shared_ptr<InputActionAsset> asset) { actions_ = std::move(asset); }

  void Awake() override;

 private:
  std::shared_ptr<InputActionAsset> actions_;
};

}  // namespace eng
