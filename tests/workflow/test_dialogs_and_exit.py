"""The greeting, help, Object Settings' layer, a saved picture's boxes and
the way out, as a user meets them: the greeting's OK button drawn over its
picture, with the info bar behind it at the extent of all maps; an open
help window brought in front of the maximised main window by each request;
the layer "Set" of a new object's settings choosing its layer in Move to
Layer; the Legend of a saved bitmap looking as on screen; and "Delete
Temporary Objects?" answered Exit emptying the Temporary Layer that the
user locked again, so that the next start's quit asks nothing."""

import os
import re
import struct
import time

import veldran_session
from veldran_session import BLACK, IDS, WHITE

HELP_CLASS = "VeldranHelp"
# The Temporary Layer's row in the Layer List's drawing order (States,
# Counties, Nation, Temporary Layer).
TEMPORARY_ROW = 3
# A new polygon in the open sea south of the coast, and the middle of its top side.
POLYGON = [(560, 650), (660, 650), (610, 700)]
POLYGON_EDGE = (610, 650)


def near(centre, half=6):
    x, y = centre
    return (x - half, y - half, x + half + 1, y + half + 1)


def read_bmp(path):
    """(width, height, pixel(x, y)) of a 24- or 32-bit Windows bitmap file."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    step = bits // 8
    stride = (width * bits + 31) // 32 * 4
    bottom_up = height > 0
    height = abs(height)

    def pixel(x, y):
        if not (0 <= x < width and 0 <= y < height):
            return None
        row = height - 1 - y if bottom_up else y
        i = offset + row * stride + x * step
        return data[i + 2], data[i + 1], data[i]
    return width, height, pixel


def dark(rgb):
    return sum(rgb) < 300


def info_bar(session):
    return [c for c in session.controls(session.main_window()) if c.cls == "InfoClass"][0]


def point_field(shot, info):
    """The info bar's first field, the point text, as rows of pixels (up to
    the first black line across the bar)."""
    l, t, r, b = info.rect
    rows = range(t + 2, b - 2)
    end = next((x for x in range(l + 100, r) if all(dark(shot.pixel(x, y)) for y in rows)), l + 260)
    return [tuple(shot.pixel(x, y) for x in range(l + 2, end)) for y in rows]


class DialogsAndExit(veldran_session.WorkflowTest):
    name = "dialogs_and_exit"

    def test_01_the_greeting_shows_its_ok_button_over_the_extent_of_all_maps(self):
        box = self.s.wait(self.s.greeting, 30, "no greeting box; windows: %r" % self.s.windows())
        self.s.wait_idle(1.5)
        shot = self.s.screen("greeting")
        # Behind it the info bar's focus point text, kept for a later step.
        type(self).behind = point_field(shot, info_bar(self.s))
        ok = self.s.control(box, IDS.kGreetOK)
        self.assertEqual(ok.text, "OK")
        # The button is drawn where it lies on the picture: its face and its
        # black "OK", none of the picture's green hills under it.
        l, t, r, b = ok.rect
        inside = (l + 3, t + 3, r - 3, b - 3)
        area = (inside[2] - inside[0]) * (inside[3] - inside[1])
        green = shot.count(inside, test=lambda p: p[1] > 100 and p[0] < 80 and p[2] < 80)
        self.assertEqual(green, 0, "the picture covers the OK button (%s)" % shot.path)
        self.assertGreater(shot.count(inside, BLACK, near=60), 8, "no \"OK\" on the button (%s)" % shot.path)
        face = shot.pixel(l + 4, t + 4)
        self.assertGreater(shot.count(inside, face), area // 2, "no button face (%s)" % shot.path)

    def test_02_ok_closes_the_greeting(self):
        box = self.s.greeting()
        x, y = self.s.control(box, IDS.kGreetOK).centre()
        self.s.click(x, y)
        self.s.wait_no_window(cls="#32770", timeout=10)
        self.s.wait_idle(2.0)
        veldran_session.learn_layout(self.s.client_area())
        self.s.screen("greeting-closed")

    # -- help in front --------------------------------------------------------

    def program_front(self, *classes):
        """The frontmost of the program's windows of those classes."""
        return next((w for w in self.s.program_windows() if w.cls in classes), None)

    def cover_help_with_the_map(self):
        """A click on the map beside the help window: the maximised main
        window comes in front and hides the help."""
        self.s.click(veldran_session.MAP_AREA[2] - 60, veldran_session.MAP_AREA[3] - 40)
        self.s.wait(lambda: self.program_front("VELDRAN", HELP_CLASS).cls == "VELDRAN", 10,
                    "the main window never came in front of the help: %r" % self.s.program_windows())

    def assertHelpInFront(self, topic, label):
        w = self.s.wait(lambda: self.program_front("VELDRAN", HELP_CLASS, "#32770").cls == HELP_CLASS and
                        self.program_front(HELP_CLASS), 10,
                        "the help window stays behind: %r" % self.s.program_windows())
        self.s.wait_window(title="^VELDRAN Help - %s$" % re.escape(topic), cls=HELP_CLASS, timeout=10)
        self.s.wait_idle(1.0)
        shot = self.s.screen(label)
        # What the user sees where the help's topic heading is: its text, black
        # on the window's face, not the map.
        heading = self.s.control(w, IDS.kHelpWindowTopicTitle)
        self.assertEqual(heading.text, topic)
        self.assertGreater(shot.count(heading.rect, BLACK, near=60), 30, "no heading to be seen (%s)" % shot.path)
        return w

    def test_03_an_open_help_window_comes_in_front_with_each_request(self):
        self.s.key("F1")
        self.assertHelpInFront("Contents", "help-contents")
        self.cover_help_with_the_map()
        self.s.screen("help-covered")
        self.s.choose("Help", "h")  # How to Use Help
        self.assertHelpInFront("How to Use Help", "help-how-to-use-in-front")
        # A dialog's Help button, with the help covered again.
        self.cover_help_with_the_map()
        self.s.key("ctrl+semicolon")
        box = self.s.wait_window(title="^Set Scale$", cls="#32770")
        self.s.click_control(box, IDS.kSetScaleHelp)
        w = self.assertHelpInFront("Set Scale", "help-set-scale-in-front")
        x, y = self.s.control(w, IDS.kHelpWindowTopicTitle).centre()
        self.s.click(x, y)
        self.s.key("alt+F4")
        self.s.wait_no_window(cls=HELP_CLASS, timeout=10)
        self.s.click_control(box, 3)
        self.s.wait_no_window(title="^Set Scale$", cls="#32770")

    # -- the Legend of a saved bitmap ----------------------------------------

    def test_04_the_legend_of_a_saved_bitmap_is_the_legend_on_screen(self):
        # View > Legend > Show, by keys (the submenu 9 items below Go to View).
        self.s.key("alt+v", *["Down"] * 9, "Right", "Down", "Return", settle=1.5)
        legend = self.s.wait(lambda: next((c for c in self.s.controls(self.s.main_window())
                                           if c.cls == "LegendClass" and c.visible), None), 10, "no Legend")
        self.s.choose("File", "Down", "Return")  # the first item, Save as Picture
        box = self.s.wait_window(title="Save as Picture", cls="#32770")
        self.s.wait_idle(1.0)
        types = [c for c in self.s.controls(box) if c.cls == "ComboBox" and c.visible]
        self.assertTrue(types, "no type list in %r" % self.s.controls(box))
        self.s.type(self.s.windows_path(self.s.path("SHOWN.BMP")))
        x, y = types[-1].centre()
        self.s.click(x, y)
        self.s.key("Home", "Return")  # Bitmap, the first type
        self.s.key("Return")
        self.s.wait(lambda: os.path.exists(self.s.path("SHOWN.BMP")), 20, "no SHOWN.BMP: %r" % os.listdir(self.s.run_dir))
        self.s.wait_no_window(title="Save as Picture")
        self.s.wait_idle(1.5)
        shot = self.s.screen("legend-on-screen")
        width, height, pixel = read_bmp(self.s.path("SHOWN.BMP"))
        main = self.s.main_window()
        info = info_bar(self.s)
        palette = [c for c in self.s.controls(main) if c.cls == "ToolClass"][0]
        map_left, map_top = palette.rect[2], info.rect[3]
        l, t, r, b = legend.rect
        # The whole box: frame, the bold "Legend" title, the rule, the names
        # in the screen's sans-serif face and the samples.
        differ, inked = [], 0
        for y in range(t, b):
            for x in range(l, r):
                seen = shot.pixel(x, y)
                inked += seen == BLACK
                if seen != pixel(x - map_left, y - map_top):
                    differ.append((x, y))
        self.assertGreater(inked, 200, "no Legend to be seen (%s)" % shot.path)
        self.assertEqual(differ[:10], [], "%d pixels of the Legend differ between the screen (%s) and SHOWN.BMP" %
                         (len(differ), shot.path))
        # The Legend goes again.
        self.s.key("alt+v", *["Down"] * 9, "Right", "Down", "Return", settle=1.5)

    # -- Object Settings' layer Set -----------------------------------------

    def lock_cell(self, box, row):
        lock_left = self.s.control(box, IDS.kLayerListLockColumn).rect[0]
        lock_right = self.s.control(box, IDS.kLayerListNameColumn).rect[0]
        rows = self.s.control(box, IDS.kLayerListList).rect
        return (lock_left + lock_right) // 2, rows[1] + 10 + 18 * row

    def test_05_unlock_the_states_and_the_temporary_layer(self):
        box = self.unlock_first_layer()  # States, first in drawing order
        self.s.click(*self.lock_cell(box, TEMPORARY_ROW))
        self.s.wait_idle(0.5)
        for w in self.s.dialogs():
            if "Layer List" not in w.title:
                self.s.click_control(w, 1)
        self.s.screen("two-layers-unlocked")
        self.s.click_control(box, IDS.kLayerListOK)
        self.s.wait_no_window(title="Layer List")
        self.s.wait_idle(1.5)

    def test_06_the_layer_set_button_chooses_a_new_objects_layer(self):
        self.palette_tool("polygon")
        for x, y in POLYGON:
            self.s.click(x, y, settle=0.6)
        self.s.double_click(*POLYGON[-1])
        box = self.s.wait_window(title="Object Settings")
        before = self.s.control(box, IDS.kObjectSettingsLayer).text
        self.assertIn(before, ("States", "Temporary Layer"))
        other = "Temporary Layer" if before == "States" else "States"
        self.s.click_control(box, IDS.kObjectSettingsSetLayer)
        chooser = self.s.wait_window(title="^Move to Layer", cls="#32770", timeout=10)
        self.s.wait_idle(1.0)
        self.s.screen("move-to-layer")
        rows = self.s.control(chooser, IDS.kMoveToLayerList).rect
        self.s.click(rows[0] + 40, rows[1] + 8)  # the first row: the other unlocked layer
        self.s.click_control(chooser, IDS.kMoveToLayerMove)
        self.s.wait_no_window(title="^Move to Layer")
        self.s.wait(lambda: self.s.control(box, IDS.kObjectSettingsLayer).text == other, 10,
                    "the layer shown stays %r" % self.s.control(box, IDS.kObjectSettingsLayer).text)
        self.s.screen("layer-chosen")
        type(self).layer = other
        self.s.click_control(box, 1)
        self.s.wait_no_window(title="Object Settings")
        self.s.wait_idle(1.5)
        shot = self.screen_when("new-polygon", lambda sh: sh.count(near(POLYGON_EDGE, 3), BLACK) > 3)
        self.assertGreater(shot.count(near(POLYGON_EDGE, 3), BLACK), 3, "the polygon is not drawn")
        # The message bar names the new object's layer.
        self.s.wait_message(re.escape(other))

    # -- the way out ----------------------------------------------------------

    def test_07_the_temporary_layer_locked_again(self):
        self.s.key("ctrl+l")
        box = self.s.wait_window(title="Layer List")
        self.s.click_control(box, IDS.kLayerListDrawOrder)
        self.s.wait_idle(0.5)
        self.s.click(*self.lock_cell(box, TEMPORARY_ROW))
        self.s.wait_idle(0.5)
        for w in self.s.dialogs():
            if "Layer List" not in w.title:
                self.s.click_control(w, 1)
        self.s.screen("temporary-layer-locked")
        self.s.click_control(box, IDS.kLayerListOK)
        self.s.wait_no_window(title="Layer List")
        self.s.wait_idle(1.5)

    def quit(self, label):
        """Alt+F4 and OK in "Exit?"; the dialog that follows, or None once the
        program has ended."""
        self.s.click(veldran_session.MAP_AREA[2] - 60, veldran_session.MAP_AREA[3] - 40)
        self.s.key("alt+F4")
        box = self.s.wait_window(title="^Exit\\?$", cls="#32770", timeout=10)
        self.s.click_control(box, IDS.kExitAlertOK)
        deadline = time.time() + 20
        while time.time() < deadline:
            question = self.s.find_window(title="^Delete Temporary Objects\\?$", cls="#32770")
            if question:
                self.s.screen(label)
                return question
            if self.s.program.poll() is not None:
                return None
            time.sleep(0.3)
        self.fail("the program neither ended nor asked: %r" % self.s.windows())

    def temporary_objects(self):
        """The Temporary Layer's layer files in the user's map folder."""
        folder = self.s.path("USERMAP")
        return sorted(f for f in os.listdir(folder) if f.upper().startswith("TEMPORARY_LAYER."))

    def test_08_exit_deletes_the_temporary_objects_of_the_locked_layer(self):
        type(self).before = self.temporary_objects()
        self.assertIn("TEMPORARY_LAYER.OBJ", [f.upper() for f in self.before], "the new polygon has no file")
        question = self.quit("delete-temporary-objects")
        self.assertIsNotNone(question, "no question with an object on the Temporary Layer")
        self.s.click_control(question, IDS.kTemporaryObjectsExit)
        self.assertTrue(self.s.wait_exit(20), "the program did not end")
        self.assertEqual(self.temporary_objects(), [], "the Temporary Layer's objects stayed")

    def test_09_the_next_start_quits_without_the_question(self):
        self.s.start()
        box = self.s.wait(self.s.greeting, 30, "no greeting box at the second start")
        self.s.wait_idle(1.5)
        shot = self.s.screen("second-greeting")
        self.assertEqual(point_field(shot, info_bar(self.s)), self.behind, "another view behind the greeting")
        self.s.dismiss_greeting()
        # The first view again, and the polygon of the Temporary Layer is
        # gone from the sea where it was drawn.
        shot = self.screen_when("temporary-polygon-gone", lambda sh: sh.count(near(POLYGON_EDGE, 3), BLACK) == 0)
        self.assertEqual(shot.count(near(POLYGON_EDGE, 3), BLACK), 0,
                         "the temporary polygon is drawn after the start (%s)" % shot.path)
        # Where the focus would be without a view: 0 00 00 N, 0 00 00 W.
        self.s.key("ctrl+a")
        box = self.s.wait_window(title="Go to Lat/Long")
        if not self.s.control(box, IDS.kLatLongFormatDegMinSec).checked:
            self.s.click_control(box, IDS.kLatLongFormatDegMinSec)
        for cid, letter in ((IDS.kLatLongLatDegrees, "N"), (IDS.kLatLongLongDegrees, "W")):
            self.s.click_control(box, cid)
            self.s.key("End", "shift+Home", "BackSpace", settle=0.2)
            self.s.type("0")
            for text in ("0", "0", letter):
                self.s.key("Tab", settle=0.2)
                self.s.type(text)
        self.s.click_control(box, IDS.kLatLongOK)
        self.s.wait_no_window(title="Go to Lat/Long")
        self.s.wait_idle(2.0)
        zero = point_field(self.s.screen("focus-at-zero"), info_bar(self.s))
        self.assertNotEqual(zero, self.behind, "behind the greeting the focus read 0 00 00 N 0 00 00 W")
        self.assertIsNone(self.quit("second-quit"), "the question came back: the temporary objects stayed")
        self.assertTrue(self.s.wait_exit(20), "the program did not end")

if __name__ == "__main__":
    veldran_session.main()
