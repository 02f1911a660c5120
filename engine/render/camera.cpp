/*
 * Keeps a list of enabled cameras and converts points between world, viewport, screen and painter
 * space for an orthographic view. OnEnable and OnDisable maintain the list that main() and
 * allCameras() read, and the destructor takes out a camera that is still in it. The conversions
 * rest on pixelRect(), the camera's share of the game view, and on the camera position. Screen to
 * world and back are chained through viewport space, while WorldToPainter builds one matrix for
 * drawing.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/rendersystem.h"
#include "engine/render/screen.h"

namespace eng {

namespace {
// A function-local static, built on first use, so it exists when the first camera registers
// itself. The pointers are not owned, and their order is the order of enabling.
std::vector<Camera*>& Listed() {
  static std::vector<Camera*> cams;
  return cams;
}
}  // namespace

// Leaves out listed_, so the copy starts unlisted and enters the list through its own OnEnable; a
// copied true would make OnEnable skip it.
Camera::Camera(const Camera& o)
    : Behaviour(o),
      orthographic(o.orthographic),
      orthographicSize(o.orthographicSize),
      backgroundColor(o.backgroundColor),
      backgroundTopColor(o.backgroundTopColor),
      clearBackground(o.clearBackground),
      rect(o.rect),
      depth(o.depth),
      cullingMask(o.cullingMask),
      nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane) {}

Camera::~Camera() {
  if (listed_) std::erase(Listed(), this);
}

void Camera::Awake() {
  Transform* t = transform();
  if (t && t->localPosition().z == 0) {
    Vector3 p = t->localPosition();
    t->SetLocalPosition({p.x, p.y, -10});
  }
  // Windowed runs need the frame renderer in the loop; it is cheap when headless.
  RenderSystem::Get();
}

void Camera::OnEnable() {
  if (!listed_) Listed().push_back(this);
  listed_ = true;
}

void Camera::OnDisable() {
  if (listed_) std::erase(Listed(), this);
  listed_ = false;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Listed()) {
    if (!c->IsAlive() || !c->gameObject()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    // Kept as the fallback; the loop goes on, since a tagged camera may come later in the list.
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Listed())
    if (c->IsAlive() && c->gameObject()) out.push_back(c);
  // Equal depths fall back to the instance id, which keeps the draw order independent of the order
  // in which cameras were enabled.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->GetInstanceID() < b->GetInstanceID();
  });
  return out;
}

Rect Camera::pixelRect() const {
  Rect gv = Screen::gameViewRect();
  Rect r = rect;
  // The edges are clamped, not the size, so a rect partly outside is cut: x = -0.25 with width 0.5
  // gives x0 = 0 and x1 = 0.25, a quarter of the view's width.
  float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
  float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f), y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
  return {gv.x + x0 * gv.width, gv.y + y0 * gv.height, (x1 - x0) * gv.width, (y1 - y0) * gv.height};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height + 0.5f); }

float Camera::aspect() const {
  Rect p = pixelRect();
  // A rect without height counts as square, which avoids a division by zero.
  return p.height > 0 ? p.width / p.height : 1;
}

namespace {
Vector3 CamPos(const Camera& c) { return c.transform() ? c.transform()->position() : Vector3{0, 0, -10}; }
}  // namespace

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  Vector3 c = CamPos(*this);
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  // Viewport 0.5 is the camera's centre. With size 5 and aspect 1.6, v.x = 1 lands 0.5 * 2 * 8 = 8
  // units right of it.
  return {c.x + (v.x - 0.5f) * 2 * halfW, c.y + (v.y - 0.5f) * 2 * halfH, c.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  Vector3 c = CamPos(*this);
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  float vx = halfW != 0 ? (w.x - c.x) / (2 * halfW) + 0.5f : 0.5f;
  float vy = halfH != 0 ? (w.y - c.y) / (2 * halfH) + 0.5f : 0.5f;
  return {vx, vy, w.z - c.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect p = pixelRect();
  return {p.width > 0 ? (s.x - p.x) / p.width : 0, p.height > 0 ? (s.y - p.y) / p.height : 0, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect p = pixelRect();
  return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

Ray Camera::ScreenPointToRay(Vector3 s) const {
  Vector3 o = ScreenToWorldPoint({s.x, s.y, 0});
  return {o, Vector3::forward()};
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
  Vector3 o = ViewportToWorldPoint({v.x, v.y, 0});
  return {o, Vector3::forward()};
}

Rect Camera::WorldRect() const {
  Vector3 c = CamPos(*this);
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return {c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH};
}

Affine2 Camera::WorldToPainter() const {
  Rect p = pixelRect();
  Vector3 c = CamPos(*this);
  float size = orthographicSize != 0 ? orthographicSize : 1;
  // Pixels per world unit: a rect 720 pixels high with size 5 gives 720 / 10 = 72. The same factor
  // serves x, as the visible width follows the aspect.
  float s = p.height / (2 * size);
  float H = static_cast<float>(Screen::height());
  // x: p.x + p.w/2 + (wx - cx) * s ; y (top-down): H - (p.y + p.h/2) - (wy - cy) * s
  return {s, 0, 0, -s, p.x + p.width / 2 - c.x * s, H - (p.y + p.height / 2) + c.y * s};
}

ENG_REGISTER(Engine, "eng", Camera, eng::Behaviour) {
  t.Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Property("pixelWidth", [](const Camera& c) { return static_cast<int32_t>(c.pixelWidth()); })
      .Property("pixelHeight", [](const Camera& c) { return static_cast<int32_t>(c.pixelHeight()); });
}

}  // namespace eng
