#pragma once
// Pictures drawn by the engine's own triangle filler against the same
// pictures drawn by SDL's software renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "engine/render/painter.h"
#include "engine/render/rendersystem.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace picture {

// Draws with `draw` into a fresh offscreen picture, with the triangles
// filled by the engine itself or by SDL; baked sprites are made again so
// they are drawn the same way.
inline eng::Texture Render(int w, int h, int supersample, bool direct, const std::function<void(eng::OffscreenTarget&)>& draw) {
  bool keep = eng::Painter::drawTrianglesDirectly;
  eng::Painter::drawTrianglesDirectly = direct;
  eng::Sprite::ForgetBakedPictures();
  eng::Texture out;
  {
    eng::OffscreenTarget t(w, h, supersample);
    draw(t);
    out = t.ToTexture();
  }
  eng::Painter::drawTrianglesDirectly = keep;
  eng::Sprite::ForgetBakedPictures();
  return out;
}

// Same size, and no channel of any pixel further apart than `tolerance`
// (0..255) except at most `allowed` pixels; the failure names the worst.
inline ::testing::AssertionResult Alike(const eng::Texture& got, const eng::Texture& want, int tolerance, int allowed = 0) {
  if (got.width() != want.width() || got.height() != want.height() || !got.valid())
    return ::testing::AssertionFailure() << "sizes differ";
  const uint32_t* a = got.pixels();
  const uint32_t* b = want.pixels();
  int over = 0, worst = -1, wx = 0, wy = 0;
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x) {
      uint32_t p = a[y * got.width() + x], q = b[y * got.width() + x];
      int d = 0;
      for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(static_cast<int>((p >> s) & 0xff) - static_cast<int>((q >> s) & 0xff)));
      if (d > tolerance) ++over;
      if (d > worst) {
        worst = d;
        wx = x;
        wy = y;
      }
    }
  if (over <= allowed) return ::testing::AssertionSuccess();
  std::ostringstream why;
  why << over << " pixels differ by more than " << tolerance << "; the worst by " << worst << " at (" << wx << ", " << wy
      << "): " << std::hex << a[wy * got.width() + wx] << " against " << b[wy * got.width() + wx];
  return ::testing::AssertionFailure() << why.str();
}

}  // namespace picture
