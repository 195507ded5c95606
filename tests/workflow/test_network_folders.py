"""VELDRAN installed in a server's folder, as a user starts it from there:
the program folder is \\\\vldprog\\apps\\ and the map the user added from
another server in an earlier run (its NAME.MAP recorded in XTRAMAPS.VDN,
as Find New Map records it) is \\\\vldmaps\\maps\\ATLAS\\, a copy of the
sample map named "Atlas". Wine takes a UNC path to the folder
dosdevices/unc/SERVER/SHARE of its prefix, so the servers are two links
there. The program starts, draws the map and finds Connecticut on both
maps."""

import os
import shutil
import subprocess

import veldran_session
from veldran_session import GREY, IDS, WINE

PROGRAM_SERVER, MAP_SERVER = "vldprog", "vldmaps"
ATLAS = "Atlas"
TEXAS = (480, 560)


class NetworkFolders(veldran_session.WorkflowTest):
    name = "network_folders"

    @classmethod
    def share_link(cls, server, share, target):
        folder = os.path.join(cls.s.prefix, "dosdevices", "unc", server)
        os.makedirs(folder, exist_ok=True)
        link = os.path.join(folder, share)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(target, link)
        cls.links.append(link)

    @classmethod
    def start_session(cls):
        s = cls.s
        cls.links = []
        s.fresh_program_folder()
        server_maps = os.path.join(s.out, "mapserver")
        shutil.rmtree(server_maps, ignore_errors=True)
        atlas = os.path.join(server_maps, "ATLAS")
        os.makedirs(atlas)
        for name in os.listdir(s.path("USA")):
            if name.upper() != "NAME.MAP":
                shutil.copy(s.path("USA", name), atlas)
        with open(os.path.join(atlas, "NAME.MAP"), "wb") as f:
            f.write(ATLAS.encode().ljust(42, b"\0") + b"\0" * 4 + b"00000\0" + b"\0" * 4)
        record = ("\\\\%s\\maps\\ATLAS\\NAME.MAP" % MAP_SERVER).encode().ljust(256, b"\0") + ATLAS.encode().ljust(42, b"\0")
        with open(s.path("XTRAMAPS.VDN"), "wb") as f:
            f.write(record)
        cls.share_link(PROGRAM_SERVER, "apps", s.run_dir)
        cls.share_link(MAP_SERVER, "maps", server_maps)
        # Started by its UNC path, as from a server's folder.
        os.makedirs(s.out, exist_ok=True)
        s.program_log = os.path.join(s.out, "program-0.log")
        with open(s.program_log, "w") as log:
            s.program = subprocess.Popen([WINE, "\\\\%s\\apps\\VELDRAN.exe" % PROGRAM_SERVER], cwd=s.run_dir,
                                         env=s.env, stdout=subprocess.DEVNULL, stderr=log)
        s.wait(lambda: s.program_windows(), 60, s.no_window_failure)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        for link in getattr(cls, "links", []):
            if os.path.lexists(link):
                os.remove(link)

    def test_01_the_program_starts_in_the_servers_folder_and_draws_the_map(self):
        texts = [self.s.alert_text(w) for w in self.s.dialogs()]
        self.assertFalse([t for t in texts if "failed" in t], "no failure box at the start: %r" % texts)
        self.s.dismiss_greeting()
        self.assertColourAt(self.s.screen("map"), *TEXAS, GREY)
        self.assertTrue(self.s.running())
        # The start wrote the program's folders on the server.
        for name in ("VIEWS", "FRIENDS", "CDMAPS"):
            self.assertTrue(os.path.isdir(self.s.path(name)), name)

    def test_02_the_map_added_from_another_server_is_loaded_again(self):
        self.s.key("ctrl+f")
        criteria = self.s.wait_window(title="^Search Criteria$", cls="#32770")
        self.s.wait(lambda: any(c.id == IDS.kSearchCriteriaName for c in self.s.controls(criteria)), 10,
                    "the criteria never showed")
        if not self.s.control(criteria, IDS.kSearchCriteriaLayersChoice).text.startswith("All"):
            x, y = self.s.control(criteria, IDS.kSearchCriteriaLayersChoice).centre()
            self.s.click(x, y)
            self.s.key("a", "Return")
        x, y = self.s.control(criteria, IDS.kSearchCriteriaName).centre()
        self.s.click(x, y)
        self.s.key("End", "shift+Home", "BackSpace")
        self.s.type("Connecticut")
        self.s.click_control(criteria, IDS.kSearchCriteriaSearch)
        collection = self.s.wait_window(title="^Search Collection$", cls="#32770", timeout=30)
        self.s.wait_idle(1.0)
        self.s.screen("collection-connecticut")
        try:
            self.assertEqual(self.s.control(collection, IDS.kSearchCollectionCount).text.strip(), "2",
                             "Connecticut on the sample map and on the Atlas from the other server")
        finally:
            self.s.key("Escape")
            self.s.wait_no_window(title="^Search Collection$", cls="#32770", timeout=10)


if __name__ == "__main__":
    veldran_session.main()
