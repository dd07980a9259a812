/*
 * Judges a picture by its first 24 bytes alone, checking signature, chunk name and claimed size in
 * that order.
 */
#include "engine/display/PngHeader.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace eng {

namespace {

std::uint32_t bigEndian(const unsigned char* p) {
  // Each byte is widened before shifting, so a top byte of 128 or more cannot overflow a signed
  // int.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

}  // namespace

bool pngSizeAcceptable(const std::filesystem::path& file, std::string& why, int* width,
                       int* height) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  unsigned char head[24] = {};
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(head), sizeof head);
  // A file that is missing or shorter than 24 bytes fails on the count.
  if (in.gcount() != static_cast<std::streamsize>(sizeof head) ||
      std::memcmp(head, kSignature, sizeof kSignature) != 0 || std::memcmp(head + 12, "IHDR", 4)) {
    why = "not a PNG";
    return false;
  }
  const std::uint32_t w = bigEndian(head + 16);
  const std::uint32_t h = bigEndian(head + 20);
  // 8192 x 4096 passes the side limits, but its 33554432 pixels exceed the 16777216 allowed.
  if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
      static_cast<unsigned long long>(w) * h > kMaxPicturePixels) {
    why = "its header claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
    return false;
  }
  // Reached only on success, so a rejected file leaves both outputs untouched.
  if (width) *width = static_cast<int>(w);
  if (height) *height = static_cast<int>(h);
  return true;
}

}  // namespace eng
