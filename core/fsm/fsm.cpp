/*
 * Runs a machine whose states are ordered lists of actions. An action raises an event on its
 * state, which passes it to the machine; the current state's transition then picks the target, and
 * ChangeToState leaves the old state and enters the new one. Every hook runs through
 * ProcessStateAction, which stops when the current state changes under it. Until a first state is
 * entered, updates do nothing and events only log a warning.
 */
#include "core/fsm/fsm.h"

#include <algorithm>
#include <typeinfo>

#include "core/utils/typename.h"
#include "engine/core/debug.h"

namespace Tavoro::Core::Runtime::FSM {

// typeid on a polymorphic object gives its real class, so a derived action prints its own name.
std::string FSMAction::ToString() const { return Utils::TypeFullName(std::type_index(typeid(*this))); }

// ---- state ----------------------------------------------------------------

void FSMState::AddTransition(int32_t eventId, FSMState* destinationState) {
  if (transitionMap.count(eventId)) {
    eng::Debug::LogError(eng::Concat("state ", id, " already contains transition for ", eventId));
    return;
  }
  transitionMap[eventId] = destinationState;
}

FSMState* FSMState::GetTransition(int32_t eventId) const {
  auto it = transitionMap.find(eventId);
  return it == transitionMap.end() ? nullptr : it->second;
}

void FSMState::AddAction(std::shared_ptr<FSMAction> action) {
  if (!action) return;
  // Compares pointers, so two separate actions of the same type can both be added.
  if (std::find(actions.begin(), actions.end(), action) != actions.end()) {
    eng::Debug::LogWarning("This state already contains " + action->ToString());
    return;
  }
  // Only a warning: a shared action is still added, but its GetOwner keeps naming the state it was
  // built with.
  if (action->GetOwner() != this) eng::Debug::LogWarning("This state doesn't own " + action->ToString());
  actions.push_back(std::move(action));
}

void FSMState::SendEvent(int32_t eventId) {
  if (owner) owner->SendEvent(eventId);
}

// ---- machine --------------------------------------------------------------

FSMState* FSM::AddState(int32_t id) {
  if (stateMap.count(id)) {
    eng::Debug::LogWarning(eng::Concat("The FSM already contains: ", id));
    return nullptr;
  }
  // The state lives on the heap, so the returned pointer stays good as more states are added.
  auto& slot = stateMap[id];
  slot = std::make_unique<FSMState>(id, this);
  return slot.get();
}

FSMState* FSM::GetState(int32_t id) const {
  auto it = stateMap.find(id);
  return it == stateMap.end() ? nullptr : it->second.get();
}

void FSM::Start(int32_t stateId) {
  FSMState* s = GetState(stateId);
  if (!s) {
    eng::Debug::LogWarning(eng::Concat("The FSM doesn't contain: ", stateId));
    return;
  }
  // On a running machine this is an ordinary change: the current state is left first.
  ChangeToState(s);
}

void FSM::ChangeToState(FSMState* target) {
  if (!target) return;
  if (exiting_ > 0) {
    // Changing state while a state is being left would leave it again and
    // again; the change in progress wins.
    eng::Debug::LogWarning(eng::Concat("The FSM ", name, " ignored a change to state ", target->GetId(),
                                       " requested while leaving a state"));
    return;
  }
  // Exit actions run while the old state is still current. Both pointers are updated before the
  // enter actions, so those see the new state and may change it again. A change to the current
  // state leaves and re-enters it.
  if (currentState) ExitState(currentState);
  previousState = currentState;
  currentState = target;
  ProcessStateAction(target, StateActionType::OnEnter, 0);
}

void FSM::EnterState(FSMState* state) {
  if (state) ProcessStateAction(state, StateActionType::OnEnter, 0);
}

void FSM::ExitState(FSMState* state) {
  ++exiting_;
  ProcessStateAction(state, StateActionType::OnExit, 0);
  --exiting_;
}

void FSM::Update(float dt) {
  if (currentState) ProcessStateAction(currentState, StateActionType::OnUpdate, dt);
}

void FSM::FixUpdate(float dt) {
  if (currentState) ProcessStateAction(currentState, StateActionType::OnFixUpdate, dt);
}

void FSM::Destroy() {
  if (currentState) ProcessStateAction(currentState, StateActionType::OnDestroy, 0);
}

void FSM::SendEvent(int32_t eventId) {
  if (!currentState) {
    eng::Debug::LogWarning(eng::Concat("The FSM ", name, " got event ", eventId, " before it was started"));
    return;
  }
  // Without a matching transition the machine stays where it is.
  if (FSMState* dest = ResolveTransition(eventId)) ChangeToState(dest);
  else eng::Debug::LogWarning(eng::Concat("The current state has no transition for event ", eventId));
}

FSMState* FSM::ResolveTransition(int32_t eventId) const {
  return currentState ? currentState->GetTransition(eventId) : nullptr;
}

void FSM::ProcessStateAction(FSMState* state, StateActionType actionType, float dt) {
  const auto& actions = state->GetActions();
  if (actions.empty()) return;
  // If the first of three update actions changes state, the new state's enter actions run inside
  // that call, and the loop then stops before the second. During an exit, ChangeToState refuses
  // requests, so the whole list is run.
  FSMState* remembered = currentState;
  // The length is read each time: an action added during the run is reached.
  for (size_t i = 0; i < actions.size(); ++i) {
    if (currentState != remembered) return;
    // Adding an action may move the list's storage, but the object stays put and the list still
    // owns it.
    FSMAction* a = actions[i].get();
    switch (actionType) {
      case StateActionType::OnEnter: a->OnEnter(); break;
      case StateActionType::OnExit: a->OnExit(); break;
      case StateActionType::OnUpdate: a->OnUpdate(dt); break;
      case StateActionType::OnFixUpdate: a->OnFixUpdate(dt); break;
      case StateActionType::OnDestroy: a->OnDestroy(); break;
    }
  }
}

}  // namespace Tavoro::Core::Runtime::FSM
