/*
 * Makes two lists of seventeen UI picture templates, one entry per theme row, through a shared
 * helper that takes the name prefix, size and drawing function. The picture is drawn when a
 * template is instanced, not when the list is made.
 */
#include "content/art/scenery.h"
#include "content/levelscene.h"
#include "content/uikit.h"
#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"

namespace content {

namespace {
std::vector<eng::Prefab> Pictures(const char* kind, eng::Vector2 size, eng::Sprite (*draw)(const std::string&)) {
  std::vector<eng::Prefab> out;
  for (int row = 0; row < 17; ++row) {
    std::string theme = art::ThemeOfRow(row);
    std::string name = std::string(kind) + std::to_string(row);
    // Captures by value because the builder outlives this pass of the loop; row 3 of "ChapterCity"
    // builds an object named "ChapterCity3".
    out.emplace_back(name, [name, theme, size, draw] {
      eng::GameObject* go = eng::GameObject::CreateUI(name);
      static_cast<eng::RectTransform*>(go->transform())->Place({0.5f, 0.5f}, size);
      uikit::Picture(go, draw(theme));
      return go;
    });
  }
  return out;
}
}  // namespace

// Made once: every level scene takes a copy, and copies share their builders.
const std::vector<eng::Prefab>& ChapterRightImageTemplates() {
  static const std::vector<eng::Prefab> list = Pictures("ChapterRight", {440, 440}, &art::Emblem);
  return list;
}

const std::vector<eng::Prefab>& ChapterCityImageTemplates() {
  static const std::vector<eng::Prefab> list = Pictures("ChapterCity", {1000, 375}, &art::Landscape);
  return list;
}

}  // namespace content
