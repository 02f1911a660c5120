#pragma once
#include <string>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace content {
// The backdrop of a level: the theme's sky and silhouettes behind the play.
eng::GameObject* BuildBackdrop(eng::Transform* parent, const std::string& theme);
}  // namespace content
