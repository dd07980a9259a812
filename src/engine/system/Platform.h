#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/system/DocumentsFolder.h"
#include "engine/system/Trace.h"

namespace eng {

/// Quit, links and the documents folder.
class Platform {
 public:
  /// `documents` is created when missing and claimed for this run (see DocumentsFolder); when
  /// that fails, or another game holds it, the reason is kept in documentsError() (the engine
  /// logs it) and the run goes on with its tables in memory.
  Platform(std::filesystem::path documents, Trace& trace, bool headless,
           std::function<void(const std::string&)> log = {});
  /// Ends the run after the current frame. Traced {"event":"quit"} (once).
  void quit();
  bool quitRequested() const { return quit_; }
  /// Opens a URL in the browser (SDL_OpenURL; the URL is data, never run through a shell).
  /// Only http and https links without spaces or control characters are opened; others are
  /// refused with a log line. Traced {"event":"link","url":...}; headless: traced only.
  void openURL(const std::string& url);
  const std::filesystem::path& documentsDir() const { return documents_.path(); }
  DocumentsFolder& documents() { return documents_; }
  const std::string& documentsError() const { return documents_.notice(); }
  bool headless() const { return headless_; }

  /// The folder of `appName`'s saved files when none is named (see choosePreferencesFolder),
  /// with the files of an earlier build's folder moved in (adoptDoubledFolder). `notices` gets
  /// what the player is told of it, one line each ("" when nothing is worth a line).
  static std::filesystem::path defaultDocumentsDir(const std::string& appName,
                                                   std::vector<std::string>& notices);

 private:
  DocumentsFolder documents_;
  Trace& trace_;
  bool headless_;
  std::function<void(const std::string&)> log_;
  bool quit_ = false;
};

}  // namespace eng
