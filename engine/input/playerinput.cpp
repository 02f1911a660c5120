/*
 * Supplies the component's action set, using CreateDefault when none or a null pointer is passed,
 * and calls Input::EnsureSubsystem when the component awakes.
 */
#include "engine/input/playerinput.h"

#include "engine/input/input.h"
#include "engine/reflection/typeregistry.h"

namespace eng {

PlayerInput::PlayerInput() : actions_(InputActionAsset::CreateDefault()) {}
PlayerInput::PlayerInput(std::shared_ptr<InputActionAsset> asset)
    : actions_(asset ? std::move(asset) : InputActionAsset::CreateDefault()) {}

void PlayerInput::Awake() { Input::EnsureSubsystem(); }

ENG_REGISTER(Engine, "eng", PlayerInput, eng::Behaviour) {}

}  // namespace eng
