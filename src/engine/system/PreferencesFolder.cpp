#include "engine/system/PreferencesFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

PreferencesChoice choosePreferencesFolder(const std::string& appName, const PreferencesEnv& env) {
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (env.xdgDataHome && *env.xdgDataHome && fs::path(env.xdgDataHome).is_absolute()) {
    return {fs::path(env.xdgDataHome) / appName, {}};
  }
  if (env.home && *env.home) return {fs::path(env.home) / ".local" / "share" / appName, {}};
  const fs::path here = env.workingDir / (appName + "-data");
  return {here, "neither HOME nor XDG_DATA_HOME is set: saving in " + here.string()};
}

PreferencesChoice choosePreferencesFolder(const std::string& appName) {
  std::error_code ec;
  PreferencesEnv env;
  env.xdgDataHome = std::getenv("XDG_DATA_HOME");
  env.home = std::getenv("HOME");
  env.workingDir = fs::current_path(ec);
  return choosePreferencesFolder(appName, env);
}

namespace {

bool isFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(p, ec));
}

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

/// The newest file under `dir` (links not followed), leaving out its entry `skip`.
std::optional<fs::file_time_type> newestFile(const fs::path& dir, const std::string& skip = {}) {
  std::optional<fs::file_time_type> newest;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec),
       end;
       !ec && it != end; it.increment(ec)) {
    if (it.depth() == 0 && !skip.empty() && it->path().filename() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const auto t = it->last_write_time(fileEc);
    if (!fileEc && (!newest || t > *newest)) newest = t;
  }
  return newest;
}

/// Whether `dir` holds anything but its entry `skip`.
bool holdsMoreThan(const fs::path& dir, const std::string& skip) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename() != skip) return true;
  }
  return false;
}

/// `<dir>/<name>`, or the first of `<name>.2`, `<name>.3`... that is free.
fs::path freeName(const fs::path& dir, const std::string& name) {
  fs::path p = dir / name;
  for (int n = 2; present(p); ++n) p = dir / (name + "." + std::to_string(n));
  return p;
}

/// Holds another copy's lock off a folder while it moves (the lock goes with the folder).
class FolderLock {
 public:
  explicit FolderLock(const fs::path& dir) {
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      inUse_ = errno == EWOULDBLOCK;
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool inUse() const { return inUse_; }

 private:
  int fd_ = -1;
  bool inUse_ = false;
};

bool move(const fs::path& from, const fs::path& to, std::string& why) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) why = "cannot move " + from.string() + " to " + to.string() + ": " + ec.message();
  return !ec;
}

}  // namespace

std::string adoptDoubledFolder(const fs::path& dir, const std::string& appName) {
  const fs::path base = dir.parent_path();
  const fs::path doubled = dir / appName;
  // A move under way: the old folder out of the way, then this run's folder set aside.
  const fs::path moving = base / ("." + appName + "-moving");
  const fs::path setAside = base / ("." + appName + "-older");
  const std::string olderName = appName + ".older";
  const std::string failed = "saved files not moved yet (tried again at the next start): ";
  std::string why;

  // Leaves the folder set aside inside the new one, or drops it when it held nothing.
  auto keepSetAside = [&](fs::path& keptAt) {
    if (!isFolder(setAside)) return true;
    std::error_code ec;
    if (fs::is_empty(setAside, ec) && !ec) {
      fs::remove(setAside, ec);
      return true;
    }
    keptAt = freeName(dir, olderName);
    return move(setAside, keptAt, why);
  };

  fs::path keptAt;
  const bool pending = isFolder(moving);
  if (!isFolder(doubled) && !pending) {
    // Nothing to move, but a move that ended early may have one step left.
    if (isFolder(setAside) && isFolder(dir) && !keepSetAside(keptAt)) return failed + why;
    return keptAt.empty() ? "" : "older saved files kept in " + keptAt.string();
  }
  const fs::path old = pending ? moving : doubled;

  const FolderLock oldLock(old);
  const FolderLock dirLock(dir);
  if (oldLock.inUse() || dirLock.inUse()) {
    return "saved files not moved from " + doubled.string() +
           " yet: another copy of the game is using them";
  }

  const bool ownFiles = isFolder(dir) && holdsMoreThan(dir, appName);
  if (ownFiles) {
    const auto oldNewest = newestFile(old);
    const auto dirNewest = newestFile(dir, appName);
    if (dirNewest && (!oldNewest || *dirNewest > *oldNewest)) {
      // The folder in use now is the newer: the old one is kept inside it.
      keptAt = freeName(dir, olderName);
      if (!move(old, keptAt, why)) return failed + why;
      return "saved files in both " + dir.string() + " and " + doubled.string() +
             ": kept the newer ones in " + dir.string() + ", the older ones in " + keptAt.string();
    }
  }
  // The old folder becomes the folder: out of the way, this one aside, in its place.
  if (!pending && !move(doubled, moving, why)) return failed + why;
  if (isFolder(dir) && !move(dir, setAside, why)) return failed + why;
  if (!move(moving, dir, why)) return failed + why;
  if (!keepSetAside(keptAt)) return failed + why;
  if (keptAt.empty()) return "saved files moved from " + doubled.string() + " to " + dir.string();
  return "saved files in both " + dir.string() + " and " + doubled.string() +
         ": kept the newer ones (from " + doubled.string() + ") in " + dir.string() +
         ", the older ones in " + keptAt.string();
}

}  // namespace eng
