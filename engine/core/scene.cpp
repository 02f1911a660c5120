#include "engine/core/scene.h"

#include <algorithm>
#include <map>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"

namespace eng {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform() || !o->transform()->parent()) out.push_back(o.get());
  return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> obj) { objects_.push_back(std::move(obj)); }

std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
  for (auto it = objects_.begin(); it != objects_.end(); ++it)
    if (it->get() == obj) {
      auto owned = std::move(*it);
      objects_.erase(it);
      return owned;
    }
  return nullptr;
}

namespace {
struct SceneEntry {
  std::string name;
  SceneManager::Builder builder;
};
std::map<int, SceneEntry>& Registered() {
  static std::map<int, SceneEntry> scenes;
  return scenes;
}
}  // namespace

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder builder) {
  Registered()[buildIndex] = {std::move(name), std::move(builder)};
}

void SceneManager::ClearRegisteredScenes() { Registered().clear(); }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Registered().size()); }

void SceneManager::LoadScene(int buildIndex) {
  if (!Registered().count(buildIndex)) {
    Debug::LogError(Concat("Scene with build index ", buildIndex, " is not in the build"));
    return;
  }
  Runtime::Get().RequestSceneLoad(buildIndex);
}

void SceneManager::LoadScene(const std::string& name) {
  for (auto& [i, e] : Registered())
    if (e.name == name) return LoadScene(i);
  Debug::LogError("Scene '" + name + "' is not in the build");
}

void SceneManager::LoadSceneNow(int buildIndex) { Runtime::Get().LoadSceneNow(buildIndex); }

Scene* SceneManager::GetActiveScene() { return Runtime::Get().activeScene(); }

Scene* SceneManager::persistentScene() { return Runtime::Get().persistentScene(); }

// Used by the runtime when it loads a scene.
const SceneManager::Builder* FindSceneBuilder(int index, std::string* name) {
  auto it = Registered().find(index);
  if (it == Registered().end()) return nullptr;
  if (name) *name = it->second.name;
  return &it->second.builder;
}

}  // namespace eng
