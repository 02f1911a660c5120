#pragma once
// Private to engine/render: PNG files from 8-bit RGB or RGBA rows.
#include <cstdint>
#include <string>

namespace eng::render_detail {

// The PNG bytes of `height` rows of `width` pixels, each row `pitch` bytes
// apart, 3 (RGB) or 4 (RGBA, straight alpha) bytes a pixel. Written with
// zlib's fastest level and one row filter: screenshots are made often (tests,
// tools, the level gallery) and the larger file is cheaper than the time.
// Empty when zlib fails.
std::string EncodePng(const uint8_t* pixels, int width, int height, int pitch, int channels);

}  // namespace eng::render_detail
