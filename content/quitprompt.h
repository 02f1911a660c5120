#pragma once

namespace eng {
class Transform;
}

// The question the back button asks at the top of the game (Escape on a
// desktop, the back key on a phone): "Quit the game?" with Yes and No.
// Back opens it; back again, or No, closes it; Yes quits. Any screen that is
// the top of the game adds it to its canvas.
namespace content {

void AddQuitPrompt(eng::Transform* canvas);

}  // namespace content
