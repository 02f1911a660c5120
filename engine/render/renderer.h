#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"

namespace eng {

class Camera;
class Painter;

// Named drawing layers, drawn in list order. The default list is
// "Background", "Default", "Foreground", "Effects". Ids stay fixed when the
// list is redefined ("Default" is always id 0); the value is the position.
class SortingLayer {
 public:
  static void Define(std::vector<std::string> names);  // "Default" is kept if missing
  static const std::vector<std::string>& layers();
  // Unknown names: the id of "Default".
  static int NameToID(const std::string& name);
  static std::string IDToName(int id);
  static int GetLayerValueFromID(int id);
  static bool Exists(const std::string& name);
  // Changes each time the list is redefined, so a caller may keep an id it
  // looked up by name until then.
  static unsigned generation();
};

// Anything the frame renderer draws. Renderers are drawn by sorting layer,
// then sortingOrder, then farther (larger z) first, then creation order.
class Renderer : public Behaviour {
 public:
  Renderer() = default;
  Renderer(const Renderer& o);
  ~Renderer() override;

  int sortingLayerID = 0;
  int sortingOrder = 0;
  std::string sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }
  void SetSortingLayerName(const std::string& name);

  // Draws with `p` whose transform maps world units to pixels for `camera`.
  virtual void Draw(Painter& p, const Camera& camera) = 0;
  // World-space box for culling; false when unknown (always drawn).
  virtual bool WorldBounds(Rect& out) const {
    (void)out;
    return false;
  }

  // Every active and enabled renderer, in no particular order (drawing
  // sorts them by layer, order, depth and creation).
  static const std::vector<Renderer*>& enabledRenderers();

  void OnEnable() override;
  void OnDisable() override;

 private:
  int listIndex_ = -1;  // place in enabledRenderers(), -1 when not listed
  void Unlist();
};

}  // namespace eng
