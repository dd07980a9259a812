#pragma once

#include <filesystem>
#include <string>

namespace eng {

/// Largest picture side and area the game will decode: far above any asset (the largest is a
/// few thousand pixels wide), far below what a hostile header can ask for.
inline constexpr unsigned kMaxPictureSide = 8192;
inline constexpr unsigned long long kMaxPicturePixels = 16ULL * 1024 * 1024;

/// Checks a PNG's size from its header (the IHDR chunk, the first 24 bytes) before anything
/// decodes it, so a tiny file claiming 30000 x 30000 pixels never allocates gigabytes. False,
/// with why in `why`, for a file that is not a PNG or whose size is zero or past the limits.
/// The size read goes to `width` and `height` when given.
bool pngSizeAcceptable(const std::filesystem::path& file, std::string& why, int* width = nullptr,
                       int* height = nullptr);

}  // namespace eng
