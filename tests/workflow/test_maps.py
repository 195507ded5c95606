"""The Map List and Map Info as a user works them on the sample map: the
list opens with its buttons, Map Info shows the chosen map with its "use
this map" box ticked, a click on the box clears it; the Map List's Cancel
drops that change, and after OK in both dialogs the map is no longer
drawn; the same steps put it back in use and it is drawn again. The
Layer List's Cancel likewise drops a layer hidden in it, and its OK keeps
it. A line style picked in the Layer List's graphics pop-up for States,
drawn with the layer's graphics, is the line the map then draws: "4 pt"
borders are solid and 4 pixels thick where the sample map's are 2."""

import time
from collections import Counter

import veldran_session
from veldran_session import GREY, IDS

TEXAS = (480, 560)
# Inland, from Nevada to Ohio and from Nebraska to Oklahoma: state borders, no coast.
INLAND = (240, 220, 760, 440)
# The border of Kansas and Nebraska along 40 degrees north, a straight
# line from Colorado's corner to the Missouri; its middle part.
BORDER_LONGITUDES = (-101.3, -96.2)
BORDER_LATITUDE = 40.0
SAMPLE_MAP = "United States"

# Items of the Map List and of Map Info.
MAP_LIST_OK, MAP_LIST_ROWS, MAP_LIST_INFO = IDS.kMapListOK, IDS.kMapListList, IDS.kMapListMapInfo
MAP_INFO_OK, MAP_INFO_IN_USE, MAP_INFO_NAME = IDS.kMapInfoOK, IDS.kMapInfoInUse, IDS.kMapInfoName


class Maps(veldran_session.WorkflowTest):
    name = "maps"

    def open_map_info(self, label):
        """Opens the Map List with Ctrl+M, picks the sample map's row and
        opens Map Info on it; both windows."""
        self.s.key("ctrl+m")
        maps = self.s.wait_window(title="^Map List$")
        rows = self.s.control(maps, MAP_LIST_ROWS).rect
        # The sample map sorts first by name, above the user's own map.
        self.s.click(rows[0] + 40, rows[1] + 10)
        self.s.wait(lambda: self.s.control(maps, MAP_LIST_INFO).enabled, 10, "Map Info stays disabled")
        self.s.screen(label + "-map-list")
        self.s.click_control(maps, MAP_LIST_INFO)
        info = self.s.wait_window(title="^Map Info$")
        self.assertEqual(self.s.control(info, MAP_INFO_NAME).text, SAMPLE_MAP)
        return maps, info

    def turn_in_use_box(self, expect_before, label, close_list=MAP_LIST_OK):
        maps, info = self.open_map_info(label)
        self.assertEqual(self.s.control(info, MAP_INFO_IN_USE).checked, expect_before)
        self.s.click_control(info, MAP_INFO_IN_USE)
        self.s.wait(lambda: self.s.control(info, MAP_INFO_IN_USE).checked == (not expect_before), 5,
                    "one click left \"use this map\" at %d" % self.s.control(info, MAP_INFO_IN_USE).checked)
        self.s.screen(label + "-map-info")
        self.s.click_control(info, MAP_INFO_OK)
        self.s.wait_no_window(title="^Map Info$")
        self.assertTrue(self.s.find_window(title="^Map List$"), "the Map List closed with Map Info")
        self.s.click_control(maps, close_list)
        self.s.wait_no_window(title="^Map List$")
        self.s.wait_idle(1.5)

    def test_01_map_drawn(self):
        self.s.dismiss_greeting()
        self.assertColourAt(self.s.screen("map"), *TEXAS, GREY)

    def test_01b_cancel_in_the_map_list_drops_what_map_info_changed(self):
        # Map Info's OK changes only the list's own copy: the Map List's
        # Cancel leaves the map in use, drawn and ticked when next opened.
        self.turn_in_use_box(1, "cancelled", close_list=IDS.kMapListCancel)
        shot = self.s.screen("map-list-cancelled")
        self.assertColourAt(shot, *TEXAS, GREY, msg="the Map List's Cancel took the map out of use (%s)" % shot.path)
        maps, info = self.open_map_info("after-cancel")
        self.assertEqual(self.s.control(info, MAP_INFO_IN_USE).checked, 1, "Map Info after the Cancel")
        self.s.click_control(info, IDS.kMapInfoCancel)
        self.s.wait_no_window(title="^Map Info$")
        self.s.click_control(maps, IDS.kMapListCancel)
        self.s.wait_no_window(title="^Map List$")

    def test_02_map_info_takes_the_map_out_of_use(self):
        self.turn_in_use_box(1, "out-of-use")
        shot = self.screen_when("map-not-in-use", lambda sh: sh.pixel(*TEXAS) != GREY)
        self.assertNotEqual(shot.pixel(*TEXAS), GREY, "the map out of use is still drawn (%s)" % shot.path)

    def test_03_map_info_puts_it_back(self):
        self.turn_in_use_box(0, "in-use")
        shot = self.screen_when("map-in-use-again", lambda sh: sh.pixel(*TEXAS) == GREY)
        self.assertColourAt(shot, *TEXAS, GREY, msg="the map back in use is not drawn (%s)" % shot.path)

    def set_states(self, column, column_end, close_list, label):
        """Ctrl+L, the list in drawing order (States first), one click in the
        first row's column (Hide, or Show: States' own), then OK or Cancel."""
        self.s.key("ctrl+l")
        box = self.s.wait_window(title="^Layer List$")
        self.s.click_control(box, IDS.kLayerListDrawOrder)
        self.s.wait_idle(0.5)
        left = self.s.control(box, column).rect[0]
        right = self.s.control(box, column_end).rect[0]
        rows = self.s.control(box, IDS.kLayerListList).rect
        self.s.click((left + right) // 2, rows[1] + 10)
        self.s.wait_idle(0.5)
        self.s.screen(label + "-layer-list")
        self.s.click_control(box, close_list)
        self.s.wait_no_window(title="^Layer List$")
        self.s.wait_idle(1.5)

    def test_04_cancel_in_the_layer_list_drops_a_hidden_layer(self):
        # The Layer List works on its own copy of the tables too: Cancel
        # leaves States shown; OK hides it, and once more shows it again.
        # The states' borders tell: inland, Nation's fill has no line.
        borders = lambda sh: sh.count(INLAND, test=lambda rgb: max(rgb) < 80)
        hide = (IDS.kLayerListHideColumn, IDS.kLayerListHideEnd)
        self.set_states(*hide, IDS.kLayerListCancel, "hide-cancelled")
        shot = self.s.screen("states-still-shown")
        self.assertGreater(borders(shot), 300, "the Layer List's Cancel hid States (%s)" % shot.path)
        self.set_states(*hide, IDS.kLayerListOK, "hide-kept")
        shot = self.screen_when("states-hidden", lambda sh: borders(sh) == 0)
        self.assertEqual(borders(shot), 0, "States hidden by OK is still drawn (%s)" % shot.path)
        self.set_states(IDS.kLayerListShowColumn, IDS.kLayerListRangeColumn, IDS.kLayerListOK, "show-again")
        shot = self.screen_when("states-shown-again", lambda sh: borders(sh) > 300)
        self.assertGreater(borders(shot), 300, "States shown again is not drawn (%s)" % shot.path)

    def border_profile(self, shot):
        """Along the Kansas-Nebraska border: for each column, the dark
        pixels within 8 of the line and whether they are one unbroken run."""
        (x0, y), (x1, _) = (veldran_session.screen_point(lon, BORDER_LATITUDE) for lon in BORDER_LONGITUDES)
        profile = []
        for x in range(x0, x1):
            dark = [yy for yy in range(y - 8, y + 9) if max(shot.pixel(x, yy)) < 80]
            profile.append((len(dark), bool(dark) and dark[-1] - dark[0] + 1 == len(dark)))
        return profile

    def test_05_a_line_style_from_the_layer_list_is_the_line_the_map_draws(self):
        shot = self.s.screen("borders-before")
        before = self.border_profile(shot)
        self.assertTrue(all(n == 2 and run for n, run in before),
                        "the sample map's border is not a solid 2-pixel line: %r (%s)" % (Counter(before), shot.path))
        # Ctrl+L, drawing order; one click in States' Default column chooses
        # the row and draws the layer with its own graphics; then the
        # graphics box's pop-up, Line Style, its fifth entry "4 pt", and OK.
        self.s.key("ctrl+l")
        box = self.s.wait_window(title="^Layer List$")
        self.s.click_control(box, IDS.kLayerListDrawOrder)
        self.s.wait_idle(0.5)
        left = self.s.control(box, IDS.kLayerListDefaultColumn).rect[0]
        right = self.s.control(box, IDS.kLayerListIndividualColumn).rect[0]
        rows = self.s.control(box, IDS.kLayerListList).rect
        self.s.click((left + right) // 2, rows[1] + 10)
        self.s.wait_idle(0.5)
        self.s.click_control(box, IDS.kLayerListGraphics)
        self.s.wait_window(cls="#32768", timeout=5)
        self.s.key("s", settle=0.8)
        shot = self.s.screen("line-style-submenu")
        # The check mark of the layer's own style, the sample map's solid
        # 2-pixel pen: the third entry, "2pt", of the ten.
        menus = [w for w in self.s.windows() if w.cls == "#32768"]
        self.assertEqual(len(menus), 2, "the pop-up and its Line Style submenu: %r" % menus)
        l, t, r, b = max(menus, key=lambda w: w.rect[0]).rect
        marks = [y for y in range(t + 3, b - 3) for x in range(l + 3, l + 14) if max(shot.pixel(x, y)) < 80]
        # (The first entry is highlighted, its mark white on blue.)
        self.assertTrue(marks, "no check mark on the Line Style entries after the first (%s)" % shot.path)
        row = (sum(marks) / len(marks) - (t + 3)) * 10 // (b - t - 6)
        self.assertEqual(row, 2, "the check mark is on entry %d, not on \"2pt\" (%s)" % (row + 1, shot.path))
        self.s.key("Down", "Down", "Down", "Down", settle=0.5)
        self.s.screen("four-pt-chosen")
        self.s.key("Return")
        self.s.wait_no_window(cls="#32768", timeout=5)
        self.s.wait_idle(0.5)
        self.s.screen("layer-list-four-pt")
        self.s.click_control(box, IDS.kLayerListOK)
        self.s.wait_no_window(title="^Layer List$")
        four = lambda sh: all(n == 4 and run for n, run in self.border_profile(sh))
        shot = self.screen_when("borders-four-pt", four)
        after = self.border_profile(shot)
        self.assertTrue(four(shot), "the \"4 pt\" border is not a solid 4-pixel line: %r (%s)" %
                        (Counter(after), shot.path))


if __name__ == "__main__":
    veldran_session.main()
