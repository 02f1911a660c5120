#pragma once
// Small pieces every template builder uses.
#include <string>

#include "content/art/palette.h"
#include "engine/core/prefab.h"
#include "engine/math/vector2.h"
#include "engine/render/sprite.h"

namespace eng {
class AudioSource;
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace content {

using art::kInk;

eng::SpriteRenderer* AddSprite(eng::GameObject* go, const eng::Sprite& sprite, eng::Vector2 size, int order,
                               const char* layer = "Default");
// A sound that plays once when the object is created.
eng::AudioSource* SoundOnCreation(eng::GameObject* go, const char* clip, float volume);
// What can explode makes the sounds of its blast when it is built (with the
// level, for the props): the explosion's takes over a millisecond to work
// out, too much for the frame a chain of blasts already fills.
void PrepareBlastSounds();
eng::Prefab Template(const char* path);

}  // namespace content
