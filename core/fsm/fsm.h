#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tavoro::Core::Runtime::FSM {

enum class StateActionType : uint8_t { OnEnter = 1, OnExit = 2, OnUpdate = 3, OnFixUpdate = 4, OnDestroy = 5 };

class FSM;
class FSMState;

// One step of behaviour inside a state. Derive from it and override the hooks
// you need; build it with FSMAction::Create, which installs it in its state:
//   auto a = FSMAction::Create<Blink>(state, 0.5f);   // Blink(FSMState*, float)
class FSMAction {
 public:
  explicit FSMAction(FSMState* owner) : owner(owner) {}
  virtual ~FSMAction() = default;
  FSMAction(const FSMAction&) = delete;
  FSMAction& operator=(const FSMAction&) = delete;

  template <typename T, typename... Args>
  static std::shared_ptr<T> Create(FSMState* owner, Args&&... args);

  FSMState* GetOwner() const { return owner; }

  virtual void OnEnter() {}
  virtual void OnUpdate(float /*dt*/) {}
  virtual void OnFixUpdate(float /*dt*/) {}
  virtual void OnExit() {}
  virtual void OnDestroy() {}

  // The text the state's warnings print; the type's name unless overridden.
  virtual std::string ToString() const;

 private:
  FSMState* const owner;
};

// A state: transitions by event id and an ordered list of actions. States are
// made by FSM::AddState and live as long as their machine.
class FSMState {
 public:
  FSMState(int32_t id, FSM* owner) : id(id), owner(owner) {}
  FSMState(const FSMState&) = delete;
  FSMState& operator=(const FSMState&) = delete;

  // Keeps the first transition for an event (the second is an error line).
  void AddTransition(int32_t id, FSMState* destinationState);
  FSMState* GetTransition(int32_t eventId) const;
  // An action may sit in more than one state; it is added once per state.
  void AddAction(std::shared_ptr<FSMAction> action);
  const std::vector<std::shared_ptr<FSMAction>>& GetActions() const { return actions; }
  // Raises an event on the owning machine (actions use it to move on).
  void SendEvent(int32_t eventId);
  int32_t GetId() const { return id; }
  FSM* GetOwner() const { return owner; }

 private:
  const int32_t id;
  FSM* const owner;
  std::map<int32_t, FSMState*> transitionMap;
  std::vector<std::shared_ptr<FSMAction>> actions;
};

// A small event-driven state machine. Its owner drives it: Update each frame,
// FixUpdate each physics step, SendEvent when something happens and Destroy
// at the end. A state change requested from an enter, update, fixed-update or
// destroy action runs at once; the rest of the interrupted action list is
// skipped.
class FSM {
 public:
  explicit FSM(std::string name) : name(std::move(name)) {}
  FSM(const FSM&) = delete;
  FSM& operator=(const FSM&) = delete;

  const std::string& Name() const { return name; }

  // Null (with a warning line) when the id is taken.
  FSMState* AddState(int32_t id);
  FSMState* GetState(int32_t id) const;
  void Start(int32_t stateId);
  void ChangeToState(FSMState* state);
  // Runs the state's enter actions without changing the current state.
  void EnterState(FSMState* state);
  void Update(float dt);
  void FixUpdate(float dt);
  void Destroy();
  void SendEvent(int32_t eventId);
  // 0 when there is none.
  int32_t GetCurrentState() const { return currentState ? currentState->GetId() : 0; }
  int32_t GetPreviousState() const { return previousState ? previousState->GetId() : 0; }

  FSMState* currentState = nullptr;
  FSMState* previousState = nullptr;

 private:
  void ExitState(FSMState* state);
  FSMState* ResolveTransition(int32_t eventId) const;
  void ProcessStateAction(FSMState* state, StateActionType actionType, float dt);

  const std::string name;
  std::map<int32_t, std::unique_ptr<FSMState>> stateMap;
  int exiting_ = 0;
};

template <typename T, typename... Args>
std::shared_ptr<T> FSMAction::Create(FSMState* owner, Args&&... args) {
  auto action = std::make_shared<T>(owner, std::forward<Args>(args)...);
  if (owner) owner->AddAction(action);
  return action;
}

}  // namespace Tavoro::Core::Runtime::FSM
