#pragma once

namespace eng {
class Transform;
}

// The question the back button asks at the top of the game (Escape on a
// desktop, the back key on a phone): "Quit the game?" with Yes and No.
// Back opens it; back again, or No, closes it; Yes quits. It listens while
// `view`, the screen at the top of the game, is active, and draws on a canvas
// of its own over everything else.
namespace content {

void AddQuitPrompt(eng::Transform* view);

}  // namespace content
