#include "content/buildonshow.h"

#include <utility>

#include "engine/core/prefab.h"
#include "engine/reflection/typeregistry.h"

namespace content {

void BuildOnShow::OnEnable() {
  if (!build) return;
  auto once = std::move(build);
  build = nullptr;
  // The contents wake together once their fields are set, as they would
  // have with the rest of the scene.
  eng::Staging staging;
  once(gameObject());
}

void BuildOnFirstShow(eng::GameObject* panel, std::function<void(eng::GameObject* panel)> build) {
  panel->AddComponent<BuildOnShow>()->build = std::move(build);
}

}  // namespace content

ENG_REGISTER(Game, "content", content::BuildOnShow, eng::Behaviour) {}
