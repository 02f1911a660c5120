#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/singleton/singleton.h"
#include "remoteconfig/iremoteconfig.h"
#include "remoteconfig/remoteconfigdata.h"
#include "remoteconfig/remoteconfigfetched.h"

namespace Tavoro::RemoteConfig {

// Typed lookups of remote parameters, answered from the data asset's table
// (the defaults until a fetch merged service values). Survives scene loads;
// its template is the resource "RemoteConfigManager".
class RemoteConfigManager : public Tavoro::Core::Runtime::Singleton::Singleton<RemoteConfigManager> {
  ENG_COMPONENT(RemoteConfigManager)

 public:
  static constexpr Tavoro::Core::Runtime::Singleton::SingletonAttribute singletonAttribute{"RemoteConfigManager", true};

  RemoteFetchStatus FetchStatus() const { return fetchStatus_; }
  void SetFetchStatus(RemoteFetchStatus s) { fetchStatus_ = s; }

  bool isFetchSuccess = false;
  std::shared_ptr<RemoteConfigData> remoteConfigData;
  std::shared_ptr<IRemoteConfig> remoteConfigModule;

  // Call once per finished fetch. On success every listed parameter is read
  // from the adapter into its entry and the table.
  void OnRemoteConfigFetched(bool isSuccess);

  // A missing key is an error line and the type's empty value.
  int32_t GetInt(const std::string& remoteParam);
  bool GetBool(const std::string& remoteParam);
  std::string GetString(const std::string& remoteParam);

  const RemoteConfigFetched& FetchedEvent() const { return _remoteConfigFetchedEvent; }

 protected:
  void Init() override;

 private:
  eng::Routine Wait();
  int32_t GetAndTrackInt(const std::string& remoteParam);
  bool GetAndTrackBool(const std::string& remoteParam);
  std::string GetAndTrackString(const std::string& remoteParam);
  const RemoteConfigValue* Find(const std::string& remoteParam) const;

  RemoteFetchStatus fetchStatus_ = RemoteFetchStatus::NotFetch;
  RemoteConfigFetched _remoteConfigFetchedEvent;
};

}  // namespace Tavoro::RemoteConfig
