/*
 * Turns rows of 8-bit pixels into a complete PNG held in a string. EncodePng filters all rows into
 * one buffer, deflates it in a single zlib call and wraps the result in chunks. The helpers append
 * to the string they are given, so call order is file order.
 */
#include "engine/render/pngencode.h"

#include <zlib.h>

#include <vector>

namespace eng::render_detail {

namespace {

void Put32(std::string& out, uint32_t v) {
  // Highest byte first, as PNG requires: 0x01020304 goes out as 01 02 03 04.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void Chunk(std::string& out, const char type[4], const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  // Taken after the length is written, because the checksum covers only type and data.
  size_t start = out.size();
  out.append(type, 4);
  out += data;
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::string EncodePng(const uint8_t* pixels, int width, int height, int pitch, int channels) {
  if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return {};
  // Each row: filter 1 ("Sub": the difference from the pixel to the left),
  // which flat and gradient areas compress well after.
  const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
  // One extra byte per row holds the filter number: a 2-pixel RGB row takes 7.
  std::vector<uint8_t> filtered((rowBytes + 1) * static_cast<size_t>(height));
  uint8_t* out = filtered.data();
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    *out++ = 1;
    // The first pixel has no left neighbour and is kept whole. Differences wrap modulo 256: 5
    // after 250 gives 11.
    for (size_t i = 0; i < rowBytes; ++i)
      *out++ = static_cast<uint8_t>(row[i] - (i >= static_cast<size_t>(channels) ? row[i - static_cast<size_t>(channels)] : 0));
  }
  // Worst-case capacity going in; compress2 replaces it with the real length, used to trim below.
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()),
                Z_BEST_SPEED) != Z_OK)
    return {};
  packed.resize(packedSize);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header.push_back(8);                               // bits per channel
  header.push_back(channels == 4 ? 6 : 2);           // colour type: RGBA or RGB
  header.append(std::string("\0\0\0", 3));           // deflate, adaptive filters, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  return png;
}

}  // namespace eng::render_detail
