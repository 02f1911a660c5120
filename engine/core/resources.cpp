#include "engine/core/resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/debug.h"

namespace eng {
namespace {
struct Store {
  std::map<std::string, Prefab::Builder> templates;
  std::map<std::string, std::string> texts;
  std::string dataRoot;
};
Store& S() {
  static Store s;
  return s;
}
}  // namespace

bool Resources::IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find('\0') != std::string::npos) return false;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '/'))
    if (part == ".." || part.find('\\') != std::string::npos) return false;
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

const Prefab::Builder* Resources::FindTemplate(const std::string& path) {
  if (!CheckPath(path)) return nullptr;
  auto it = S().templates.find(path);
  return it == S().templates.end() ? nullptr : &it->second;
}

Prefab Resources::LoadTemplate(const std::string& path) {
  const Prefab::Builder* b = FindTemplate(path);
  return b ? Prefab(path, *b) : Prefab();
}

void Resources::RegisterText(const std::string& path, std::string text) { S().texts[path] = std::move(text); }

void Resources::UnregisterText(const std::string& path) { S().texts.erase(path); }

std::optional<std::string> Resources::LoadText(const std::string& path) {
  if (!CheckPath(path)) return std::nullopt;
  if (auto it = S().texts.find(path); it != S().texts.end()) return it->second;
  if (S().dataRoot.empty()) return std::nullopt;
  for (const char* ext : {"", ".xml", ".json", ".txt"}) {
    std::filesystem::path p = std::filesystem::path(S().dataRoot) / (path + ext);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) continue;
    std::ifstream in(p, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
  }
  return std::nullopt;
}

void Resources::SetDataRoot(std::string dir) { S().dataRoot = std::move(dir); }
const std::string& Resources::dataRoot() { return S().dataRoot; }

std::optional<std::string> Resources::DataPath(const std::string& relative) {
  if (!CheckPath(relative)) return std::nullopt;
  return (std::filesystem::path(S().dataRoot) / relative).string();
}

void Resources::ClearRegistered() {
  S().templates.clear();
  S().texts.clear();
}

}  // namespace eng
