"""World 2, level 3: an orange afternoon over red mesas; spikes rise out of the gaps."""
from make_svgs import img
from w2common import level_file, scenery


@img("img/world2/fase3/scenery.png")
def _scenery(s, w, h):
    scenery(s, level_file(3), sky=("#f08a4b", "#ffd79a"), far="#c8654a", near="#e0a25e",
            clouds=((120, 50, 60), (380, 70, 80)), backdrop="mesas", seed=3)
