// The remote configuration asset from arbitrary bytes: read, checked, its
// table built, and every listed parameter looked up as each type through
// the manager the game asks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/testing/harness.h"
#include "remoteconfig/remoteconfigdata.h"
#include "remoteconfig/remoteconfigmanager.h"

using Tavoro::RemoteConfig::RemoteConfigData;
using Tavoro::RemoteConfig::RemoteConfigManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (eng::Debug::SetEchoToStderr(false), true);
  (void)quiet;
  auto config = RemoteConfigData::FromJson(std::string(reinterpret_cast<const char*>(data), size));
  if (!config) return 0;
  std::string problem;
  bool valid = RemoteConfigData::IsValidRemoteConfigList(config->RemoteConfigList, problem);
  if (valid != problem.empty() && !config->RemoteConfigList.empty()) __builtin_trap();  // a refusal says why
  config->SetDefaultValue();
  eng::testing::Harness h;
  auto* manager = eng::GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
  manager->remoteConfigData = config;
  h.Step();
  for (const auto& e : config->RemoteConfigList) {
    (void)manager->GetInt(e.key);
    (void)manager->GetBool(e.key);
    (void)manager->GetString(e.key);
  }
  manager->OnRemoteConfigFetched(true);
  return 0;
}
