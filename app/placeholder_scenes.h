#pragma once
// Stand-ins for the menu (scene 0) and the level scene (scene 1) until the
// game registers its own: a title card with buttons, so the window, the UI
// and input can be tried by hand. Replace the call in app.cpp with the
// game's own scene registration.
namespace app {
void RegisterPlaceholderScenes();
}
