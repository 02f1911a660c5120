#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace Tavoro::Core::Runtime::Utils {

// A named block of data that lives outside any scene (configuration tables,
// defaults). Register instances under a resource path; RuntimeAssetUtils
// finds them again.
class DataAsset : public eng::Object {
 public:
  ~DataAsset() override = default;
};

class DataAssets {
 public:
  // Replaces whatever was registered under the path.
  static void Register(const std::string& path, std::shared_ptr<DataAsset> asset);
  static std::shared_ptr<DataAsset> Find(const std::string& path);
  // Everything registered at `path` or below it ("a" covers "a/b"), in path order.
  static std::vector<std::shared_ptr<DataAsset>> FindAll(const std::string& path);
  static void Clear();
};

}  // namespace Tavoro::Core::Runtime::Utils
