#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {

class Scene;
class Transform;

class GameObject final : public Object {
 public:
  // New objects go into the active scene (or `parent`'s scene) and are active.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // Same, with a RectTransform for UI objects.
  static GameObject* CreateUI(std::string name, Transform* parent = nullptr);

  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l);
  // Counts SetLayer calls on any object: copies of layers kept elsewhere
  // (the physics filters) are current while it has not moved.
  static uint64_t layerWrites() { return layerWrites_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Messages by method name, reaching only methods registered for the
  // receiving components' types. An unknown method gives a warning line.
  void SendMessage(const std::string& method) const;
  void SendMessage(const std::string& method, const std::string& text) const;
  void BroadcastMessage(const std::string& method) const;
  void BroadcastMessage(const std::string& method, const std::string& text) const;

  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  // A copy of `src` and its children; handles inside the copy that pointed
  // into `src` point into the copy. Used by Instantiate.
  static GameObject* CloneTree(const GameObject* src);

  // Engine internals.
  void Attach(std::unique_ptr<Component> c);
  void RemoveDestroyedComponents();
  void SetSceneRecursive(Scene* s);
  void RefreshActiveInHierarchy();
  bool pendingDestroy() const { return pendingDestroy_; }
  // Whether this object or any of its parents waits for destruction at the
  // end of the frame: look-ups treat the whole hierarchy as gone already.
  bool beingDestroyed() const;

 private:
  friend class Runtime;
  friend class Transform;
  explicit GameObject(std::string name);
  GameObject(const GameObject& src);
  static GameObject* CloneInto(const GameObject* src, Transform* parent);
  bool DeliverMessage(const std::string& method, const std::string* text) const;
  void BroadcastRecursive(const std::string& method, const std::string* text, bool& any) const;

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  static inline uint64_t layerWrites_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  int sceneSlot_ = -1;
  friend class Scene;
};

// Marks a root object (and its children) to survive scene loads.
void DontDestroyOnLoad(GameObject* obj);

}  // namespace eng

#include "engine/core/gameobject_inl.h"
