"""World 2, level 7: a lilac dusk over the mesas; stone ledges, and rocks that give way."""
from make_svgs import img
from w2common import level_file, scenery


@img("img/world2/fase7/scenery.png")
def _scenery(s, w, h):
    scenery(s, level_file(7), sky=("#9d8fd0", "#f4c7b8"), far="#b07a86", near="#8c5f70",
            ground="stone", clouds=((60, 50, 60), (250, 70, 80), (420, 35, 55)),
            backdrop="mesas", seed=7)
