/*
 * Covers how a component singleton claims its place, what becomes of duplicates, how scene loads
 * affect it, and how GetInstance builds one from a template. The small singleton types differ in
 * their attribute: none at all, a usable template that also outlives scene loads, and two that
 * yield no object. Init counters show which copies were accepted, since a rejected one is not
 * initialised. Some removals are immediate and others wait for the end of a frame, which the
 * harness steps through.
 */
#include <gtest/gtest.h>

#include "core/singleton/singleton.h"
#include "engine/core/gameobject.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/testing/harness.h"

namespace {

using namespace Tavoro::Core::Runtime::Singleton;

// Carries no singletonAttribute, so it goes with its scene and GetInstance has no template to
// build it from.
class Director : public Singleton<Director> {
  ENG_COMPONENT(Director)
 public:
  static inline int inits = 0;
  // Stays 0 until Init has run, so it marks a copy that was turned away; accepted ones are
  // numbered from 1.
  int id = 0;

 protected:
  void Init() override { id = ++inits; }
};

class Keeper : public Singleton<Keeper> {
  ENG_COMPONENT(Keeper)
 public:
  // The second value, true, keeps the instance across scene loads and puts a template-made one
  // into the persistent scene.
  static constexpr SingletonAttribute singletonAttribute{"KeeperTemplate", true};
  static inline int inits = 0;

 protected:
  void Init() override { ++inits; }
};

class Archive : public SerializedSingleton<Archive> {
  ENG_COMPONENT(Archive)
 public:
  // No test registers a template by this name, so GetInstance finds nothing to build from.
  static constexpr SingletonAttribute singletonAttribute{"NoSuchTemplate"};

 protected:
  void Init() override {}
};

class Nameless : public Singleton<Nameless> {
  ENG_COMPONENT(Nameless)
 public:
  static constexpr SingletonAttribute singletonAttribute{""};

 protected:
  void Init() override {}
};

class SingletonTest : public ::testing::Test {
 protected:
  // The counters are static and would otherwise carry over between tests. Scene 1 builds its own
  // Keeper, so loading it creates a rival for one that survived the load.
  void SetUp() override {
    Director::inits = 0;
    Keeper::inits = 0;
    eng::SceneManager::RegisterScene(0, "Menu", [] {});
    eng::SceneManager::RegisterScene(1, "Level", [] { eng::GameObject::Create("LevelKeeper")->AddComponent<Keeper>(); });
  }
  void TearDown() override {
    eng::SceneManager::ClearRegisteredScenes();
    eng::Resources::ClearRegistered();
  }
  eng::testing::Harness h;
};

TEST_F(SingletonTest, InstanceIsEmptyUntilCreatedAndReadingItCreatesNothing) {
  EXPECT_EQ(Director::Instance(), nullptr);
  EXPECT_TRUE(eng::FindObjectsOfType<Director>().empty());
  auto* d = eng::GameObject::Create("Director")->AddComponent<Director>();
  EXPECT_EQ(Director::Instance(), d);
  // No frame was stepped, so Init has already run inside AddComponent.
  EXPECT_EQ(Director::inits, 1);
}

TEST_F(SingletonTest, LaterDuplicateDestroysItselfAtEndOfFrameUninitialised) {
  auto* first = eng::GameObject::Create("First")->AddComponent<Director>();
  // The Ref turns false once the object is destroyed, which a raw pointer could not show.
  eng::Ref<eng::GameObject> second = eng::GameObject::Create("Second");
  auto* dup = second->AddComponent<Director>();
  EXPECT_EQ(Director::Instance(), first);
  EXPECT_EQ(dup->id, 0);
  EXPECT_TRUE(second);  // still there until the frame ends
  h.Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(Director::inits, 1);
  EXPECT_EQ(Director::Instance(), first);
}

TEST_F(SingletonTest, TwoBuiltTogetherKeepTheFirstAndDropTheOtherAtOnce) {
  eng::Ref<eng::GameObject> a, b;
  {
    // Waking is held back until this block closes, so B is already there when A wakes and is
    // dropped without a frame step. In the previous test the late copy lasted until the frame
    // ended.
    eng::Staging staging;  // both exist before either wakes, as in a scene file
    a = eng::GameObject::Create("A");
    a->AddComponent<Director>();
    b = eng::GameObject::Create("B");
    b->AddComponent<Director>();
  }
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(Director::Instance(), a->GetComponent<Director>());
  EXPECT_EQ(Director::inits, 1);
  EXPECT_TRUE(h.log.Contains("There is more than one instance of Singleton of type \"" +
                             Tavoro::Core::Runtime::Utils::TypeFullName<Director>() +
                             "\". Keeping the first. Destroying the others."));
}

TEST_F(SingletonTest, DontDestroyInstanceSurvivesSceneLoadsAndTheNewSceneCopyGoes) {
  eng::SceneManager::LoadSceneNow(0);
  auto* keeper = eng::GameObject::Create("Keeper")->AddComponent<Keeper>();
  eng::Ref<Keeper> kept(keeper);
  eng::SceneManager::LoadScene(1);
  h.Step();  // the load happens at the end of this frame; the copy wakes inside it
  EXPECT_TRUE(kept);
  EXPECT_EQ(Keeper::Instance(), keeper);
  h.Step();  // the copy's own end-of-frame destruction
  EXPECT_EQ(eng::GameObject::Find("LevelKeeper"), nullptr);
  // Still 1 after the copy has woken and gone, so the copy was not initialised.
  EXPECT_EQ(Keeper::inits, 1);
}

TEST_F(SingletonTest, InstanceWithoutDontDestroyGoesWithItsSceneAndTheNextOneTakesOver) {
  eng::SceneManager::RegisterScene(2, "Other", [] { eng::GameObject::Create("D")->AddComponent<Director>(); });
  eng::SceneManager::LoadSceneNow(2);
  Director* first = Director::Instance();
  ASSERT_NE(first, nullptr);
  // Loading the scene again destroys the first Director, so first must not be dereferenced past
  // this point. The new one may even get the same address; the count of 2 is what shows that a
  // second instance took over.
  eng::SceneManager::LoadSceneNow(2);
  ASSERT_NE(Director::Instance(), nullptr);
  EXPECT_EQ(Director::inits, 2);
}

TEST_F(SingletonTest, GetInstanceMakesOneFromTheTemplateOrSaysWhyNot) {
  // The name must match the string in Keeper's attribute. The object's own name, FromTemplate,
  // does not last: GetInstance renames it to the full type name.
  eng::Resources::RegisterTemplate("KeeperTemplate", [] {
    auto* go = eng::GameObject::Create("FromTemplate");
    go->AddComponent<Keeper>();
    return go;
  });
  Keeper* made = Keeper::GetInstance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Keeper::Instance(), made);
  EXPECT_EQ(made->gameObject()->name(), Tavoro::Core::Runtime::Utils::TypeFullName<Keeper>());
  EXPECT_EQ(Keeper::inits, 1);
  EXPECT_EQ(made->gameObject()->scene(), eng::SceneManager::persistentScene());

  const std::string archive = Tavoro::Core::Runtime::Utils::TypeFullName<Archive>();
  const std::string nameless = Tavoro::Core::Runtime::Utils::TypeFullName<Nameless>();
  const std::string director = Tavoro::Core::Runtime::Utils::TypeFullName<Director>();
  struct Case {
    // Returning void* lets three unrelated singleton types share one table.
    std::function<void*()> get;
    std::string text;
  };
  const Case cases[] = {
      {[] { return static_cast<void*>(Archive::GetInstance()); },
       "Cannot find prefab of " + archive + "! Put prefab of" + archive + " into Resources folder"},
      {[] { return static_cast<void*>(Nameless::GetInstance()); }, "Cannot find prefab of " + nameless},
      {[] { return static_cast<void*>(Director::GetInstance()); },
       director + "class does not have SingletonAttribute ! Please add SingletonAttribute for " + director},
  };
  for (const Case& c : cases) {
    // Cleared per case so that the single-line check counts that case alone. The text is compared
    // whole, so changing one space in a message breaks the test.
    h.log.Clear();
    EXPECT_EQ(c.get(), nullptr);
    ASSERT_EQ(h.log.lines().size(), 1u);
    EXPECT_EQ(h.log.lines()[0].type, eng::LogType::Error);
    EXPECT_EQ(h.log.lines()[0].text, c.text);
  }
}

}  // namespace
