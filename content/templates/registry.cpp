/*
 * Keeps one map from name to template and hands each entry's builder to the engine's resources
 * too, so both routes build the same object. Registering, finding and listing each make sure first
 * that the game's own templates are in.
 */
#include "content/templates/registry.h"

#include <map>

#include "content/templates.h"
#include "engine/core/resources.h"

namespace templates {

namespace {

std::map<std::string, Template>& Table() {
  static std::map<std::string, Template> t;
  return t;
}

// Registers the game's own templates once, before anything is looked up or
// replaced, so a test's stand-in always wins over the real one.
void EnsureGameTemplates() {
  // Set before the call, because RegisterTemplates comes back through Register; set afterwards,
  // the two would call each other without end.
  static bool done = false;
  if (done) return;
  done = true;
  content::RegisterTemplates();
}

Entry EmptyEntry(const std::string& name) {
  Entry e;
  e.templateName = name;
  return e;
}

}  // namespace

void Register(Template t) {
  EnsureGameTemplates();
  std::string name = t.name;
  // Copies the builder, so this must run before `t` is moved into the map.
  eng::Resources::RegisterTemplate(name, [build = t.build, entry = EmptyEntry(name)] { return build(entry); });
  Table()[name] = std::move(t);
}

void RegisterForCode(const std::string& name, std::function<eng::GameObject*()> build) {
  Register({.name = name, .build = [build = std::move(build)](const Entry&) { return build(); }, .inLevels = false});
}

const Template* Find(const std::string& name) {
  EnsureGameTemplates();
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

eng::Prefab Load(const std::string& name) {
  const Template* t = Find(name);
  if (!t) return {};
  // The prefab holds its own copy of the builder, so replacing the template later doesn't change
  // it.
  return eng::Prefab(name, [build = t->build, entry = EmptyEntry(name)] { return build(entry); });
}

std::vector<std::string> LevelNames() {
  EnsureGameTemplates();
  std::vector<std::string> out;
  for (auto& [name, t] : Table())
    if (t.inLevels) out.push_back(name);
  return out;
}

}  // namespace templates
