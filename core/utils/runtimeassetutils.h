#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/dataasset.h"
#include "engine/core/debug.h"

namespace Tavoro::Core::Runtime::Utils {

// Shortcuts for loading data assets by resource path.
class RuntimeAssetUtils {
 public:
  // The asset of type T registered at `path`, or null.
  template <typename T>
  static std::shared_ptr<T> GetDataAssetFromResources(const std::string& path) {
    return std::dynamic_pointer_cast<T>(DataAssets::Find(path));
  }
  static std::vector<std::shared_ptr<DataAsset>> GetDataAssetsFromResources(const std::string& path) {
    return DataAssets::FindAll(path);
  }
  // None for an empty list; otherwise each element as T. An element of
  // another type is reported and left empty, like a missing one.
  template <typename T>
  static std::optional<std::vector<std::shared_ptr<T>>> GetDataAssetArray(
      const std::vector<std::shared_ptr<DataAsset>>& objects) {
    if (objects.empty()) return std::nullopt;
    std::vector<std::shared_ptr<T>> out;
    out.reserve(objects.size());
    for (auto& o : objects) {
      auto t = std::dynamic_pointer_cast<T>(o);
      if (o && !t) eng::Debug::LogError("RuntimeAssetUtils: " + o->name() + " is not of the asked type");
      out.push_back(std::move(t));
    }
    return out;
  }
};

}  // namespace Tavoro::Core::Runtime::Utils
