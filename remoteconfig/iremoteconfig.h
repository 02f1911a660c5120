#pragma once
#include <cstdint>
#include <string>

namespace Tavoro::RemoteConfig {

// The adapter to a remote-configuration service: typed reads by key.
class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;
  virtual void Init() = 0;
  virtual int32_t GetIntValue(const std::string& key) = 0;
  virtual std::string GetStringValue(const std::string& key) = 0;
  virtual bool GetBoolValue(const std::string& key) = 0;
};

}  // namespace Tavoro::RemoteConfig
