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
      // The later levels follow their winning routes: a walk of the table's own dies early in
      // most of them and would measure the result screen.
      {"mundo01.fase5", true, "fase5-win", false},
      {"mundo01.fase6", true, "fase6-win", false},
      {"mundo01.fase7", true, "fase7-win", false},
      {"mundo01.fase8", true, "fase8-win", false},
      {"mundo01.fase9", true, "fase9-win", false},
      {"mundo01.fase10", true, "fase10-win", false},
      {"mundo01.fase11", true, "fase11-win", true},
      {"mundo01.fase12", true, "fase12-win", true},
      {"mundo01.fase13", true, "fase13-win", false},
      {"mundo01.fase13_2", true, "fase13_2-win", false},
      // World 2's levels follow their person routes; those that end before the measured frames
      // do get the walk, on their start block out of every hazard's reach.
      {"mundo02.fase1", true, "mundo02-fase1-person", false},
      {"mundo02.fase2", true, "mundo02-fase2-person", false},
      {"mundo02.fase3", true, "mundo02-fase3-person", false},
      {"mundo02.fase4", true, nullptr, false},
      {"mundo02.fase5", true, nullptr, false},
      {"mundo02.fase6", true, "mundo02-fase6-person", false},
      {"mundo02.fase7", true, nullptr, false},
      {"mundo02.fase8", true, "mundo02-fase8-person", false},
      {"mundo02.fase9", true, nullptr, false},
      {"mundo02.fase10", true, nullptr, false},
      {"mundo02.fase11", true, "mundo02-fase11-person", true},
      {"mundo02.fase12", true, "mundo02-fase12-person", true},
      {"mundo02.fase13", true, "mundo02-fase13-person", true},
      {"mundo02.fase14", true, "mundo02-fase14-person", true},
      {"mundo02.fase15", true, "mundo02-fase15-person", true},
  };
  return rows;
}

}  // namespace table
