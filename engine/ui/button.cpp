/*
 * Turns pointer events into a pressed and a hovered flag, from which Update derives the target
 * graphic's tint. Whether the button may act is asked afresh at each press, click and tint, so a
 * change in a canvas group needs no notice.
 */
#include "engine/ui/button.h"

#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/graphic.h"

namespace eng {

bool Button::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  return CanvasGroup::For(gameObject()).interactable;
}

Color Button::CurrentTint() const {
  // Order matters: disabled hides pressed, and pressed hides hovered.
  if (transition != Transition::ColorTint) return Color::white();
  if (!IsInteractable()) return disabledColor;
  if (pressed_) return pressedColor;
  if (hovered_) return highlightedColor;
  return normalColor;
}

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::Update() {
  if (Graphic* g = targetGraphic.get()) g->stateTint = CurrentTint();
}

void Button::OnDisable() {
  // A disabled button is sent no up or exit event, so flags left set would still show once it is
  // enabled again.
  pressed_ = hovered_ = false;
  if (Graphic* g = targetGraphic.get()) g->stateTint = CurrentTint();
}

void Button::OnPointerDown(const PointerEventData&) { pressed_ = IsInteractable(); }
void Button::OnPointerUp(const PointerEventData&) { pressed_ = false; }
void Button::OnPointerEnter(const PointerEventData&) { hovered_ = true; }
void Button::OnPointerExit(const PointerEventData&) { hovered_ = false; }

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

ENG_REGISTER(Engine, "eng", Button, eng::Behaviour) { t.Field("interactable", &Button::interactable); }

}  // namespace eng
