#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Reading and writing the small files a player's folder holds, without trusting what sits at
/// their names: only regular files of a bounded size are read (a FIFO, a device or a folder is
/// never opened for reading), and files are replaced by a uniquely named temp file created
/// exclusively beside them, so a link or a second game cannot redirect or tear a save.
namespace eng::files {

/// Saved tables are a few hundred bytes; anything past this is not one of ours.
inline constexpr std::size_t kTableLimit = 256 * 1024;
/// Deepest nesting of arrays and objects a saved table may have.
inline constexpr int kTableDepth = 16;

enum class ReadStatus { Read, Missing, NotRegular, TooBig, Failed };

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string text;  ///< the whole file when Read
  std::string why;   ///< what is wrong otherwise ("a FIFO", "larger than 262144 bytes", errno)
};

/// Reads `file` whole when it is a regular file (links followed) of at most `limit` bytes.
/// Never blocks: a FIFO or a device is refused before it is opened.
ReadResult readRegular(const std::filesystem::path& file, std::size_t limit);

/// Replaces `folder / name` with `text`: a new temp file "NAME.tmp-XXXXXX" created with
/// O_EXCL (so never through a link), written, synced, renamed over the old file, and the
/// folder synced. A crash leaves the old file or the new one. False with the reason in `why`;
/// the temp file is removed then.
bool writeAtomic(const std::filesystem::path& folder, const std::string& name,
                 const std::string& text, std::string& why);

/// The paths one file's atomic replacement needs, made ahead of the save: a writeAtomic
/// through them makes no heap allocation (its failure's reason aside).
struct AtomicNames {
  std::string name;    ///< NAME
  std::string folder;  ///< FOLDER
  std::string target;  ///< FOLDER/NAME
  std::string temp;    ///< FOLDER/NAME.tmp-XXXXXX, filled in afresh by each write
};
AtomicNames atomicNames(const std::filesystem::path& folder, const std::string& name);
bool writeAtomic(AtomicNames& names, std::string_view text, std::string& why);

/// Moves a damaged file to the first free "NAME.corrupt", "NAME.corrupt2", ... beside it, never
/// over an earlier copy. The new path, or nothing (with the reason in `why`).
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& why);

/// Removes temp files that an interrupted save of `name` left in `folder` (regular files named
/// by writeAtomic only). Call only while this run owns the folder.
void removeStaleTemps(const std::filesystem::path& folder, const std::string& name);

/// False when arrays and objects nest deeper than `maxDepth` anywhere in the JSON text (strings
/// are skipped). Cheap enough to run before parsing, so a hostile file never builds a deep tree.
bool jsonDepthWithin(std::string_view text, int maxDepth);

/// `word` made safe to echo in a one-line message: in single quotes, control and non-ASCII
/// bytes as \xNN, cut after `limit` bytes of the original with "..." at the end.
std::string quoted(std::string_view word, std::size_t limit = 40);

}  // namespace eng::files
