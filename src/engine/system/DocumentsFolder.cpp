/*
 * Reads, replaces and sets aside files in one folder, leaving the file work itself to the files::
 * helpers. The constructor settles what this run may do: inUse_ makes write and moveAside refuse,
 * and a held lockFd_ is what lets removeStaleTemps act. failing_ is shared between the constructor
 * and write, so that one run of failures is reported once.
 */
#include "engine/system/DocumentsFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {
constexpr const char* kInUse = "the folder is in use by another copy of the game";
}

DocumentsFolder::DocumentsFolder(fs::path dir, bool lock, LogFn log)
    : dir_(std::move(dir)), log_(std::move(log)) {
  // Without a lock the folder is neither created nor claimed here; writes still go ahead, and
  // write creates the folder when needed.
  if (!lock) return;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec || !fs::is_directory(dir_, ec)) {
    notice_ = "documents folder " + dir_.string() +
              " cannot be created: " + (ec ? ec.message() : std::string("not a folder"));
    failing_ = true;  // the notice says it: the saves that fail from here say nothing more
    return;
  }
  // The lock is on the folder itself, so it adds no file to the player's folder.
  const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // With no descriptor there is nothing to lock: inUse_ stays false and lockFd_ stays -1.
  if (fd < 0) return;
  // LOCK_NB makes the call return at once instead of waiting for the other holder to finish.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    inUse_ = errno == EWOULDBLOCK;
    if (inUse_) {
      notice_ = "documents folder " + dir_.string() +
                " is in use by another copy of the game: this one plays on without saving";
    }
    return;
  }
  // Kept open for the object's whole life, because the lock lasts only as long as the descriptor.
  lockFd_ = fd;
}

DocumentsFolder::~DocumentsFolder() {
  if (lockFd_ >= 0) ::close(lockFd_);  // closing drops the lock
}

files::ReadResult DocumentsFolder::read(const std::string& name, std::size_t limit) const {
  return files::readRegular(dir_ / name, limit);
}

bool DocumentsFolder::write(const std::string& name, const std::string& text, std::string& why) {
  files::AtomicNames n = names(name);
  return write(n, text, why);
}

bool DocumentsFolder::write(files::AtomicNames& names, std::string_view text, std::string& why) {
  // Returns before failing_ is touched and logs nothing, as notice_ has already told the player.
  if (inUse_) {
    why = kInUse;
    return false;
  }
  std::error_code ec;
  bool ok = true;
  if (!fs::is_directory(dir_, ec)) {
    fs::create_directories(dir_, ec);
    if (ec) {
      why = ec.message();
      ok = false;
    }
  }
  if (ok) ok = files::writeAtomic(names, text, why);
  if (ok) {
    // A success arms the log line again, so the next failure after it is reported. Save results of
    // fail, fail, work, fail give two lines.
    failing_ = false;
    return true;
  }
  if (!failing_) {
    failing_ = true;
    if (log_)
      log_("cannot save " + names.name + " in " + dir_.string() + " (" + why +
           "): this run's progress is kept in memory only, until a save works");
  }
  return false;
}

std::optional<fs::path> DocumentsFolder::moveAside(const std::string& name, std::string& why) {
  if (inUse_) {
    why = kInUse;
    return std::nullopt;
  }
  return files::moveAside(dir_ / name, why);
}

void DocumentsFolder::removeStaleTemps(const std::string& name) {
  // Only the lock shows that a leftover temporary file is not another running game's save in
  // progress.
  if (lockFd_ >= 0) files::removeStaleTemps(dir_, name);
}

}  // namespace eng
