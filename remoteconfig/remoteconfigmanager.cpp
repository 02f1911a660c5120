/*
 * Serves typed parameter reads from the table in remoteConfigData and merges service values into
 * that table after a successful fetch. GetInt, GetBool and GetString share one path: Find gives a
 * pointer into the table or null, and Typed turns it into a value. The GetAndTrack functions read
 * from the adapter instead and log what they get. Asset and adapter are public pointers to be set
 * from outside; without the asset, lookups give empty values.
 */
#include "remoteconfig/remoteconfigmanager.h"

#include "engine/core/debug.h"
#include "engine/reflection/typeregistry.h"
#include "remoteconfig/backendremoteconfig.h"

namespace Tavoro::RemoteConfig {

// Defined here because the class's own header only forward-declares RemoteConfigManager.
BackendRemoteConfig::BackendRemoteConfig(RemoteConfigManager* _remoteConfigManager)
    : remoteConfigManager(_remoteConfigManager) {}

void RemoteConfigManager::Init() { StartCoroutine(Wait()); }

// The co_return makes this a coroutine, which ends without waiting.
eng::Routine RemoteConfigManager::Wait() { co_return; }

void RemoteConfigManager::OnRemoteConfigFetched(bool isSuccess) {
  // A failed fetch leaves the table alone, so lookups keep answering with the earlier values.
  if (isSuccess && remoteConfigData) {
    if (!remoteConfigModule) {
      eng::Debug::LogError("REMOTE CONFIG : no remote config module to read the fetched values from");
    } else {
      for (RemoteConfigEntry& e : remoteConfigData->RemoteConfigList) {
        switch (e.type) {
          case RemoteConfigType::BOOL:
            // The entry takes the value as text and the table takes it typed: true becomes "True"
            // in one and a bool in the other.
            e.SetValue(GetAndTrackBool(e.key));
            remoteConfigData->RemoteConfigDict[e.key] = GetAndTrackBool(e.key);
            break;
          case RemoteConfigType::INT:
            e.SetValue(GetAndTrackInt(e.key));
            remoteConfigData->RemoteConfigDict[e.key] = GetAndTrackInt(e.key);
            break;
          case RemoteConfigType::STRING:
            e.SetValue(GetAndTrackString(e.key));
            remoteConfigData->RemoteConfigDict[e.key] = GetAndTrackString(e.key);
            break;
          default: break;
        }
      }
    }
  }
  isFetchSuccess = true;
  eng::Debug::Log("RemoteConfig Fetched " + eng::ToText(isFetchSuccess));
}

// Needs remoteConfigModule to be set, which OnRemoteConfigFetched checks before its loop.
int32_t RemoteConfigManager::GetAndTrackInt(const std::string& remoteParam) {
  const int32_t v = remoteConfigModule->GetIntValue(remoteParam);
  eng::Debug::Log(eng::Concat("<color=cyan>", remoteParam, " = ", v, "</color>"));
  return v;
}

bool RemoteConfigManager::GetAndTrackBool(const std::string& remoteParam) {
  const bool v = remoteConfigModule->GetBoolValue(remoteParam);
  eng::Debug::Log(eng::Concat("<color=cyan>", remoteParam, " = ", v, "</color>"));
  return v;
}

std::string RemoteConfigManager::GetAndTrackString(const std::string& remoteParam) {
  std::string v = remoteConfigModule->GetStringValue(remoteParam);
  eng::Debug::Log("<color=cyan>" + remoteParam + " = " + v + "</color>");
  return v;
}

// The pointer leads into the table and dies when the table is cleared or rebuilt, so callers copy
// the value at once.
const RemoteConfigValue* RemoteConfigManager::Find(const std::string& remoteParam) const {
  if (remoteConfigData) {
    auto it = remoteConfigData->RemoteConfigDict.find(remoteParam);
    if (it != remoteConfigData->RemoteConfigDict.end()) return &it->second;
  }
  eng::Debug::LogError("REMOTE CONFIG : cannot find parameter : " + remoteParam);
  return nullptr;
}

namespace {
template <typename T>
T Typed(const RemoteConfigValue* v, const std::string& key, const char* typeName) {
  // Find has already logged the missing key.
  if (!v) return T{};
  // The stored type must match exactly: GetInt on a BOOL parameter that is true logs an error and
  // gives 0, not 1.
  if (auto* t = std::get_if<T>(v)) return *t;
  eng::Debug::LogError("REMOTE CONFIG : parameter " + key + " is not " + typeName);
  return T{};
}
}  // namespace

int32_t RemoteConfigManager::GetInt(const std::string& remoteParam) {
  return Typed<int32_t>(Find(remoteParam), remoteParam, "an integer");
}
bool RemoteConfigManager::GetBool(const std::string& remoteParam) {
  return Typed<bool>(Find(remoteParam), remoteParam, "a boolean");
}
std::string RemoteConfigManager::GetString(const std::string& remoteParam) {
  return Typed<std::string>(Find(remoteParam), remoteParam, "a string");
}

}  // namespace Tavoro::RemoteConfig

using Tavoro::RemoteConfig::RemoteConfigManager;
ENG_REGISTER(Tavoro.RemoteConfig, "Tavoro.RemoteConfig", RemoteConfigManager, eng::Behaviour) {
  t.Field("isFetchSuccess", &RemoteConfigManager::isFetchSuccess)
      .Property("FetchStatus", [](const RemoteConfigManager& m) { return static_cast<int32_t>(m.FetchStatus()); })
      .StaticInstance("Instance", RemoteConfigManager::InstanceHandle());
}
