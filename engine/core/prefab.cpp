/*
 * Turns a prefab, which is either a builder function or a live object to clone, into a new object
 * in the scene. Both forms meet in Build; Make then names, parents and places the result inside a
 * staging block, so the components wake only after that.
 */
#include "engine/core/prefab.h"

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace eng {

Prefab::Prefab(std::string name, Builder b) : recipe_(std::make_shared<const Recipe>(Recipe{std::move(name), std::move(b)})) {}

// A null original gives an empty name and a prefab that is not valid.
Prefab::Prefab(GameObject* original)
    : recipe_(std::make_shared<const Recipe>(Recipe{original ? original->name() : "", {}})), original_(original) {}

Prefab Prefab::FromResources(const std::string& path) {
  if (const Builder* b = Resources::FindTemplate(path)) return Prefab(path, *b);
  return {};
}

const std::string& Prefab::name() const {
  static const std::string none;
  return recipe_ ? recipe_->name : none;
}

const Prefab::Builder& Prefab::builder() const {
  static const Builder none;
  return recipe_ ? recipe_->builder : none;
}

GameObject* Prefab::original() const { return original_.get(); }

// The handle original_ is weak, so a prefab of a live object stops being valid once that object is
// destroyed.
bool Prefab::valid() const { return static_cast<bool>(builder()) || static_cast<bool>(original_); }

Staging::Staging() { Runtime::Get().BeginStaging(); }
Staging::~Staging() { Runtime::Get().EndStaging(); }

namespace {

GameObject* Build(const Prefab& prefab) {
  if (prefab.builder()) return prefab.builder()();
  return GameObject::CloneTree(prefab.original());
}

}  // namespace

namespace {

// Builds and places the copy inside one staging block, so it wakes once,
// complete and in place.
GameObject* Make(const Prefab& prefab, Transform* parent, const Vector3* position, const Quaternion* rotation) {
  if (!prefab.valid()) {
    Debug::LogError("The Object you want to instantiate is null.");
    return nullptr;
  }
  // Opened before Build, so the block CloneTree opens is nested and its end wakes nothing yet. The
  // destructor closes it on every return, also when Build gives null.
  Staging staging;
  GameObject* go = Build(prefab);
  if (!go) return nullptr;
  // Added to whatever name the copy has: a clone of "Box(Clone)" becomes "Box(Clone)(Clone)".
  go->SetName(go->name() + "(Clone)");
  if (parent) go->transform()->SetParent(parent, false);
  if (position) go->transform()->SetPosition(*position);
  if (rotation) go->transform()->SetRotation(*rotation);
  return go;
}

}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return Make(prefab, parent, nullptr, nullptr); }

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  return Make(prefab, parent, &position, &rotation);
}

}  // namespace eng
