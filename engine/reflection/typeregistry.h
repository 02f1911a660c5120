#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/core/debug.h"
#include "engine/core/treeversion.h"

namespace eng {

// A value read or written by name. Enums travel as their integer.
using Value = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, Vector2, Vector3>;
std::string ValueToText(const Value& v);

template <typename F>
struct ValueTraits {
  static constexpr bool supported =
      std::is_same_v<F, bool> || std::is_same_v<F, int32_t> || std::is_same_v<F, int64_t> ||
      std::is_same_v<F, float> || std::is_same_v<F, double> || std::is_same_v<F, std::string> ||
      std::is_same_v<F, Vector2> || std::is_same_v<F, Vector3> || std::is_enum_v<F>;
  static Value ToValue(const F& f) {
    if constexpr (std::is_enum_v<F>) return static_cast<int32_t>(f);
    else return f;
  }
  static bool FromValue(const Value& v, F& out);
};

template <typename F>
struct ValueTraits<TreeField<F>> {
  static constexpr bool supported = ValueTraits<F>::supported;
  static Value ToValue(const TreeField<F>& f) { return ValueTraits<F>::ToValue(f.get()); }
  static bool FromValue(const Value& v, TreeField<F>& out) {
    F value = out;
    if (!ValueTraits<F>::FromValue(v, value)) return false;
    out = value;
    return true;
  }
};

struct FieldInfo {
  std::string name;
  std::string typeName;
  bool isStatic = false;
  std::function<Value(const void* self)> get;
  std::function<bool(void* self, const Value&)> set;  // null when read-only
  // Set for members that refer to another object (static Instance handles).
  std::function<class Object*(const void* self)> getObject;
};

struct MethodInfo {
  std::string name;
  bool takesText = false;
  bool isStatic = false;
  std::function<void(void* self, const std::string* text)> call;
  // Methods that answer (registered with a result): the answer.
  std::function<Value(void* self)> answer;
};

struct ModuleInfo;

struct TypeInfo {
  std::string nameSpace;
  std::string name;
  std::string fullName;  // namespace.name
  ModuleInfo* module = nullptr;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  std::type_index baseType = typeid(void);
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::function<void*(void*)> castFromObject;  // eng::Object* -> T* (null if not one)

  std::string assemblyQualifiedName() const;
  // Looks here, then in the base types.
  const FieldInfo* FindField(const std::string& n) const;
  const MethodInfo* FindMethod(const std::string& n) const;
  bool IsSubclassOf(const TypeInfo* other) const;
};

struct ModuleInfo {
  std::string name;      // "Game"
  std::string fullName;  // "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
  std::vector<TypeInfo*> types;
};

// Every registered type of the program, grouped in modules ("assemblies").
class TypeRegistry {
 public:
  static TypeRegistry& Get();

  ModuleInfo& Module(const std::string& name, const std::string& version = "1.0.0.0");
  const std::vector<std::unique_ptr<ModuleInfo>>& modules() const { return modules_; }
  TypeInfo& Add(const std::string& module, const std::string& nameSpace, const std::string& name, std::type_index t);

  const TypeInfo* Find(std::type_index t) const;
  // By "Namespace.Name", or by bare name when unique.
  const TypeInfo* Find(const std::string& fullOrShortName) const;
  template <typename T>
  const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }
  // The most derived registered type of a live object.
  const TypeInfo* TypeOf(const class Object* obj) const;

  // Invocation by name on a live object; false when no such method.
  bool Invoke(class Object* obj, const std::string& method, const std::string* text = nullptr) const;
  // The same, keeping a method's answer (none for a method without one);
  // `called` says whether the method was found.
  std::optional<Value> Call(class Object* obj, const std::string& method, const std::string* text, bool& called) const;
  // A static method of the type named "Namespace.Name" or "Name".
  std::optional<Value> CallStatic(const std::string& type, const std::string& method, bool& called) const;
  std::optional<Value> GetField(const class Object* obj, const std::string& field) const;
  bool SetField(class Object* obj, const std::string& field, const Value& v) const;
  // "GameManager.Instance" -> the object a static handle points at (or null).
  class Object* ResolveStaticObject(const std::string& typeDotMember) const;

  void ResolveBases();

 private:
  std::vector<std::unique_ptr<ModuleInfo>> modules_;
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::type_index, TypeInfo*> byType_;
};

// Registration helper:
//   ENG_REGISTER(Game, "", GameManager, eng::Behaviour) {
//     t.Field("hasWon", &GameManager::hasWon).Method("Show", &GameManager::Show);
//   }
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // `member` may belong to a base class of T.
  template <typename F, typename B>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Field(const std::string& name, F B::*member) {
    static_assert(ValueTraits<F>::supported, "field type cannot be reflected; use Property");
    info_.fields.push_back({name, typeid(F).name(), false,
                            [member](const void* self) { return ValueTraits<F>::ToValue(static_cast<const T*>(self)->*member); },
                            [member](void* self, const Value& v) { return ValueTraits<F>::FromValue(v, static_cast<T*>(self)->*member); },
                            {}});
    return *this;
  }
  // A computed, read-only value (e.g. the size of a list).
  template <typename G>
  TypeBuilder& Property(const std::string& name, G getter) {
    info_.fields.push_back({name, "computed", false,
                            [getter](const void* self) { return Value(getter(*static_cast<const T*>(self))); }, nullptr, {}});
    return *this;
  }
  template <typename F>
  TypeBuilder& Static(const std::string& name, F* variable) {
    static_assert(ValueTraits<F>::supported, "static type cannot be reflected; use StaticProperty");
    info_.fields.push_back({name, typeid(F).name(), true, [variable](const void*) { return ValueTraits<F>::ToValue(*variable); },
                            [variable](void*, const Value& v) { return ValueTraits<F>::FromValue(v, *variable); }, {}});
    return *this;
  }
  // A static handle to a live object (`static inline Ref<T> Instance`);
  // dumps and reflection follow it to the object's own fields.
  template <typename R>
  TypeBuilder& StaticInstance(const std::string& name, R* handle) {
    FieldInfo f{name, "object", true, [handle](const void*) { return Value(ToText(static_cast<bool>(*handle))); }, nullptr, {}};
    f.getObject = [handle](const void*) -> Object* { return handle->get(); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A handle field on an instance that refers to another object.
  template <typename R>
  TypeBuilder& ObjectField(const std::string& name, R T::*member) {
    FieldInfo f{name, "object", false,
                [member](const void* self) { return Value(ToText(static_cast<bool>(static_cast<const T*>(self)->*member))); },
                nullptr, {}};
    f.getObject = [member](const void* self) -> Object* { return (static_cast<const T*>(self)->*member).get(); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  template <typename G>
  TypeBuilder& StaticProperty(const std::string& name, G getter) {
    info_.fields.push_back({name, "computed", true, [getter](const void*) { return Value(getter()); }, nullptr, {}});
    return *this;
  }
  template <typename B>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Method(const std::string& name, void (B::*fn)()) {
    info_.methods.push_back({name, false, false, [fn](void* self, const std::string*) { (static_cast<T*>(self)->*fn)(); }, {}});
    return *this;
  }
  template <typename B>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Method(const std::string& name, void (B::*fn)(const std::string&)) {
    info_.methods.push_back({name, true, false, [fn](void* self, const std::string* text) {
                               (static_cast<T*>(self)->*fn)(text ? *text : std::string());
                             }, {}});
    return *this;
  }
  template <typename B>
    requires std::is_base_of_v<B, T>
  TypeBuilder& Method(const std::string& name, void (B::*fn)(std::string)) {
    info_.methods.push_back({name, true, false, [fn](void* self, const std::string* text) {
                               (static_cast<T*>(self)->*fn)(text ? *text : std::string());
                             }, {}});
    return *this;
  }
  TypeBuilder& StaticMethod(const std::string& name, std::function<void()> fn) {
    info_.methods.push_back({name, false, true, [fn](void*, const std::string*) { fn(); }, {}});
    return *this;
  }
  // Methods with an answer, which scripts can read ("IsWorkDay").
  template <typename B, typename R>
    requires(std::is_base_of_v<B, T> && !std::is_void_v<R> && ValueTraits<R>::supported)
  TypeBuilder& Method(const std::string& name, R (B::*fn)()) {
    auto answer = [fn](void* self) { return ValueTraits<R>::ToValue((static_cast<T*>(self)->*fn)()); };
    info_.methods.push_back({name, false, false, [answer](void* self, const std::string*) { answer(self); }, answer});
    return *this;
  }
  template <typename B, typename R>
    requires(std::is_base_of_v<B, T> && !std::is_void_v<R> && ValueTraits<R>::supported)
  TypeBuilder& Method(const std::string& name, R (B::*fn)() const) {
    auto answer = [fn](void* self) { return ValueTraits<R>::ToValue((static_cast<const T*>(self)->*fn)()); };
    info_.methods.push_back({name, false, false, [answer](void* self, const std::string*) { answer(self); }, answer});
    return *this;
  }
  template <typename R>
    requires(!std::is_void_v<R> && ValueTraits<R>::supported)
  TypeBuilder& StaticMethod(const std::string& name, R (*fn)()) {
    auto answer = [fn](void*) { return ValueTraits<R>::ToValue(fn()); };
    info_.methods.push_back({name, false, true, [answer](void*, const std::string*) { answer(nullptr); }, answer});
    return *this;
  }

 private:
  TypeInfo& info_;
};

namespace detail {
template <typename T>
void* CastFromObject(void* obj);
struct TypeRegistration {
  TypeRegistration(void (*fn)()) { fn(); }  // NOLINT
};
}  // namespace detail

}  // namespace eng

#define ENG_REG_CAT2(a, b) a##b
#define ENG_REG_CAT(a, b) ENG_REG_CAT2(a, b)

// Registers `Type` (declared in namespace `Ns`, written as a string) in
// module `Mod`, with base type `BaseT` (or void). The helpers are named by a
// counter, not the line, so two registrations can share a unit.
#define ENG_REGISTER(Mod, Ns, Type, BaseT) ENG_REGISTER_AS(Mod, Ns, Type, BaseT, __COUNTER__)
#define ENG_REGISTER_AS(Mod, Ns, Type, BaseT, id)                                                   \
  static void ENG_REG_CAT(engRegisterBody_, id)(::eng::TypeBuilder<Type> & t);                      \
  static void ENG_REG_CAT(engRegister_, id)() {                                                     \
    auto& info = ::eng::TypeRegistry::Get().Add(#Mod, Ns, #Type, typeid(Type));                     \
    info.baseType = typeid(BaseT);                                                                  \
    info.castFromObject = &::eng::detail::CastFromObject<Type>;                                     \
    ::eng::TypeBuilder<Type> t(info);                                                               \
    ENG_REG_CAT(engRegisterBody_, id)(t);                                                           \
  }                                                                                                 \
  static ::eng::detail::TypeRegistration ENG_REG_CAT(engRegistration_, id)(                         \
      &ENG_REG_CAT(engRegister_, id));                                                              \
  static void ENG_REG_CAT(engRegisterBody_, id)([[maybe_unused]] ::eng::TypeBuilder<Type> & t)

#include "engine/reflection/typeregistry_inl.h"
