#pragma once

namespace lumidor {

class Game;

/// Puts the player's settings (game.settings) to work at once (boot); the command line's
/// --fullscreen and --window win over the saved window for the run. From then on the player's
/// own changes to the window (a resize, F11) are remembered.
void applySettings(Game& game);
/// Everything but the window and the banner (the settings screen, after a change).
void applySettingsChange(Game& game);
/// Music and effects volumes of Sound.
void applyVolumes(Game& game);
/// The player's keys into the one table every key goes through.
void applyKeys(Game& game);
/// Fullscreen or the window's size, as the settings say (the settings screen).
void applyWindow(Game& game);
/// When the on-screen buttons are drawn: automatic, always or never.
void applyOnScreenButtons(Game& game);
/// The house banner is drawn when the player turned it on or the run was started with
/// --banners (game.banners); every banner request is traced either way.
void applyBanner(Game& game);

}  // namespace lumidor
