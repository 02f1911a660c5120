#pragma once
#include "engine/core/object.h"
#include "remoteconfig/iremoteconfig.h"

namespace Tavoro::RemoteConfig {

class RemoteConfigManager;

// The adapter for the game's backend service. No service is connected in
// this build: nothing starts a fetch, and reads answer "", 0 and false.
class BackendRemoteConfig : public IRemoteConfig {
 public:
  explicit BackendRemoteConfig(RemoteConfigManager* _remoteConfigManager);

  void Init() override {}
  void InitializeBackend() {}
  void GetRemoteConfig() {}
  template <typename Task>
  void FetchComplete(const Task&) {}

  int32_t GetIntValue(const std::string&) override { return 0; }
  std::string GetStringValue(const std::string&) override { return ""; }
  bool GetBoolValue(const std::string&) override { return false; }

  bool isBackendInitialized = false;

 private:
  eng::Ref<RemoteConfigManager> remoteConfigManager;
};

}  // namespace Tavoro::RemoteConfig
