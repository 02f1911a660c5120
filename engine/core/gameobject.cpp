/*
 * Creates, copies, activates, messages and finds the objects of a scene tree. A new object is
 * handed to a scene first, then given its transform, then its parent; the scene owns it, while the
 * parent link only shapes the tree. Components pass through Attach, which registers them with the
 * Runtime and wakes them, or queues them while staging is on. Activity is cached in
 * activeInHierarchy_ and refreshed from the parent down. Look-ups by name or tag walk the active
 * scene, then the persistent one.
 */
#include "engine/core/gameobject.h"

#include "engine/core/debug.h"
#include "engine/core/recttransform.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/reflection/typeregistry.h"

namespace eng {

// Room for the transform and the few components most objects get, so adding
// them does not regrow the list (each regrowth is an allocation and a copy).
constexpr size_t kComponentsReserved = 4;

GameObject::GameObject(std::string name) {
  Object::SetName(std::move(name));
  components_.reserve(kComponentsReserved);
}

GameObject::~GameObject() {
  // Components go in reverse order of creation; the transform is the first
  // component, so it goes last and children can still unhook from it.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
    Runtime::Get().Unregister(it->get());
    it->reset();
  }
}

namespace {
// Passes ownership of the raw pointer to the parent's scene, or to the active one without a
// parent; if that is null, the persistent scene takes it. There is no transform yet, so
// SetSceneRecursive touches this object alone.
GameObject* Place(GameObject* go, Transform* parent) {
  Runtime& rt = Runtime::Get();
  Scene* scene = parent && parent->gameObject() ? parent->gameObject()->scene() : rt.activeScene();
  if (!scene) scene = rt.persistentScene();
  scene->Adopt(std::unique_ptr<GameObject>(go));
  go->SetSceneRecursive(scene);
  return go;
}
}  // namespace

GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto* go = Place(new GameObject(std::move(name)), parent);
  go->Attach(std::make_unique<Transform>());
  if (parent) go->transform()->SetParent(parent, false);
  return go;
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
  auto* go = Place(new GameObject(std::move(name)), parent);
  go->Attach(std::make_unique<RectTransform>());
  if (parent) go->transform()->SetParent(parent, false);
  return go;
}

GameObject::GameObject(const GameObject& src)
    : Object(src), tag_(src.tag_), layer_(src.layer_), activeSelf_(src.activeSelf_) {}

// Attaches the copies in source order, so the transform again comes first and is there for
// SetParent and the children.
GameObject* GameObject::CloneInto(const GameObject* src, Transform* parent) {
  auto* go = Place(new GameObject(*src), parent);
  go->activeInHierarchy_ = false;  // settled once the copy is complete
  go->components_.reserve(src->components_.size());
  for (auto& c : src->components_) {
    if (c->destroyed_) continue;
    auto copy = c->Clone();
    if (copy) go->Attach(std::move(copy));
  }
  if (parent) go->transform()->SetParent(parent, false);
  for (Transform* child : src->transform()->children()) CloneInto(child->gameObject(), go->transform());
  return go;
}

namespace {
// Prepares a new life block for each source object and component before anything is copied.
// Object's copy constructor takes the block found here, so a handle copied early already points at
// a clone made later. A destroyed component gets a block that no clone fills, so handles to it
// read empty.
void CollectLives(const GameObject* go, std::unordered_map<detail::Life*, std::shared_ptr<detail::Life>>& table) {
  table[go->life().get()] = std::make_shared<detail::Life>();
  for (auto& c : go->components()) table[c->life().get()] = std::make_shared<detail::Life>();
  for (Transform* child : go->transform()->children()) CollectLives(child->gameObject(), table);
}

void SettleActive(GameObject* go) {
  go->RefreshActiveInHierarchy();
  for (Transform* child : go->transform()->children()) SettleActive(child->gameObject());
}
}  // namespace

GameObject* GameObject::CloneTree(const GameObject* src) {
  if (!src) return nullptr;
  std::unordered_map<detail::Life*, std::shared_ptr<detail::Life>> table;
  CollectLives(src, table);
  Runtime& rt = Runtime::Get();
  rt.BeginStaging();
  detail::BeginRemap(&table);
  GameObject* go = CloneInto(src, nullptr);
  // Ends before the staged components wake, or any Ref their hooks copy from the source would be
  // redirected into the clone.
  detail::EndRemap();
  SettleActive(go);
  rt.EndStaging();
  return go;
}

// The owner and transform_ are set before the runtime sees the component, so a hook run by Wake
// can use both. The first Transform attached stays the object's transform. Outside staging, a
// component on an inactive object waits for RefreshActiveInHierarchy to wake it.
void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  if (!transform_) transform_ = dynamic_cast<Transform*>(raw);
  components_.push_back(std::move(c));
  Runtime& rt = Runtime::Get();
  rt.Register(raw);
  if (rt.staging()) rt.QueueWake(raw);
  else if (activeInHierarchy_) rt.Wake(raw);
}

void GameObject::RemoveDestroyedComponents() {
  std::erase_if(components_, [](const std::unique_ptr<Component>& c) {
    if (!c->destroyed_) return false;
    Runtime::Get().Unregister(c.get());
    return true;
  });
}

void GameObject::SetLayer(int l) {
  layer_ = l;
  ++layerWrites_;
}

// Scenes own objects singly, children included, so each one is released and adopted by itself. If
// the object is already in s, only the walk down the children remains.
void GameObject::SetSceneRecursive(Scene* s) {
  if (scene_ && scene_ != s) {
    auto owned = scene_->Release(this);
    if (owned) s->Adopt(std::move(owned));
  }
  scene_ = s;
  if (transform_)
    for (Transform* c : transform_->children())
      if (c->gameObject()) c->gameObject()->SetSceneRecursive(s);
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  RefreshActiveInHierarchy();
}

// An object is active when its own flag and its parent's activeInHierarchy_ are both true. Under a
// parent switched off, a child with activeSelf_ true gets true && false = false; its own flag is
// untouched, so it comes back with the parent. An unchanged result ends the walk.
void GameObject::RefreshActiveInHierarchy() {
  Transform* p = transform_ ? transform_->parent() : nullptr;
  bool now = activeSelf_ && (!p || !p->gameObject() || p->gameObject()->activeInHierarchy());
  if (now == activeInHierarchy_) return;
  // Written before the children are refreshed, as they read it.
  activeInHierarchy_ = now;
  TreeVersion::Bump();
  Runtime& rt = Runtime::Get();
  if (now) {
    // Parent first, then children, like the order of creation.
    for (size_t i = 0; i < components_.size(); ++i) {
      // Looked up by index each round, since a hook may add a component and regrow the list.
      Component* c = components_[i].get();
      if (c->destroyed_) continue;
      if (rt.staging() && !c->awoken_) continue;  // wakes when staging ends
      if (!c->awoken_) rt.Wake(c);
      else rt.Activate(c);
    }
    if (transform_)
      for (Transform* child : std::vector<Transform*>(transform_->children()))
        if (child->gameObject()) child->gameObject()->RefreshActiveInHierarchy();
  } else {
    // Switching off runs children first, the reverse of switching on. The child list is copied
    // because a hook may add or move children during the loop.
    if (transform_)
      for (Transform* child : std::vector<Transform*>(transform_->children()))
        if (child->gameObject()) child->gameObject()->RefreshActiveInHierarchy();
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (!c->destroyed_) rt.Deactivate(c);
      // Not tied to the destroyed_ test, so routines of a component already marked destroyed stop
      // too.
      if (auto* b = ComponentCast<Behaviour>(c)) rt.StopRoutinesOf(b);
    }
  }
}

bool GameObject::DeliverMessage(const std::string& method, const std::string* text) const {
  bool any = false;
  auto& reg = TypeRegistry::Get();
  // Copy: a handler may add components.
  std::vector<Component*> targets;
  for (auto& c : components_)
    if (!c->destroyed_) targets.push_back(c.get());
  for (Component* c : targets) {
    Ref<Component> alive(c);
    if (alive && reg.Invoke(c, method, text)) any = true;
  }
  return any;
}

void GameObject::SendMessage(const std::string& method) const {
  if (!DeliverMessage(method, nullptr)) Debug::LogWarning("SendMessage " + method + " has no receiver!", this);
}

void GameObject::SendMessage(const std::string& method, const std::string& text) const {
  if (!DeliverMessage(method, &text)) Debug::LogWarning("SendMessage " + method + " has no receiver!", this);
}

void GameObject::BroadcastRecursive(const std::string& method, const std::string* text, bool& any) const {
  // Handles: a receiver may DestroyImmediate itself or a sibling.
  Ref<const GameObject> self(this);
  if (DeliverMessage(method, text)) any = true;
  // transform_ is a member, so it may be read only once self shows that this object still exists.
  if (!self || !transform_) return;
  std::vector<Ref<GameObject>> children;
  for (Transform* c : transform_->children())
    if (c->gameObject()) children.emplace_back(c->gameObject());
  for (auto& c : children)
    if (c) c->BroadcastRecursive(method, text, any);
}

void GameObject::BroadcastMessage(const std::string& method) const {
  bool any = false;
  BroadcastRecursive(method, nullptr, any);
  if (!any) Debug::LogWarning("BroadcastMessage " + method + " has no receiver!", this);
}

void GameObject::BroadcastMessage(const std::string& method, const std::string& text) const {
  bool any = false;
  BroadcastRecursive(method, &text, any);
  if (!any) Debug::LogWarning("BroadcastMessage " + method + " has no receiver!", this);
}

bool GameObject::beingDestroyed() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (t->gameObject() && t->gameObject()->pendingDestroy_) return true;
  return false;
}

namespace {
template <typename Pred>
void ForEachActive(Pred pred) {
  Runtime& rt = Runtime::Get();
  auto visit = [&](Scene* s) {
    if (!s) return false;
    for (auto& o : s->objects())
      if (o && o->activeInHierarchy() && !o->beingDestroyed() && pred(o.get())) return true;
    return false;
  };
  if (visit(rt.activeScene())) return;
  visit(rt.persistentScene());
}
}  // namespace

GameObject* GameObject::Find(const std::string& name) {
  // "a/b" looks up a path from a root object.
  if (name.find('/') != std::string::npos) {
    // Splits at the first slash: "a/b/c" looks up "a" by name, then "b/c" below it. If the first
    // "a" found has no such path, no other "a" is tried.
    auto slash = name.find('/');
    GameObject* root = Find(name.substr(0, slash));
    if (!root) return nullptr;
    Transform* t = root->transform()->Find(name.substr(slash + 1));
    // The filter in ForEachActive covered only the first name, so the target is tested here.
    return t && t->gameObject()->activeInHierarchy() && !t->gameObject()->beingDestroyed() ? t->gameObject() : nullptr;
  }
  GameObject* found = nullptr;
  ForEachActive([&](GameObject* o) {
    if (o->name() != name) return false;
    found = o;
    return true;
  });
  return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  ForEachActive([&](GameObject* o) {
    if (o->tag() != tag) return false;
    found = o;
    return true;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  ForEachActive([&](GameObject* o) {
    if (o->tag() == tag) out.push_back(o);
    // Returning false keeps the walk going, so matches from both scenes are gathered.
    return false;
  });
  return out;
}

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // Moves from the root down, even if obj is a child, so parents and children stay in one scene.
  GameObject* root = obj->transform()->root()->gameObject();
  root->SetSceneRecursive(Runtime::Get().persistentScene());
}

}  // namespace eng
