#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Text;
}

// Translates the key words inside a sentence on a UI text label, once, when
// first activated: "Reward: Money x2" with keys {"Money"} keeps the rest of
// the sentence as written. An empty sentence takes the label's own text.
class LocalizeFragment : public eng::Behaviour {
  ENG_COMPONENT(LocalizeFragment)
 public:
  std::string sentence;
  std::vector<std::string> keys;

  void Start() override;

 private:
  eng::Ref<eng::Text> text;
};
