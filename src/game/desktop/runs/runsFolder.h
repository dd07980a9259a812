#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/SafeFile.h"

namespace eng {
class DocumentsFolder;
}

namespace lumidor {

/// Where the kept runs live: "runs/" in the documents folder, a real folder of its own. When
/// that name holds anything else (a link to another folder, a file), nothing through it is
/// read, written or removed: one line says so, and the runs of this session are kept in memory
/// until the game quits. Names are one level deep ("run-000042.replay").
class RunsFolder {
 public:
  using LogFn = std::function<void(const std::string&)>;
  static constexpr const char* kName = "runs";

  RunsFolder(eng::DocumentsFolder& documents, LogFn log);

  /// False while another game holds the documents folder: nothing is written or removed then.
  bool writable() const;
  bool inMemory() const { return inMemory_; }

  eng::files::ReadResult read(const std::string& name, std::size_t limit);
  /// Saves atomically (see DocumentsFolder::write), making the folder when it is missing.
  bool write(const std::string& name, const std::string& text, std::string& why);
  /// Moves a damaged file aside; its new name, or nothing with the reason in `why`.
  std::optional<std::string> moveAside(const std::string& name, std::string& why);

  struct Entry {
    std::string name;
    bool regular;  ///< a plain file (not a link, a FIFO, a folder)
  };
  std::vector<Entry> list();
  /// Removes a plain file of that name; a link or anything else there stays.
  void remove(const std::string& name);
  /// Clears what interrupted saves of names for which `ours` holds left behind.
  void removeStaleTemps(const std::function<bool(const std::string&)>& ours);

 private:
  /// True while "runs" is a real folder or not there yet; the first time it is neither, says so
  /// and keeps everything in memory from then on.
  bool onDisk();

  eng::DocumentsFolder& documents_;
  LogFn log_;
  bool inMemory_ = false;
  std::map<std::string, std::string> memory_;
};

}  // namespace lumidor
