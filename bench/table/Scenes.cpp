#include "Scenes.h"

#include <cstdio>
#include <memory>

#include "engine/App.h"

namespace table {

const std::vector<SceneRow>& sceneRows() {
  static const std::vector<SceneRow> rows = {
      {"mainMenu", false, nullptr, {}},
      {"mapaFases", false, nullptr, {}},
      {"mundo01.fase1", true, nullptr, {}},
      {"mundo01.fase2", true, nullptr, {}},
      {"mundo01.fase3", true, nullptr, {}},
      {"mundo01.fase4", true, nullptr, {}},
      {"reloadScene", false, nullptr, {}},
      {"mundo01.fase11", true, nullptr, {}},
      {"replica.fase11",
       false,
       "44 192 238",
       {{"img/fase11/nuvensTras.png", 1456, 550, 738, 170, 0.5f},
        {"img/fase11/nuvensFrente.png", 1292, 315, 738, 170, 0.4f},
        {"img/fase11/montanhasFrente.png", 1418, 438, 738, 250, 0.3f},
        {"img/fase11/montanhasTras.png", 1030, 183, 738, 250, 0.3f},
        {"img/fase11/cenario.png", 1520, 550, 715, 120, 1.0f},
        {"img/fase11/oceanoTras.png", 1456, 61, 680, 300, 0.2f},
        {"img/fase11/oceanoFrente.png", 1456, 171, 680, 350, 0.1f}}},
      {"replica.fase12",
       false,
       "243 201 127",
       {{"img/fase12/luzCenario.png", 2256, 550, 0, 10, 0.0f},
        {"img/fase12/nuvens.png", 2256, 353, 675, 170, 0.2f},
        {"img/fase12/sombraMontanhas.png", 1368, 87, 738, 157, 0.3f},
        {"img/fase12/montanhas.png", 1089, 236, 538, 148, 0.4f},
        {"img/fase12/cenario.png", 2256, 550, 1080, 130, 1.0f}}},
  };
  return rows;
}

namespace {

/// The scenery of a scrolling level: a camera that travels 2 points a frame to the right and
/// back, moving every layer group by its ratio.
class Replica : public eng::Scene {
 public:
  Replica(eng::Engine& engine, const SceneRow& row) : engine_(engine), row_(row) {}
  void create(eng::Group& group, eng::Group&) override {
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(row_.sky, "%u %u %u", &r, &g, &b);
    eng::Rect& sky = engine_.display.newRect(group, -50, -50, 1920, 370);
    sky.paint.fill = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                      static_cast<std::uint8_t>(b), 255};
    for (const Layer& l : row_.layers) {
      eng::Group& layer = engine_.display.newGroup(group);
      engine_.display.newImage(layer, l.file, l.w, l.h).setPosition(l.x, l.y);
      layers_.emplace_back(layer, l.ratio);
    }
    eng::Ref<eng::Group> alive(group);
    engine_.events.addEnterFrame([this, alive] {
      if (!alive) return;
      ++frame_;
      const int span = 600;  // 20 s out, 20 s back
      const int t = frame_ % (2 * span);
      const float cameraX = 2.0f * static_cast<float>(t < span ? t : 2 * span - t);
      for (auto& [layer, ratio] : layers_) {
        if (eng::Group* g = layer.get()) g->setX(-cameraX * ratio);
      }
    });
  }

  void clean() override {}

 private:
  eng::Engine& engine_;
  const SceneRow& row_;
  std::vector<std::pair<eng::Ref<eng::Group>, float>> layers_;
  int frame_ = 0;
};

}  // namespace

void registerReplicas(eng::Engine& engine) {
  for (const SceneRow& row : sceneRows()) {
    if (row.layers.empty()) continue;
    engine.scenes.registerScene(row.name,
                                [&engine, &row] { return std::make_unique<Replica>(engine, row); });
  }
}

}  // namespace table
