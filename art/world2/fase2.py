"""World 2, level 2: a turquoise noon over pale dunes; rocks that gears circle."""
from make_svgs import img
from w2common import level_file, scenery


@img("img/world2/fase2/scenery.png")
def _scenery(s, w, h):
    scenery(s, level_file(2), sky=("#5cc8d0", "#c9f1ea"), far="#e9d59a", near="#d9b871",
            clouds=((60, 50, 60), (250, 80, 80), (420, 40, 70)), seed=2)
