#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/levelfile.h"
#include "engine/core/prefab.h"

namespace eng {
class GameObject;
}

// The one table of the game's templates. Code instances one by name
// (templates::Load, or eng::Resources::LoadTemplate, which every entry is
// registered with too); a level file's "props" list names the ones marked
// for levels. A builder sees the level-file entry it is built for (place,
// angle, size, parameters, references), so it can lay the prop out itself;
// built from code it sees an entry at the origin with nothing set. The
// level builder then parents, places and turns what the builder returned
// and sets the entry's parameters on it.
//
// The game's own templates are registered the first time the table is used
// (content::RegisterTemplates lists them), so no caller, test or tool has to
// remember to.
namespace templates {

using Entry = levelfile::Prop;
using Builder = std::function<eng::GameObject*(const Entry& entry)>;
// Gives `prop` the object `target` under the reference `name`.
using Binder = std::function<void(eng::GameObject* prop, const std::string& name, eng::GameObject* target)>;

struct Template {
  std::string name;
  Builder build;
  // Defaults given, so a template registered by name and builder alone
  // leaves them empty without a missing-initializer warning.
  std::vector<std::string> references = {};  // what a level file may point at by id
  Binder bind = {};
  bool inLevels = true;  // false: built by the game's code only (the player, the bullet, effects)
};

// Adds the template, or replaces the one of the same name.
void Register(Template t);
// A template only the game's code instances; it ignores the entry.
void RegisterForCode(const std::string& name, std::function<eng::GameObject*()> build);
const Template* Find(const std::string& name);
// The template built from an empty entry; invalid when there is none.
eng::Prefab Load(const std::string& name);
// The names a level file may use, in order.
std::vector<std::string> LevelNames();

}  // namespace templates
