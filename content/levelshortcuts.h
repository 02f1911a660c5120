#pragma once

namespace content {

// Keyboard shortcuts of the level scene: back (Escape, or the phone's back
// button) returns to the menu, R restarts the level. They do what the HUD's
// menu and restart buttons do.
void AddLevelShortcuts();

}  // namespace content
