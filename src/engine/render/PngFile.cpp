#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/system/SafeFile.h"

namespace eng {

namespace {

// An SDL stream that appends what is written to a string (SDL2 has no growable memory one).
Sint64 sizeOf(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
}
Sint64 seekIn(SDL_RWops* rw, Sint64 offset, int whence) {
  // The encoder only ever asks where it stands.
  return offset == 0 && whence == RW_SEEK_CUR ? sizeOf(rw) : -1;
}
size_t readNone(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t append(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  static_cast<std::string*>(rw->hidden.unknown.data1)
      ->append(static_cast<const char*>(data), size * count);
  return count;
}
int closeNone(SDL_RWops*) { return 0; }

}  // namespace

bool writePng(SDL_Surface& surface, const std::filesystem::path& file, std::string& why) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    why = "not a regular file";
    return false;
  }
  std::string png;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    why = SDL_GetError();
    return false;
  }
  rw->size = sizeOf;
  rw->seek = seekIn;
  rw->read = readNone;
  rw->write = append;
  rw->close = closeNone;
  rw->hidden.unknown.data1 = &png;
  const bool encoded = IMG_SavePNG_RW(&surface, rw, 0) == 0;
  SDL_FreeRW(rw);
  if (!encoded || png.empty()) {
    why = encoded ? "nothing encoded" : SDL_GetError();
    return false;
  }
  // A link named on the command line is written through, as the player meant it.
  std::filesystem::path target = file;
  for (int hop = 0;
       hop < 8 && std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec)); ++hop) {
    const std::filesystem::path to = std::filesystem::read_symlink(target, ec);
    if (ec) break;
    target = to.is_absolute() ? to : target.parent_path() / to;
  }
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  return files::writeAtomic(folder, target.filename().string(), png, why);
}

}  // namespace eng
