/*
 * Reads, writes, lists and removes run files in one folder under the documents folder, and turns
 * to a map in memory when that folder's name is held by something else. The operations on files
 * ask onDisk() first, and its answer can change only one way: once inMemory_ is set, it stays set
 * for the object's life. Runs already on disk are not copied over, so the map starts empty. write,
 * remove and removeStaleTemps also do nothing unless writable() holds.
 */
#include "game/desktop/runs/runsFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "engine/system/DocumentsFolder.h"

namespace lumidor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempMark = ".tmp-";

const char* kindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a link";
  if (S_ISREG(mode)) return "a file";
  return "not a folder";
}

}  // namespace

RunsFolder::RunsFolder(eng::DocumentsFolder& documents, LogFn log)
    : documents_(documents), log_(std::move(log)) {}

bool RunsFolder::writable() const { return documents_.writable(); }

bool RunsFolder::onDisk() {
  if (inMemory_) return false;
  const fs::path dir = documents_.path() / kName;
  struct stat st {};
  // lstat looks at the name itself, so a link to a folder counts as a link. A failed lstat, as
  // when nothing is there yet, still means disk; write() makes the folder.
  if (::lstat(dir.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return true;
  inMemory_ = true;
  if (log_)
    log_(std::string("runs: ") + dir.string() + " is " + kindOf(st.st_mode) +
         ", not a folder of its own: nothing is saved through it, and this session's runs are " +
         "kept in memory until the game quits");
  return false;
}

eng::files::ReadResult RunsFolder::read(const std::string& name, std::size_t limit) {
  if (!onDisk()) {
    eng::files::ReadResult r;
    if (auto it = memory_.find(name); it != memory_.end()) {
      r.status = eng::files::ReadStatus::Read;
      r.text = it->second;
    }
    return r;
  }
  return documents_.read(std::string(kName) + "/" + name, limit);
}

bool RunsFolder::write(const std::string& name, const std::string& text, std::string& why) {
  if (!writable()) return false;
  if (onDisk()) {
    std::error_code ec;
    fs::create_directories(documents_.path(), ec);
    // mkdir never follows a link: whatever holds the name already stays, and is looked at again.
    ::mkdir((documents_.path() / kName).c_str(), 0755);
  }
  // Asked again because the name may have been taken by something else by the time mkdir ran.
  if (!onDisk()) {
    memory_[name] = text;
    return true;
  }
  return documents_.write(std::string(kName) + "/" + name, text, why);
}

std::optional<std::string> RunsFolder::moveAside(const std::string& name, std::string& why) {
  // The entry is dropped, yet the answer is nothing, as there is no new file name to give.
  if (!onDisk()) {
    memory_.erase(name);
    why = "kept in memory only";
    return std::nullopt;
  }
  const auto aside = documents_.moveAside(std::string(kName) + "/" + name, why);
  if (!aside) return std::nullopt;
  return aside->filename().string();
}

std::vector<RunsFolder::Entry> RunsFolder::list() {
  std::vector<Entry> out;
  if (!onDisk()) {
    for (const auto& [name, text] : memory_) out.push_back({name, true});
    return out;
  }
  std::error_code ec;
  // An error ends the walk and keeps the entries found so far; a folder that is not there gives an
  // empty list.
  for (fs::directory_iterator it(documents_.path() / kName, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code typeEc;
    const bool regular = it->symlink_status(typeEc).type() == fs::file_type::regular;
    out.push_back({it->path().filename().string(), regular && !typeEc});
  }
  return out;
}

void RunsFolder::remove(const std::string& name) {
  if (!writable()) return;
  if (!onDisk()) {
    memory_.erase(name);
    return;
  }
  const fs::path file = documents_.path() / kName / name;
  struct stat st {};
  if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(file.c_str());
}

void RunsFolder::removeStaleTemps(const std::function<bool(const std::string&)>& ours) {
  if (!writable() || !onDisk()) return;
  std::vector<std::string> owners;
  for (const Entry& e : list()) {
    // "run-000042.replay.tmp-x" yields the owner "run-000042.replay", and `ours` sees only that
    // part.
    const auto mark = e.name.find(kTempMark);
    if (mark != std::string::npos && ours(e.name.substr(0, mark)))
      owners.push_back(e.name.substr(0, mark));
  }
  for (const std::string& name : owners)
    eng::files::removeStaleTemps(documents_.path() / kName, name);
}

}  // namespace lumidor
