"""The first window a new user gets: with no saved window position it
fills the screen, maximised, with a window manager and without one, and it
opens on the sample map's entry view, the contiguous states across the
whole map (not the world with the states small in a corner)."""

import os

import veldran_session
from veldran_session import GREY, WHITE, screen_point

# Places that the entry view shows grey (inside a state, clear of outlines)
# and white (open sea), from the west coast to the east.
LAND = {"California": (-119.5, 36.5), "Texas": (-99.0, 31.0), "Kansas": (-98.5, 38.5),
        "Ohio": (-82.8, 40.3), "Maine": (-69.2, 45.4)}
SEA = {"Pacific": (-124.0, 33.0), "Gulf of Mexico": (-91.7, 26.5), "Atlantic": (-70.0, 35.0)}
SCREEN = (1024, 768)


class FirstWindow(veldran_session.WorkflowTest):
    name = "first-window"

    @classmethod
    def start_session(cls):
        # A fresh machine: no saved position in the Windows folder.
        ini = os.path.join(cls.s.prefix, "drive_c", "windows", "VELDRAN.INI")
        if os.path.exists(ini):
            os.remove(ini)
        super().start_session()

    def test_01_fills_the_screen(self):
        self.s.wait(self.s.greeting, 30, "no greeting box")
        self.s.wait_idle(2.0)
        left, top, right, bottom = self.s.client_area()
        self.assertLessEqual(left, 0)
        self.assertGreaterEqual(right, SCREEN[0])
        self.assertGreaterEqual(bottom, SCREEN[1])
        self.assertLess(top, 60, "the client area starts under the menu bar")

    def test_02_opens_on_the_entry_view(self):
        self.s.dismiss_greeting()
        self.s.wait(lambda: self.s.main_window().title == "VELDRAN - United States", 10, "no map")
        shot = self.s.screen("entry-view")
        for name, place in LAND.items():
            self.assertColourAt(shot, *screen_point(*place), GREY, msg="%s is not grey on %s" % (name, shot.path))
        for name, place in SEA.items():
            self.assertColourAt(shot, *screen_point(*place), WHITE, msg="%s is not white on %s" % (name, shot.path))
        # The states span the map: grey near its west and east edges.
        left, top, right, bottom = veldran_session.MAP_AREA
        middle = (top + bottom) // 2
        width = right - left
        self.assertGreater(shot.count((left, top, left + width // 8, bottom), GREY), 500, "nothing in the west")
        self.assertGreater(shot.count((right - width // 8, top, right, middle), GREY), 500, "nothing in the east")


class FirstWindowWithoutWindowManager(FirstWindow):
    name = "first-window-bare"
    window_manager = False


if __name__ == "__main__":
    veldran_session.main()
