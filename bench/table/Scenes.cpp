#include "Scenes.h"

namespace table {

const std::vector<SceneRow>& sceneRows() {
  static const std::vector<SceneRow> rows = {
      {"mainMenu", false, nullptr, false},
      {"mapaFases", false, nullptr, false},
      {"mundo01.fase1", true, nullptr, false},
      {"mundo01.fase2", true, nullptr, false},
      {"mundo01.fase3", true, nullptr, false},
      {"mundo01.fase4", true, nullptr, false},
      {"reloadScene", false, nullptr, false},
      // The scrolling levels follow their winning routes: a walk of the table's own dies
      // early in level 12 and would measure the result screen.
      {"mundo01.fase11", true, "fase11-win", true},
      {"mundo01.fase12", true, "fase12-win", true},
  };
  return rows;
}

}  // namespace table
