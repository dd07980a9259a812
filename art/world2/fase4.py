"""World 2, level 4: a rose dusk over stone towers; a spring throws the hero up to the high ledge."""
from make_svgs import img
from w2common import level_file, scenery


@img("img/world2/fase4/scenery.png")
def _scenery(s, w, h):
    scenery(s, level_file(4), sky=("#d9708f", "#f9c9b0"), far="#a4627a", near="#d79a7a",
            ground="stone", clouds=((90, 70, 70), (330, 45, 60)), backdrop="mesas", seed=4)
