/*
 * Finds registered types by name and reaches members of singletons through the engine's type
 * registry. Type lookups go through a module list and a name list, both filled on first need, and
 * remember what they find in typeCache_. Singleton access runs in steps: a static handle gives the
 * instance, the instance's own type gives the member, and the instance is cast to the type
 * declaring that member before its getter or setter runs. The caches are static and unlocked, so
 * calls must not overlap across threads.
 */
#include "core/utils/reflectionutils.h"

#include <algorithm>
#include <exception>

#include "engine/core/debug.h"

namespace Tavoro::Core::Runtime::Utils {

namespace {
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Walks from the given type up through its bases, so the nearest declaration of a name wins. A
// member of the right name but the other kind, static or instance, is passed over and the search
// goes on. The result points into the type's own field list, which SelfFor relies on.
const eng::FieldInfo* FindMember(const eng::TypeInfo* type, const std::string& name, bool wantStatic) {
  for (const eng::TypeInfo* t = type; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == name && f.isStatic == wantStatic) return &f;
  return nullptr;
}

// The instance's own (most derived) registered type, else the one asked for.
const eng::TypeInfo* TypeOfInstance(const eng::Object* obj, const eng::TypeInfo* fallback) {
  const eng::TypeInfo* t = eng::TypeRegistry::Get().TypeOf(obj);
  return t ? t : fallback;
}

// Finds the declaring type by comparing field addresses, not names, since a base and a derived
// type may both have a field of that name. `field` must therefore come from FindMember on the same
// type chain. The cast belongs to the declaring type because that is the type the accessors are
// handed.
void* SelfFor(const eng::TypeInfo* type, const eng::FieldInfo* field, eng::Object* obj) {
  for (const eng::TypeInfo* t = type; t; t = t->base)
    for (auto& f : t->fields)
      if (&f == field) return t->castFromObject ? t->castFromObject(obj) : nullptr;
  return nullptr;
}

// Also reports through `owner` the type where the search began; callers pass it on to SelfFor,
// which walks the same chain again.
const eng::FieldInfo* InstanceMember(eng::Object* instance, const eng::TypeInfo* type, const std::string& name,
                                     const eng::TypeInfo** owner) {
  *owner = TypeOfInstance(instance, type);
  return FindMember(*owner, name, false);
}
}  // namespace

void ReflectionUtils::RefreshAssemblies() {
  // The list is filled once: a module registered later is not seen by the searches over
  // assemblies_ until ClearCaches empties it.
  if (!assemblies_.empty()) return;
  for (auto& m : eng::TypeRegistry::Get().modules()) assemblies_.push_back(m.get());
}

std::vector<ReflectionUtils::Assembly> ReflectionUtils::GetAllAssemblies() {
  std::vector<Assembly> out;
  for (auto& m : eng::TypeRegistry::Get().modules()) out.push_back(m.get());
  return out;
}

ReflectionUtils::Type ReflectionUtils::FindQualified(const std::string& aqn) {
  const auto comma = aqn.find(',');
  if (comma == std::string::npos) return nullptr;
  const std::string typeName = Trim(aqn.substr(0, comma));
  const std::string moduleName = Trim(aqn.substr(comma + 1));
  for (auto& m : eng::TypeRegistry::Get().modules()) {
    if (m->fullName != moduleName && m->name != moduleName) continue;
    for (const eng::TypeInfo* t : m->types)
      if (t->fullName == typeName) return eng::TypeRegistry::Get().Find(t->type);
  }
  return nullptr;
}

ReflectionUtils::Type ReflectionUtils::GetTypeByQualifiedName(const std::string& name) {
  try {
    // GetType stores its answers under the full assembly-qualified name, so such a name can be
    // answered here too.
    if (auto it = typeCache_.find(name); it != typeCache_.end()) return it->second;
    RefreshAssemblies();
    for (Assembly a : assemblies_)
      if (std::find(assemblyNames_.begin(), assemblyNames_.end(), a->fullName) == assemblyNames_.end())
        assemblyNames_.push_back(a->fullName);
    Type found = nullptr;
    for (const std::string& asm_ : assemblyNames_)
      if ((found = FindQualified(name + "," + asm_))) break;
    // Second pass, for names relative to a module. "Process.ProcessRythmer" is tried as
    // "Tavoro.Core.Runtime.Process.ProcessRythmer" in the module Tavoro.Core.Runtime. It runs
    // after the first pass has tried every module, so a full name takes precedence.
    if (!found)
      for (const std::string& asm_ : assemblyNames_) {
        const std::string simple = asm_.substr(0, asm_.find(','));
        if ((found = FindQualified(simple + "." + name + "," + asm_))) break;
      }
    // A miss is not cached: the next call with this name searches again. It is also silent; only
    // an exception logs an error.
    if (!found) return nullptr;
    typeCache_[name] = found;
    return found;
  } catch (const std::exception& e) {
    eng::Debug::LogError("QReflection - Get Type by Qualified Name : Can't find the type - " + name +
                         " - with the exception." + e.what());
    return nullptr;
  }
}

std::string ReflectionUtils::GetQualifiedName(const std::string& name, const std::string& nameSpace) {
  RefreshAssemblies();
  for (Assembly a : assemblies_)
    for (const eng::TypeInfo* t : a->types) {
      const std::string aqn = t->assemblyQualifiedName();
      // Both texts are plain substrings of the whole qualified name, module part included, and may
      // match anywhere in it. An empty text matches every type, so short texts can pick an
      // unexpected first hit.
      if (aqn.find(name) != std::string::npos && aqn.find(nameSpace) != std::string::npos) return aqn;
    }
  return "";
}

ReflectionUtils::Type ReflectionUtils::GetType(const std::string& name, const std::string& nameSpace) {
  RefreshAssemblies();
  for (Assembly a : assemblies_)
    for (const eng::TypeInfo* t : a->types) {
      const std::string aqn = t->assemblyQualifiedName();
      if (aqn.find(name) != std::string::npos && aqn.find(nameSpace) != std::string::npos) {
        Type found = eng::TypeRegistry::Get().Find(t->type);
        // Keeps an entry already stored under this name. This cache is only written here; each
        // call still does the full search.
        typeCache_.try_emplace(aqn, found);
        return found;
      }
    }
  return nullptr;
}

const std::vector<std::string>& ReflectionUtils::GetNameSpaces(Assembly assembly) {
  // Static, so that a null module can be answered with a reference that stays valid.
  static const std::vector<std::string> none;
  if (!assembly) return none;
  if (auto it = nameSpaceCache_.find(assembly); it != nameSpaceCache_.end()) return it->second;
  std::vector<std::string> list;
  for (const eng::TypeInfo* t : assembly->types)
    if (std::find(list.begin(), list.end(), t->nameSpace) == list.end()) list.push_back(t->nameSpace);
  // The returned reference survives later insertions, as unordered_map does not move its elements,
  // but not ClearCaches. Types added to the module after this call do not show up in the cached
  // list.
  return nameSpaceCache_[assembly] = std::move(list);
}

void ReflectionUtils::PrintManifestResources() {
  for (const std::string& r : manifest_) eng::Debug::Log(r);
}

eng::Object* ReflectionUtils::GetSingletonInstance(Type type, const std::string& singletonName, bool /*singletonIsProperty*/,
                                                   BindingFlags flags) {
  // Registered members are public statics or instance members; the flags
  // must admit public statics for a singleton handle to be found.
  if (!type || !HasFlag(flags, BindingFlags::Static) || !HasFlag(flags, BindingFlags::Public)) return nullptr;
  const eng::FieldInfo* f = FindMember(type, singletonName, true);
  if (!f || !f->getObject) return nullptr;
  // A static handle belongs to no object, hence the null self.
  return f->getObject(nullptr);
}

std::optional<eng::Value> ReflectionUtils::GetSingletonProperty(Type type, const std::string& singletonName,
                                                                const std::string& propertyName, bool singletonIsProperty,
                                                                BindingFlags singletonFlags) {
  eng::Object* instance = GetSingletonInstance(type, singletonName, singletonIsProperty, singletonFlags);
  if (!instance) return std::nullopt;
  const eng::TypeInfo* owner = nullptr;
  // The search starts at the instance's registered type rather than `type`, so members added by a
  // derived class are found as well.
  const eng::FieldInfo* f = InstanceMember(instance, type, propertyName, &owner);
  if (!f || !f->get) return std::nullopt;
  return f->get(SelfFor(owner, f, instance));
}

std::optional<eng::Value> ReflectionUtils::GetSingletonField(Type type, const std::string& singletonName,
                                                             const std::string& fieldName, bool singletonIsProperty,
                                                             BindingFlags singletonFlags) {
  return GetSingletonProperty(type, singletonName, fieldName, singletonIsProperty, singletonFlags);
}

// False when the handle, the instance, the member or its setter is missing; otherwise the setter's
// own answer.
bool ReflectionUtils::SetSingletonProperty(Type type, const std::string& singletonName, const std::string& propertyName,
                                           const eng::Value& value, bool singletonIsProperty,
                                           BindingFlags singletonFlags) {
  eng::Object* instance = GetSingletonInstance(type, singletonName, singletonIsProperty, singletonFlags);
  if (!instance) return false;
  const eng::TypeInfo* owner = nullptr;
  const eng::FieldInfo* f = InstanceMember(instance, type, propertyName, &owner);
  if (!f || !f->set) return false;
  return f->set(SelfFor(owner, f, instance), value);
}

bool ReflectionUtils::SetSingletonField(Type type, const std::string& singletonName, const std::string& fieldName,
                                        const eng::Value& value, bool singletonIsProperty, BindingFlags singletonFlags) {
  return SetSingletonProperty(type, singletonName, fieldName, value, singletonIsProperty, singletonFlags);
}

// Ends the life of references handed out by GetNameSpaces. The manifest names stay, as they are
// not derived from the registry.
void ReflectionUtils::ClearCaches() {
  assemblyNames_.clear();
  typeCache_.clear();
  nameSpaceCache_.clear();
  assemblies_.clear();
}

}  // namespace Tavoro::Core::Runtime::Utils
