/*
 * Reads small files within a size bound and replaces them whole through a temp file. A read checks
 * what the name points to before opening it, checks the open descriptor again, then collects text
 * up to the limit. A write fills a temp file beside the target, syncs it and renames it into
 * place. The cleanup of leftovers recognises those temp files by the same mark and suffix length,
 * so naming and cleanup must change together. Failures come back as a status or false with a
 * reason, not as a crash of the caller's flow.
 */
#include "engine/system/SafeFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace eng::files {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempMark = ".tmp-";
constexpr std::size_t kTempSuffix = 6;  // mkstemp's XXXXXX

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// write() may take only part of the text: if 4096 of 10000 bytes go out, the loop continues with
// the other 5904. Empty text succeeds without a call. On failure errno is left for the caller to
// report.
bool writeAll(int fd, std::string_view text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

ReadResult readRegular(const fs::path& file, std::size_t limit) {
  ReadResult r;
  struct stat st {};
  // stat follows links, so a link is judged by its destination. The early return for a missing
  // file relies on ReadResult starting out as Missing.
  if (::stat(file.c_str(), &st) != 0) {
    // Missing (a dangling link too, or a folder that is not there: nothing to read).
    if (errno == ENOENT || errno == ENOTDIR) return r;
    r.status = ReadStatus::Failed;
    r.why = std::strerror(errno);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.status = ReadStatus::NotRegular;
    r.why = kindOf(st.st_mode);
    return r;
  }
  // A file of exactly `limit` bytes is still accepted.
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    r.status = ReadStatus::TooBig;
    r.why = "larger than " + std::to_string(limit) + " bytes";
    return r;
  }
  // O_NONBLOCK: should the name turn into a FIFO between stat and open, open still returns.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    r.status = ReadStatus::Failed;
    r.why = std::strerror(errno);
    return r;
  }
  // The name may have been given to something else since stat, so this asks about the descriptor
  // that will really be read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    r.status = ReadStatus::NotRegular;
    r.why = kindOf(st.st_mode);
    ::close(fd);
    return r;
  }
  std::string text;
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.status = ReadStatus::Failed;
      r.why = std::strerror(errno);
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    // Checked after every chunk, so the text exceeds the limit by at most one buffer before
    // reading stops.
    if (text.size() > limit) {  // it grew while we read
      r.status = ReadStatus::TooBig;
      r.why = "larger than " + std::to_string(limit) + " bytes";
      ::close(fd);
      return r;
    }
  }
  ::close(fd);
  r.status = ReadStatus::Read;
  r.text = std::move(text);
  return r;
}

// Folder "saves" and name "a.json" give the target "saves/a.json" and the temp
// "saves/a.json.tmp-XXXXXX". Sharing a folder lets rename swap the files in one step.
AtomicNames atomicNames(const fs::path& folder, const std::string& name) {
  AtomicNames n;
  n.name = name;
  n.folder = folder.string();
  n.target = (folder / name).string();
  n.temp = n.target + kTempMark + std::string(kTempSuffix, 'X');
  return n;
}

bool writeAtomic(const fs::path& folder, const std::string& name, const std::string& text,
                 std::string& why) {
  AtomicNames names = atomicNames(folder, name);
  return writeAtomic(names, text, why);
}

bool writeAtomic(AtomicNames& names, std::string_view text, std::string& why) {
  // mkostemp fills in the X's: put them back, so the names serve every save.
  std::fill(names.temp.end() - kTempSuffix, names.temp.end(), 'X');
  // mkostemp opens with O_CREAT | O_EXCL: an existing name, a link included, is never reused.
  const int fd = ::mkostemp(names.temp.data(), O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  // mkostemp creates the file as 0600, hence the fchmod. The sync must come before the rename, or
  // a crash could leave the final name on contents that never reached the disk.
  bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
  // Kept now because close and unlink below may overwrite errno.
  int savedErrno = errno;
  // close can report a late write error, but an earlier failure keeps its own reason.
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (ok && ::rename(names.temp.c_str(), names.target.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    why = std::strerror(savedErrno);
    ::unlink(names.temp.c_str());
    return false;
  }
  // The rename reaches the disk with the folder's entry.
  const int dir = ::open(names.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<fs::path> moveAside(const fs::path& file, std::string& why) {
  const std::string base = file.string() + ".corrupt";
  // Tries ".corrupt", then ".corrupt2" up to ".corrupt999".
  for (int n = 1; n < 1000; ++n) {
    const fs::path aside = n == 1 ? fs::path(base) : fs::path(base + std::to_string(n));
    struct stat st {};
    // lstat also sees a dangling link as a taken name.
    if (::lstat(aside.c_str(), &st) == 0) continue;  // an earlier copy: keep it
    if (errno != ENOENT) {
      why = std::strerror(errno);
      return std::nullopt;
    }
    if (::rename(file.c_str(), aside.c_str()) != 0) {
      why = std::strerror(errno);
      return std::nullopt;
    }
    return aside;
  }
  why = "too many damaged copies kept already";
  return std::nullopt;
}

void removeStaleTemps(const fs::path& folder, const std::string& name) {
  const std::string prefix = name + kTempMark;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // The length must match exactly: for the name "a", only 12-character entries starting with
    // "a.tmp-" qualify.
    if (entry.size() != prefix.size() + kTempSuffix || entry.rfind(prefix, 0) != 0) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    ::unlink(it->path().c_str());
  }
}

// Counts nesting only and does not validate: bracket kinds are not matched, and a stray closer
// never takes the depth below zero. With maxDepth 2, "[[1]]" passes and "[[[" stops at its third
// bracket.
bool jsonDepthWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

std::string quoted(std::string_view word, std::size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "'";
  const std::size_t n = word.size() < limit ? word.size() : limit;
  for (std::size_t i = 0; i < n; ++i) {
    // Plain char may be signed; a negative value would index outside kHex.
    const auto u = static_cast<unsigned char>(word[i]);
    // The quote and backslash are escaped too, so the word cannot appear to end early or imitate
    // an escape. A newline becomes \x0a.
    if (u < 0x20 || u >= 0x7f || u == '\'' || u == '\\') {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += static_cast<char>(u);
    }
  }
  if (word.size() > limit) out += "...";
  out += '\'';
  return out;
}

}  // namespace eng::files
