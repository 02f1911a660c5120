/*
 * Makes pictures and gives access to their pixels through handles that share one Data block. The
 * pixels are either filled at creation or left to a stored function, which argb() runs once when
 * they are first asked for; reads and writes after creation go through it. A version number rises
 * with each reported change, so a holder of a copy can tell that its copy is stale.
 */
#include "engine/render/texture.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace eng {

Texture Texture::Create(int w, int h, Color fill) {
  Texture t;
  if (w <= 0 || h <= 0) return t;
  t.data_ = std::make_shared<Data>();
  t.data_->width = w;
  t.data_->height = h;
  // Multiplied as size_t because a large picture, such as 50000 by 50000, would overflow int.
  t.data_->pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), PackARGB(fill));
  return t;
}

Texture Texture::Generate(int w, int h, std::function<Color(int, int)> fn) {
  Texture t;
  if (w <= 0 || h <= 0) return t;
  if (!fn) return Create(w, h);
  t.data_ = std::make_shared<Data>();
  t.data_->width = w;
  t.data_->height = h;
  // Width and height are known already, so asking for them does not run the function.
  t.data_->generate_ = std::move(fn);
  return t;
}

std::vector<uint32_t>& Texture::Data::argb() const {
  if (generate_) {
    // Cleared before the loop, so if fn reads this same texture it gets the partly filled pixels
    // instead of starting the work again. The local copy also frees the captures once the picture
    // is done.
    auto fn = std::move(generate_);
    generate_ = nullptr;
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        pixels_[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = PackARGB(fn(x, y));
  }
  return pixels_;
}

Texture Texture::FromPixels(int w, int h, const uint32_t* argb) {
  Texture t = Create(w, h);
  // With null pixels the picture keeps its size and stays clear.
  if (t.valid() && argb) std::copy(argb, argb + static_cast<size_t>(w) * static_cast<size_t>(h), t.data_->pixels_.begin());
  return t;
}

Texture Texture::FromSurface(SDL_Surface* surface) {
  if (!surface || surface->w <= 0 || surface->h <= 0) return {};
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!conv) return {};
  Texture t = Create(conv->w, conv->h);
  SDL_LockSurface(conv);
  for (int y = 0; y < conv->h; ++y) {
    // Rows are found by pitch, which counts bytes and may include padding, so one copy of the
    // whole block could shift the rows.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
    std::copy(row, row + conv->w, t.data_->pixels_.begin() + static_cast<std::ptrdiff_t>(y) * conv->w);
  }
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  return t;
}

int Texture::width() const { return data_ ? data_->width : 0; }
int Texture::height() const { return data_ ? data_->height : 0; }

Color Texture::GetPixel(int x, int y) const {
  if (!data_ || x < 0 || y < 0 || x >= data_->width || y >= data_->height) return Color::clear();
  return UnpackARGB(data_->argb()[static_cast<size_t>(y) * static_cast<size_t>(data_->width) + static_cast<size_t>(x)]);
}

void Texture::SetPixel(int x, int y, Color c) {
  if (!data_ || x < 0 || y < 0 || x >= data_->width || y >= data_->height) return;
  data_->argb()[static_cast<size_t>(y) * static_cast<size_t>(data_->width) + static_cast<size_t>(x)] = PackARGB(c);
  data_->version++;
}

// The pointer holds for as long as some copy of the texture lives, since the pixels are not
// resized once made.
uint32_t* Texture::pixels() { return data_ ? data_->argb().data() : nullptr; }
const uint32_t* Texture::pixels() const { return data_ ? data_->argb().data() : nullptr; }
void Texture::MarkChanged() {
  if (data_) data_->version++;
}
uint64_t Texture::version() const { return data_ ? data_->version : 0; }
void Texture::SetSmooth(bool on) {
  if (data_) data_->smooth = on;
}
bool Texture::smooth() const { return data_ ? data_->smooth : true; }

}  // namespace eng
