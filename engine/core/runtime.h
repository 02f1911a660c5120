#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace eng {

class Behaviour;
class Component;
class GameObject;
class Object;
class Scene;

// A part of the engine that hooks into the frame (physics, input, drawing,
// audio, web requests). Hooks run in the order the subsystems were added.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void FixedStep(float /*dt*/) {}   // after FixedUpdate, once per fixed step
  virtual void BeforeUpdate() {}            // input snapshot, completed requests
  virtual void Render() {}                  // after LateUpdate
  virtual void EndFrame() {}                // after end-of-frame routines
  virtual void SceneUnloading(Scene*) {}
};

// The frame loop. One instance per process; the desktop app and the headless
// runner drive it with Frame(dt).
//
// Frame order:
//   1. fixed steps (FixedUpdate, physics, contact callbacks), as many as the
//      scaled time needs, at most maxFixedStepsPerFrame
//   2. BeforeUpdate hooks (input snapshot, finished web requests)
//   3. Start of components that have not started
//   4. Update
//   5. routines waiting for a frame, for seconds or for a condition
//   6. delayed and repeating invocations
//   7. LateUpdate
//   8. Render hooks
//   9. routines waiting for the end of the frame
//  10. deferred destruction, then a requested scene load
class Runtime {
 public:
  static constexpr uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
  static Runtime& Get();

  void Frame(float unscaledDt);
  // Drops every scene, object, routine and subsystem state (tests).
  void Reset();

  void AddSubsystem(std::shared_ptr<Subsystem> s);
  template <typename T>
  T* FindSubsystem() const {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  // A clock for realtimeSinceStartup; null means "sum of frame times" (headless).
  void SetRealtimeClock(std::function<double()> clock) { realtimeClock_ = std::move(clock); }

  int maxFixedStepsPerFrame = 8;
  bool inFixedStep() const { return inFixedStep_; }
  int64_t frameIndex() const { return frame_; }
  // Frames run by every runtime of this process, never reset: tools measure
  // their simulation speed with it, and a memo kept for one frame keys on it
  // (`Time::frameCount` starts again at each reset, so a frame of a new run
  // could pass for the frame the memo was filled in).
  static int64_t framesRun() { return framesRun_; }

  // Engine internals used by objects and components.
  void Register(Component* c);
  void Unregister(Component* c);
  void Wake(Component* c);          // Awake once, OnEnable if enabled
  void Activate(Component* c);      // OnEnable if needed
  void Deactivate(Component* c);    // OnDisable if needed
  void DestroyLater(Object* obj, float delay);
  void DestroyNow(Object* obj);
  bool staging() const { return stagingDepth_ > 0; }
  void BeginStaging() { ++stagingDepth_; }
  void EndStaging();
  void QueueWake(Component* c) { wakeQueue_.push_back(c); }
  void RequestSceneLoad(int index) { pendingScene_ = index; }
  std::shared_ptr<detail::RoutineState> StartRoutine(Behaviour* owner, Routine r);
  void StopRoutine(const std::shared_ptr<detail::RoutineState>& s);
  void StopRoutinesOf(Behaviour* owner);
  void AddInvoke(Behaviour* owner, const std::string& method, float delay, float repeat);
  void CancelInvokes(Behaviour* owner, const std::string* method);
  bool IsInvoking(const Behaviour* owner, const std::string& method) const;
  const std::vector<Component*>& components() const { return components_; }
  Scene* activeScene() const { return activeScene_; }
  Scene* persistentScene();
  void SetActiveScene(Scene* s) { activeScene_ = s; }
  void LoadSceneNow(int index);

 private:
  Runtime();
  struct Invocation {
    Behaviour* owner;
    std::string method;
    double due;
    float repeat;  // < 0: once
    bool cancelled = false;
  };
  struct PendingDestroy {
    std::shared_ptr<detail::Life> life;  // the object may die before its turn
    double due;
  };

  void RunFixedSteps();
  // Components in creation order, each list with its own slot in the
  // component so that unregistering clears it in O(1).
  struct ComponentList {
    int slot;  // index into Component::listPos_
    std::vector<Component*> items;
    bool holes = false;
    void Add(Component* c);
    void Remove(Component* c);
    void Compact();
  };

  void RunStarts();
  void RunHook(ComponentList& list, uint8_t bit, void (Component::*fn)());
  void RunRoutines(bool endOfFrame);
  void Resume(const std::shared_ptr<detail::RoutineState>& s);
  bool WaitOver(const detail::RoutineWait& w, bool endOfFrame) const;
  void RunInvokes();
  void FlushDestroys();
  void DestroyObject(GameObject* go);
  void DestroyComponent(Component* c);
  void Compact();
  // Calls f on each subsystem there was when the pass began, without copying
  // the list every frame: one added meanwhile (a pump made on first use)
  // takes part from the next pass; none is removed while a pass runs.
  template <typename F>
  void EachSubsystem(F f) {
    for (size_t i = 0, n = subsystems_.size(); i < n && i < subsystems_.size(); ++i) f(*subsystems_[i]);
  }

  std::vector<std::shared_ptr<Subsystem>> subsystems_;
  std::vector<Component*> components_;  // creation order; nullptr once gone
  ComponentList starts_{0, {}}, fixedUpdates_{1, {}}, updates_{2, {}}, lateUpdates_{3, {}};
  std::vector<Component*> wakeQueue_;
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
  std::vector<std::shared_ptr<detail::RoutineState>> routineSnapshot_;  // RunRoutines' buffer
  std::vector<Invocation> invocations_;
  std::vector<PendingDestroy> destroys_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  std::function<double()> realtimeClock_;
  double fixedAccumulator_ = 0;
  int stagingDepth_ = 0;
  // Inside OnEnable / OnDisable / OnDestroy: the caller is still walking the
  // object's components (or its hierarchy), so DestroyImmediate there waits
  // for the end of the frame.
  int switchingDepth_ = 0;
  int pendingScene_ = -1;
  int64_t frame_ = 0;
  static inline int64_t framesRun_ = 0;
  bool inFixedStep_ = false;
  bool holes_ = false;
  friend class SceneManager;
};

}  // namespace eng
