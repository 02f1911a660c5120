#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/prefab.h"

namespace eng {

// Templates and text data by path ("Toast", "CrazyBoxDemo/CrazyBoxCanvas",
// "Localizing"). Texts registered in code win; otherwise a text is read from
// the data folder as <path>, <path>.xml, <path>.json or <path>.txt.
class Resources {
 public:
  static void RegisterTemplate(const std::string& path, Prefab::Builder builder);
  static const Prefab::Builder* FindTemplate(const std::string& path);
  static Prefab LoadTemplate(const std::string& path);

  static void RegisterText(const std::string& path, std::string text);
  // Drops a text registered in code: the data folder's file is read again.
  static void UnregisterText(const std::string& path);
  static std::optional<std::string> LoadText(const std::string& path);
  // Changes whenever LoadText may answer differently for a reason other than
  // a file's contents: a text registered or dropped, another data root.
  static uint64_t version();

  static void SetDataRoot(std::string dir);
  static const std::string& dataRoot();
  // The data folder's file for `relative`, or none when the path climbs out.
  static std::optional<std::string> DataPath(const std::string& relative);

  // A path that is absolute or climbs out with ".." is refused (logged).
  static bool IsSafePath(const std::string& path);
  static void ClearRegistered();
};

}  // namespace eng
