/*
 * Places a graphic in the UI tree by looking up through its parents.
 */
#include "engine/ui/graphic.h"

#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/canvas.h"

namespace eng {

// Null when the object has a plain Transform; canvasRect() is then an empty rectangle.
RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  // The walk does not stop at the first canvas, so an outer one replaces a nested one.
  for (Transform* t = transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

Rect Graphic::canvasRect() const { return Canvas::RectOf(rectTransform()); }

ENG_REGISTER(Engine, "eng", Graphic, eng::Behaviour) { t.Field("raycastTarget", &Graphic::raycastTarget); }

}  // namespace eng
