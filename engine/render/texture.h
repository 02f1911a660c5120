#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/color.h"

struct SDL_Surface;

namespace eng {

// A picture made in code (or copied from an SDL surface, e.g. rendered text).
// Pixels are 32-bit 0xAARRGGBB, straight (not premultiplied) alpha, row 0 at
// the top. Copies share the same pixels; a Painter uploads them to its
// renderer on first use and again after MarkChanged().
class Texture {
 public:
  Texture() = default;  // no picture

  static Texture Create(int width, int height, Color fill = Color::clear());
  // Calls fn(x, y) for every pixel, (0, 0) at the top-left, the first time
  // the pixels are needed (mostly its first draw), so pictures a run never
  // shows cost nothing at start-up. `fn` is kept until then: capture by value.
  static Texture Generate(int width, int height, std::function<Color(int x, int y)> fn);
  static Texture FromPixels(int width, int height, const uint32_t* argb);
  // Copies any SDL surface (converted to ARGB8888). Null or broken: empty texture.
  static Texture FromSurface(SDL_Surface* surface);

  bool valid() const { return data_ != nullptr; }
  explicit operator bool() const { return valid(); }
  int width() const;
  int height() const;

  Color GetPixel(int x, int y) const;  // clear outside the picture
  void SetPixel(int x, int y, Color c);
  // Raw access; call MarkChanged() after writing.
  uint32_t* pixels();
  const uint32_t* pixels() const;
  void MarkChanged();
  uint64_t version() const;

  // Smooth (linear) or blocky (nearest) sampling when scaled; smooth by default.
  void SetSmooth(bool on);
  bool smooth() const;

  bool operator==(const Texture& o) const { return data_ == o.data_; }

  struct Data;
  const std::shared_ptr<Data>& data() const { return data_; }

 private:
  std::shared_ptr<Data> data_;
};

struct Texture::Data {
  int width = 0, height = 0;
  uint64_t version = 1;
  bool smooth = true;
  // The pixels, width * height, row 0 at the top; a generated picture is
  // worked out here on the first call.
  std::vector<uint32_t>& argb() const;

 private:
  friend class Texture;
  mutable std::vector<uint32_t> pixels_;
  mutable std::function<Color(int x, int y)> generate_;
};

inline uint32_t PackARGB(Color c) {
  auto q = [](float v) { return static_cast<uint32_t>((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.0f + 0.5f); };
  return (q(c.a) << 24) | (q(c.r) << 16) | (q(c.g) << 8) | q(c.b);
}
inline Color UnpackARGB(uint32_t p) {
  return Color::FromRGBA(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                         static_cast<uint8_t>(p >> 24));
}

}  // namespace eng
