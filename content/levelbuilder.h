#pragma once
#include <memory>
#include <vector>

#include "content/levelfile.h"
#include "engine/core/prefab.h"

namespace eng {
class GameObject;
}

namespace content {

// Builds the whole level under one root: backdrop, fireable area, player,
// walls, boxes, enemies, hostages and props, references resolved.
eng::GameObject* BuildLevel(const levelfile::LevelData& data);

// A template that builds `data` each time it is instanced.
eng::Prefab LevelTemplate(std::shared_ptr<const levelfile::LevelData> data);

// Every level of the mode found on disk, in number order, with its shots. A
// file that cannot be used keeps its place (so later numbers stay right)
// with a template that builds nothing and 0 shots; its fault is logged.
struct ModeLevels {
  std::vector<eng::Prefab> templates;
  std::vector<int32_t> shots;
  std::vector<std::shared_ptr<const levelfile::LevelData>> data;  // null where the file is bad
};
// The lists kept for the mode: valid until the next call for that mode.
const ModeLevels& LoadModeLevels(GameMode mode);

}  // namespace content
