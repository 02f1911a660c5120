#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace eng {

class GameObject;
class Transform;

// What the game instantiates: a registered template (a builder function that
// makes a fresh hierarchy) or a live object to clone.
class Prefab {
 public:
  using Builder = std::function<GameObject*()>;
  Prefab() = default;
  Prefab(std::string name, Builder b);
  Prefab(GameObject* original);  // NOLINT: clone of a live object
  // A template registered with Resources under `path` (empty if none).
  static Prefab FromResources(const std::string& path);

  bool valid() const;
  explicit operator bool() const { return valid(); }
  const std::string& name() const;
  GameObject* original() const;
  const Builder& builder() const;

 private:
  // Never changed once made, and shared by copies: a level scene copies the
  // templates of every level of every mode, and a copy then costs no
  // allocation.
  struct Recipe {
    std::string name;
    Builder builder;
  };
  std::shared_ptr<const Recipe> recipe_;
  Ref<GameObject> original_;
};

// Creates the object, then wakes it (Awake, OnEnable) once it is complete.
// Start runs later, never inside this call.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// Groups object creation: components added inside a staging block wake only
// when the outermost block ends, after the builder has set their fields.
class Staging {
 public:
  Staging();
  ~Staging();
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;
};

}  // namespace eng
