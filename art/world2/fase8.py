"""World 2, level 8: a mint-green morning over the dunes; a low earth floor and a high ledge."""
from make_svgs import img
from w2common import level_file, scenery


@img("img/world2/fase8/scenery.png")
def _scenery(s, w, h):
    scenery(s, level_file(8), sky=("#8fdca8", "#f4f9da"), far="#d9c48c", near="#bfa066",
            clouds=((40, 80, 70), (210, 40, 60), (360, 75, 85)), seed=8)
