#pragma once

#include <filesystem>
#include <string>

namespace eng {

/// What the choice of the saved files' folder reads from the environment.
struct PreferencesEnv {
  const char* xdgDataHome = nullptr;  ///< $XDG_DATA_HOME (used when absolute)
  const char* home = nullptr;         ///< $HOME
  std::filesystem::path workingDir;   ///< where a run without either saves
};

struct PreferencesChoice {
  std::filesystem::path dir;
  std::string notice;  ///< one line when the folder is not the usual one ("" otherwise)
};

/// The folder of the app's saved files when none is named: $XDG_DATA_HOME/<app>, else
/// ~/.local/share/<app>, else <app>-data in the working folder (which the notice says).
PreferencesChoice choosePreferencesFolder(const std::string& appName, const PreferencesEnv& env);

/// The same for this process's environment.
PreferencesChoice choosePreferencesFolder(const std::string& appName);

/// Earlier builds saved in <dir>/<app>, the app's name taken twice. Moves that folder up to
/// `dir` once, each step a rename, so that a run killed at any point leaves every file in
/// one of the two places and the next start finishes the move. When `dir` holds saved files
/// of its own too, the newer set (by its newest file) becomes `dir` and the other is kept
/// whole in <dir>/<app>.older. Nothing moves while another copy of the game holds either
/// folder. Returns the one line that says what happened ("" when there was nothing to move).
std::string adoptDoubledFolder(const std::filesystem::path& dir, const std::string& appName);

}  // namespace eng
