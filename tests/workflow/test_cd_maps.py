"""An indexed map as a user meets it: a CD-maps index in the program's
CDMAPS folder lists a copy of the sample map's layer files as the map
"Atlas". At the start the map comes with the bounds of its layer lines, so
a search over the maps in view finds Connecticut on both maps."""

import os
import shutil
import struct

import veldran_session
from veldran_session import IDS

ATLAS = "Atlas"


def lyr_fields(path):
    """The layer name, bounds and object count of a .LYR file."""
    with open(path, "rb") as f:
        data = f.read()
    name = data[:32].split(b"\0")[0].decode("latin-1")
    x0, y0, x1, y1, count = struct.unpack(">iiiii", data[32:52])
    return name, (x0, y0, x1, y1), count


class CDMaps(veldran_session.WorkflowTest):
    name = "cd_maps"

    @classmethod
    def start_session(cls):
        s = cls.s
        s.fresh_program_folder()
        atlas = s.path("ATLASCD", "ATLAS")
        os.makedirs(atlas)
        table, lines = [], []
        for code, base in enumerate(("States", "Counties", "Nation"), start=1):
            for ext in ("LYR", "SUM", "OBJ", "SM2"):
                if os.path.exists(s.path("USA", base + "." + ext)):
                    shutil.copy(s.path("USA", base + "." + ext), atlas)
            layer, bounds, count = lyr_fields(s.path("USA", base + ".LYR"))
            table.append("%d %s, %s\r\n" % (code, base, layer))
            lines.append("%d %d %d %d %d %d\r\n" % ((code,) + bounds + (count,)))
        with open(os.path.join(atlas, "NAME.MAP"), "wb") as f:
            f.write(ATLAS.encode().ljust(42, b"\0") + b"\0" * 4 + b"00000\0" + b"\0" * 4)
        folder = s.windows_path(atlas)
        index = "%s\r\n%sMAPS\r\n%s\\ 00000 %s\r\n%s" % (folder[:2], "".join(table), folder[2:], ATLAS, "".join(lines))
        os.makedirs(s.path("CDMAPS"), exist_ok=True)
        with open(s.path("CDMAPS", "ATLAS.TXT"), "w", newline="") as f:
            f.write(index)
        s.start()

    def test_01_map_up(self):
        self.s.dismiss_greeting()
        self.s.screen("map")

    def test_02_a_search_over_the_maps_in_view_finds_the_indexed_map_too(self):
        self.s.key("ctrl+f")
        criteria = self.s.wait_window(title="^Search Criteria$", cls="#32770")
        self.s.wait(lambda: any(c.id == IDS.kSearchCriteriaMapsChoice for c in self.s.controls(criteria)), 10,
                    "the criteria never showed")
        self.assertEqual(self.s.control(criteria, IDS.kSearchCriteriaMapsChoice).text, "Maps in View")
        if not self.s.control(criteria, IDS.kSearchCriteriaLayersChoice).text.startswith("All"):
            x, y = self.s.control(criteria, IDS.kSearchCriteriaLayersChoice).centre()
            self.s.click(x, y)
            self.s.key("a", "Return")
        self.assertRegex(self.s.control(criteria, IDS.kSearchCriteriaLayersChoice).text, "^All")
        x, y = self.s.control(criteria, IDS.kSearchCriteriaName).centre()
        self.s.click(x, y)
        self.s.key("End", "shift+Home", "BackSpace")
        self.s.type("Connecticut")
        self.s.screen("search-connecticut")
        self.s.click_control(criteria, IDS.kSearchCriteriaSearch)
        collection = self.s.wait_window(title="^Search Collection$", cls="#32770", timeout=30)
        self.s.wait_idle(1.0)
        self.s.screen("collection-connecticut")
        try:
            # The state on the sample map and on the Atlas, both in view.
            self.assertEqual(self.s.control(collection, IDS.kSearchCollectionCount).text.strip(), "2",
                             "Connecticut on both maps in view")
        finally:
            self.s.key("Escape")
            self.s.wait_no_window(title="^Search Collection$", cls="#32770", timeout=10)


if __name__ == "__main__":
    veldran_session.main()
