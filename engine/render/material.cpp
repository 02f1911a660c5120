/*
 * Holds a name-to-material table, seeded with two white entries on first use, that Load copies
 * from and Register writes to.
 */
#include "engine/render/material.h"

#include <map>

#include "engine/core/debug.h"

namespace eng {

namespace {

std::map<std::string, Material>& Registry() {
  static std::map<std::string, Material> materials = {
      {"Default", Material{"Default", Color::white()}},
      {"ColliderBoxLine", Material{"ColliderBoxLine", Color::white()}},
  };
  return materials;
}

}  // namespace

std::optional<Material> Material::Load(const std::string& name) {
  auto it = Registry().find(name);
  // The caller gets a copy, so registering the name again later doesn't change materials already
  // loaded.
  if (it != Registry().end()) return it->second;
  Debug::LogWarning("Material \"" + name + "\" not found");
  return std::nullopt;
}

void Material::Register(Material material) {
  std::string name = material.name;
  Registry()[name] = std::move(material);
}

}  // namespace eng
