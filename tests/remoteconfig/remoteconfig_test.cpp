/*
 * Checks remote config from the data class up to the manager that serves it. The data tests cover
 * validating a list, turning default texts into typed values and parsing JSON. The manager tests
 * share a fixture with three known defaults, then call OnRemoteConfigFetched directly, with a
 * counting fake, the backend adapter or no adapter, to see which values win. Exact log lines and
 * counts are part of what is checked, so changing a message or adding one breaks tests here.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/reflectionutils.h"
#include "engine/core/gameobject.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/testing/harness.h"
#include "remoteconfig/backendremoteconfig.h"
#include "remoteconfig/remoteconfigdata.h"
#include "remoteconfig/remoteconfigmanager.h"

namespace {

using namespace Tavoro::RemoteConfig;

// The last member starts empty; SetDefaultValue is what fills in an entry's value.
RemoteConfigEntry Entry(std::string key, RemoteConfigType type, std::string def) {
  return RemoteConfigEntry{std::move(key), type, std::move(def), ""};
}

// Validation goes element by element and stops at the first problem, naming its zero-based index.
// The "blank before invalid" case fixes this order: element 0 has a bad number and element 1 a
// blank key, and element 0 is reported.
TEST(RemoteConfigDataTest, ListValidationReportsTheFirstProblem) {
  using T = RemoteConfigType;
  struct Case {
    const char* name;
    std::vector<RemoteConfigEntry> list;
    bool valid;
    std::string message;
  };
  // The edges that matter: spaces around numbers and booleans are accepted, 2147483648 is one more
  // than a 32-bit int holds, keys are compared with case, and a default made only of spaces counts
  // as empty even for a string.
  const Case cases[] = {
      {"empty list", {}, true, "untouched"},
      {"int with spaces", {Entry("coins", T::INT, " 12 ")}, true, ""},
      {"bool any case", {Entry("ads", T::BOOL, "TRUE"), Entry("vip", T::BOOL, " false")}, true, ""},
      {"signed int", {Entry("offset", T::INT, "-7")}, true, ""},
      {"bool yes", {Entry("ads", T::BOOL, "true"), Entry("vip", T::BOOL, "yes")}, false,
       "element 1 : default value IS INVALID"},
      {"int too big", {Entry("coins", T::INT, "2147483648")}, false, "element 0 : default value IS INVALID"},
      {"int with text", {Entry("coins", T::INT, "12a")}, false, "element 0 : default value IS INVALID"},
      {"repeated key", {Entry("k", T::STRING, "a"), Entry("k", T::STRING, "b")}, false,
       "element 1 : Key is already existed"},
      {"keys differ by case", {Entry("k", T::STRING, "a"), Entry("K", T::STRING, "b")}, true, ""},
      {"blank string default", {Entry("title", T::STRING, "  ")}, false,
       "element 0 : name or default value MUST NOT EMPTY"},
      {"blank key", {Entry(" ", T::INT, "1")}, false, "element 0 : name or default value MUST NOT EMPTY"},
      {"blank before invalid", {Entry("a", T::INT, "x"), Entry("", T::INT, "1")}, false,
       "element 0 : default value IS INVALID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand to tell a call that leaves the message alone, as for an empty list, from
    // one that clears it, as for a valid list with entries.
    std::string message = "untouched";
    EXPECT_EQ(RemoteConfigData::IsValidRemoteConfigList(c.list, message), c.valid);
    EXPECT_EQ(message, c.message);
  }
}

// Parsing also normalises the text kept in the list: spaces are trimmed and a boolean becomes
// "True". An entry that cannot be parsed stays in the list with an empty value but gets no
// dictionary key, so four entries give three.
TEST(RemoteConfigDataTest, DefaultsBecomeTypedValuesAndUnparsableOnesAreLeftOut) {
  RemoteConfigData data;
  data.RemoteConfigList = {Entry("coins", RemoteConfigType::INT, " 12 "),
                           Entry("ads", RemoteConfigType::BOOL, "TRUE"),
                           Entry("title", RemoteConfigType::STRING, "  Ricochet  "),
                           Entry("broken", RemoteConfigType::INT, "many")};
  data.SetDefaultValue();
  EXPECT_EQ(data.RemoteConfigDict.size(), 3u);
  EXPECT_EQ(data.RemoteConfigDict.at("coins"), RemoteConfigValue(12));
  EXPECT_EQ(data.RemoteConfigDict.at("ads"), RemoteConfigValue(true));
  EXPECT_EQ(data.RemoteConfigDict.at("title"), RemoteConfigValue(std::string("Ricochet")));
  EXPECT_EQ(data.RemoteConfigList[0].value, "12");
  EXPECT_EQ(data.RemoteConfigList[1].value, "True");
  EXPECT_EQ(data.RemoteConfigList[2].value, "Ricochet");
  EXPECT_EQ(data.RemoteConfigList[3].value, "");

  // Capturing starts after the first pass, so only the second is counted. One line is expected for
  // the repeated "coins"; the keys stored by the first pass must not be reported as repeats.
  eng::LogCapture log;
  data.RemoteConfigList.push_back(Entry("coins", RemoteConfigType::INT, "3"));
  data.SetDefaultValue();
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(data.RemoteConfigDict.at("coins"), RemoteConfigValue(12));  // the first one stays
}

TEST(RemoteConfigDataTest, ReadsFromJsonAndRefusesBrokenText) {
  // 100000 nested arrays: the parser has to refuse them, where unbounded recursion could exhaust
  // the stack.
  const std::string kDeep = "{\"isGetRemoteConfig\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  // A type may be given by name or by number; 0 reads as BOOL.
  auto data = RemoteConfigData::FromJson(R"({"isGetRemoteConfig": true, "RemoteConfigList": [
      {"key": "coins", "type": "INT", "defaultValue": "5"}, {"key": "ads", "type": 0, "defaultValue": "false"}]})");
  // ASSERT rather than EXPECT, because the lines below dereference data.
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->isGetRemoteConfig);
  ASSERT_EQ(data->RemoteConfigList.size(), 2u);
  EXPECT_EQ(data->RemoteConfigList[0].type, RemoteConfigType::INT);
  EXPECT_EQ(data->RemoteConfigList[1].type, RemoteConfigType::BOOL);
  eng::LogCapture log;
  for (const char* bad : {"nope", R"({"RemoteConfigList": 3})", R"({"RemoteConfigList": [{"key": "a", "type": "FLOAT"}]})",
                          R"({"RemoteConfigList": [{"key": 3, "type": 1}]})", kDeep.c_str()}) {
    // Cleared for each input, so that the count below means one line per refused text.
    log.Clear();
    EXPECT_EQ(RemoteConfigData::FromJson(bad), nullptr) << bad;
    EXPECT_EQ(log.lines().size(), 1u) << bad;
  }
}

// A service adapter with fixed answers that counts its reads.
class FakeService : public IRemoteConfig {
 public:
  void Init() override {}
  // The comma operator counts the read first, then returns the lookup. A key that was never set is
  // inserted by the map and answers 0, as it answers empty text or false in the other two getters.
  int32_t GetIntValue(const std::string& k) override { return ++reads, ints[k]; }
  std::string GetStringValue(const std::string& k) override { return ++reads, strings[k]; }
  bool GetBoolValue(const std::string& k) override { return ++reads, bools[k]; }
  std::map<std::string, int32_t> ints;
  std::map<std::string, std::string> strings;
  std::map<std::string, bool> bools;
  int reads = 0;
};

// GoogleTest builds a new fixture for each test, so the harness exists before SetUp creates the
// manager and no state carries over. The manager pointer does not own the component.
class RemoteConfigManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = eng::GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    data = std::make_shared<RemoteConfigData>();
    data->RemoteConfigList = {Entry("coins", RemoteConfigType::INT, "12"), Entry("ads", RemoteConfigType::BOOL, "true"),
                              Entry("title", RemoteConfigType::STRING, "Hello")};
    // Needed after filling the list, since assigning RemoteConfigList does not touch
    // RemoteConfigDict.
    data->SetDefaultValue();
    // The manager and the fixture share this object, so tests can read merged values back through
    // data.
    manager->remoteConfigData = data;
  }
  eng::testing::Harness h;
  RemoteConfigManager* manager = nullptr;
  std::shared_ptr<RemoteConfigData> data;
};

// A missing key gives the type's empty value and one error that names the key, so three lookups
// leave three lines. Successful lookups log nothing.
TEST_F(RemoteConfigManagerTest, LookupsAnswerDefaultsAndMissingKeysAreErrorsWithEmptyValues) {
  EXPECT_EQ(RemoteConfigManager::Instance(), manager);
  EXPECT_EQ(manager->GetInt("coins"), 12);
  EXPECT_TRUE(manager->GetBool("ads"));
  EXPECT_EQ(manager->GetString("title"), "Hello");
  EXPECT_TRUE(h.log.lines().empty());
  EXPECT_EQ(manager->GetInt("nope"), 0);
  EXPECT_FALSE(manager->GetBool("nope"));
  EXPECT_EQ(manager->GetString("nope"), "");
  ASSERT_EQ(h.log.lines().size(), 3u);
  for (auto& line : h.log.lines()) {
    EXPECT_EQ(line.type, eng::LogType::Error);
    EXPECT_EQ(line.text, "REMOTE CONFIG : cannot find parameter : nope");
  }
  h.log.Clear();
  // Types are not converted: "ads" holds true, yet asking for a number gives 0 and one log line,
  // not 1.
  EXPECT_EQ(manager->GetInt("ads"), 0);  // a boolean asked as a number
  EXPECT_EQ(h.log.lines().size(), 1u);
}

// isFetchSuccess turns true even when the fetch failed, so it marks that fetching ended and says
// nothing of the outcome. The service is not read, and FetchStatus still answers NotFetch.
TEST_F(RemoteConfigManagerTest, FailedFetchChangesNoValueButRecordsTheEnd) {
  auto service = std::make_shared<FakeService>();
  manager->remoteConfigModule = service;
  EXPECT_FALSE(manager->isFetchSuccess);
  manager->OnRemoteConfigFetched(false);
  EXPECT_TRUE(manager->isFetchSuccess);
  EXPECT_EQ(service->reads, 0);
  EXPECT_EQ(manager->GetInt("coins"), 12);
  EXPECT_EQ(h.log.texts(), (std::vector<std::string>{"RemoteConfig Fetched True"}));
  EXPECT_EQ(manager->FetchStatus(), RemoteFetchStatus::NotFetch);
}

// The service answers all differ from the fixture's defaults, so a value left unmerged would show.
TEST_F(RemoteConfigManagerTest, SuccessfulFetchMergesServiceValuesReadingEachTwice) {
  auto service = std::make_shared<FakeService>();
  service->ints["coins"] = 40;
  service->bools["ads"] = false;
  service->strings["title"] = "Hi there";
  manager->remoteConfigModule = service;
  manager->OnRemoteConfigFetched(true);
  // Three entries read twice each. An extra read or a saved one changes this count and the paired
  // log lines below.
  EXPECT_EQ(service->reads, 6);
  EXPECT_EQ(manager->GetInt("coins"), 40);
  EXPECT_FALSE(manager->GetBool("ads"));
  EXPECT_EQ(manager->GetString("title"), "Hi there");
  // The merge updates the list's text as well as the typed values, with booleans written as
  // "False".
  EXPECT_EQ(data->RemoteConfigList[0].value, "40");
  EXPECT_EQ(data->RemoteConfigList[1].value, "False");
  EXPECT_EQ(h.log.texts(), (std::vector<std::string>{
                               "<color=cyan>coins = 40</color>", "<color=cyan>coins = 40</color>",
                               "<color=cyan>ads = False</color>", "<color=cyan>ads = False</color>",
                               "<color=cyan>title = Hi there</color>", "<color=cyan>title = Hi there</color>",
                               "RemoteConfig Fetched True"}));
}

// With no adapter set, a successful fetch logs an error first and then the usual closing line, and
// the flag still turns true.
TEST_F(RemoteConfigManagerTest, FetchWithoutAnAdapterKeepsDefaultsAndSaysSo) {
  manager->OnRemoteConfigFetched(true);
  EXPECT_TRUE(manager->isFetchSuccess);
  EXPECT_EQ(manager->GetInt("coins"), 12);
  EXPECT_EQ(h.log.lines().size(), 2u);
  EXPECT_EQ(h.log.lines()[0].type, eng::LogType::Error);
  EXPECT_EQ(h.log.lines()[1].text, "RemoteConfig Fetched True");
}

// The backend adapter answers 0, empty text and false. The merge does not treat these as "no
// answer", so a successful fetch replaces the default 12 with 0.
TEST_F(RemoteConfigManagerTest, BackendAdapterAnswersEmptyValues) {
  BackendRemoteConfig backend(manager);
  backend.Init();
  backend.InitializeBackend();
  EXPECT_EQ(backend.GetIntValue("coins"), 0);
  EXPECT_EQ(backend.GetStringValue("title"), "");
  EXPECT_FALSE(backend.GetBoolValue("ads"));
  manager->remoteConfigModule = std::make_shared<BackendRemoteConfig>(manager);
  manager->OnRemoteConfigFetched(true);
  EXPECT_EQ(manager->GetInt("coins"), 0);
}

// Checks that the manager lives in the persistent scene; no scene is loaded here. Reflection finds
// the type by its dotted name, so renaming the class, its namespace or the field can break string
// lookups that the compiler does not check.
TEST_F(RemoteConfigManagerTest, SurvivesSceneLoadsAndIsReachableByReflection) {
  using Tavoro::Core::Runtime::Utils::ReflectionUtils;
  EXPECT_EQ(manager->gameObject()->scene(), eng::SceneManager::persistentScene());
  const eng::TypeInfo* type = ReflectionUtils::GetTypeByQualifiedName("Tavoro.RemoteConfig.RemoteConfigManager");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(ReflectionUtils::GetSingletonInstance(type, "Instance"), manager);
  // The flag is false on a new manager, so the typed read below proves that the write by name
  // reached this instance.
  EXPECT_TRUE(ReflectionUtils::SetSingletonField(type, "Instance", "isFetchSuccess", true));
  EXPECT_TRUE(manager->isFetchSuccess);
}

}  // namespace
