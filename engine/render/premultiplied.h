#pragma once
// Private to engine/render: pictures whose colours are multiplied by their
// coverage (what SDL's blending leaves on a clear surface).
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace eng::render_detail {

// The straight-alpha colour of a premultiplied ARGB pixel.
inline uint32_t Straight(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 0 || a == 255) return p;
  auto straight = [a](uint32_t c) { return std::min(255u, (c * 255 + a / 2) / a); };
  return (a << 24) | (straight((p >> 16) & 0xff) << 16) | (straight((p >> 8) & 0xff) << 8) | straight(p & 0xff);
}

// Each SS x SS block of 32-bit pixels of `in` to one pixel of `out` (w x h),
// every channel the rounded mean of the block's. Pitches are in bytes.
template <int SS>
void AverageBlocks(const uint8_t* in, int inPitch, uint8_t* out, int outPitch, int w, int h) {
  constexpr uint32_t n = SS * SS;
  static_assert(n * 255 < 0x10000, "a channel's sum must fit its 16-bit lane");
  for (int y = 0; y < h; ++y) {
    const uint32_t* rows[SS];
    for (int sy = 0; sy < SS; ++sy)
      rows[sy] = reinterpret_cast<const uint32_t*>(in + static_cast<ptrdiff_t>(y * SS + sy) * inPitch);
    auto* dst = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * outPitch);
    for (int x = 0; x < w; ++x) {
      // Two channels at a time in one word: no lane can reach its neighbour.
      uint32_t rb = 0, ag = 0;
      for (int sy = 0; sy < SS; ++sy)
        for (int sx = 0; sx < SS; ++sx) {
          uint32_t p = rows[sy][x * SS + sx];
          rb += p & 0x00ff00ffu;
          ag += (p >> 8) & 0x00ff00ffu;
        }
      if constexpr (std::has_single_bit(n)) {
        constexpr int shift = std::countr_zero(n);
        constexpr uint32_t half = (n / 2) * 0x00010001u;
        dst[x] = (((rb + half) >> shift) & 0x00ff00ffu) | ((((ag + half) >> shift) & 0x00ff00ffu) << 8);
      } else {
        auto mean = [](uint32_t sum) { return (sum + n / 2) / n; };
        dst[x] = mean(rb & 0xffffu) | (mean(ag & 0xffffu) << 8) | (mean(rb >> 16) << 16) | (mean(ag >> 16) << 24);
      }
    }
  }
}

}  // namespace eng::render_detail
