#pragma once

// The level scene is first drawn with its level in place: the loader makes
// the level at the end of the scene's first frame, so until then the picture
// is held (the window keeps showing the menu) rather than drawing an empty
// sky under a HUD that does not know the level's shots yet.
namespace content {

void AddLevelCurtain();

}  // namespace content
