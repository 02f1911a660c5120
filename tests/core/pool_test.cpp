/*
 * Covers two kinds of pool. The first is a typed memory pool of shared objects, which resets items
 * as they return and is also hammered from several threads. The second hands out scene object
 * clones: a manager component registers pools by ID, and a pool clones its template, caches
 * returned clones inactive and notifies them on reuse and return. The scene tests follow a clone
 * through take, return and take again, since a new clone and a cached one are treated differently.
 * Errors are checked by their log text.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/pool/fastpoolextensions.h"
#include "core/pool/fastpoolmanager.h"
#include "core/pool/memorypool.h"
#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/reflection/typeregistry.h"
#include "engine/testing/harness.h"

namespace {

using namespace Tavoro::Core::Runtime::Pool;

struct Bullet : IPoolable {
  // Atomic because pools build items on whichever thread calls Get. It is shared by all tests in
  // the process, so a test that reads it sets it to zero first.
  static inline std::atomic<int> made{0};
  Bullet() { ++made; }
  void Reset() override {
    ++resets;
    damage = 0;
  }
  int damage = 0;
  int resets = 0;
};

TEST(MemoryPoolTest, PrefillsThenMakesNewOnesAndKeepsEverythingReturnedReset) {
  Bullet::made = 0;
  MemoryPool<Bullet> pool(3);
  EXPECT_EQ(Bullet::made, 3);
  std::vector<std::shared_ptr<Bullet>> out;
  for (int i = 0; i < 5; ++i) out.push_back(pool.Get());
  EXPECT_EQ(Bullet::made, 5);  // three from the fill, two new
  EXPECT_EQ(pool.Count(), 0u);
  for (auto& b : out) b->damage = 9;
  for (auto& b : out) pool.Free(b);
  EXPECT_EQ(pool.Count(), 5u);  // not bounded by the first fill
  // The vector still holds references to the freed items, which makes their state visible: damage
  // went from 9 to 0 through a single Reset, made on return and not on the way out.
  for (auto& b : out) {
    EXPECT_EQ(b->damage, 0);
    EXPECT_EQ(b->resets, 1);
  }
  // Last freed comes back first.
  EXPECT_EQ(pool.Get(), out.back());
  // A null return is ignored, so the count is simply five minus the one just taken.
  pool.Free(nullptr);
  EXPECT_EQ(pool.Count(), 4u);
}

// Run under ThreadSanitizer too (RICOCHET_TSAN).
TEST(MemoryPoolThreadsTest, SharedBetweenThreadsNothingIsLostOrHandedOutTwice) {
  // Four threads hold at most two items each, so the eight prefilled ones are enough for all of
  // them at the busiest moment.
  MemoryPool<Bullet> pool(8);
  constexpr int kThreads = 4, kRounds = 2000;
  std::atomic<int> clashes{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        auto a = pool.Get();
        auto b = pool.Get();
        if (a == b) ++clashes;
        // Written only by the holder: a second holder would race here.
        a->damage = t + 1;
        b->damage = t + 1;
        if (a->damage != t + 1) ++clashes;
        // Moving gives up the thread's own reference with the return, so it can't touch the item
        // once another thread may hold it.
        pool.Free(std::move(a));
        pool.Free(std::move(b));
      }
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(clashes, 0);
  // Fewer than 8 would mean an item was lost. The upper limit of 16 allows one extra item for each
  // of the eight that can be out at once, but no steady growth over the rounds.
  EXPECT_GE(pool.Count(), 8u);
  EXPECT_LE(pool.Count(), 8u + 2 * kThreads);
}

// ---- scene object pools --------------------------------------------------------

// Counts pool notifications, by interface and by message.
class Shell : public eng::Behaviour, public IFastPoolItem {
  ENG_COMPONENT(Shell)
 public:
  void OnFastInstantiate() override { ++taken; }
  void OnFastDestroy() override { ++returned; }
  // Taken and Returned are reached by message only, under the names the registration at the end
  // gives them. Interface calls go to the overrides above, so the two routes are counted apart.
  void Taken() { ++takenByMessage; }
  void Returned() { ++returnedByMessage; }
  int taken = 0, returned = 0, takenByMessage = 0, returnedByMessage = 0;
};

class FastPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager has to exist before a test calls the static pool functions, as the pools and
    // their template copies are kept with it.
    managerObject = eng::GameObject::Create("Pools");
    managerObject->AddComponent<FastPoolManager>();
    source = eng::GameObject::Create("Shell");
    source->AddComponent<Shell>();
  }
  eng::testing::Harness h;
  eng::GameObject* managerObject = nullptr;
  eng::GameObject* source = nullptr;
};

TEST_F(FastPoolTest, GetPoolMakesAnInactiveSceneCopyAndFivePreloadedClones) {
  FastPool* pool = FastPoolManager::GetPool(source, false);
  ASSERT_NE(pool, nullptr);
  EXPECT_TRUE(pool->IsValid());
  // The pool's ID comes from the original object, while its name is that of the copy made under
  // the manager. Looking it up again with the original therefore works.
  EXPECT_EQ(pool->ID(), source->GetInstanceID());
  EXPECT_EQ(pool->Name(), "Shell_SceneSource");
  EXPECT_EQ(pool->Cached(), 5);
  eng::GameObject* copy = managerObject->transform()->Find("Shell_SceneSource")->gameObject();
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(FastPoolManager::GetPool(source, false), pool);  // found again, not made again
  EXPECT_EQ(FastPoolManager::Pools().size(), 1u);
}

TEST_F(FastPoolTest, CapacityBoundsTheCacheAndDestroysTheRest) {
  struct Case {
    int capacity;
    int cachedAfterThree;
  };
  // With a capacity of 2 the third return is destroyed instead of cached. Zero and negative
  // capacities mean no limit, so all three stay.
  for (Case c : {Case{2, 2}, Case{0, 3}, Case{-1, 3}}) {
    SCOPED_TRACE(c.capacity);
    FastPool pool(source, nullptr, false, 0, c.capacity);
    std::vector<eng::Ref<eng::GameObject>> taken;
    for (int i = 0; i < 3; ++i) taken.emplace_back(pool.FastInstantiate());
    for (auto& t : taken) pool.FastDestroy(t.get());
    EXPECT_EQ(pool.Cached(), c.cachedAfterThree);
    // Destruction may wait for the frame, so the survivors are counted after a step. The
    // references turn false once their object is gone, where raw pointers would dangle.
    h.Step();
    int alive = 0;
    for (auto& t : taken) alive += t ? 1 : 0;
    EXPECT_EQ(alive, c.cachedAfterThree);
  }
}

TEST_F(FastPoolTest, NewClonesComeActiveWithoutNoticeAndCachedOnesAreNotifiedInOrder) {
  // With nothing preloaded the first clone is certain to be new, which the silent first take below
  // depends on.
  FastPool* pool = FastPoolManager::CreatePool(source, true, 0, 0);
  pool->NotificationType = PoolItemNotificationType::Interface;
  eng::GameObject* fresh = pool->FastInstantiate({1, 2, 0}, eng::Quaternion::identity());
  EXPECT_TRUE(fresh->activeSelf());
  EXPECT_EQ(fresh->GetComponent<Shell>()->taken, 0);
  pool->FastDestroy(fresh);
  EXPECT_FALSE(fresh->activeSelf());
  EXPECT_EQ(fresh->GetComponent<Shell>()->returned, 1);
  auto* parent = eng::GameObject::Create("Holder")->transform();
  parent->SetPosition({10, 0, 0});
  eng::GameObject* again = pool->FastInstantiate({1, 2, 0}, eng::Quaternion::identity(), parent);
  EXPECT_EQ(again, fresh);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->GetComponent<Shell>()->taken, 1);
  EXPECT_EQ(again->transform()->parent(), parent);
  // The position is read in the parent's space: x is 10 + 1 = 11. The clone was cached, so this
  // time it was notified.
  EXPECT_EQ(again->transform()->position(), (eng::Vector3{11, 2, 0}));
}

TEST_F(FastPoolTest, MessageNotificationsReachTheObjectOrTheWholeHierarchy) {
  // The child is attached before a pool copies the source, so every clone carries it along.
  auto* child = eng::GameObject::Create("Child", source->transform());
  child->AddComponent<Shell>();
  for (auto type : {PoolItemNotificationType::SendMessage, PoolItemNotificationType::BroadcastMessage}) {
    FastPool pool(source, nullptr, false, 0, 0);
    pool.NotificationType = type;
    eng::GameObject* go = pool.FastInstantiate();
    pool.FastDestroy(go);
    // The first take made a new clone and sent no message. Only this second take, from the cache,
    // counts, hence the 1 in takenByMessage.
    go = pool.FastInstantiate();
    auto* own = go->GetComponent<Shell>();
    auto* inner = go->transform()->GetChild(0)->gameObject()->GetComponent<Shell>();
    EXPECT_EQ(own->returnedByMessage, 1);
    EXPECT_EQ(own->takenByMessage, 1);
    // SendMessage stops at the clone's own object; only BroadcastMessage goes on to the child.
    EXPECT_EQ(inner->takenByMessage, type == PoolItemNotificationType::BroadcastMessage ? 1 : 0);
  }
}

TEST_F(FastPoolTest, DestroyedCachedObjectIsSkippedWithAWarning) {
  FastPool* pool = FastPoolManager::CreatePool(source, true, 2, 0);
  eng::GameObject* a = pool->FastInstantiate();
  eng::GameObject* b = pool->FastInstantiate();
  pool->FastDestroy(a);
  pool->FastDestroy(b);  // b is on top
  eng::DestroyImmediate(b);
  // The take pops b first, finds it destroyed, warns and moves on to a instead of returning null.
  eng::GameObject* got = pool->FastInstantiate();
  EXPECT_EQ(got, a);
  EXPECT_TRUE(h.log.Contains(
      "The pool with the Shell_SceneSource prefab contains null entry. Don't destroy cached items manually!"));
  pool->FastDestroy(nullptr);
  EXPECT_TRUE(h.log.Contains("Attempt to destroy a null object"));
}

TEST_F(FastPoolTest, ExtensionsFindOrMakeThePoolAndReturnByIdTemplateOrPool) {
  namespace X = FastPoolExtensions;
  eng::GameObject* a = X::FastInstantiate(source);
  // An explicit ID gets a pool of its own even though the template is the same.
  eng::GameObject* b = X::FastInstantiate(source, 77);
  FastPool* byTemplate = FastPoolManager::GetPool(source, false);
  FastPool* byId = FastPoolManager::FindPool(77);
  ASSERT_NE(byId, nullptr);
  EXPECT_EQ(byTemplate->Cached(), 4);  // preloaded five, one taken
  X::FastDestroy(a, source);
  X::FastDestroy(b, 77);
  EXPECT_EQ(byTemplate->Cached(), 5);
  // One item after the return shows that this pool was made without preloading, unlike the one
  // found by template.
  EXPECT_EQ(byId->Cached(), 1);
  Shell* s = X::FastInstantiate(source->GetComponent<Shell>());
  ASSERT_NE(s, nullptr);
  X::FastDestroy(s->gameObject(), byTemplate);
  // The component overload also drew from the template's pool: 5 went to 4 and back. A clone from
  // elsewhere would have made it 6.
  EXPECT_EQ(byTemplate->Cached(), 5);
  X::FastDestroy(a, 12345);
  EXPECT_TRUE(h.log.Contains("There is no pool with the ID 12345"));
}

TEST_F(FastPoolTest, MissingTemplatesAndDuplicateManagersAreReported) {
  struct Case {
    std::function<void()> act;
    std::string text;
  };
  // The casts pick between the object and component overloads, which a bare nullptr would leave
  // ambiguous. The log is cleared before each case, since exactly one line is expected.
  const Case cases[] = {
      {[] { EXPECT_EQ(FastPoolManager::CreatePool(nullptr), nullptr); }, "Creating pool with null object"},
      {[] { EXPECT_EQ(FastPoolManager::GetPool(static_cast<eng::GameObject*>(nullptr)), nullptr); },
       "Trying to get pool for null object"},
      {[] { EXPECT_EQ(FastPoolManager::GetPool(static_cast<eng::Component*>(nullptr)), nullptr); },
       "Trying to get pool for null object"},
      {[] { FastPool p(nullptr, nullptr, true, 3, 0); EXPECT_FALSE(p.IsValid()); }, "Creating pool with null prefab!"},
      {[] { eng::GameObject::Create("Second")->AddComponent<FastPoolManager>(); },
       "You cannot have more than one instance of FastPoolManager in the scene!"},
  };
  for (const Case& c : cases) {
    h.log.Clear();
    c.act();
    ASSERT_EQ(h.log.lines().size(), 1u) << c.text;
    EXPECT_EQ(h.log.lines()[0].type, eng::LogType::Error);
    EXPECT_EQ(h.log.lines()[0].text, c.text);
  }
  FastPoolManager::CreatPoolIfNotExisted(nullptr, true, 1, 0);  // silently ignored
  // The single line is left over from the last case, so the ignored call added none.
  EXPECT_EQ(h.log.lines().size(), 1u);
  EXPECT_NE(FastPoolManager::Instance(), nullptr);
  // The rejected second manager must not take over as the instance.
  EXPECT_EQ(FastPoolManager::Instance()->gameObject(), managerObject);
}

TEST_F(FastPoolTest, PredefinedPoolsRegisterOnceByIdAndClearSlowly) {
  eng::testing::Harness fresh;  // a new scene, without the fixture's manager
  auto* tmpl = eng::GameObject::Create("Crate");
  auto make = [&](int id, int preload) {
    auto p = std::make_shared<FastPool>();
    p->sourceTemplate = tmpl;
    p->useCustomID = true;
    p->customID = id;
    p->PreloadCount = preload;
    return p;
  };
  eng::GameObject* holder;
  {
    eng::Staging staging;  // the manager wakes after its pools are set, like a scene builder
    holder = eng::GameObject::Create("Pools");
    auto* manager = holder->AddComponent<FastPoolManager>();
    // The second pool with ID 1 is dropped with an error. That pool 1 ends up with 3 cached items
    // and not 2 shows that the earlier entry wins.
    manager->predefinedPools = {make(1, 3), make(1, 2), make(2, 2)};
  }
  auto* manager = holder->GetComponent<FastPoolManager>();
  EXPECT_TRUE(fresh.log.Contains("FastPoolManager has a several pools with the same ID"));
  EXPECT_TRUE(manager->predefinedPools.empty());
  ASSERT_EQ(FastPoolManager::Pools().size(), 2u);
  EXPECT_EQ(FastPoolManager::FindPool(1)->Cached(), 3);
  manager->StartCoroutine(manager->CoDestroyPoolSlowly());
  std::vector<int> perFrame;
  for (int i = 0; i < 6; ++i) {
    fresh.Step();
    perFrame.push_back(FastPoolManager::FindPool(1)->Cached() + FastPoolManager::FindPool(2)->Cached());
  }
  // The pools start with 3 + 2 = 5 items and lose one per frame across both, not one each. The
  // last frame finds nothing left to remove.
  EXPECT_EQ(perFrame, (std::vector<int>{4, 3, 2, 1, 0, 0}));
  EXPECT_EQ(FastPoolManager::Pools().size(), 2u);  // still registered
  FastPoolManager::DestroyPool(FastPoolManager::FindPool(2));
  EXPECT_EQ(FastPoolManager::Pools().size(), 1u);
}

// The registry may hold the only reference to the pool being dropped: the
// rest of the list must still be matched safely (an address sanitizer build
// reports a read of the freed pool otherwise).
TEST_F(FastPoolTest, DestroyingTheFirstOfSeveralPoolsKeepsTheOthers) {
  // The two preloaded clones give the pool something cached when it is destroyed.
  FastPool* first = FastPoolManager::CreatePool(1, source, false, 2);
  ASSERT_NE(FastPoolManager::CreatePool(2, source, false), nullptr);
  ASSERT_NE(FastPoolManager::CreatePool(3, source, false), nullptr);
  ASSERT_EQ(first->Cached(), 2);
  // The pointer may dangle after this call, so the checks below go by ID and never through it.
  FastPoolManager::DestroyPool(first);
  EXPECT_EQ(FastPoolManager::FindPool(1), nullptr);
  ASSERT_EQ(FastPoolManager::Pools().size(), 2u);
  EXPECT_EQ(FastPoolManager::Pools()[0]->ID(), 2);
  EXPECT_EQ(FastPoolManager::Pools()[1]->ID(), 3);
}

}  // namespace

using ShellT = Shell;
// Binds the message names to the counting methods. Without these entries the message test would
// see zero counts, since the overrides count elsewhere.
ENG_REGISTER(Game, "", ShellT, eng::Behaviour) {
  t.Method("OnFastInstantiate", &Shell::Taken).Method("OnFastDestroy", &Shell::Returned);
}
