#include "engine/render/rasteriser.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace eng::render_detail {

namespace {

// Corners in half pixels: whole pixels times two, so a pixel's centre is odd.
struct Corner {
  int64_t x, y;
};

Corner Snap(const RasterVertex& v) {
  constexpr float kFar = 1 << 24;  // far beyond any picture, and safe to convert
  auto whole = [&](float f) {
    return std::isnan(f) ? 0 : static_cast<int64_t>(static_cast<int>(std::clamp(f, -kFar, kFar))) * 2;
  };
  return {whole(v.x), whole(v.y)};
}

int64_t Cross(Corner a, Corner b, int64_t cx, int64_t cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

// Whether the edge a -> b is a top or left edge: pixel centres exactly on it
// are covered, so two triangles sharing an edge never both draw a pixel.
bool TopLeft(Corner a, Corner b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Narrows [lo, hi) to the x where k + step * x >= 0.
void Narrow(int64_t k, int64_t step, int64_t& lo, int64_t& hi) {
  if (step > 0) {
    if (k < 0) lo = std::max(lo, (-k + step - 1) / step);
  } else if (step < 0) {
    hi = k < 0 ? lo : std::min(hi, k / -step + 1);
  } else if (k < 0) {
    hi = lo;
  }
}

// `s` over `d` by the alpha of `s`; the target's alpha gathers coverage.
inline uint32_t Over(uint32_t d, uint32_t s) {
  uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  uint32_t rb = d & 0xff00ffu, g = d & 0xff00u;
  rb = (rb + (((s & 0xff00ffu) - rb) * a >> 8)) & 0xff00ffu;
  g = (g + (((s & 0xff00u) - g) * a >> 8)) & 0xff00u;
  uint32_t da = a + ((d >> 24) * (a ^ 0xffu) >> 8);
  return rb | g | (da << 24);
}

// Spans of one colour, written or drawn over what is there. Over() with the
// source fixed is, per byte, (d * keep + add) >> 8 with the same values
// (colour: d + (s - d) * a / 256 rounded down; alpha: a + d * (255 - a) / 256),
// which in 16-bit lanes takes four pixels a step.
class SolidFill {
 public:
  SolidFill(uint32_t color, bool blend) : color_(color) {
    uint32_t a = color >> 24;
    mode_ = !blend || a == 255 ? Mode::Write : (a == 0 ? Mode::Skip : Mode::Blend);
    for (int k = 0; k < 4; ++k) {
      keep_[k] = static_cast<uint16_t>(k == 3 ? 255 - a : 256 - a);
      add_[k] = static_cast<uint16_t>(k == 3 ? 256 * a : ((color >> (8 * k)) & 0xff) * a);
    }
#ifdef __SSE2__
    auto lanes = [](const uint16_t* v) {
      return _mm_setr_epi16(static_cast<short>(v[0]), static_cast<short>(v[1]), static_cast<short>(v[2]), static_cast<short>(v[3]),
                            static_cast<short>(v[0]), static_cast<short>(v[1]), static_cast<short>(v[2]), static_cast<short>(v[3]));
    };
    keepLanes_ = lanes(keep_);
    addLanes_ = lanes(add_);
#endif
  }

  void Span(uint32_t* row, int64_t from, int64_t to) const {
    if (mode_ == Mode::Write) {
      std::fill(row + from, row + to, color_);
    } else if (mode_ == Mode::Blend) {
      if constexpr (std::endian::native == std::endian::little) {
        BlendBytes(reinterpret_cast<uint8_t*>(row + from), (to - from) * 4);
      } else {
        for (int64_t x = from; x < to; ++x) row[x] = Over(row[x], color_);
      }
    }
  }

 private:
  void BlendBytes(uint8_t* bytes, int64_t n) const {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    auto four = [&](__m128i d) {
      __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keepLanes_), addLanes_), 8);
      __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keepLanes_), addLanes_), 8);
      return _mm_packus_epi16(lo, hi);
    };
    int64_t i = 0;
    for (; i + 16 <= n; i += 16) {
      auto* p = reinterpret_cast<__m128i*>(bytes + i);
      _mm_storeu_si128(p, four(_mm_loadu_si128(p)));
    }
    if (i < n) {  // the last one to three pixels, through a copy
      alignas(16) uint8_t tail[16] = {};
      std::memcpy(tail, bytes + i, static_cast<size_t>(n - i));
      auto* p = reinterpret_cast<__m128i*>(tail);
      _mm_store_si128(p, four(_mm_load_si128(p)));
      std::memcpy(bytes + i, tail, static_cast<size_t>(n - i));
    }
#else
    for (int64_t i = 0; i < n; i += 4)
      for (int j = 0; j < 4; ++j) bytes[i + j] = static_cast<uint8_t>((bytes[i + j] * keep_[j] + add_[j]) >> 8);
#endif
  }

  enum class Mode : uint8_t { Write, Blend, Skip };
  uint32_t color_;
  Mode mode_;
  uint16_t keep_[4], add_[4];
#ifdef __SSE2__
  __m128i keepLanes_, addLanes_;
#endif
};

double Channel(uint32_t argb, int k) { return static_cast<double>((argb >> (24 - 8 * k)) & 0xff); }  // a, r, g, b

// A span whose channels (a, r, g, b) run linearly from `first` at x = from by
// `perPixel` a pixel. Stepped in 16.16 fixed point between the exact ends,
// which stays within one level of the exact value at every pixel; the small
// lift keeps whole values from truncating one below.
void GradientSpan(uint32_t* row, int64_t from, int64_t to, const double first[4], const double perPixel[4], bool blend) {
  int32_t v[4], step[4];
  const int64_t n = to - from;
  for (int k = 0; k < 4; ++k) {
    auto fixed = [](double f) { return static_cast<int32_t>(std::clamp(f + 1e-6, 0.0, 255.999) * 65536.0); };
    int32_t start = fixed(first[k]), end = n > 1 ? fixed(first[k] + perPixel[k] * static_cast<double>(n - 1)) : start;
    v[k] = start;
    step[k] = n > 1 ? static_cast<int32_t>((static_cast<int64_t>(end) - start) / (n - 1)) : 0;
  }
  auto pixel = [&] {
    return (static_cast<uint32_t>(v[0] >> 16) << 24) | (static_cast<uint32_t>(v[1] >> 16) << 16) |
           (static_cast<uint32_t>(v[2] >> 16) << 8) | static_cast<uint32_t>(v[3] >> 16);
  };
  // Vertical gradients are one colour along a row.
  if ((step[0] | step[1] | step[2] | step[3]) == 0) {
    SolidFill(pixel(), blend).Span(row, from, to);
    return;
  }
#ifdef __SSE2__
  if (!blend) {
    // The four channels side by side in one register, lowest byte (blue) first.
    __m128i value = _mm_setr_epi32(v[3], v[2], v[1], v[0]), delta = _mm_setr_epi32(step[3], step[2], step[1], step[0]);
    for (int64_t x = from; x < to; ++x) {
      __m128i q = _mm_srai_epi32(value, 16);
      q = _mm_packs_epi32(q, q);
      row[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(q, q)));
      value = _mm_add_epi32(value, delta);
    }
    return;
  }
#endif
  for (int64_t x = from; x < to; ++x) {
    uint32_t px = pixel();
    row[x] = blend ? Over(row[x], px) : px;
    for (int k = 0; k < 4; ++k) v[k] += step[k];
  }
}

}  // namespace

void FillTriangle(const PixelTarget& t, ClipBox clip, const RasterVertex& va, const RasterVertex& vb,
                  const RasterVertex& vc, bool blend) {
  Corner d[3] = {Snap(va), Snap(vb), Snap(vc)};
  int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
  if (area == 0 || !t.pixels) return;
  const bool clockwise = area > 0;
  const int64_t sign = clockwise ? 1 : -1;
  area *= sign;

  int64_t minX = std::min({d[0].x, d[1].x, d[2].x}) / 2, maxX = std::max({d[0].x, d[1].x, d[2].x}) / 2;
  int64_t minY = std::min({d[0].y, d[1].y, d[2].y}) / 2, maxY = std::max({d[0].y, d[1].y, d[2].y}) / 2;
  int64_t x0 = std::max<int64_t>({minX, clip.x0, 0}), x1 = std::min<int64_t>({maxX, clip.x1, t.width});
  int64_t y0 = std::max<int64_t>({minY, clip.y0, 0}), y1 = std::min<int64_t>({maxY, clip.y1, t.height});
  if (x0 >= x1 || y0 >= y1) return;

  // Edge i faces corner i; its value at a pixel centre is corner i's weight
  // times the area.
  const Corner* from[3] = {&d[1], &d[2], &d[0]};
  const Corner* to[3] = {&d[2], &d[0], &d[1]};
  int64_t stepX[3], stepY[3], bias[3], rowStart[3];
  for (int i = 0; i < 3; ++i) {
    stepX[i] = (from[i]->y - to[i]->y) * 2 * sign;
    stepY[i] = (to[i]->x - from[i]->x) * 2 * sign;
    bias[i] = TopLeft(*from[i], *to[i], clockwise) ? 0 : -1;
    rowStart[i] = Cross(*from[i], *to[i], 2 * x0 + 1, 2 * y0 + 1) * sign;
  }
  const uint32_t colors[3] = {va.argb, vb.argb, vc.argb};
  const bool uniform = colors[0] == colors[1] && colors[1] == colors[2];
  const SolidFill solid(colors[0], blend);
  // Each channel is a plane over the pixels: its value at (x0, y0) and its
  // change a pixel right and a row down.
  double at0[4], perX[4], perY[4];
  for (int k = 0; k < 4; ++k) {
    at0[k] = perX[k] = perY[k] = 0;
    for (int i = 0; i < 3; ++i) {
      double c = Channel(colors[i], k) / static_cast<double>(area);
      at0[k] += static_cast<double>(rowStart[i]) * c;
      perX[k] += static_cast<double>(stepX[i]) * c;
      perY[k] += static_cast<double>(stepY[i]) * c;
    }
  }

  for (int64_t y = y0; y < y1; ++y) {
    int64_t lo = 0, hi = x1 - x0;
    for (int i = 0; i < 3; ++i) {
      Narrow(rowStart[i] + bias[i], stepX[i], lo, hi);
      rowStart[i] += stepY[i];
    }
    if (lo >= hi) continue;
    uint32_t* row = t.pixels + y * t.pitch + x0;
    if (uniform) {
      solid.Span(row, lo, hi);
      continue;
    }
    double first[4];
    for (int k = 0; k < 4; ++k)
      first[k] = at0[k] + perX[k] * static_cast<double>(lo) + perY[k] * static_cast<double>(y - y0);
    GradientSpan(row, lo, hi, first, perX, blend);
  }
}

}  // namespace eng::render_detail
