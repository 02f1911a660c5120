#pragma once
// Private to engine/render: a supersampled picture averaged down.
#include <bit>
#include <cstddef>
#include <cstdint>

namespace eng::render_detail {

// Each SS x SS block of 32-bit pixels of `in` to one pixel of `out` (w x h),
// every channel the rounded mean of the block's. Pitches are in bytes. Blocks
// of a power-of-two count sum two channels at a time in one word.
template <int SS>
void AverageBlocks(const uint8_t* in, int inPitch, uint8_t* out, int outPitch, int w, int h) {
  constexpr uint32_t n = SS * SS;
  for (int y = 0; y < h; ++y) {
    const uint32_t* rows[SS];
    for (int sy = 0; sy < SS; ++sy)
      rows[sy] = reinterpret_cast<const uint32_t*>(in + static_cast<ptrdiff_t>(y * SS + sy) * inPitch);
    auto* dst = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * outPitch);
    for (int x = 0; x < w; ++x) {
      if constexpr (std::has_single_bit(n)) {
        constexpr int shift = std::countr_zero(n);
        uint32_t rb = 0, ag = 0;
        for (int sy = 0; sy < SS; ++sy)
          for (int sx = 0; sx < SS; ++sx) {
            uint32_t p = rows[sy][x * SS + sx];
            rb += p & 0x00ff00ffu;
            ag += (p >> 8) & 0x00ff00ffu;
          }
        constexpr uint32_t half = (n / 2) * 0x00010001u;
        dst[x] = (((rb + half) >> shift) & 0x00ff00ffu) | ((((ag + half) >> shift) & 0x00ff00ffu) << 8);
      } else {
        uint32_t sum[4] = {};
        for (int sy = 0; sy < SS; ++sy)
          for (int sx = 0; sx < SS; ++sx) {
            uint32_t p = rows[sy][x * SS + sx];
            for (int k = 0; k < 4; ++k) sum[k] += (p >> (8 * k)) & 0xff;
          }
        uint32_t px = 0;
        for (int k = 0; k < 4; ++k) px |= ((sum[k] + n / 2) / n) << (8 * k);
        dst[x] = px;
      }
    }
  }
}

}  // namespace eng::render_detail
