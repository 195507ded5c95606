"""The shell as a user works it: every menu of the bar, zooming by key, by
the Zoom In tool and by the scale pop-up, sliding the map, a saved view
gone to again and shown as the Reference View, Help without a help file,
and the ways out (File > Exit, Ctrl+Q, Alt+F4) each followed by a start
over what the run saved, the last one with the Legend left shown."""

import os
import time

import veldran_session
from veldran_session import BLACK, GREY, IDS, WHITE

# The tool palette's buttons (client y 20 + 5 + 31 per cell, x 4..35).
PALETTE_X = 20
SLIDE_Y = 58 + 5 + 31 + 15
ZOOM_IN_Y = 58 + 5 + 62 + 15
# A row across the map, through Kansas and its neighbours.
ROW_Y = 370


def outline_crossings(shot, y=ROW_Y):
    """The x of each black run along a row of the map: where state
    outlines cross it."""
    xs, inside = [], False
    for x in range(veldran_session.MAP_AREA[0], veldran_session.MAP_AREA[2]):
        black = shot.pixel(x, y) == BLACK
        if black and not inside:
            xs.append(x)
        inside = black
    return xs


def outline_spacing(shot):
    """The median gap between neighbouring outline crossings along three
    rows of the map: zooming in by 2 about doubles it."""
    gaps = []
    for y in (300, ROW_Y, 450):
        xs = outline_crossings(shot, y)
        gaps += [b - a for a, b in zip(xs, xs[1:]) if b - a > 3]
    gaps.sort()
    return gaps[len(gaps) // 2] if gaps else 0


def settings_time(s):
    path = s.path("SETTING2.VDN")
    return os.path.getmtime(path) if os.path.exists(path) else 0


class Shell(veldran_session.WorkflowTest):
    name = "shell"

    def child(self, cls):
        """The main window's child of the class (the probe lists them)."""
        for c in self.s.controls(self.s.main_window()):
            if c.cls == cls:
                return c
        return None

    def restart(self):
        """Starts the program again over the same program folder and takes
        the greeting away; fails when any other box comes first."""
        self.s.stop()
        self.s.start()
        box = self.s.wait(self.s.greeting, 30, "no greeting; windows %r" % self.s.windows())
        for d in self.s.dialogs():
            if d.hwnd != box.hwnd:
                self.fail("a box besides the greeting: %r %r" % (d, self.s.alert_text(d)))
        texts = " ".join(c.text for c in self.s.controls(box))
        self.assertNotIn("memory", texts)
        self.s.dismiss_greeting()
        self.s.wait(lambda: self.s.main_window().title.startswith("VELDRAN - "), 15, "the map never opened")

    def quit_by(self, *keys, menu=None, asks=False):
        """Quits by a menu command or keys; with `asks`, the "Exit?"
        question must come first and its OK ends the program."""
        before = settings_time(self.s)
        time.sleep(1.1)  # a later modification time than the start's
        if menu:
            self.s.choose(menu, *keys)
        else:
            self.s.key(*keys, settle=0.3)
        if asks:
            question = self.s.wait_window(title="^Exit\\?$", cls="#32770")
            self.assertIn("This will end your VELDRAN session.", self.s.alert_text(question))
            self.s.click_control(question, 1)
        self.assertTrue(self.s.wait_exit(30), "the program still runs; windows %r" % self.s.windows())
        self.assertGreater(settings_time(self.s), before, "SETTING2.VDN was not written")

    def test_01_map_after_the_greeting(self):
        self.s.dismiss_greeting()
        self.s.wait(lambda: self.s.main_window().title == "VELDRAN - United States", 10, "no map")
        self.assertGreater(len(outline_crossings(self.s.screen("first-view"))), 6)

    def test_02_every_menu_opens(self):
        for title in veldran_session.MENU_BAR_X:
            menu = self.s.open_menu(title)
            self.assertGreater(menu.rect[3] - menu.rect[1], 20, title)
            self.s.screen("menu-" + title.lower())
            self.s.key("Escape", "Escape", settle=0.3)
            self.s.wait_no_window(cls="#32768", timeout=5)
        self.assertEqual(self.s.dialogs(), [])

    def zoom_check(self, zoom_in, zoom_out, label):
        before = outline_spacing(self.s.screen())
        zoom_in()
        self.s.wait_idle(2.5)
        zoomed = outline_spacing(self.s.screen(label + "-in"))
        self.assertGreater(zoomed, before * 1.4, "zoomed in: the outlines spread (%d, %d)" % (before, zoomed))
        zoom_out()
        self.s.wait_idle(2.5)
        back = outline_spacing(self.s.screen(label + "-out"))
        self.assertLess(back, zoomed * 0.75, "zoomed out again (%d, %d, %d)" % (before, zoomed, back))

    def test_03_zoom_by_keys(self):
        self.zoom_check(lambda: self.s.key("ctrl+equal"), lambda: self.s.key("ctrl+minus"), "keys")

    def test_04_zoom_by_the_scale_menu(self):
        shot = self.s.screen()
        # The info bar's fields lie between its black separators; the
        # second field is the scale, whose pop-up holds Zoom In and Out.
        bar_y = (38 + 57) // 2
        separators = [x for x in range(60, 1000) if all(shot.pixel(x, y) == BLACK for y in range(41, 55))]
        self.assertGreaterEqual(len(separators), 2, separators)
        field = (separators[0] + separators[1]) // 2

        def pick(letter):
            self.s.click(field, bar_y)
            self.s.wait_window(cls="#32768", timeout=5)
            self.s.screen("scale-menu")
            self.s.key(letter)

        self.zoom_check(lambda: pick("i"), lambda: pick("o"), "scale-menu")

    def test_05_zoom_with_the_tool(self):
        self.s.click(PALETTE_X, ZOOM_IN_Y)

        def zoom_out():
            self.s.click(PALETTE_X, ZOOM_IN_Y + 31)  # the Zoom Out tool
            self.s.click(520, ROW_Y)

        self.zoom_check(lambda: self.s.click(520, ROW_Y), zoom_out, "zoom-tool")

    def test_06_slide_the_map(self):
        before = self.s.screen()
        self.s.click(PALETTE_X, SLIDE_Y)
        self.s.drag(500, 500, 600, 500, steps=10)
        self.s.wait_idle(2.5)
        after = self.s.screen("slid")
        self.s.click(PALETTE_X, 58 + 5 + 15)  # the arrow again
        # The shift that lays the old outlines best over the new ones, along
        # three rows: about the drag's 100 pixels to the right.
        rows = (300, ROW_Y, 450)

        def score(d):
            return sum(1 for y in rows for x in range(veldran_session.MAP_AREA[0], veldran_session.MAP_AREA[2] - d)
                       if before.pixel(x, y) == BLACK and after.pixel(x + d, y) == BLACK)

        best = max(range(0, 201, 2), key=score)
        self.assertTrue(70 <= best <= 130, "the map moved %d pixels" % best)

    def test_07_save_the_view_and_go_back_to_it(self):
        saved = outline_crossings(self.s.screen())
        self.s.key("ctrl+u")
        box = self.s.wait_window(title="Save Current View")
        share = self.s.control(box, IDS.kSaveViewShare)
        self.assertEqual(share.text, "share view with other users")
        self.s.screen("save-view")
        self.s.type("Middle West")
        self.s.click_control(box, IDS.kSaveViewOK)
        self.s.wait_no_window(title="Save Current View")
        views = [f for f in os.listdir(self.s.path("VIEWS")) if f.upper().endswith(".VEW")]
        self.assertTrue(views, "no view file")
        self.s.key("ctrl+equal", "ctrl+equal")
        self.s.wait_idle(2.0)
        self.assertNotEqual(outline_crossings(self.s.screen()), saved)
        self.s.key("ctrl+r")
        box = self.s.wait_window(title="Go to View")
        self.s.click_control(box, IDS.kViewsFindText)
        self.s.type("Middle")
        self.s.click_control(box, IDS.kViewsFindNext)
        self.s.click_control(box, IDS.kViewsOK)
        self.s.wait_no_window(title="Go to View")
        self.s.wait_idle(2.0)
        back = outline_crossings(self.s.screen("view-again"))
        self.assertLessEqual(abs(len(back) - len(saved)), 1, (saved, back))

    def test_08_reference_view_shown(self):
        self.assertFalse(self.child("ViewClass").visible)
        self.s.choose("View", *["Down"] * 9, "Right", "s")  # Reference View > Set...
        box = self.s.wait_window(title="Set Reference View")
        self.s.click_control(box, IDS.kViewsFindText)
        self.s.type("Middle")
        self.s.click_control(box, IDS.kViewsFindNext)
        self.s.click_control(box, IDS.kViewsOK)
        self.s.wait_no_window(title="Set Reference View")
        self.s.wait_idle(2.0)
        ref = self.child("ViewClass")
        self.assertTrue(ref.visible)
        shot = self.s.screen("reference-view")
        self.assertGreater(shot.count(ref.rect, test=lambda rgb: rgb != WHITE), 50)

    def test_09_help_without_a_help_file(self):
        if os.path.exists(self.s.path("VELDRAN.HLP")):
            os.remove(self.s.path("VELDRAN.HLP"))
        self.s.key("F1")
        alert = self.s.wait(lambda: next((d for d in self.s.dialogs()
                                          if "Unable to activate help." in self.s.alert_text(d)), None),
                            10, "no help alert; dialogs %r" % self.s.dialogs())
        self.s.screen("help-alert")
        self.s.key("Return")
        self.s.wait(lambda: all(d.hwnd != alert.hwnd for d in self.s.dialogs()), 10, "the help alert stays")

    def test_10_exit_by_the_file_menu(self):
        self.quit_by("x", menu="File")

    def test_11_ctrl_q_after_a_restart(self):
        self.restart()
        self.quit_by("ctrl+q")

    def test_12_alt_f4_with_the_legend_shown(self):
        self.restart()
        self.assertFalse(self.child("LegendClass").visible)
        self.s.choose("View", *["Down"] * 10, "Right", "w")  # Legend > Show
        self.s.wait_idle(1.0)
        self.assertTrue(self.child("LegendClass").visible)
        # Alt+F4 is the window manager's Close, as the title bar's close
        # box is: the program asks before it ends.
        self.quit_by("alt+F4", asks=True)

    def test_13_legend_still_shown_after_the_restart(self):
        self.restart()
        legend = self.child("LegendClass")
        self.assertTrue(legend.visible)
        shot = self.s.screen("legend-after-restart")
        self.assertGreater(shot.count(legend.rect, BLACK), 20)
        self.quit_by("x", menu="File")


if __name__ == "__main__":
    veldran_session.main()
