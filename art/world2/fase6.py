"""World 2, level 6: a copper sunset over dunes; saws run to and fro along the long floor."""
from make_svgs import img
from w2common import level_file, scenery


@img("img/world2/fase6/scenery.png")
def _scenery(s, w, h):
    scenery(s, level_file(6), sky=("#d8603a", "#ffc27a"), far="#b25a3c", near="#d9944f",
            clouds=((140, 60, 70), (400, 40, 60)), seed=6)
