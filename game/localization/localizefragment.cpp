/*
 * Swaps the listed key words in a label's sentence for their current texts when the component
 * starts, then writes the result back to the label.
 */
#include "game/localization/localizefragment.h"

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/text.h"
#include "game/localization/localizor.h"

void LocalizeFragment::Start() {
  text = GetComponent<eng::Text>();
  // A sentence already set is kept; the label's own wording only fills an empty one.
  if (sentence.empty() && text) sentence = text->text();
  if (!text) {
    eng::Debug::LogWarning(eng::Concat("LocalizeFragment: '", name(), "' has no text label"), this);
    return;
  }
  text->SetText(Localizor::LocalizeFragment(sentence, keys));
}

ENG_REGISTER(Game, "", LocalizeFragment, eng::Behaviour) { t.Field("sentence", &LocalizeFragment::sentence); }
