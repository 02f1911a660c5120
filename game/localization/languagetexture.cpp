/*
 * Picks the sprite matching the selector's language and puts it on the object's UI image in Start.
 * SetField edits only the list Start reads, so a pair set afterwards is not applied here.
 */
#include "game/localization/languagetexture.h"

#include <memory>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/image.h"
#include "game/localization/languageselector.h"

void LanguageTexture::Start() {
  img = GetComponent<eng::Image>();
  if (!img) return;
  LanguageSelector* sel = LanguageSelector::Instance();
  MLanguage lang = sel ? sel->language : MLanguage::CN;
  // The first matching pair wins, so later duplicates of a language have no effect.
  for (const Field& f : fields)
    if (f.language == lang) {
      img->sprite = f.texture;
      return;
    }
  eng::Debug::LogError(eng::Concat("LanguageTexture: '", name(), "' has no picture for ", ToString(lang), "; the image keeps its picture"),
                       this);
}

void LanguageTexture::SetField(MLanguage language, eng::Sprite sprite) {
  // Searches in the same order as Start, so the pair replaced is the one Start would choose.
  for (Field& f : fields)
    if (f.language == language) {
      f.texture = std::move(sprite);
      return;
    }
  fields.push_back({language, std::move(sprite)});
}

ENG_REGISTER(Game, "", LanguageTexture, eng::Behaviour) {}
