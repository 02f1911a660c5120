#pragma once
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/pointerevents.h"
#include "engine/ui/uievent.h"

namespace eng {

class Graphic;

// A clickable widget. It needs a raycast-target graphic on its object or a
// child (usually an Image) to be hit. A click runs `onClick` when the button
// is enabled, active, `interactable`, and every canvas group above it lets
// it interact.
class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
  ENG_COMPONENT(Button)

 public:
  enum class Transition { None, ColorTint };

  UIEvent onClick;
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;  // tinted by state; defaults to the graphic on this object
  Color normalColor = Color::white();
  Color highlightedColor = Color::Hex(0xF5F5F5);
  Color pressedColor = Color::Hex(0xC8C8C8);
  Color disabledColor = Color::Hex(0xC8C8C8, 0.5f);

  // interactable, enabled and active, and allowed by the canvas groups above.
  bool IsInteractable() const;
  // The tint the target graphic is drawn with now.
  Color CurrentTint() const;
  bool isPressed() const { return pressed_; }
  bool isHighlighted() const { return hovered_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

 private:
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace eng
