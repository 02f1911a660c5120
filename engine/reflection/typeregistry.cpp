/*
 * Looks up registered types and reads, writes or calls their members by name on live objects.
 * Registration fills the type tables through Add, and base links are filled in later, on lookup,
 * because a derived type may register before its base. Member searches walk from the object's own
 * type up through its bases, so a derived member hides a base one of the same name. Before an
 * accessor runs, the object is cast to the type that registered the member.
 */
#include "engine/reflection/typeregistry.h"

#include "engine/core/debug.h"
#include "engine/core/object.h"

namespace eng {

std::string ValueToText(const Value& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using X = std::decay_t<decltype(x)>;
        // A Value that holds nothing becomes an empty string. The constexpr chain keeps ToText
        // from being compiled for the kinds handled above it.
        if constexpr (std::is_same_v<X, std::monostate>) return "";
        else if constexpr (std::is_same_v<X, Vector2>) return Concat("(", x.x, ", ", x.y, ")");
        else if constexpr (std::is_same_v<X, Vector3>) return Concat("(", x.x, ", ", x.y, ", ", x.z, ")");
        else return ToText(x);
      },
      v);
}

std::string TypeInfo::assemblyQualifiedName() const {
  return module ? fullName + ", " + module->fullName : fullName;
}

// The result points into the type's fields vector, so registering more fields on that type can
// invalidate it.
const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

bool TypeInfo::IsSubclassOf(const TypeInfo* other) const {
  // The walk starts at the base, so a type is not a subclass of itself.
  for (const TypeInfo* t = base; t; t = t->base)
    if (t == other) return true;
  return false;
}

TypeRegistry& TypeRegistry::Get() {
  // Built on first use, so registrations running during static initialisation find it ready
  // whatever their order.
  static TypeRegistry r;
  return r;
}

ModuleInfo& TypeRegistry::Module(const std::string& name, const std::string& version) {
  // The version counts just for the call that creates the module; later calls with the same name
  // get the existing one.
  for (auto& m : modules_)
    if (m->name == name) return *m;
  auto m = std::make_unique<ModuleInfo>();
  m->name = name;
  m->fullName = name + ", Version=" + version + ", Culture=neutral, PublicKeyToken=null";
  modules_.push_back(std::move(m));
  return *modules_.back();
}

TypeInfo& TypeRegistry::Add(const std::string& module, const std::string& nameSpace, const std::string& name,
                            std::type_index t) {
  // Registering a type twice returns the first entry, with its first name and module, and further
  // members are appended to it.
  if (auto it = byType_.find(t); it != byType_.end()) return *it->second;
  auto info = std::make_unique<TypeInfo>();
  info->nameSpace = nameSpace;
  // The registered name may be qualified in C++ (ns::Type); keep the last part.
  auto pos = name.rfind("::");
  // "ui::Button" has "::" at 2, so the name starts at 4: "Button".
  info->name = pos == std::string::npos ? name : name.substr(pos + 2);
  info->fullName = nameSpace.empty() ? info->name : nameSpace + "." + info->name;
  info->type = t;
  ModuleInfo& m = Module(module);
  info->module = &m;
  // Raw pointers stay valid as types_ grows, because the vector moves its unique_ptrs and not the
  // TypeInfo objects.
  m.types.push_back(info.get());
  byType_[t] = info.get();
  types_.push_back(std::move(info));
  return *types_.back();
}

// typeid(void) marks a type without a base. A base that is not registered yet stays null and is
// tried again on a later lookup.
void TypeRegistry::ResolveBases() {
  for (auto& t : types_)
    if (!t->base && t->baseType != typeid(void))
      if (auto it = byType_.find(t->baseType); it != byType_.end()) t->base = it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index t) const {
  auto it = byType_.find(t);
  if (it == byType_.end()) return nullptr;
  // A const lookup may therefore write base links, for every type in the registry.
  if (!it->second->base && it->second->baseType != typeid(void)) const_cast<TypeRegistry*>(this)->ResolveBases();
  return it->second;
}

const TypeInfo* TypeRegistry::Find(const std::string& n) const {
  const TypeInfo* shortMatch = nullptr;
  int shortCount = 0;
  for (auto& t : types_) {
    // A full name wins at once; a bare name must match exactly one type. With "ui.Label" and
    // "game.Label" registered, "Label" gives null. Both results go through the other Find so that
    // bases get linked.
    if (t->fullName == n) return Find(t->type);
    if (t->name == n) { shortMatch = t.get(); ++shortCount; }
  }
  return shortCount == 1 ? Find(shortMatch->type) : nullptr;
}

const TypeInfo* TypeRegistry::TypeOf(const Object* obj) const {
  if (!obj) return nullptr;
  // This matches the exact dynamic type: an object whose own class is unregistered gives null even
  // if its base is registered.
  return Find(std::type_index(typeid(*obj)));
}

bool TypeRegistry::Invoke(Object* obj, const std::string& method, const std::string* text) const {
  bool called = false;
  Call(obj, method, text, called);
  return called;
}

std::optional<Value> TypeRegistry::CallStatic(const std::string& type, const std::string& method, bool& called) const {
  called = false;
  const TypeInfo* t = Find(type);
  for (const TypeInfo* cur = t; cur; cur = cur->base)
    for (auto& m : cur->methods)
      if (m.name == method && m.isStatic && !m.takesText) {
        called = true;
        // Run either answer or call, not both, or the method would execute twice.
        if (m.answer) return m.answer(nullptr);
        m.call(nullptr, nullptr);
        return std::nullopt;
      }
  return std::nullopt;
}

std::optional<Value> TypeRegistry::Call(Object* obj, const std::string& method, const std::string* text, bool& called) const {
  called = false;
  const TypeInfo* t = TypeOf(obj);
  if (!t) return std::nullopt;
  // Prefer the overload that matches the argument, as messages do.
  const MethodInfo* found = nullptr;
  // The whole chain is searched for a matching overload first, so with text given a base
  // Show(text) beats a derived Show().
  for (const TypeInfo* cur = t; cur && !found; cur = cur->base)
    for (auto& m : cur->methods)
      if (m.name == method && m.takesText == (text != nullptr)) { found = &m; break; }
  if (!found) found = t->FindMethod(method);
  if (!found) return std::nullopt;
  // The method was registered on some base type; cast to it.
  const TypeInfo* owner = t;
  // The accessors static_cast their void pointer to the registering type, so the cast must come
  // from that type and not from the object's own.
  for (const TypeInfo* cur = t; cur; cur = cur->base)
    for (auto& m : cur->methods)
      if (&m == found) owner = cur;
  void* self = owner->castFromObject ? owner->castFromObject(obj) : nullptr;
  if (!self && !found->isStatic) return std::nullopt;
  called = true;
  // Answering methods take no text; if text is passed anyway, the method runs through call and its
  // result is dropped.
  if (found->answer && !text) return found->answer(self);
  found->call(self, text);
  return std::nullopt;
}

std::optional<Value> TypeRegistry::GetField(const Object* obj, const std::string& field) const {
  const TypeInfo* t = TypeOf(obj);
  if (!t) return std::nullopt;
  for (const TypeInfo* cur = t; cur; cur = cur->base)
    for (auto& f : cur->fields)
      if (f.name == field) {
        void* self = cur->castFromObject ? cur->castFromObject(const_cast<Object*>(obj)) : nullptr;
        return f.get(self);
      }
  return std::nullopt;
}

bool TypeRegistry::SetField(Object* obj, const std::string& field, const Value& v) const {
  const TypeInfo* t = TypeOf(obj);
  if (!t) return false;
  for (const TypeInfo* cur = t; cur; cur = cur->base)
    for (auto& f : cur->fields)
      if (f.name == field) {
        if (!f.set) return false;
        void* self = cur->castFromObject ? cur->castFromObject(obj) : nullptr;
        // Also false when the value's kind does not convert to the field's type.
        return f.set(self, v);
      }
  return false;
}

}  // namespace eng

namespace eng {

Object* TypeRegistry::ResolveStaticObject(const std::string& typeDotMember) const {
  // Splitting at the last dot keeps a namespace with the type: "eng.Foo.Instance" becomes
  // "eng.Foo" and "Instance".
  auto dot = typeDotMember.rfind('.');
  if (dot == std::string::npos) return nullptr;
  const TypeInfo* t = Find(typeDotMember.substr(0, dot));
  if (!t) return nullptr;
  std::string member = typeDotMember.substr(dot + 1);
  for (const TypeInfo* cur = t; cur; cur = cur->base)
    for (auto& f : cur->fields)
      if (f.name == member && f.isStatic && f.getObject) return f.getObject(nullptr);
  return nullptr;
}

}  // namespace eng
