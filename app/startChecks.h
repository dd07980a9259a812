#pragma once

// What the command line asks that can be told impossible before a run starts: a start refused
// here plays nothing and creates nothing (no documents folder, no trace).

#include <optional>
#include <string>

#include "engine/App.h"

namespace lumidor {

struct StartRefusal {
  int status;        ///< the exit status
  std::string line;  ///< the one line for stderr
};

/// The replay and the first scene (empty: a level file's, read already): a bad one is exit 2.
std::optional<StartRefusal> checkInputs(const eng::EngineOptions& options,
                                        const std::string& firstScene);
/// The files the run writes: a trace or a screenshot that cannot be written (or a screenshot
/// after the last frame of --frames) is exit 1, a recording into a folder or a missing folder
/// exit 2.
std::optional<StartRefusal> checkOutputs(const eng::EngineOptions& options);

/// Why `file` cannot be created or replaced: it is a folder, or its folder is missing (unless
/// `makesFolders`, as a screenshot does) or not writable; nothing when it can.
std::optional<std::string> unwritable(const std::filesystem::path& file, bool makesFolders);

}  // namespace lumidor
