/*
 * Advances the clock and walks the components through each stage of a frame, then carries out
 * deferred destruction, a requested scene load and compaction. A component joins the lists at
 * Register, gets Awake and OnEnable through Wake, and must pass RunStarts before its update hooks
 * run. The lists hold plain pointers, and leaving one nulls the entry instead of shifting the
 * rest, so loops that index them keep their place until Compact closes the gaps. User code can
 * create, stop or destroy things at nearly any step, which is why many loops fix their length
 * beforehand or walk a copy.
 */
#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"

namespace eng {

const SceneManager::Builder* FindSceneBuilder(int index, std::string* name);

Runtime& Runtime::Get() {
  static Runtime rt;
  return rt;
}

Runtime::Runtime() = default;

Scene* Runtime::persistentScene() {
  // Kept apart from scenes_, so a scene load, which takes down the active scene, leaves these
  // objects in place.
  if (!persistent_) persistent_ = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
  return persistent_.get();
}

// ---- registration and lifecycle -------------------------------------------

void Runtime::ComponentList::Add(Component* c) {
  c->listPos_[slot] = static_cast<int>(items.size());
  items.push_back(c);
}

// Nulls the entry instead of erasing it, so the other components' stored positions stay right and
// a running loop skips nobody. A second removal finds position -1 and changes no entry.
void Runtime::ComponentList::Remove(Component* c) {
  int i = c->listPos_[slot];
  if (i >= 0 && i < static_cast<int>(items.size()) && items[static_cast<size_t>(i)] == c) {
    items[static_cast<size_t>(i)] = nullptr;
    holes = true;
  }
  c->listPos_[slot] = -1;
}

// Slides the survivors over the gaps in creation order: {A, null, B} becomes {A, B}, and B's
// stored position drops from 2 to 1. It must not run while a loop indexes the list.
void Runtime::ComponentList::Compact() {
  if (!holes) return;
  holes = false;
  size_t w = 0;
  for (Component* c : items) {
    if (!c) continue;
    c->listPos_[slot] = static_cast<int>(w);
    items[w++] = c;
  }
  items.resize(w);
}

// Joins all four lists whatever hooks the component has; RunHook later takes it off those whose
// bit is set in its runFlags_.
void Runtime::Register(Component* c) {
  TreeVersion::Bump();
  c->runtimeIndex_ = static_cast<int>(components_.size());
  components_.push_back(c);
  starts_.Add(c);
  fixedUpdates_.Add(c);
  updates_.Add(c);
  lateUpdates_.Add(c);
}

// These lists don't own the component, so it has to leave them before its memory is freed.
void Runtime::Unregister(Component* c) {
  TreeVersion::Bump();
  int i = c->runtimeIndex_;
  if (i >= 0 && i < static_cast<int>(components_.size()) && components_[static_cast<size_t>(i)] == c) {
    components_[static_cast<size_t>(i)] = nullptr;
    holes_ = true;
  }
  c->runtimeIndex_ = -1;
  for (ComponentList* l : {&starts_, &fixedUpdates_, &updates_, &lateUpdates_}) l->Remove(c);
  std::erase(wakeQueue_, c);
}

void Runtime::Wake(Component* c) {
  if (c->destroyed_) return;
  // Awake may destroy c, so this Ref is asked whether c still lives before c is touched again.
  Ref<Component> alive(c);
  if (!c->awoken_) {
    // Set before the call, so waking c again from inside its own Awake can't run Awake twice.
    c->awoken_ = true;
    c->Awake();
    if (!alive || c->destroyed_) return;
  }
  Activate(c);
}

// The flag rises before OnEnable here and falls before OnDisable in Deactivate, so the two calls
// stay paired even when a handler switches the component again.
void Runtime::Activate(Component* c) {
  if (c->enabledCalled() || !c->isActiveAndEnabled()) return;
  TreeVersion::Bump();
  c->SetFlag(Component::kEnabledCalled, true);
  ++switchingDepth_;
  c->OnEnable();
  --switchingDepth_;
}

void Runtime::Deactivate(Component* c) {
  if (!c->enabledCalled()) return;
  TreeVersion::Bump();
  c->SetFlag(Component::kEnabledCalled, false);
  ++switchingDepth_;
  c->OnDisable();
  --switchingDepth_;
}

// Stages nest, and the outermost end does the waking: at depth 2 the first call drops to 1 and
// returns. Components whose object is inactive by then are passed over.
void Runtime::EndStaging() {
  if (--stagingDepth_ > 0) return;
  // Wake in creation order; waking may create more objects (and queue them).
  for (size_t i = 0; i < wakeQueue_.size(); ++i) {
    Component* c = wakeQueue_[i];
    if (c && c->gameObject() && c->gameObject()->activeInHierarchy()) Wake(c);
  }
  wakeQueue_.clear();
}

// ---- destruction -------------------------------------------------------------

void Runtime::DestroyLater(Object* obj, float delay) {
  if (!obj || !obj->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(obj); go && delay <= 0) {
    // Already going at the end of this frame: a chain of blasts destroys
    // the same bomb once per blast that catches it, and once is enough.
    if (go->pendingDestroy_) return;
    go->pendingDestroy_ = true;
  }
  // Queues the shared life record rather than the pointer, so FlushDestroys can tell that the
  // object died earlier. The due time is in scaled time, so a positive delay doesn't run down
  // while timeScale is 0; a negative delay counts as zero.
  destroys_.push_back({obj->life(), Time::time + std::max(0.0f, delay)});
}

void Runtime::DestroyNow(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  if (switchingDepth_ > 0) return DestroyLater(obj, 0);
  if (auto* go = dynamic_cast<GameObject*>(obj)) DestroyObject(go);
  else if (auto* c = dynamic_cast<Component*>(obj)) DestroyComponent(c);
}

namespace {
// Lists each parent before its children; DestroyObject frees in the reverse order.
void CollectHierarchy(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform()->children())
    if (c->gameObject()) CollectHierarchy(c->gameObject(), out);
}
}  // namespace

// Works in three passes over the hierarchy: disable everything and stop its routines and
// invocations, then call OnDestroy, then free. This way an OnDestroy can still reach its siblings
// and children, as this call frees nothing until the handlers are through. Refs are kept because
// code run in between may end one of the objects.
void Runtime::DestroyObject(GameObject* go) {
  std::vector<GameObject*> all;
  CollectHierarchy(go, all);
  std::vector<Ref<GameObject>> refs(all.begin(), all.end());
  for (auto& r : refs) {
    if (!r) continue;
    r->pendingDestroy_ = true;
    // By index: an OnDisable may add components to this object.
    for (size_t i = 0; i < r->components_.size(); ++i) {
      Component* c = r->components_[i].get();
      if (c->destroyed_) continue;
      Deactivate(c);
      if (auto* b = ComponentCast<Behaviour>(c)) {
        StopRoutinesOf(b);
        CancelInvokes(b, nullptr);
      }
    }
  }
  for (auto& r : refs) {
    if (!r) continue;
    for (size_t i = 0; i < r->components_.size(); ++i) {
      Component* c = r->components_[i].get();
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      TreeVersion::Bump();
      // A component that never had Awake gets no OnDestroy either.
      if (c->awoken_) {
        ++switchingDepth_;
        c->OnDestroy();
        --switchingDepth_;
      }
      if (auto* b = ComponentCast<Behaviour>(c)) {
        // Stopped a second time, since OnDestroy may have started new routines or invocations.
        StopRoutinesOf(b);
        CancelInvokes(b, nullptr);
      }
    }
  }
  // Free deepest first so parents outlive their children's unhooking.
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    GameObject* g = it->get();
    if (!g) continue;
    for (auto& c : g->components_) Unregister(c.get());
    if (g->transform_) g->transform_->SetParent(nullptr, false);
    Scene* s = g->scene_;
    std::unique_ptr<GameObject> owned = s ? s->Release(g) : nullptr;
    owned.reset();
  }
}

void Runtime::DestroyComponent(Component* c) {
  if (c->destroyed_) return;
  // DestroyObject walks the hierarchy through this transform, so it can go only together with its
  // object.
  if (dynamic_cast<Transform*>(c) && c->gameObject() && c->gameObject()->transform() == c) {
    Debug::LogError("Can't destroy Transform component; destroy the GameObject instead.");
    return;
  }
  Deactivate(c);
  // Set before the handler runs, so a destroy request for c made inside OnDestroy can't call it
  // again.
  c->destroyed_ = true;
  TreeVersion::Bump();
  if (auto* b = ComponentCast<Behaviour>(c)) {
    StopRoutinesOf(b);
    CancelInvokes(b, nullptr);
  }
  if (c->awoken_) {
    ++switchingDepth_;
    c->OnDestroy();
    --switchingDepth_;
  }
  c->MarkDead();
  Unregister(c);
  if (GameObject* go = c->gameObject()) go->RemoveDestroyedComponents();
}

// Stops after sixteen rounds, so handlers that keep destroying new objects can't hang the frame;
// what remains waits for the next flush.
void Runtime::FlushDestroys() {
  // OnDestroy handlers may queue more; keep going until nothing is due.
  for (int round = 0; round < 16; ++round) {
    // Most frames have nothing due: they leave the queue as it is.
    auto isDue = [](const PendingDestroy& d) { return d.due <= Time::time; };
    if (std::none_of(destroys_.begin(), destroys_.end(), isDue)) return;
    std::vector<std::shared_ptr<detail::Life>> due;
    for (auto& d : destroys_)
      if (isDue(d)) due.push_back(d.life);
    // The due entries leave the queue before anything is destroyed, because handlers may push to
    // destroys_ and would upset a loop over it.
    std::erase_if(destroys_, isDue);
    for (auto& l : due)
      if (l->alive && l->obj) DestroyNow(l->obj);
  }
}

// ---- routines -------------------------------------------------------------------

std::shared_ptr<detail::RoutineState> Runtime::StartRoutine(Behaviour* owner, Routine r) {
  if (!r.valid()) return nullptr;
  if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                      (owner ? owner->name() : std::string()) + "' is inactive!");
    return nullptr;
  }
  // The coroutine frame now belongs to the state, and Resume or StopRoutine destroys it.
  auto h = r.Release();
  auto state = h.promise().state;
  state->handle = h;
  state->owner = owner;
  owner->routines_.push_back(state);
  routines_.push_back(state);
  // Runs the body at once up to its first wait, so a routine that never waits is already done when
  // this returns.
  Resume(state);
  return state;
}

// While running is set, a stop from inside the body only raises stopRequested, because a coroutine
// may not be destroyed unless it is suspended. The frame is destroyed here once control comes
// back.
void Runtime::Resume(const std::shared_ptr<detail::RoutineState>& s) {
  if (s->done || s->stopRequested || !s->handle) return;
  s->wait = {};
  s->running = true;
  s->handle.resume();
  s->running = false;
  if (s->done || s->stopRequested) {
    if (s->handle) s->handle.destroy();
    s->handle = {};
    s->done = true;
  }
}

void Runtime::StopRoutine(const std::shared_ptr<detail::RoutineState>& s) {
  if (!s || s->done) return;
  s->stopRequested = true;
  if (!s->running) {
    if (s->handle) s->handle.destroy();
    s->handle = {};
    s->done = true;
  }
}

void Runtime::StopRoutinesOf(Behaviour* owner) {
  // Moved out first, because destroying a frame runs the destructors of its locals, and those
  // could change the owner's list.
  auto list = std::move(owner->routines_);
  owner->routines_.clear();
  for (auto& s : list) StopRoutine(s);
}

bool Runtime::WaitOver(const detail::RoutineWait& w, bool endOfFrame) const {
  using K = detail::RoutineWait::Kind;
  // Splits the work between the two runs of a frame: the end-of-frame run accepts EndOfFrame waits
  // alone, the normal run accepts the other kinds.
  if (endOfFrame != (w.kind == K::EndOfFrame)) return false;
  switch (w.kind) {
    case K::None: return true;
    // With w.frame at 5 the wait ends once frameCount reaches 6, not earlier in the same frame.
    case K::NextFrame: return Time::frameCount > w.frame;
    // A hair of slack so that ten frames of 0.1 s count as one second.
    case K::ScaledSeconds: return Time::time >= w.until - 1e-6;
    case K::RealSeconds: return Time::realtimeSinceStartup >= w.until - 1e-6;
    case K::EndOfFrame: return true;
    case K::Until: return w.predicate && w.predicate();
    case K::Routine: return !w.child || w.child->done;
  }
  return true;
}

void Runtime::RunRoutines(bool endOfFrame) {
  using K = detail::RoutineWait::Kind;
  // A parent waiting on a child that ends in this pass resumes in the same
  // frame, so nested routines take no extra frame per level.
  // The pass walks a copy (a routine may start others); the copy's buffer is
  // kept for the next pass instead of allocated twice a frame.
  auto snapshot = std::move(routineSnapshot_);
  // The first pass looks at each routine, later ones just at those waiting on a child. A parent
  // usually stands before its child in the list, so each nesting level takes one pass, and levels
  // beyond the eighth wait for the next frame. In the end-of-frame run WaitOver turns such parents
  // down until the next normal run.
  for (int pass = 0; pass < 8; ++pass) {
    snapshot.assign(routines_.begin(), routines_.end());
    bool childEnded = false;
    for (auto& s : snapshot) {
      if (s->done || s->stopRequested || s->running) continue;
      if (pass > 0 && s->wait.kind != K::Routine) continue;
      if (!WaitOver(s->wait, endOfFrame)) continue;
      Resume(s);
      if (s->done) childEnded = true;
    }
    snapshot.clear();
    std::erase_if(routines_, [](auto& s) { return s->done; });
    if (!childEnded) break;
  }
  routineSnapshot_ = std::move(snapshot);
}

// ---- invocations by name ---------------------------------------------------------

void Runtime::AddInvoke(Behaviour* owner, const std::string& method, float delay, float repeat) {
  invocations_.push_back({owner, method, Time::time + std::max(0.0f, delay), repeat});
}

// Marks entries instead of erasing them, since an invoked method may call this while RunInvokes is
// indexing the list; RunInvokes erases them when it finishes. A null method matches all of the
// owner's entries.
void Runtime::CancelInvokes(Behaviour* owner, const std::string* method) {
  for (auto& inv : invocations_)
    if (inv.owner == owner && (!method || inv.method == *method)) inv.cancelled = true;
}

bool Runtime::IsInvoking(const Behaviour* owner, const std::string& method) const {
  for (auto& inv : invocations_)
    if (!inv.cancelled && inv.owner == owner && inv.method == method) return true;
  return false;
}

void Runtime::RunInvokes() {
  // Invocations added by an invoked method wait for the next frame. Adding one may move the
  // vector's storage, so entries are reached by index and the owner and name are copied out.
  size_t n = invocations_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invocations_[i].cancelled || invocations_[i].due > Time::time) continue;
    Behaviour* owner = invocations_[i].owner;
    std::string method = invocations_[i].method;
    // Settled before the call, so the method can cancel or re-add itself. A repeat counts from the
    // old due time, not from now: due at 1.0 with repeat 0.5 becomes 1.5 even if the time is 1.2.
    // An entry runs at most once per frame.
    if (invocations_[i].repeat < 0) invocations_[i].cancelled = true;
    else invocations_[i].due += std::max(invocations_[i].repeat, 1e-6f);
    // The turn is already used up here, so a one-time invocation is lost while its owner is
    // inactive, and a repeating one tries again at its next due time.
    if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) continue;
    if (!TypeRegistry::Get().Invoke(owner, method)) {
      Debug::LogWarning("Trying to Invoke method: " + method + " couldn't be called.", owner);
      invocations_[i].cancelled = true;
    }
  }
  std::erase_if(invocations_, [](auto& inv) { return inv.cancelled; });
}

// ---- the frame ---------------------------------------------------------------------

void Runtime::RunStarts() {
  // Components created during a Start wait for the next frame.
  size_t n = starts_.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = starts_.items[i];
    if (!c || !c->awoken_ || !c->enabledCalled()) continue;  // not yet active: stays queued
    // Taken off the list and flagged before the call, as Start may destroy c; nothing touches c
    // afterwards.
    starts_.Remove(c);
    c->SetFlag(Component::kStarted, true);
    c->Start();
  }
}

// Calls fn on components that are both started and enabled; the others stay listed for later
// frames. Those added during the loop lie beyond n and wait for the next run.
void Runtime::RunHook(ComponentList& list, uint8_t bit, void (Component::*fn)()) {
  size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    if (!c) continue;
    uint8_t flags = c->runFlags_;
    constexpr uint8_t kRunnable = Component::kStarted | Component::kEnabledCalled;
    if ((flags & kRunnable) != kRunnable) continue;
    if (flags & bit) {
      list.Remove(c);
      continue;
    }
    (c->*fn)();
  }
}

// Frame time collects until it covers whole steps: with a step of 0.02, a frame of 0.05 runs two
// and carries 0.01 over. The 1e-7 slack keeps rounding from delaying a step that is just full.
void Runtime::RunFixedSteps() {
  fixedAccumulator_ += Time::deltaTime;
  int steps = 0;
  float frameDelta = Time::deltaTime;
  while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-7 && Time::fixedDeltaTime > 0) {
    if (steps == maxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;  // too far behind: drop the rest rather than spiral
      break;
    }
    fixedAccumulator_ -= Time::fixedDeltaTime;
    ++steps;
    inFixedStep_ = Time::inFixedTimeStep = true;
    // Code that reads deltaTime in FixedUpdate gets the step's length; the frame's own value
    // returns after the loop.
    Time::deltaTime = Time::fixedDeltaTime;
    RunHook(fixedUpdates_, kFixedUpdateHook, &Component::FixedUpdate);
    EachSubsystem([](Subsystem& s) { s.FixedStep(Time::fixedDeltaTime); });
    inFixedStep_ = Time::inFixedTimeStep = false;
  }
  Time::deltaTime = frameDelta;
}

void Runtime::Frame(float unscaledDt) {
  ++frame_;
  ++framesRun_;
  Time::frameCount = frame_;
  // A long hitch is cut to maximumDeltaTime, so scaled and unscaled time fall behind the real
  // clock instead of jumping. realtimeSinceStartup takes the uncut value.
  Time::unscaledDeltaTime = std::min(unscaledDt, Time::maximumDeltaTime);
  Time::deltaTime = Time::unscaledDeltaTime * Time::timeScale;
  Time::time += Time::deltaTime;
  Time::unscaledTime += Time::unscaledDeltaTime;
  Time::realtimeSinceStartup = realtimeClock_ ? realtimeClock_() : Time::realtimeSinceStartup + unscaledDt;

  RunFixedSteps();
  EachSubsystem([](Subsystem& s) { s.BeforeUpdate(); });
  RunStarts();
  RunHook(updates_, kUpdateHook, &Component::Update);
  RunRoutines(false);
  RunInvokes();
  RunHook(lateUpdates_, kLateUpdateHook, &Component::LateUpdate);
  EachSubsystem([](Subsystem& s) { s.Render(); });
  RunRoutines(true);
  EachSubsystem([](Subsystem& s) { s.EndFrame(); });
  FlushDestroys();
  if (pendingScene_ >= 0) {
    // Cleared before loading, so a load requested while the new scene wakes is kept for the next
    // frame.
    int index = std::exchange(pendingScene_, -1);
    LoadSceneNow(index);
  }
  // The loops over the component lists have ended by now, so entries may move.
  Compact();
  Debug::Flush();
}

void Runtime::Compact() {
  for (auto& s : scenes_) s->Compact();
  if (persistent_) persistent_->Compact();
  for (ComponentList* l : {&starts_, &fixedUpdates_, &updates_, &lateUpdates_}) l->Compact();
  if (!holes_) return;
  holes_ = false;
  size_t w = 0;
  for (size_t r = 0; r < components_.size(); ++r) {
    Component* c = components_[r];
    if (!c) continue;
    c->runtimeIndex_ = static_cast<int>(w);
    components_[w++] = c;
  }
  components_.resize(w);
}

// ---- scenes -----------------------------------------------------------------------------

void Runtime::LoadSceneNow(int index) {
  std::string name;
  const SceneManager::Builder* builder = FindSceneBuilder(index, &name);
  // Checked before anything is torn down, so an unknown index leaves the current scene running.
  if (!builder) {
    Debug::LogError(Concat("Scene with build index ", index, " is not in the build"));
    return;
  }
  if (activeScene_) {
    EachSubsystem([this](Subsystem& s) { s.SceneUnloading(activeScene_); });
    for (GameObject* root : activeScene_->GetRootGameObjects()) DestroyObject(root);
    activeScene_->SetLoaded(false);
    std::erase_if(scenes_, [&](auto& s) { return s.get() == activeScene_; });
    activeScene_ = nullptr;
  }
  // Drops requests whose object died with the old scene; those for living objects, such as
  // persistent ones, stay queued.
  destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(), [](auto& d) { return !d.life->alive; }),
                  destroys_.end());
  scenes_.push_back(std::make_unique<Scene>(index, name));
  activeScene_ = scenes_.back().get();
  // Components queued while the builder runs are woken by EndStaging, when the whole scene exists.
  BeginStaging();
  (*builder)();
  EndStaging();
}

void Runtime::AddSubsystem(std::shared_ptr<Subsystem> s) { subsystems_.push_back(std::move(s)); }

// Subsystems hear of the unload first, then objects get their handlers while their scenes still
// stand, and after that the lists and the clock go back to their starting values. Call it outside
// Frame, whose loops walk the lists cleared here. The maxFixedStepsPerFrame setting and framesRun_
// keep their values.
void Runtime::Reset() {
  auto destroyScene = [&](Scene* s) {
    if (!s) return;
    for (GameObject* root : s->GetRootGameObjects()) DestroyObject(root);
  };
  EachSubsystem([this](Subsystem& s) { s.SceneUnloading(activeScene_); });
  for (auto& s : scenes_) destroyScene(s.get());
  destroyScene(persistent_.get());
  scenes_.clear();
  persistent_.reset();
  activeScene_ = nullptr;
  // Ends whatever the destroyed owners' cleanup has not already stopped.
  for (auto& r : routines_) StopRoutine(r);
  routines_.clear();
  invocations_.clear();
  destroys_.clear();
  wakeQueue_.clear();
  components_.clear();
  for (ComponentList* l : {&starts_, &fixedUpdates_, &updates_, &lateUpdates_}) {
    l->items.clear();
    l->holes = false;
  }
  subsystems_.clear();
  fixedAccumulator_ = 0;
  stagingDepth_ = 0;
  switchingDepth_ = 0;
  pendingScene_ = -1;
  frame_ = 0;
  holes_ = false;
  realtimeClock_ = nullptr;
  Time::deltaTime = Time::unscaledDeltaTime = 0;
  Time::timeScale = 1;
  Time::fixedDeltaTime = 0.02f;
  Time::time = Time::unscaledTime = Time::realtimeSinceStartup = 0;
  Time::frameCount = 0;
}

// ---- free functions ----------------------------------------------------------------------

void Destroy(Object* obj, float delaySeconds) { Runtime::Get().DestroyLater(obj, delaySeconds); }
void DestroyImmediate(Object* obj) { Runtime::Get().DestroyNow(obj); }

}  // namespace eng
