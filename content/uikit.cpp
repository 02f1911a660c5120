/*
 * Assembles UI objects from small pieces: Node and Fill create a placed rectangle, Picture and
 * Label put a graphic on it, and MakeButton combines them into a clickable panel. The sprites are
 * drawn in code and registered under a name, which later calls look up before drawing again.
 */
#include "content/uikit.h"

#include <algorithm>
#include <cstdio>

#include "content/art/palette.h"
#include "content/art/stock.h"
#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/localization/localizor.h"

using namespace eng;

namespace uikit {

namespace {
using art::kInk;
// Packs a colour as red, green, blue, alpha, one byte each. Adding 0.5 rounds to nearest: (1, 0.5,
// 0, 1) gives ff8000ff, since 127.5 + 0.5 is 128.
uint32_t Packed(Color c) {
  auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}
}  // namespace

std::string L(const std::string& key) { return Localizor::GetLoc(key, true).value_or(key); }

GameObject* Canvas(const char* name, int sortingOrder) {
  auto* go = GameObject::CreateUI(name);
  go->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
  return go;
}

GameObject* Node(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 offset) {
  auto* go = GameObject::CreateUI(name, parent);
  // The cast is unchecked and relies on CreateUI giving the object a RectTransform.
  static_cast<RectTransform*>(go->transform())->Place(anchor, size, offset);
  return go;
}

GameObject* Fill(const std::string& name, Transform* parent) {
  auto* go = GameObject::CreateUI(name, parent);
  static_cast<RectTransform*>(go->transform())->Stretch();
  return go;
}

Image* Picture(GameObject* go, const Sprite& sprite, Color tint, bool raycast) {
  auto* img = go->AddComponent<Image>();
  img->sprite = sprite;
  img->color = tint;
  img->raycastTarget = raycast;
  return img;
}

Text* Label(GameObject* go, const std::string& text, int size, Color colour, TextAnchor align) {
  auto* t = go->AddComponent<Text>();
  t->SetText(text);
  t->fontSize = size;
  t->color = colour;
  t->alignment = align;
  t->fontStyle = FontStyle::Bold;
  // Text lets the pointer through, so a label covering a button doesn't take its clicks.
  t->raycastTarget = false;
  return t;
}

Sprite RoundedPanel(Color top, Color bottom, float radius) {
  char name[64];
  // The name is the key for reuse, so it carries both colours and the radius in whole units. It
  // needs at most 38 characters, which fits the buffer.
  std::snprintf(name, sizeof name, "ui_panel_%08x_%08x_%d", Packed(top), Packed(bottom), static_cast<int>(radius));
  if (Sprites::Has(name)) return art::Get(name);
  Sprite s = Sprite::Procedural(name, {200, 100}, [top, bottom, radius](Vector2 sz) {
    // Capped at half the shorter side so opposite corners can't overlap: a radius of 30 stays 30
    // at 200x100 but becomes 20 at 80x40.
    float r = std::min(radius, std::min(sz.x, sz.y) / 2);
    // The body starts 6 units up, so the dark box shows below it as a shadow. The pale gloss lies
    // in the upper half: at 200x100 it spans y 55 to 87.
    return std::vector<Shape>{
        Shape::RoundedBox({0, 0, sz.x, sz.y}, r, Color(0, 0, 0, 0.25f)),
        Shape::RoundedBox({0, 6, sz.x, sz.y - 6}, r, Paint::Linear({0, 0}, bottom, {0, sz.y}, top)).Outlined(kInk, 5),
        Shape::RoundedBox({10, sz.y * 0.55f, sz.x - 20, sz.y * 0.4f - 8}, r * 0.7f, Color(1, 1, 1, 0.12f))};
  });
  Sprites::Register(s);
  return s;
}

Sprite Crosshair() {
  if (Sprites::Has("icon_target")) return art::Get("icon_target");
  Color red = Color::Hex(0xff3b30);
  // Everything is centred on (0.4, 0.4). The four arms stop 0.16 short of the centre, leaving a
  // gap round the dot, and cross the ring at 0.3.
  Sprite s = Sprite::FromShapes(
      "icon_target", {0.8f, 0.8f},
      {Shape::Circle({0.4f, 0.4f}, 0.3f, Color::clear()).Outlined(red, 0.06f).Hollow(),
       Shape::Line({{0.4f, 0.02f}, {0.4f, 0.24f}}, 0.05f, red), Shape::Line({{0.4f, 0.56f}, {0.4f, 0.78f}}, 0.05f, red),
       Shape::Line({{0.02f, 0.4f}, {0.24f, 0.4f}}, 0.05f, red), Shape::Line({{0.56f, 0.4f}, {0.78f, 0.4f}}, 0.05f, red),
       Shape::Circle({0.4f, 0.4f}, 0.05f, red)});
  Sprites::Register(s);
  return s;
}

Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 offset,
                   const std::string& label, Color colour, int fontSize) {
  GameObject* go = Node(name, parent, anchor, size, offset);
  // A quarter of the way to white above and 15% to black below: a channel of 0.4 becomes 0.55 and
  // 0.34.
  Color top = Color::Lerp(colour, Color::white(), 0.25f);
  Color bottom = Color::Lerp(colour, Color::black(), 0.15f);
  Picture(go, RoundedPanel(top, bottom, 30), Color::white(), true);
  auto* button = go->AddComponent<Button>();
  // A mouse player sees what is under the pointer: a button lights up under
  // it and darkens while held.
  button->normalColor = Color(0.9f, 0.9f, 0.9f, 1);
  // White shows the panel's own colours. A tint can only darken, so the resting state sits at 0.9
  // to leave room to light up.
  button->highlightedColor = Color::white();
  button->pressedColor = Color(0.68f, 0.68f, 0.68f, 1);
  // An empty label adds no child, leaving the face free for the caller.
  if (!label.empty()) {
    GameObject* text = Fill("Label", go->transform());
    Label(text, label, fontSize);
  }
  return button;
}

}  // namespace uikit
