#pragma once
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/typename.h"
#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/findobjects.h"
#include "engine/core/gameobject.h"
#include "engine/core/prefab.h"
#include "engine/core/resources.h"

namespace Tavoro::Core::Runtime::Singleton {

// Where a singleton's template lives (a resource path) and whether the
// instance survives scene loads. A singleton class carries it as
//   static constexpr SingletonAttribute singletonAttribute{"UpdateManager", true};
class SingletonAttribute {
 public:
  constexpr SingletonAttribute(const char* _name, bool _isDontDestroy) : name_(_name), isDontDestroy_(_isDontDestroy) {}
  constexpr explicit SingletonAttribute(const char* _name) : SingletonAttribute(_name, false) {}
  constexpr std::string_view Name() const { return name_ ? std::string_view(name_) : std::string_view(); }
  constexpr bool IsDontDestroy() const { return isDontDestroy_; }

 private:
  const char* name_;
  bool isDontDestroy_;
};

// A template name with a persistence flag, carried the same way
// (static constexpr TemplateAttribute templateAttribute{...}).
class TemplateAttribute {
 public:
  constexpr TemplateAttribute(const char* _name, bool _persistent) : name_(_name), persistent_(_persistent) {}
  constexpr explicit TemplateAttribute(const char* _name) : TemplateAttribute(_name, false) {}
  constexpr std::string_view Name() const { return name_ ? std::string_view(name_) : std::string_view(); }
  constexpr bool Persistent() const { return persistent_; }

 private:
  const char* name_;
  bool persistent_;
};

template <typename T>
concept HasSingletonAttribute = requires {
  { T::singletonAttribute } -> std::convertible_to<const SingletonAttribute&>;
};

// Our own component base for singletons whose data the engine's plain
// fields do not cover; today it adds nothing to Behaviour.
class SerializedBehaviour : public eng::Behaviour {};

namespace detail {

template <typename T, typename Base>
class SingletonBase : public Base {
 public:
  // Empty until the first instance ran its creation hook; never searches.
  static T* Instance() { return _instance.get(); }
  // The stored handle itself, for reflection
  // (TypeBuilder::StaticInstance("Instance", T::InstanceHandle())).
  static const eng::Ref<T>* InstanceHandle() { return &_instance; }

  // The stored instance if it still exists; otherwise the first active T in
  // the loaded scenes (others are destroyed at once), or one made from the
  // template named by the type's SingletonAttribute.
  static T* GetInstance() { return GetInstanceExcept(nullptr); }

  // The creation hook. A later duplicate destroys itself at the end of the
  // frame and is never initialised. Concrete singletons put their set-up
  // in Init().
  void Awake() final {
    T* self = static_cast<T*>(this);
    bool initialise = true;
    std::vector<T*> found = eng::FindObjectsOfType<T>();
    if (found.size() >= 2) {
      T* stored = _instance.get();
      // The first one (the stored instance, or the earliest created) stays.
      const bool duplicate = stored ? stored != self : found.front() != self;
      if (duplicate) {
        eng::Destroy(this->gameObject());
        initialise = false;
      }
    }
    GetInstanceExcept(initialise ? nullptr : self->gameObject());
    if (initialise) Init();
  }

 protected:
  virtual void Init() = 0;

 private:
  static T* GetInstanceExcept(eng::GameObject* leaving) {
    if (_instance) return _instance.get();
    const std::string typeName = Utils::TypeFullName<T>();
    std::vector<T*> found = eng::FindObjectsOfType<T>();
    if (leaving) std::erase_if(found, [&](T* t) { return t->gameObject() == leaving; });
    if (found.empty()) {
      _instance.Reset();
      if constexpr (!HasSingletonAttribute<T>) {
        eng::Debug::LogError(typeName + "class does not have SingletonAttribute ! Please add SingletonAttribute for " +
                             typeName);
        return nullptr;
      } else {
        const SingletonAttribute& attr = T::singletonAttribute;
        if (attr.Name().empty()) {
          eng::Debug::LogError("Cannot find prefab of " + typeName);
          return nullptr;
        }
        eng::Prefab prefab = eng::Resources::LoadTemplate(std::string(attr.Name()));
        eng::GameObject* go = prefab ? eng::Instantiate(prefab) : nullptr;
        T* made = go ? go->GetComponent<T>() : nullptr;
        if (!made) {
          if (go) eng::DestroyImmediate(go);
          eng::Debug::LogError("Cannot find prefab of " + typeName + "! Put prefab of" + typeName +
                               " into Resources folder");
          _instance.Reset();
          return nullptr;
        }
        // Its own creation hook has registered it and applied the flags.
        _instance = made;
        go->SetName(typeName);
        return made;
      }
    }
    _instance = found.front();
    if (found.size() > 1) {
      eng::Debug::LogWarning("There is more than one instance of Singleton of type \"" + typeName +
                             "\". Keeping the first. Destroying the others.");
      std::vector<eng::Ref<eng::GameObject>> others;
      for (size_t i = 1; i < found.size(); ++i)
        if (found[i]->gameObject() != found.front()->gameObject()) others.emplace_back(found[i]->gameObject());
      for (auto& o : others)
        if (o) eng::DestroyImmediate(o.get());
    }
    if constexpr (HasSingletonAttribute<T>) {
      if (T::singletonAttribute.IsDontDestroy()) eng::DontDestroyOnLoad(_instance->gameObject());
    }
    return _instance.get();
  }

  static inline eng::Ref<T> _instance;
};

}  // namespace detail

// A scene-wide single component reached through T::Instance(). Derive as
//   class UpdateManager : public Singleton<UpdateManager> { ENG_COMPONENT(UpdateManager) ... void Init() override; };
template <typename T>
class Singleton : public detail::SingletonBase<T, eng::Behaviour> {};

// The same on our SerializedBehaviour base.
template <typename T>
class SerializedSingleton : public detail::SingletonBase<T, SerializedBehaviour> {};

// A component with no members of its own, a base for components that fill
// in references to T by themselves.
template <typename T>
class AutoReferencer : public eng::Behaviour {};

}  // namespace Tavoro::Core::Runtime::Singleton
