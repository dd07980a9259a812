#pragma once

namespace eng {

/// How a change of scene looks: at once, or through a fade.
enum class SceneEffect { None, Fade };

}  // namespace eng
