#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/system/SafeFile.h"

namespace eng {

/// The folder that holds the player's saved files, shared by everything that saves.
///
/// With `lock`, the folder is created when missing and claimed for this run (an flock on the
/// folder itself, dropped by the system however the run ends, even by a kill). A
/// second game started on the same folder does not get it: it plays on with its tables in
/// memory and writes, moves and removes nothing there (its notice() says so once), so two
/// games can never tear or roll back each other's files.
///
/// A write that fails is said in one line, and not again until a write works: a folder that
/// refuses every save costs one line however many saves a run makes.
class DocumentsFolder {
 public:
  using LogFn = std::function<void(const std::string&)>;
  DocumentsFolder(std::filesystem::path dir, bool lock, LogFn log);
  ~DocumentsFolder();
  DocumentsFolder(const DocumentsFolder&) = delete;
  DocumentsFolder& operator=(const DocumentsFolder&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
  /// False while another game holds the folder.
  bool writable() const { return !inUse_; }
  /// The last write failed and that was said; no write has worked since.
  bool failing() const { return failing_; }
  /// One line for the start of the run ("" when all is well): the folder cannot be created, or
  /// another game holds it.
  const std::string& notice() const { return notice_; }

  /// Reads a saved file (see files::readRegular).
  files::ReadResult read(const std::string& name, std::size_t limit = files::kTableLimit) const;
  /// Replaces a saved file atomically; creates the folder when it went missing. False (and the
  /// reason) when it could not, or when the folder is another game's.
  bool write(const std::string& name, const std::string& text, std::string& why);
  /// The names a later write of `name` needs: write(names, ...) then makes no heap allocation
  /// when it works.
  files::AtomicNames names(const std::string& name) const { return files::atomicNames(dir_, name); }
  bool write(files::AtomicNames& names, std::string_view text, std::string& why);
  /// Moves a damaged file aside (numbered ".corrupt" copies). Nothing moves while the folder is
  /// another game's.
  std::optional<std::filesystem::path> moveAside(const std::string& name, std::string& why);
  /// Clears what an interrupted save of `name` left behind, while this run holds the lock.
  void removeStaleTemps(const std::string& name);

 private:
  std::filesystem::path dir_;
  LogFn log_;
  std::string notice_;
  int lockFd_ = -1;
  bool inUse_ = false;
  bool failing_ = false;
};

}  // namespace eng
