"""World 2, level 1: a pale gold morning over the first dunes; earth ledges and gaps."""
from make_svgs import img
from w2common import level_file, scenery


@img("img/world2/fase1/scenery.png")
def _scenery(s, w, h):
    scenery(s, level_file(1), sky=("#f7c873", "#fde8bd"), far="#e6c27a", near="#d4a95a",
            clouds=((80, 60, 70), (300, 40, 90), (430, 90, 60)), seed=1)
