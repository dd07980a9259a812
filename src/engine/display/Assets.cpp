#include "engine/display/Assets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "engine/display/PngHeader.h"

namespace eng {
namespace {

// Level scenery comes in a handful of big pictures: a few threads decode them side by side.
constexpr unsigned kMaxDecoders = 3;

bool allOpaque(const SDL_Surface* s) {
  // RGBA32 is R, G, B, A in memory on every platform.
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      if (row[4 * x + 3] != 255) return false;
    }
  }
  return true;
}

/// The file's pixels in one layout for every picture (so textures and tests see the same
/// thing), or null with the reason in `error`. Any thread.
SDL_Surface* decodeFile(const std::filesystem::path& full, std::string& error) {
  SDL_Surface* loaded = IMG_Load(full.string().c_str());
  if (!loaded) {
    error = IMG_GetError();
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) error = SDL_GetError();
  return rgba;
}

}  // namespace

Picture::~Picture() {
  if (surface) SDL_FreeSurface(surface);
}

Assets::Assets(std::filesystem::path root, LogFn log)
    : root_(std::move(root)), log_(std::move(log)) {}

Assets::~Assets() { setBackgroundDecoding(false); }

void Assets::setBackgroundDecoding(bool on) {
  if (on == background_) return;
  background_ = on;
  if (on) {
    quit_ = false;
    const unsigned n = std::clamp(std::thread::hardware_concurrency() / 2, 1u, kMaxDecoders);
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
    return;
  }
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
  workers_.clear();
  // Whatever was still queued is decoded here, so every picture ends up ready.
  for (Picture* p : queue_) decode(*p);
  queue_.clear();
  update();
}

void Assets::decode(Picture& pic) {
  std::string error;
  SDL_Surface* s = decodeFile(path(pic.file), error);
  if (s) {
    pic.surface = s;
    pic.pixelWidth = s->w;
    pic.pixelHeight = s->h;
    pic.opaque = allOpaque(s);
  } else {
    pic.failed = true;
    std::lock_guard lock(mutex_);
    lines_.push_back("unreadable image: " + pic.file + " (" + error + ")");
  }
  pic.ready.store(true, std::memory_order_release);
}

void Assets::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
    if (quit_) break;
    Picture* p = queue_.front();
    queue_.pop_front();
    ++busy_;
    lock.unlock();
    decode(*p);
    lock.lock();
    --busy_;
    if (queue_.empty() && busy_ == 0) idle_.notify_all();
  }
  lock.unlock();
  SDL_TLSCleanup();  // SDL keeps this thread's error text until told
}

const Picture* Assets::picture(std::string_view name) {
  if (auto it = pictures_.find(name); it != pictures_.end()) {
    Picture* p = it->second.get();
    if (p) {
      // Asked for: no longer only ahead. Let go unused, it is decoded again aside.
      p->askedAt = scenesEntered_;
      ahead_.erase(p);
      std::erase(dropLater_, p);
      if (std::erase(dropped_, p) > 0 && background_) {
        queue(*p);
      } else if (p->textureGone) {
        decodeAside(*p);  // a scene entered again after its textures went
      }
    }
    return p;
  }
  const std::string file(name);  // the first ask only: later ones find it without a copy
  std::unique_ptr<Picture> pic;
  std::error_code ec;
  std::string refused;
  if (!std::filesystem::is_regular_file(path(file), ec)) {
    if (log_) log_("missing image: " + file);
  } else if (int w = 0, h = 0; !pngSizeAcceptable(path(file), refused, &w, &h)) {
    // Told from the header alone, before any thread spends memory on it.
    if (log_) log_("unreadable image: " + file + " (" + refused + ")");
  } else {
    pic = std::make_unique<Picture>();
    pic->file = file;
    pic->askedAt = scenesEntered_;
    pic->pixelWidth = w;
    pic->pixelHeight = h;
    if (background_) {
      queue(*pic);
    } else {
      // Nothing may ever draw it (a headless run): decoded when a renderer first asks.
      pic->ready.store(true, std::memory_order_release);
    }
  }
  const Picture* result = pic.get();
  pictures_.emplace(file, std::move(pic));  // a failure is remembered too: one line per file
  return result;
}

int Assets::prefetch(const std::string& folder) {
  if (!background_) return 0;
  std::error_code ec;
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(path(folder), ec)) {
    if (e.path().extension() == ".png")
      files.push_back(folder + "/" + e.path().filename().string());
  }
  std::sort(files.begin(), files.end());  // the same order every run
  int queued = 0;
  for (const std::string& file : files) {
    auto it = pictures_.find(file);
    if (it == pictures_.end()) {
      if (const Picture* made = picture(file)) {
        ahead_[find(*made)] = scenesEntered_;
        ++queued;
      }
      continue;
    }
    Picture* p = it->second.get();
    if (!p) continue;
    if (auto a = ahead_.find(p); a != ahead_.end()) {
      a->second = scenesEntered_;  // asked ahead again: kept for the next scene too
      std::erase(dropLater_, p);
      continue;
    }
    // Let go after its texture was made (and that texture may be gone), or let go unused:
    // decoded again aside.
    if (!p->ready.load(std::memory_order_acquire) || p->failed || p->surface) continue;
    std::erase(dropped_, p);
    queue(*p);
    ahead_[p] = scenesEntered_;
    ++queued;
  }
  return queued;
}

void Assets::queue(Picture& picture) {
  picture.ready.store(false, std::memory_order_release);
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(&picture);
  }
  wake_.notify_one();
}

bool Assets::letGo(Picture& picture) {
  if (!picture.ready.load(std::memory_order_acquire)) {
    std::lock_guard lock(mutex_);
    const auto it = std::find(queue_.begin(), queue_.end(), &picture);
    if (it == queue_.end()) return false;  // a worker has it
    queue_.erase(it);
  } else if (picture.failed) {
    return true;  // holds nothing, and is not worth a second try
  }
  if (picture.surface) SDL_FreeSurface(picture.surface);
  picture.surface = nullptr;
  picture.ready.store(true, std::memory_order_release);  // known: nothing to wait for
  dropped_.push_back(&picture);
  return true;
}

void Assets::sceneEntered() {
  for (auto it = ahead_.begin(); it != ahead_.end();) {
    if (it->second == scenesEntered_) {
      ++it;
      continue;
    }
    Picture* p = it->first;
    if (!letGo(*p)) dropLater_.push_back(p);
    it = ahead_.erase(it);
  }
  // A texture holds what was drawn; what an earlier scene asked for and never drew goes with it.
  for (const auto& [file, pic] : pictures_) {
    Picture* p = pic.get();
    if (!background_ || !p || p->askedAt == scenesEntered_ || ahead_.count(p) > 0) continue;
    if (std::find(dropLater_.begin(), dropLater_.end(), p) != dropLater_.end()) continue;
    if (p->ready.load(std::memory_order_acquire) && (p->failed || !p->surface)) continue;
    if (!letGo(*p)) dropLater_.push_back(p);
  }
  ++scenesEntered_;
}

Picture* Assets::find(const Picture& picture) {
  auto it = pictures_.find(picture.file);
  return it != pictures_.end() && it->second.get() == &picture ? it->second.get() : nullptr;
}

SDL_Surface* Assets::pixels(const Picture& picture) {
  Picture* p = find(picture);
  if (!p) return nullptr;
  if (!p->ready.load(std::memory_order_acquire)) waitForDecodes();
  if (!p->surface && !p->failed) {
    // Never decoded yet (headless), or let go earlier and asked for by a second renderer.
    std::string error;
    p->surface = decodeFile(path(p->file), error);
    if (p->surface) {
      p->opaque = allOpaque(p->surface);
    } else {
      p->failed = true;
      if (log_) log_("unreadable image: " + p->file + " (" + error + ")");
    }
  }
  return p->surface;
}

void Assets::textureDropped(const Picture& picture) {
  if (Picture* p = find(picture)) p->textureGone = true;
}

bool Assets::decodeAside(const Picture& picture) {
  Picture* p = find(picture);
  if (!p || !background_ || !p->ready.load(std::memory_order_acquire) || p->failed || p->surface)
    return false;
  p->textureGone = false;
  std::erase(dropped_, p);
  queue(*p);
  return true;
}

void Assets::releasePixels(const Picture& picture) {
  Picture* p = find(picture);
  if (!p || !p->ready.load(std::memory_order_acquire) || !p->surface) return;
  SDL_FreeSurface(p->surface);
  p->surface = nullptr;
}

void Assets::waitForDecodes() {
  if (!background_) return;
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

void Assets::update() {
  // Let go while a worker was decoding it: its pixels go as soon as they are there.
  std::erase_if(dropLater_, [this](Picture* p) {
    return p->ready.load(std::memory_order_acquire) && letGo(*p);
  });
  std::vector<std::string> lines;
  {
    std::lock_guard lock(mutex_);
    lines.swap(lines_);
  }
  for (const std::string& l : lines) {
    if (log_) log_(l);
  }
}

std::size_t Assets::pixelBytes(std::string_view folder) const {
  std::size_t bytes = 0;
  for (const auto& [file, p] : pictures_) {
    if (!folder.empty() &&
        (file.size() <= folder.size() || file.compare(0, folder.size(), folder) != 0 ||
         file[folder.size()] != '/'))
      continue;
    if (p && p->ready.load(std::memory_order_acquire) && p->surface) {
      bytes +=
          static_cast<std::size_t>(p->surface->pitch) * static_cast<std::size_t>(p->surface->h);
    }
  }
  return bytes;
}

}  // namespace eng
