/*
 * Pins down when components wake, start, update and go away, and how look-ups, handles and clones
 * behave meanwhile. Most tests build objects from Recorder, step the harness frame by frame and
 * compare the shared journal with the expected order of events. Destroy takes effect at the end of
 * a frame, while DestroyImmediate acts at once except where the object is still being walked. The
 * later tests destroy or add things from inside the callbacks themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/findobjects.h"
#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/testing/harness.h"

using namespace eng;

namespace {

// Shared by the recorders of a test, so entries from different objects keep their relative order;
// the fixture empties it before each test.
std::vector<std::string> journal;

// Writes every lifecycle call to the journal as "<name>.<event>".
class Recorder : public Behaviour {
  ENG_COMPONENT(Recorder)
 public:
  std::string label;
  // Optional hooks, run after the entry is written, so the event is on record even when the hook
  // destroys the object.
  std::function<void(Recorder&)> onStart, onUpdate, onAwake;
  void Awake() override {
    journal.push_back(label + ".Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { journal.push_back(label + ".OnEnable"); }
  void Start() override {
    journal.push_back(label + ".Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    journal.push_back(label + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
  void OnDisable() override { journal.push_back(label + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

Recorder* MakeRecorder(const std::string& label, Transform* parent = nullptr) {
  Staging staging;  // the label is set before Awake reads it
  auto* go = GameObject::Create(label, parent);
  auto* r = go->AddComponent<Recorder>();
  r->label = label;
  // Staging ends as the function returns, and that wakes an active object: tests find Awake and
  // OnEnable in the journal before the first frame.
  return r;
}

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  eng::testing::Harness h;
};

using Journal = std::vector<std::string>;

TEST_F(Lifecycle, AwakeWhenAddedStartBeforeFirstUpdate) {
  MakeRecorder("a");
  // Awake/OnEnable ran when the component was added, before any frame.
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
  h.Step();
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesWhenFirstActivated) {
  auto* go = GameObject::Create("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  // No Staging is needed here, because a component added to an inactive object does not wake until
  // activation.
  r->label = "a";
  h.Step();
  EXPECT_TRUE(journal.empty());
  go->SetActive(true);
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
  go->SetActive(false);
  go->SetActive(true);
  // A second activation brings OnEnable again but no second Awake.
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(Lifecycle, ChildOfInactiveParentFollowsParent) {
  auto* parent = MakeRecorder("p");
  auto* child = MakeRecorder("c", parent->transform());
  journal.clear();
  parent->gameObject()->SetActive(false);
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  EXPECT_TRUE(child->gameObject()->activeSelf());
  // Switching off goes from child to parent, switching on from parent to child, so a child is only
  // ever enabled under a parent that already is.
  EXPECT_EQ(journal, (Journal{"c.OnDisable", "p.OnDisable"}));
  journal.clear();
  parent->gameObject()->SetActive(true);
  EXPECT_EQ(journal, (Journal{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(Lifecycle, CreatedDuringUpdateStartsNextFrameBeforeItsUpdate) {
  auto* a = MakeRecorder("a");
  bool spawned = false;
  a->onUpdate = [&](Recorder&) {
    // Without the flag a new "b" would appear on each Update and the second frame's journal would
    // not match.
    if (!spawned) {
      spawned = true;
      MakeRecorder("b");
    }
  };
  h.Step();
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable",
                              "a.LateUpdate"}));
  journal.clear();
  h.Step();
  // Pending Starts run before the frame's first Update, so b.Start comes ahead of a.Update
  // although b is the younger object.
  EXPECT_EQ(journal, (Journal{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedDuringStartNeverUpdates) {
  auto* a = MakeRecorder("a");
  // Destroy only marks the object, so Update and LateUpdate still run in this frame and the
  // teardown follows them. What must not happen is an Update in the next frame.
  a->onStart = [](Recorder& self) { Destroy(self.gameObject()); };
  Ref<GameObject> handle(a->gameObject());
  h.Step();
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable",
                              "a.OnDestroy"}));
  EXPECT_FALSE(handle);
  journal.clear();
  h.Step();
  EXPECT_TRUE(journal.empty());
}

TEST_F(Lifecycle, DestroyImmediateInsideAwakeLeavesNothingBehind) {
  Ref<GameObject> handle;
  {
    Staging staging;  // like a template: fields first, then Awake
    auto* go = GameObject::Create("a");
    handle = go;
    auto* r = go->AddComponent<Recorder>();
    r->label = "a";
    r->onAwake = [](Recorder& self) { DestroyImmediate(self.gameObject()); };
  }
  EXPECT_FALSE(handle);
  h.Step();
  // Awake runs at the closing brace above and destroys the object there. It was never enabled, so
  // neither OnEnable nor OnDisable appears, but a component that woke still gets its OnDestroy.
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnDestroy"}));
}

TEST_F(Lifecycle, HandlesGoEmptyOnlyWhenDestroyTakesEffect) {
  auto* go = GameObject::Create("x");
  auto* r = go->AddComponent<Recorder>();
  Ref<GameObject> g(go);
  Ref<Recorder> c(r);
  Destroy(go);
  EXPECT_TRUE(g);  // still there until the end of the frame
  // Look-ups skip a marked object at once, even though handles to it stay valid until the frame
  // ends.
  EXPECT_EQ(GameObject::Find("x"), nullptr);
  h.Step();
  EXPECT_FALSE(g);
  EXPECT_FALSE(c);
}

TEST_F(Lifecycle, DestroyingParentDestroysChildrenOnce) {
  auto* p = MakeRecorder("p");
  auto* c = MakeRecorder("c", p->transform());
  Ref<Recorder> child(c);
  journal.clear();
  Destroy(p->gameObject());
  Destroy(c->gameObject());  // twice in one frame: once is enough
  h.Step();
  EXPECT_FALSE(child);
  int destroys = 0;
  for (auto& j : journal)
    if (j.ends_with(".OnDestroy")) ++destroys;
  // One for the parent and one for the child; the child is reached both by its own Destroy and
  // through its parent, which must not add a third.
  EXPECT_EQ(destroys, 2);
}

TEST_F(Lifecycle, DelayedDestroy) {
  auto* go = GameObject::Create("x");
  Ref<GameObject> g(go);
  Destroy(go, 0.5f);
  h.Advance(0.4f);
  EXPECT_TRUE(g);
  // The total is now 0.6 s, past the 0.5 s delay.
  h.Advance(0.2f);
  EXPECT_FALSE(g);
}

TEST_F(Lifecycle, DisabledBehaviourSkipsUpdateButKeepsObject) {
  auto* a = MakeRecorder("a");
  h.Step();
  journal.clear();
  a->SetEnabled(false);
  h.Step();
  // No OnDestroy and no Update: switching a behaviour off leaves it in place.
  EXPECT_EQ(journal, (Journal{"a.OnDisable"}));
}

TEST_F(Lifecycle, FindObjectsOfTypeSkipsInactiveInCreationOrder) {
  MakeRecorder("a");
  auto* b = MakeRecorder("b");
  MakeRecorder("c");
  b->gameObject()->SetActive(false);
  std::vector<std::string> names;
  for (auto* r : FindObjectsOfType<Recorder>()) names.push_back(r->label);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
  // Passing true brings the inactive one back into the result.
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
}

TEST_F(Lifecycle, FindByNameTagAndPath) {
  auto* root = GameObject::Create("Player");
  root->SetTag("Player");
  auto* arm = GameObject::Create("ArmWithGun", root->transform());
  GameObject::Create("Gun (1)", arm->transform());
  EXPECT_EQ(GameObject::FindWithTag("Player"), root);
  // A path given to a transform starts below that transform, while GameObject::Find on the next
  // line takes one that starts at the root's name.
  EXPECT_EQ(root->transform()->Find("ArmWithGun/Gun (1)")->gameObject()->name(), "Gun (1)");
  EXPECT_EQ(GameObject::Find("Player/ArmWithGun"), arm);
  EXPECT_EQ(root->transform()->Find("ArmWithGun/Nade"), nullptr);
  arm->SetActive(false);
  EXPECT_EQ(GameObject::Find("ArmWithGun"), nullptr);
}

// A level being replaced still exists until the end of the frame; the new
// level's look-ups must find only the new one, however deep its objects sit.
TEST_F(Lifecycle, LookUpsSkipEverythingUnderAnObjectBeingDestroyed) {
  auto build = [](const char* level) {
    auto* root = GameObject::Create(level);
    auto* player = GameObject::Create("Player", root->transform());
    player->SetTag("Player");
    // The object's name is the same in both levels, so the label is what tells the old recorder
    // from the new one.
    MakeRecorder("ArmWithGun", player->transform())->label = level;
    return player;
  };
  GameObject* oldPlayer = build("Old");
  // Only the top object is destroyed; the mark has to reach the arm two levels below it.
  Destroy(oldPlayer->transform()->parent()->gameObject());
  GameObject* newPlayer = build("New");
  EXPECT_TRUE(oldPlayer->transform()->GetChild(0)->gameObject()->beingDestroyed());
  EXPECT_EQ(GameObject::FindWithTag("Player"), newPlayer);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player"), std::vector<GameObject*>{newPlayer});
  EXPECT_EQ(GameObject::Find("ArmWithGun"), newPlayer->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(GameObject::Find("Old/Player"), nullptr);
  // Stops the test here if nothing is found, since the next line reads through the pointer.
  ASSERT_NE(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>()->label, "New");
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
}

// ---- Instantiate -------------------------------------------------------------

class Linker : public Behaviour {
  ENG_COMPONENT(Linker)
 public:
  Ref<GameObject> target;
  Ref<Linker> peer;
  int value = 0;
};

TEST_F(Lifecycle, CloneRedirectsInnerHandlesAndKeepsOuterOnes) {
  auto* outside = GameObject::Create("outside");
  auto* root = GameObject::Create("root");
  auto* child = GameObject::Create("child", root->transform());
  auto* a = root->AddComponent<Linker>();
  auto* b = child->AddComponent<Linker>();
  a->target = child;
  // The two components point at each other, so whichever is copied first refers to one whose copy
  // does not exist yet.
  a->peer = b;
  a->value = 7;
  b->target = outside;
  b->peer = a;

  GameObject* copy = Instantiate(Prefab(root));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "root(Clone)");
  auto* ca = copy->GetComponent<Linker>();
  GameObject* copyChild = copy->transform()->GetChild(0)->gameObject();
  auto* cb = copyChild->GetComponent<Linker>();
  EXPECT_EQ(ca->value, 7);
  EXPECT_EQ(ca->target.get(), copyChild);
  EXPECT_EQ(ca->peer.get(), cb);
  EXPECT_EQ(cb->peer.get(), ca);
  EXPECT_EQ(cb->target.get(), outside);
  // The source is untouched.
  EXPECT_EQ(a->target.get(), child);
}

TEST_F(Lifecycle, InstantiateWakesAfterBuildAndStartsNextFrame) {
  // The builder runs when the prefab is instantiated, and waking waits until it has returned.
  Prefab prefab("Thing", [] {
    auto* r = MakeRecorder("t");
    r->label = "t";  // set after AddComponent: Awake must still see it
    return r->gameObject();
  });
  GameObject* go = Instantiate(prefab, Vector3{1, 2, 0}, Quaternion::identity());
  EXPECT_EQ(journal, (Journal{"t.Awake", "t.OnEnable"}));
  EXPECT_EQ(go->transform()->position(), (Vector3{1, 2, 0}));
  h.Step();
  // Entries 0 and 1 are Awake and OnEnable from Instantiate, so Start is the first thing the frame
  // adds.
  EXPECT_EQ(journal[2], "t.Start");
}

TEST_F(Lifecycle, TransformWorldValuesAndReparenting) {
  auto* p = GameObject::Create("p");
  p->transform()->SetPosition({10, 0, 0});
  p->transform()->SetEulerAngles({0, 0, 90});
  p->transform()->SetLocalScale({2, 2, 1});
  auto* c = GameObject::Create("c", p->transform());
  c->transform()->SetLocalPosition({1, 0, 0});
  Vector3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  // The local (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees to (0, 2, 0), then moved by the
  // parent's position to (10, 2, 0).
  EXPECT_NEAR(w.y, 2, 1e-5);
  EXPECT_NEAR(c->transform()->lossyScale().x, 2, 1e-6);
  // With true the world pose is kept, so the parent's scale of 2 moves into the child's own local
  // scale.
  c->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(c->transform()->position().y, 2, 1e-5);
  EXPECT_NEAR(c->transform()->localScale().x, 2, 1e-6);
  // With false the local values are kept instead: x stays 10, now measured from the parent.
  c->transform()->SetParent(p->transform(), false);
  EXPECT_NEAR(c->transform()->localPosition().x, 10, 1e-5);
}

// A handler that adds components to its own object while that object is
// being destroyed (a "leave a marker" reaction): the new ones are torn down
// too, and the walk over the object's components survives the list growing.
TEST_F(Lifecycle, ComponentsAddedWhileTheObjectIsDestroyedGoWithIt) {
  class Spawner : public Behaviour {
    ENG_COMPONENT(Spawner)
   public:
    void OnDisable() override {
      // Sixteen additions are enough to make the component list grow while it is being walked.
      for (int i = 0; i < 16; ++i) {
        Staging staging;  // the label is set before Awake reads it
        gameObject()->AddComponent<Recorder>()->label = "added" + std::to_string(i);
      }
    }
  };
  auto* go = GameObject::Create("host");
  go->AddComponent<Spawner>();
  Ref<GameObject> alive(go);
  Destroy(go);
  h.Step(1);
  EXPECT_FALSE(alive);
  int destroyed = 0;
  for (auto& line : journal)
    if (line.ends_with(".OnDestroy")) ++destroyed;
  // Spawner writes nothing to the journal, so the count is that of the added recorders alone.
  EXPECT_EQ(destroyed, 16);
}

// DestroyImmediate from OnEnable / OnDisable / OnDestroy: whoever switched
// or destroyed the component is still walking its object, so the object
// goes at the end of the frame.
TEST_F(Lifecycle, DestroyImmediateWhileSwitchingOnOrOffWaitsForTheFrameEnd) {
  // Destroys its object, or only itself, from the callback chosen by when.
  class Quitter : public Behaviour {
    ENG_COMPONENT(Quitter)
   public:
    enum class When { Enable, Disable } when = When::Disable;
    bool wholeObject = true;
    void OnEnable() override {
      if (when == When::Enable) Quit();
    }
    void OnDisable() override {
      if (when == When::Disable) Quit();
    }
    void Quit() {
      if (wholeObject) DestroyImmediate(gameObject());
      else DestroyImmediate(this);
    }
  };
  struct Case {
    const char* name;
    Quitter::When when;
    bool wholeObject;
    std::function<void(GameObject*, Quitter*)> trigger;
  } cases[] = {
      {"object, deactivated", Quitter::When::Disable, true, [](GameObject* go, Quitter*) { go->SetActive(false); }},
      {"itself, disabled", Quitter::When::Disable, false, [](GameObject*, Quitter* q) { q->SetEnabled(false); }},
      {"itself, destroyed", Quitter::When::Disable, false, [](GameObject*, Quitter* q) { DestroyImmediate(q); }},
      {"object, reactivated", Quitter::When::Enable, true, [](GameObject* go, Quitter*) {
         go->SetActive(false);
         go->SetActive(true);
       }},
  };
  for (auto& c : cases) {
    auto* go = GameObject::Create(c.name);
    auto* q = go->AddComponent<Quitter>();
    // OnEnable has already run inside AddComponent with the default Disable, so setting Enable now
    // keeps Quit from firing before the trigger.
    q->when = c.when;
    q->wholeObject = c.wholeObject;
    Ref<GameObject> object(go);
    Ref<Quitter> quitter(q);
    c.trigger(go, q);
    h.Step(1);
    EXPECT_FALSE(quitter) << c.name;
    // The component goes in each case, while its object survives if the component destroyed only
    // itself.
    EXPECT_EQ(static_cast<bool>(object), !c.wholeObject) << c.name;
  }
}

TEST_F(Lifecycle, OnDestroyThatDestroysItsOwnObjectOrParentAtOnce) {
  class Takedown : public Behaviour {
    ENG_COMPONENT(Takedown)
   public:
    Ref<GameObject> target;
    void OnDestroy() override {
      // An unset or already emptied handle means there is nothing to take down.
      if (target) DestroyImmediate(target.get());
    }
  };
  // A part whose end takes its whole figure with it.
  auto* figure = GameObject::Create("figure");
  auto* part = GameObject::Create("part", figure->transform());
  part->AddComponent<Takedown>()->target = figure;
  Ref<GameObject> figureAlive(figure), partAlive(part);
  // The part is gone on return; the figure, destroyed from within the part's OnDestroy, is only
  // required to be gone after the frame.
  DestroyImmediate(part);
  EXPECT_FALSE(partAlive);
  h.Step(1);
  EXPECT_FALSE(figureAlive);

  // A component that destroys its own object while that object is going.
  auto* self = GameObject::Create("self");
  self->AddComponent<Takedown>()->target = self;
  // A second component without a target, so the walk still has something to tear down after the
  // first one's nested DestroyImmediate.
  self->AddComponent<Takedown>();
  Ref<GameObject> selfAlive(self);
  Destroy(self);
  h.Step(1);
  EXPECT_FALSE(selfAlive);
}

}  // namespace
