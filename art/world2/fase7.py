"""World 2, level 7: a blue-grey dusk over stone towers; rocks that crumble under the hero."""
from make_svgs import img
from w2common import level_file, scenery


@img("img/world2/fase7/scenery.png")
def _scenery(s, w, h):
    scenery(s, level_file(7), sky=("#5c6f9e", "#d9b9a8"), far="#6b6f8f", near="#b59a86",
            ground="stone", clouds=((80, 50, 60), (300, 80, 70)), backdrop="mesas", seed=7)
