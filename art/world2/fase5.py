"""World 2, level 5: a lavender evening over dunes; a key on a step opens the iron gate."""
from make_svgs import img
from w2common import level_file, scenery


@img("img/world2/fase5/scenery.png")
def _scenery(s, w, h):
    scenery(s, level_file(5), sky=("#9a86d6", "#f3d2c8"), far="#c9a3b8", near="#d8b384",
            clouds=((70, 90, 60), (260, 50, 80), (440, 80, 60)), seed=5)
