#pragma once

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace eng {

/// Writes `surface` as a PNG at `file`. The picture is encoded in memory, then saved as the
/// player's files are (a temp file beside it, synced, renamed over it), so a full disk or a
/// failed write is reported, never a torn file. Only a regular file or a new name is written
/// (a link, to where it leads): a device, a FIFO or a folder at `file` is refused. False with
/// the reason in `why`.
bool writePng(SDL_Surface& surface, const std::filesystem::path& file, std::string& why);

}  // namespace eng
