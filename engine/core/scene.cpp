/*
 * Keeps a scene's objects in creation order, and the table of scenes that can be loaded by build
 * index or name. Adopt gives each object a slot number, Release uses it to take the object out
 * without a search and leaves a null hole, and Compact closes the holes and renumbers. Load
 * requests by index or name are checked against the table before they go to Runtime.
 */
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
    if (o && (!o->transform() || !o->transform()->parent())) out.push_back(o.get());
  return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> obj) {
  obj->sceneSlot_ = static_cast<int>(objects_.size());
  objects_.push_back(std::move(obj));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
  int i = obj->sceneSlot_;
  // The slot must still hold this very object; a stale or foreign slot gives null and changes
  // nothing.
  if (i < 0 || i >= static_cast<int>(objects_.size()) || objects_[static_cast<size_t>(i)].get() != obj) return nullptr;
  obj->sceneSlot_ = -1;
  holes_ = true;
  return std::move(objects_[static_cast<size_t>(i)]);
}

void Scene::Compact() {
  if (!holes_) return;
  holes_ = false;
  size_t w = 0;
  for (auto& o : objects_) {
    if (!o) continue;
    o->sceneSlot_ = static_cast<int>(w);
    // [A, null, B] becomes [A, B] with B in slot 1. w never passes the read position, and moving a
    // unique_ptr onto itself keeps its object.
    objects_[w++] = std::move(o);
  }
  objects_.resize(w);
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
  // The map is ordered, so of two scenes with the same name the one with the lower build index
  // loads.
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
  // Points into the table, so it must not be used after ClearRegisteredScenes.
  return &it->second.builder;
}

}  // namespace eng
