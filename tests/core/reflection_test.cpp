/*
 * Exercises lookup of registered types by name and access to a singleton's members by name. A
 * component and two plain structs are registered under two module names; the tests ask for them by
 * full, shortened and partial names and look into the caches those calls fill. The caches are
 * static, so the fixture empties them before each test. Member access goes through the registered
 * static instance, which has a value once a component of that type exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/process/processrythmer.h"
#include "core/singleton/singleton.h"
#include "core/utils/reflectionutils.h"
#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "engine/testing/harness.h"

namespace {

using namespace Tavoro::Core::Runtime::Utils;

class Mixer : public Tavoro::Core::Runtime::Singleton::Singleton<Mixer> {
  ENG_COMPONENT(Mixer)
 public:
  float volume = 0.5f;
  int32_t channels = 8;

 protected:
  void Init() override {}
};

struct Board {};
struct Fader {};

}  // namespace

// The module is named ReflectionFixture but the namespace starts with Fixture, and the lookup
// table below depends on that difference. channelCount gets a getter and no setter, which makes it
// the read-only member.
ENG_REGISTER(ReflectionFixture, "Fixture.Audio", Mixer, eng::Behaviour) {
  t.Field("volume", &Mixer::volume)
      .Property("channelCount", [](const Mixer& m) { return m.channels; })
      .StaticInstance("Instance", Mixer::InstanceHandle());
}
// Here the module name is also the first part of the namespace, so a name relative to the module
// can be completed. Board stands before Fader, and the namespace test expects that order.
ENG_REGISTER(Fixtures, "Fixtures.Sound", Board, void) {}
ENG_REGISTER(Fixtures, "Fixtures.Sound.Parts", Fader, void) {}

namespace {

class ReflectionUtilsTest : public ::testing::Test {
 protected:
  // An entry left by an earlier test would defeat the checks on what a lookup adds to the cache.
  void SetUp() override { ReflectionUtils::ClearCaches(); }
  static ReflectionUtils::Assembly Module(const std::string& name) {
    for (auto* a : ReflectionUtils::GetAllAssemblies())
      if (a->name == name) return a;
    return nullptr;
  }
};

TEST_F(ReflectionUtilsTest, TypesByFullOrModuleRelativeNameAreCachedByTheNameAsked) {
  struct Case {
    const char* asked;
    const char* fullName;  // nullptr: not found
  };
  // Audio.Mixer fails because prefixing it with its module gives ReflectionFixture.Audio.Mixer,
  // while the type is Fixture.Audio.Mixer.
  const Case cases[] = {
      {"Fixture.Audio.Mixer", "Fixture.Audio.Mixer"},
      {"Sound.Board", "Fixtures.Sound.Board"},  // relative to the module "Fixtures"
      {"Fixtures.Sound.Parts.Fader", "Fixtures.Sound.Parts.Fader"},
      {"Process.ProcessRythmer", "Tavoro.Core.Runtime.Process.ProcessRythmer"},
      {"Audio.Mixer", nullptr},
      {"NoSuchType", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    const eng::TypeInfo* t = ReflectionUtils::GetTypeByQualifiedName(c.asked);
    if (!c.fullName) {
      EXPECT_EQ(t, nullptr);
      // A failed lookup leaves no entry, not even a null one.
      EXPECT_EQ(ReflectionUtils::TypeCache().count(c.asked), 0u);
      continue;
    }
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fullName, c.fullName);
    // The key is the name as asked: Sound.Board is stored under that short form, though the type's
    // full name is longer.
    EXPECT_EQ(ReflectionUtils::TypeCache().at(c.asked), t);
    EXPECT_EQ(ReflectionUtils::GetTypeByQualifiedName(c.asked), t);
  }
  const auto& names = ReflectionUtils::AssemblyNames();
  EXPECT_NE(std::find(names.begin(), names.end(), Module("Fixtures")->fullName), names.end());
}

TEST_F(ReflectionUtilsTest, QualifiedNameAndTypeBySubstrings) {
  EXPECT_EQ(ReflectionUtils::GetQualifiedName("Mixer", "Fixture.Audio"),
            "Fixture.Audio.Mixer, ReflectionFixture, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  EXPECT_EQ(ReflectionUtils::GetQualifiedName("Zither", "Fixture"), "");
  // The namespace argument need not be complete: Fader lives in Fixtures.Sound.Parts and is found
  // through Fixtures.Sound.
  const eng::TypeInfo* fader = ReflectionUtils::GetType("Fader", "Fixtures.Sound");
  ASSERT_NE(fader, nullptr);
  EXPECT_EQ(fader->name, "Fader");
  // GetType stores under the assembly-qualified name, unlike GetTypeByQualifiedName, which uses
  // the caller's spelling.
  EXPECT_EQ(ReflectionUtils::TypeCache().count(fader->assemblyQualifiedName()), 1u);
  EXPECT_EQ(ReflectionUtils::GetType("Fader", "Elsewhere"), nullptr);
}

TEST_F(ReflectionUtilsTest, NameSpacesInOrderOfFirstAppearance) {
  auto* fixtures = Module("Fixtures");
  ASSERT_NE(fixtures, nullptr);
  const auto& spaces = ReflectionUtils::GetNameSpaces(fixtures);
  EXPECT_EQ(spaces, (std::vector<std::string>{"Fixtures.Sound", "Fixtures.Sound.Parts"}));
  // Comparing addresses shows that the second call hands back the stored vector and not an equal
  // new one.
  EXPECT_EQ(&ReflectionUtils::GetNameSpaces(fixtures), &spaces);  // cached
  EXPECT_TRUE(ReflectionUtils::GetNameSpaces(nullptr).empty());
}

TEST_F(ReflectionUtilsTest, SingletonMembersThroughTheStaticInstance) {
  eng::testing::Harness h;
  const eng::TypeInfo* type = ReflectionUtils::GetTypeByQualifiedName("Fixture.Audio.Mixer");
  ASSERT_NE(type, nullptr);
  // The type is known, but no component has been added yet, so reads give null and writes report
  // false.
  EXPECT_EQ(ReflectionUtils::GetSingletonInstance(type, "Instance"), nullptr);  // none yet
  EXPECT_FALSE(ReflectionUtils::SetSingletonField(type, "Instance", "volume", 1.0f));

  auto* mixer = eng::GameObject::Create("Mixer")->AddComponent<Mixer>();
  EXPECT_EQ(ReflectionUtils::GetSingletonInstance(type, "Instance"), mixer);
  EXPECT_EQ(ReflectionUtils::GetSingletonProperty(type, "Instance", "channelCount"), eng::Value(int32_t{8}));
  EXPECT_EQ(ReflectionUtils::GetSingletonField(type, "Instance", "volume"), eng::Value(0.5f));
  EXPECT_TRUE(ReflectionUtils::SetSingletonField(type, "Instance", "volume", 0.8f));
  EXPECT_EQ(mixer->volume, 0.8f);
  // volume was registered as a field, yet the property setter reaches it too.
  EXPECT_TRUE(ReflectionUtils::SetSingletonProperty(type, "Instance", "volume", 0.25f));
  EXPECT_EQ(mixer->volume, 0.25f);

  struct Miss {
    const char* what;
    const char* singleton;
    const char* member;
    BindingFlags flags;
  };
  // One thing is wrong in each row. The last two keep valid names and leave Public or Static out
  // of the flags.
  const Miss misses[] = {
      {"no such static", "Current", "volume", ReflectionUtils::kSingletonFlags},
      {"no such member", "Instance", "pitch", ReflectionUtils::kSingletonFlags},
      {"read-only member", "Instance", "channelCount", ReflectionUtils::kSingletonFlags},
      {"non-public only", "Instance", "volume", BindingFlags::NonPublic | BindingFlags::Static},
      {"instance flags", "Instance", "volume", BindingFlags::Public | BindingFlags::Instance},
  };
  for (const Miss& m : misses) {
    SCOPED_TRACE(m.what);
    EXPECT_FALSE(ReflectionUtils::SetSingletonField(type, m.singleton, m.member, 3.0f, true, m.flags));
    // channelCount can be read, so for that row just the write has to fail.
    if (std::string(m.what) != "read-only member") {
      EXPECT_FALSE(ReflectionUtils::GetSingletonProperty(type, m.singleton, m.member, true, m.flags).has_value());
    }
  }
  EXPECT_EQ(ReflectionUtils::GetSingletonInstance(nullptr, "Instance"), nullptr);
}

TEST_F(ReflectionUtilsTest, ManifestResourcesAreLoggedOneALine) {
  eng::LogCapture log;
  // The accessor returns a reference to shared storage, so the test fills the list by assignment
  // and has to empty it again at the end.
  ReflectionUtils::ManifestResources() = {"Tavoro.Core.Runtime.Icons.png", "Tavoro.Core.Runtime.Shaders.txt"};
  ReflectionUtils::PrintManifestResources();
  EXPECT_EQ(log.texts(), ReflectionUtils::ManifestResources());
  ReflectionUtils::ManifestResources().clear();
}

}  // namespace
