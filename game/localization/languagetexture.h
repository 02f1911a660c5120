#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "game/localization/mlanguage.h"

namespace eng {
class Image;
}

// Shows the picture of the current language on the UI image of its object,
// once, when first activated (pictures with words painted in them).
class LanguageTexture : public eng::Behaviour {
  ENG_COMPONENT(LanguageTexture)
 public:
  struct Field {
    MLanguage language = MLanguage::CN;
    eng::Sprite texture;
  };
  std::vector<Field> fields;

  void Start() override;
  // Sets the picture of the first pair of `language` (adds a pair if there is none).
  void SetField(MLanguage language, eng::Sprite sprite);

 private:
  eng::Ref<eng::Image> img;
};
