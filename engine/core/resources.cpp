/*
 * Keeps prefab builders and texts in maps keyed by path, and falls back to files under a data root
 * for texts. Lookups check the path before touching a map or the disk, while registration stores
 * it unchecked, so an entry registered under a refused path can't be found. Changes to the texts
 * or the root raise a version counter that callers can compare to drop what they cached.
 */
#include "engine/core/resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>

#include "engine/core/debug.h"

namespace eng {
namespace {
struct Store {
  std::map<std::string, Prefab::Builder> templates;
  std::map<std::string, std::string> texts;
  std::string dataRoot;
  uint64_t version = 0;
};
// Built on first use, so a static initializer in another file can already register into it.
Store& S() {
  static Store s;
  return s;
}

// The data root joined with a checked relative path, as std::filesystem
// would join them, without building path objects on every lookup.
std::string InDataRoot(const std::string& relative) {
  const std::string& root = S().dataRoot;
  if (root.empty()) return relative;
  return root.back() == '/' ? root + relative : root + '/' + relative;
}
}  // namespace

bool Resources::IsSafePath(const std::string& path) {
  // The explicit length keeps the NUL in the search set, where a plain literal would end before
  // it. A NUL in the path would cut the name short at c_str().
  if (path.empty() || path.front() == '/' || path.find_first_of(std::string_view("\\\0", 2)) != std::string::npos)
    return false;
  // Every template and text lookup passes here: no stream, no copies.
  for (size_t start = 0; start <= path.size();) {
    // With no further '/', min turns npos into the path's end. Whole segments are compared, so
    // "a/../b" is refused and "a..b" passes.
    size_t end = std::min(path.find('/', start), path.size());
    if (std::string_view(path).substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

static bool CheckPath(const std::string& path) {
  if (Resources::IsSafePath(path)) return true;
  Debug::LogError("Resources: refused path '" + path + "' (absolute or outside the resource root)");
  return false;
}

void Resources::RegisterTemplate(const std::string& path, Prefab::Builder builder) {
  S().templates[path] = std::move(builder);
}

// The pointer stays good while other templates are added, as map nodes don't move, but not past
// ClearRegistered.
const Prefab::Builder* Resources::FindTemplate(const std::string& path) {
  if (!CheckPath(path)) return nullptr;
  auto it = S().templates.find(path);
  return it == S().templates.end() ? nullptr : &it->second;
}

Prefab Resources::LoadTemplate(const std::string& path) {
  const Prefab::Builder* b = FindTemplate(path);
  return b ? Prefab(path, *b) : Prefab();
}

void Resources::RegisterText(const std::string& path, std::string text) {
  S().texts[path] = std::move(text);
  ++S().version;
}

void Resources::UnregisterText(const std::string& path) {
  S().texts.erase(path);
  ++S().version;
}

uint64_t Resources::version() { return S().version; }

std::optional<std::string> Resources::LoadText(const std::string& path) {
  if (!CheckPath(path)) return std::nullopt;
  if (auto it = S().texts.find(path); it != S().texts.end()) return it->second;
  if (S().dataRoot.empty()) return std::nullopt;
  // The bare path comes first, so a file with the exact name wins over one with an extension.
  // Directories are skipped.
  for (const char* ext : {"", ".xml", ".json", ".txt"}) {
    std::string file = InDataRoot(path + ext);
    struct stat st;
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<size_t>(st.st_size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that shrank since the stat fills less of the buffer, and the unread tail is cut off.
    text.resize(static_cast<size_t>(in.gcount()));
    // A file that grew since the stat is read to its end.
    if (in) text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return text;
  }
  return std::nullopt;
}

void Resources::SetDataRoot(std::string dir) {
  S().dataRoot = std::move(dir);
  ++S().version;
}
const std::string& Resources::dataRoot() { return S().dataRoot; }

std::optional<std::string> Resources::DataPath(const std::string& relative) {
  if (!CheckPath(relative)) return std::nullopt;
  return InDataRoot(relative);
}

void Resources::ClearRegistered() {
  S().templates.clear();
  S().texts.clear();
  ++S().version;
}

}  // namespace eng
