#pragma once

// The render anchor: the SDL calls the game's renderer makes for a frame, recorded as it makes
// them (the table links the engine statically, so its SDL drawing calls come through here) and
// played again with nothing of the game around them.

struct SDL_Renderer;

namespace table::drawList {

/// From now on every drawing call is also recorded (what was recorded before goes).
void startRecording();
void stopRecording();
/// The calls recorded.
int recordedCalls();
/// Makes the recorded calls again, in order, with the same arguments, then presents.
void replay();

}  // namespace table::drawList
