#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/reflection/typeregistry.h"

namespace Tavoro::Core::Runtime::Utils {

// Member lookup flags. Every member the registry lists is public, so a
// lookup needs Public, and Static or Instance for the kind of member.
enum class BindingFlags : uint32_t { Default = 0, Instance = 4, Static = 8, Public = 16, NonPublic = 32 };
constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) {
  return static_cast<BindingFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr BindingFlags operator&(BindingFlags a, BindingFlags b) {
  return static_cast<BindingFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(BindingFlags set, BindingFlags f) { return (set & f) == f; }

// Lookups in the engine's type registry, with caches: modules stand for
// assemblies ("Game, Version=1.0.0.0, ..."), a type's assembly-qualified
// name is "Namespace.Name, <module full name>". Also reads and writes a
// member of a singleton reached through a static handle (registered with
// TypeBuilder::StaticInstance). The registry does not tell fields and
// properties apart: both forms reach the same named members. Main thread.
class ReflectionUtils {
 public:
  using Assembly = const eng::ModuleInfo*;
  using Type = const eng::TypeInfo*;
  static constexpr BindingFlags kSingletonFlags = BindingFlags::Public | BindingFlags::Static;

  static std::vector<Assembly> GetAllAssemblies();
  // A full type name ("Tavoro.Core.Runtime.Process.ProcessRythmer") or one
  // relative to a module's name ("Process.ProcessRythmer" in
  // "Tavoro.Core.Runtime"); answers are cached by the name asked.
  static Type GetTypeByQualifiedName(const std::string& name);
  // The first type whose assembly-qualified name contains both texts; "" if none.
  static std::string GetQualifiedName(const std::string& name, const std::string& nameSpace);
  static Type GetType(const std::string& name, const std::string& nameSpace);
  // Distinct namespaces of the module's types, in order of first appearance.
  static const std::vector<std::string>& GetNameSpaces(Assembly assembly);
  // Logs each resource name the core library embeds, one line each.
  static void PrintManifestResources();

  static eng::Object* GetSingletonInstance(Type type, const std::string& singletonName, bool singletonIsProperty = true,
                                           BindingFlags flags = kSingletonFlags);
  static std::optional<eng::Value> GetSingletonProperty(Type type, const std::string& singletonName,
                                                        const std::string& propertyName, bool singletonIsProperty = true,
                                                        BindingFlags singletonFlags = kSingletonFlags);
  static std::optional<eng::Value> GetSingletonField(Type type, const std::string& singletonName,
                                                     const std::string& fieldName, bool singletonIsProperty = true,
                                                     BindingFlags singletonFlags = kSingletonFlags);
  static bool SetSingletonProperty(Type type, const std::string& singletonName, const std::string& propertyName,
                                   const eng::Value& value, bool singletonIsProperty = true,
                                   BindingFlags singletonFlags = kSingletonFlags);
  static bool SetSingletonField(Type type, const std::string& singletonName, const std::string& fieldName,
                                const eng::Value& value, bool singletonIsProperty = true,
                                BindingFlags singletonFlags = kSingletonFlags);

  // The caches, for inspection.
  static const std::vector<std::string>& AssemblyNames() { return assemblyNames_; }
  static const std::unordered_map<std::string, Type>& TypeCache() { return typeCache_; }
  // Names PrintManifestResources lists.
  static std::vector<std::string>& ManifestResources() { return manifest_; }
  // Drops every cache (tests).
  static void ClearCaches();

 private:
  static void RefreshAssemblies();
  static Type FindQualified(const std::string& assemblyQualifiedName);

  static inline std::vector<std::string> assemblyNames_;
  static inline std::unordered_map<std::string, Type> typeCache_;
  static inline std::unordered_map<Assembly, std::vector<std::string>> nameSpaceCache_;
  static inline std::vector<Assembly> assemblies_;
  static inline std::vector<std::string> manifest_;
};

}  // namespace Tavoro::Core::Runtime::Utils
