"""Selecting and editing on the sample map as a user does it, each step
checked on the screen without View > Redraw: a click selects a state (its
line in the message bar, its highlight drawn), a band selects the states
it touches, a layer unlocked in the Layer List takes a new polygon,
polyline and point drawn with the tools, Object Settings changes the
polygon's colour and Undo brings it back, Delete takes it away and Undo
brings it back."""

import re
import time

import veldran_session
from veldran_session import BLACK, GREY, IDS, PLAIN, WHITE, marked

TEXAS = (480, 560)
KANSAS = (490, 370)
GULF_OF_MEXICO = (600, 620)

# Tool cells of the palette, top to bottom, from the palette's top-left
# corner (31-pixel cells from y 5; the editing tools after a 10-pixel gap).

# The new shapes, in the open sea south of the coast.
POLYGON = [(560, 650), (660, 650), (610, 700)]
POLYGON_EDGE = (610, 650)          # middle of its top side
POLYLINE = [(700, 660), (800, 660)]
POLYLINE_MIDDLE = (750, 660)
POINT = (860, 680)


def near(box_centre, half=6):
    x, y = box_centre
    return (x - half, y - half, x + half + 1, y + half + 1)


class SelectionEditing(veldran_session.WorkflowTest):
    name = "selection_editing"

    def dismiss_alerts(self, keep):
        for w in self.s.dialogs():
            if not re.search(keep, w.title):
                self.s.click_control(w, 1)

    def finish_new_object(self, title):
        box = self.s.wait_window(title=title)
        self.s.click_control(box, 1)
        self.s.wait_no_window(title=title)
        self.s.wait_idle(1.5)

    def test_01_map_drawn(self):
        self.s.dismiss_greeting()
        shot = self.s.screen("map")
        self.assertColourAt(shot, *TEXAS, GREY)
        self.assertEqual(marked(shot, veldran_session.MAP_AREA), 0)

    def test_02_click_selects_texas_and_draws_its_highlight(self):
        self.s.click(*TEXAS)
        self.s.wait_message(r"^Texas \(States, United States\)")
        self.s.wait_idle(1.0)
        shot = self.screen_when("texas-selected", lambda sh: marked(sh, (320, 430, 610, 730), [TEXAS]) > 10)
        # Texas spans about 330..600 x 440..720 on this view.
        self.assertGreater(marked(shot, (320, 430, 610, 730), [TEXAS]), 10)
        self.assertEqual(marked(shot, (41, 58, 300, 400)), 0, "tags far from Texas")

    def test_03_click_on_the_sea_clears_it(self):
        self.s.click(*GULF_OF_MEXICO)
        self.s.wait(lambda: self.s.message() == "", 10, "the message bar kept %r" % self.s.message())
        self.s.wait_idle(1.0)
        shot = self.s.screen("nothing-selected")
        self.assertEqual(marked(shot, veldran_session.MAP_AREA, [TEXAS, GULF_OF_MEXICO]), 0)

    def test_04_band_selects_the_states_it_touches(self):
        self.s.drag(KANSAS[0] - 40, KANSAS[1] - 30, KANSAS[0] + 40, KANSAS[1] + 30)
        box = self.s.wait_window(title="Select on Layers")
        self.s.click_control(box, IDS.kSelectLayersAll)
        self.s.click_control(box, IDS.kSelectLayersSelect)
        self.s.wait_no_window(title="Select on Layers")
        count = int(self.s.wait_message(r"^(\d+) objects? selected").group(1))
        self.assertGreaterEqual(count, 2, self.s.message())
        self.s.wait_idle(1.0)
        shot = self.screen_when("band-selected", lambda sh: marked(sh, veldran_session.MAP_AREA, [KANSAS, GULF_OF_MEXICO]) > 10)
        self.assertGreater(marked(shot, veldran_session.MAP_AREA, [KANSAS, GULF_OF_MEXICO]), 10)
        self.s.click(*GULF_OF_MEXICO)
        self.s.wait(lambda: self.s.message() == "", 10, "the message bar kept %r" % self.s.message())

    def test_05_unlock_a_layer_in_the_layer_list(self):
        polygon_tool = self.tool_cell("polygon")
        self.assertEqual(self.s.screen().count(polygon_tool, BLACK), 0, "editing tools before any layer is unlocked")
        box = self.unlock_first_layer("layer-list")  # States
        self.dismiss_alerts("Layer List")
        self.s.screen("layer-unlocked")
        self.s.click_control(box, IDS.kLayerListOK)
        self.s.wait_no_window(title="Layer List")
        self.s.wait_idle(1.5)
        shot = self.screen_when("after-layer-list", lambda sh: sh.count(polygon_tool, BLACK) > 10)
        self.assertGreater(shot.count(polygon_tool, BLACK), 10, "the palette shows no editing tools")
        self.assertColourAt(shot, *TEXAS, GREY)

    def test_06_new_polygon_appears_where_drawn(self):
        before = self.s.screen("before-polygon")
        self.assertEqual(before.count(near(POLYGON_EDGE, 3), BLACK), 0)
        self.palette_tool("polygon")
        for x, y in POLYGON:
            self.s.click(x, y, settle=0.6)
        self.s.double_click(*POLYGON[-1])
        self.finish_new_object("Object Settings")
        shot = self.screen_when("new-polygon", lambda sh: sh.count(near(POLYGON_EDGE, 3), BLACK) > 3)
        self.assertGreater(shot.count(near(POLYGON_EDGE, 3), BLACK), 3)
        self.assertColourAt(shot, (POLYGON[0][0] + POLYGON[1][0]) // 2, 675, WHITE, msg="unfilled inside")

    def test_07_new_polyline_appears_where_drawn(self):
        self.assertEqual(self.s.screen().count(near(POLYLINE_MIDDLE, 3), BLACK), 0)
        self.palette_tool("polyline")
        self.s.click(*POLYLINE[0], settle=0.6)
        self.s.click(*POLYLINE[1], settle=0.6)
        self.s.double_click(*POLYLINE[1])
        self.finish_new_object("Object Settings")
        shot = self.screen_when("new-polyline", lambda sh: sh.count(near(POLYLINE_MIDDLE, 3), BLACK) > 3)
        self.assertGreater(shot.count(near(POLYLINE_MIDDLE, 3), BLACK), 3)

    def test_08_new_point_appears_where_placed(self):
        self.assertEqual(self.s.screen().count(near(POINT, 4), test=lambda p: p != WHITE), 0)
        self.palette_tool("symbol")
        self.s.click(*POINT)
        self.finish_new_object("Point Settings")
        shot = self.screen_when("new-point", lambda sh: marked(sh, near(POINT, 10)) > 10)
        self.assertGreater(marked(shot, near(POINT, 10)), 10, "the new point is not highlighted")
        # Deselected, its symbol stays.
        self.s.click(*GULF_OF_MEXICO)
        self.s.wait(lambda: self.s.message() == "", 10, "the message bar kept %r" % self.s.message())
        self.s.wait_idle(1.0)
        shot = self.s.screen("new-point-deselected")
        self.assertEqual(marked(shot, near(POINT, 10)), 0)
        self.assertGreater(shot.count(near(POINT, 4), test=lambda p: p != WHITE), 0, "the point is not drawn")

    def select_polygon(self):
        self.s.click(*POLYGON_EDGE)
        self.s.wait_idle(1.0)
        self.assertNotEqual(self.s.message(), "", "the click on the polygon's side selected nothing")

    def test_09_colour_change_and_undo(self):
        self.select_polygon()
        self.s.key("ctrl+b")
        box = self.s.wait_window(title="Object Settings")
        self.s.click_control(box, IDS.kObjectSettingsColor)
        self.s.key("Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Return")
        self.s.screen("colour-chosen")
        self.s.click_control(box, IDS.kObjectSettingsOK)
        self.s.wait_no_window(title="Object Settings")
        self.s.wait_idle(1.5)
        shot = self.screen_when("colour-changed", lambda sh: sh.count(near(POLYGON_EDGE, 3), BLACK) == 0)
        self.assertEqual(shot.count(near(POLYGON_EDGE, 3), BLACK), 0, "the side is still black")
        self.assertGreater(shot.count(near(POLYGON_EDGE, 3), test=lambda p: p not in PLAIN), 3)
        self.s.key("ctrl+z")
        self.s.wait_idle(1.5)
        shot = self.screen_when("colour-undone", lambda sh: sh.count(near(POLYGON_EDGE, 3), BLACK) > 3)
        self.assertGreater(shot.count(near(POLYGON_EDGE, 3), BLACK), 3, "Undo did not bring the black back")

    def test_10_delete_and_undo(self):
        self.select_polygon()
        self.s.key("Delete")
        self.s.wait_idle(1.5)
        self.dismiss_alerts("^$")
        shot = self.screen_when("deleted", lambda sh: sh.count(near(POLYGON_EDGE, 3), BLACK) == 0)
        self.assertEqual(shot.count(near(POLYGON_EDGE, 3), BLACK), 0, "the deleted polygon is still drawn")
        self.assertGreater(shot.count(near(POLYLINE_MIDDLE, 3), BLACK), 3, "the polyline went too")
        self.s.key("ctrl+z")
        self.s.wait_idle(1.5)
        shot = self.screen_when("undeleted", lambda sh: sh.count(near(POLYGON_EDGE, 3), BLACK) > 3)
        self.assertGreater(shot.count(near(POLYGON_EDGE, 3), BLACK), 3, "Undo did not bring the polygon back")


if __name__ == "__main__":
    veldran_session.main()
