#pragma once
// Scenes for the drawing benchmarks and the look-at-it pictures.
#include <string>

namespace eng {
class Camera;
}

namespace bench_render {

// A level-like scene: sky, ground, brick/concrete/metal walls, boxes, a
// bomb, ragdoll-like figures, a laser sight, a grenade aim line, a rope and
// particle bursts part-way through. Returns the main camera.
eng::Camera* BuildSampleScene();
// Advances the scene's particles by `seconds` (60 frames a second).
void StepScene(float seconds);
// Every stock sprite in a grid, for checking them one by one.
eng::Camera* BuildSpriteGallery();
// Sprites and lines spread over the view, each sprite turned at random
// unless `upright`.
eng::Camera* BuildLoadScene(int sprites, int lines, bool upright = false);

}  // namespace bench_render
