#pragma once
// Building blocks for our screens, laid out on the 1920x1080 canvas.
#include <functional>
#include <string>

#include "content/art/palette.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/sprite.h"
#include "engine/ui/text.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace eng

namespace uikit {

// The visible text of a key in the current language (the key itself when
// the table has none, so a missing entry shows something readable).
std::string L(const std::string& key);

eng::GameObject* Canvas(const char* name, int sortingOrder);
// A UI object anchored at `anchor` (0..1 of the parent) with its pivot there.
eng::GameObject* Node(const std::string& name, eng::Transform* parent, eng::Vector2 anchor, eng::Vector2 size,
                      eng::Vector2 offset = {});
// Fills its parent.
eng::GameObject* Fill(const std::string& name, eng::Transform* parent);

eng::Image* Picture(eng::GameObject* go, const eng::Sprite& sprite, eng::Color tint = eng::Color::white(),
                    bool raycast = false);
eng::Text* Label(eng::GameObject* go, const std::string& text, int size, eng::Color colour = eng::Color::white(),
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter);

// A rounded button with a label (already translated by the caller).
eng::Button* MakeButton(const std::string& name, eng::Transform* parent, eng::Vector2 anchor, eng::Vector2 size,
                        eng::Vector2 offset, const std::string& label, eng::Color colour, int fontSize = 44);

// Panel backgrounds and buttons, drawn for the size they are shown at.
eng::Sprite RoundedPanel(eng::Color top, eng::Color bottom, float radius);
eng::Sprite Crosshair();

// The button colours of the game's palette.
using art::kBlue;
using art::kGreen;
using art::kGrey;
using art::kOrange;
using art::kPurple;
using art::kRed;

}  // namespace uikit
