#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/prefab.h"

namespace eng {
class GameObject;
}

// Props a level file may place by template name ("props" entries). Each
// prop template says which references it takes; the level builder hands it
// the objects the file names by id.
namespace levelprops {

// Gives `prop` the object `target` under the reference `name`.
using Binder = std::function<void(eng::GameObject* prop, const std::string& name, eng::GameObject* target)>;

struct Entry {
  std::string name;
  eng::Prefab::Builder builder;
  std::vector<std::string> references;
  Binder bind;
};

void Register(Entry entry);
const Entry* Find(const std::string& name);
std::vector<std::string> Names();

}  // namespace levelprops
