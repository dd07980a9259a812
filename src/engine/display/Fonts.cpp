/*
 * Finds a regular and a bold font file through fontconfig, opens them at the pixel sizes asked for
 * and measures text with them. The search may run on a worker thread; open() goes through ready(),
 * which joins that thread or searches on the spot, so the two paths are not read while they are
 * still being written. Open fonts are cached by size and weight together with their digit widths,
 * which lets numbers be measured by adding integers. If no font opens, measure() still gives an
 * estimated box.
 */
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "engine/display/Assets.h"

namespace eng {
namespace {

constexpr const char* kFallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Open sizes are few (a handful per screen); past this many the cache starts over.
constexpr std::size_t kMaxOpenFonts = 48;

bool isFile(const std::string& path) {
  // The error_code overload does not throw, so a path that cannot be examined simply counts as no
  // file.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string match(FcConfig* config, const char* name) {
  std::string found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (!pattern) return found;
  // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* font = FcFontMatch(config, pattern, &result)) {
    FcChar8* file = nullptr;
    // The string belongs to the font pattern, so it is copied into found before that pattern is
    // destroyed.
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file)
      found = reinterpret_cast<const char*>(file);
    FcPatternDestroy(font);
  }
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace

Fonts::Fonts(LogFn log, bool searchNow) : log_(std::move(log)) {
  if (TTF_Init() != 0 && log_) log_(std::string("text disabled: ") + TTF_GetError());
  if (searchNow) startSearch();
}

void Fonts::startSearch() {
  // Assigning to a std::thread that is still joinable would terminate the program, so a repeated
  // call does nothing.
  if (found_ || search_.joinable()) return;
  search_ = std::thread([this] { find(); });
}

void Fonts::find() {
  if (FcConfig* config = FcInitLoadConfigAndFonts()) {
    regular_ = match(config, "sans-serif");
    bold_ = match(config, "sans-serif:bold");
    FcConfigDestroy(config);
  }
  // Regular is settled first because bold falls back to it as the last resort.
  if (!isFile(regular_)) regular_ = isFile(kFallbackRegular) ? kFallbackRegular : "";
  if (!isFile(bold_)) bold_ = isFile(kFallbackBold) ? kFallbackBold : regular_;
}

void Fonts::ready() {
  if (found_) return;
  if (search_.joinable()) {
    // Joining also makes the worker's writes to regular_ and bold_ visible to this thread.
    search_.join();
  } else {
    find();
  }
  found_ = true;
  if (regular_.empty() && log_) log_("no system font found: texts are not drawn");
}

void Fonts::finishSearch() {
  if (search_.joinable()) search_.join();
}

Fonts::~Fonts() {
  finishSearch();  // never used: nothing to look for now
  // Fonts have to be closed while SDL_ttf is still initialised, hence before TTF_Quit.
  for (auto& [key, o] : open_) TTF_CloseFont(o.font);
  open_.clear();
  TTF_Quit();
}

// A miss on a full cache closes every cached font, so do not keep a font or digits pointer from an
// earlier call across another open().
Fonts::Open* Fonts::open(int pixelSize, bool bold) {
  ready();
  pixelSize = std::clamp(pixelSize, 1, 1000);
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = open_.find(key); it != open_.end()) return &it->second;
  if (open_.size() >= kMaxOpenFonts) {
    for (auto& [k, o] : open_) TTF_CloseFont(o.font);
    open_.clear();
  }
  // A reference, so switching to the fallback or clearing the path is remembered, and later sizes
  // do not retry a file that failed.
  std::string& path = bold ? bold_ : regular_;
  TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
  if (!f && !path.empty()) {
    // The matched file may be a format SDL_ttf cannot read: fall back once, then give up.
    const std::string fallback = bold ? kFallbackBold : kFallbackRegular;
    if (log_) log_("cannot open font " + path + ": " + TTF_GetError());
    path = (path != fallback && isFile(fallback)) ? fallback : "";
    if (!path.empty()) f = TTF_OpenFont(path.c_str(), pixelSize);
  }
  if (!f) return nullptr;
  return &open_.emplace(key, Open{f, std::nullopt}).first->second;
}

TTF_Font* Fonts::font(int pixelSize, bool bold) {
  Open* o = open(pixelSize, bold);
  return o ? o->font : nullptr;
}

const Fonts::Digits* Fonts::digits(int pixelSize, bool bold) {
  Open* o = open(pixelSize, bold);
  if (!o) return nullptr;
  if (!o->digits) {
    Digits d;
    for (int i = 0; i < 10; ++i) {
      const char glyph[2] = {static_cast<char>('0' + i), 0};
      int w = 0, h = 0;
      if (TTF_SizeUTF8(o->font, glyph, &w, &h) == 0) d.width[static_cast<std::size_t>(i)] = w;
    }
    d.height = TTF_FontHeight(o->font);
    o->digits = d;
  }
  return &*o->digits;
}

void Fonts::measure(const std::string& text, float size, bool bold, float& width, float& height) {
  const int points = std::max(1, static_cast<int>(std::lround(size)));
  // Fonts open at whole sizes, and k scales the result back to the exact one: size 14.4 is
  // measured at 14, and a width of 70 becomes 70 * 14.4 / 14 = 72.
  const float k = size > 0 ? size / static_cast<float>(points) : 0.0f;
  if (isDigits(text)) {
    if (const Digits* d = digits(points, bold)) {
      int w = 0;
      for (char c : text) w += d->width[static_cast<std::size_t>(c - '0')];
      width = static_cast<float>(w) * k;
      height = static_cast<float>(d->height) * k;
      return;
    }
  }
  TTF_Font* f = font(points, bold);
  if (!f) {
    // No font: a rough box so layouts still work.
    width = 0.55f * size * static_cast<float>(text.size());
    height = 1.2f * size;
    return;
  }
  int widest = 0, lines = 0;
  std::string_view rest = text;
  std::string line;
  while (true) {
    const auto nl = rest.find('\n');
    // The copy gives SDL_ttf the terminated string it needs. On the last line nl is npos, and
    // substr then takes all that is left.
    line.assign(rest.substr(0, nl));
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    // Empty lines add height but no width: "a\n\nb" counts three lines, so one font height plus
    // two line skips.
    ++lines;
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  width = static_cast<float>(widest) * k;
  height = static_cast<float>(TTF_FontHeight(f) + (lines - 1) * TTF_FontLineSkip(f)) * k;
}

}  // namespace eng
