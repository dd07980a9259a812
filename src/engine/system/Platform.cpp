/*
 * Carries out quit and link requests and picks the folder for saved files. Both requests are
 * traced, and a link is checked before SDL is asked to open it. quit only sets a flag, which
 * callers read through quitRequested. Choosing the folder can also move older saved files into it.
 */
#include "engine/system/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/system/PreferencesFolder.h"

namespace eng {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
  for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
    if (i >= s.size()) return false;
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// Only web links with something after the scheme, and nothing a launcher could split on.
bool isWebLink(const std::string& url) {
  std::size_t rest = 0;
  if (startsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (startsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (url.size() <= rest) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Without the cast, a byte of 0x80 or more could be negative where char is signed and count as
    // below 0x20; as it is, UTF-8 text passes.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

}  // namespace

// documents_ is declared first and so is given log before log_ moves it away.
Platform::Platform(std::filesystem::path documents, Trace& trace, bool headless,
                   std::function<void(const std::string&)> log)
    : documents_(std::move(documents), true, log),
      trace_(trace),
      headless_(headless),
      log_(std::move(log)) {}

std::filesystem::path Platform::defaultDocumentsDir(const std::string& appName,
                                                    std::vector<std::string>& notices) {
  PreferencesChoice choice = choosePreferencesFolder(appName);
  if (!choice.notice.empty()) {
    notices.push_back(choice.notice);
    return choice.dir;  // no earlier folder to look for in a stand-in place
  }
  if (std::string moved = adoptDoubledFolder(choice.dir, appName); !moved.empty())
    notices.push_back(moved);
  return choice.dir;
}

void Platform::quit() {
  if (quit_) return;
  quit_ = true;
  trace_.event("quit");
}

void Platform::openURL(const std::string& url) {
  if (!isWebLink(url)) {
    trace_.event("link", {{"url", url}, {"refused", true}});
    if (log_) log_("link refused (only http and https links open): " + url);
    return;
  }
  trace_.event("link", {{"url", url}});
  if (headless_) return;
  if (SDL_OpenURL(url.c_str()) != 0 && log_) {
    log_("link: cannot open " + url + ": " + SDL_GetError());
  }
}

}  // namespace eng
