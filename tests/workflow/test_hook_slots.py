"""What the store asks of the window above it, seen where a user sees it:
Color > Other... opens at the selected state's own colour; the Symbol menu
of a layer with an alternate font (States.FNT naming Wingdings) draws that
font's glyphs, not the program's own; and a polygon drawn in the Arctic
(on the user's own map) and moved onto the sample map, beyond its border,
brings up the "Extend Map?" dialog."""

import os
import re

import veldran_session
from veldran_session import GREY, IDS

TEXAS = (480, 560)
TEXAS_BOX = (350, 405, 575, 635)  # round its outline on the first view
KANSAS = (490, 370)
GULF_OF_MEXICO = (600, 620)
TEAL = (0, 128, 128)

# The system colour dialog's red, green and blue fields.
COLOUR_RED, COLOUR_GREEN, COLOUR_BLUE = 706, 707, 708


def dark_pixels(shot, rect):
    """The pixels of rect darker than mid-grey, relative to its corner."""
    left, top, right, bottom = rect
    out = set()
    for y in range(top, bottom):
        for x in range(left, right):
            if sum(shot.pixel(x, y)) < 3 * 100:
                out.add((x - left, y - top))
    return out


class HookSlots(veldran_session.WorkflowTest):
    name = "hook_slots"
    symbol_glyphs = {}

    @classmethod
    def start_session(cls):
        cls.s.fresh_program_folder()
        with open(cls.s.path("USA", "States.FNT"), "w") as fnt:
            fnt.write("Wingdings\r\n")
        cls.s.start()

    def select(self, place, shift=False):
        if shift:
            self.s.xdotool("keydown", "shift")
        self.s.click(*place)
        if shift:
            self.s.xdotool("keyup", "shift")
        self.s.wait_idle(1.0)

    def open_other_colour(self):
        self.s.key("alt+o", "c")
        self.s.wait_window(cls="#32768", timeout=5)
        self.s.key("Up", "Return")
        return self.s.wait_window(title="^Colou?r$", cls="#32770")

    def colour_fields(self, box):
        values = []
        for cid in (COLOUR_RED, COLOUR_GREEN, COLOUR_BLUE):
            text = self.s.control(box, cid).text
            self.assertTrue(re.match(r"^\d+$", text), "field %d reads %r: %r" % (cid, text, self.s.controls(box)))
            values.append(int(text))
        return tuple(values)

    def symbol_menu(self, label):
        """Objects > Symbol opened by its letters; the glyphs it draws."""
        self.s.key("alt+o", "b")
        self.s.wait(lambda: len([w for w in self.s.windows() if w.cls == "#32768"]) >= 2, 5, "the Symbol menu did not open")
        self.s.wait_idle(1.0)
        menus = [w for w in self.s.windows() if w.cls == "#32768"]
        symbol = max(menus, key=lambda w: (w.rect[2] - w.rect[0]) * (w.rect[3] - w.rect[1]))
        shot = self.s.screen(label)
        glyphs = dark_pixels(shot, symbol.rect)
        self.s.key("Escape", "Escape", settle=0.5)
        return glyphs

    def test_01_map_drawn(self):
        self.s.dismiss_greeting()
        shot = self.s.screen("map")
        self.assertColourAt(shot, *TEXAS, GREY)

    def test_02_unlock_the_states(self):
        box = self.unlock_first_layer()
        for w in self.s.dialogs():
            if not re.search("Layer List", w.title):
                self.s.click_control(w, 1)
        self.s.click_control(box, IDS.kLayerListOK)
        self.s.wait_no_window(title="Layer List")
        self.s.wait_idle(1.5)

    def test_03_other_colour_opens_at_the_states_own_colour(self):
        self.select(TEXAS)
        self.s.wait_message(r"^Texas \(States")
        box = self.open_other_colour()
        for cid, value in zip((COLOUR_RED, COLOUR_GREEN, COLOUR_BLUE), TEAL):
            x, y = self.s.control(box, cid).centre()
            self.s.double_click(x, y)
            self.s.key("End", "shift+Home", "BackSpace")
            self.s.type(str(value))
        self.s.screen("teal-typed")
        self.s.click_control(box, 1)
        self.s.wait_no_window(title="^Colou?r$", cls="#32770")
        self.s.wait_idle(1.5)
        # The colour is the outline's: its coast, clear of the tags, turns teal.
        shot = self.screen_when("texas-teal", lambda sh: sh.count(TEXAS_BOX, TEAL) > 30)
        self.assertGreater(shot.count(TEXAS_BOX, TEAL), 30, "Texas's outline is not drawn in the colour chosen")
        # Chosen again, the dialog starts from Texas's own colour.
        box = self.open_other_colour()
        self.s.screen("other-colour-again")
        opened_at = self.colour_fields(box)
        self.s.key("Escape")
        self.s.wait_no_window(title="^Colou?r$", cls="#32770")
        self.s.wait_idle(1.0)
        self.assertEqual(opened_at, TEAL, "Color > Other... did not open at Texas's colour")
        self.assertGreater(self.s.screen("cancelled").count(TEXAS_BOX, TEAL), 30, "a cancelled dialog changed the colour")

    def test_04_symbol_menu_of_the_states_draws_their_alternate_font(self):
        self.select(TEXAS)
        self.select(KANSAS, shift=True)
        self.s.screen("two-states-selected")
        # The Symbol menu opens only with two objects selected (or one point).
        glyphs = self.symbol_menu("symbol-menu-wingdings")
        self.assertGreater(len(glyphs), 500, "the Symbol menu shows no glyphs")
        HookSlots.symbol_glyphs["wingdings"] = glyphs

    def test_05_an_object_moved_beyond_the_border_asks_extend_map(self):
        self.select(GULF_OF_MEXICO)
        # Two zooms out about the focus point (the click in the Gulf), which
        # comes to the map's middle, show the Arctic north of the map's
        # border (71.4 N, Alaska's north coast).
        self.s.key("ctrl+minus", "ctrl+minus")
        self.s.wait_idle(2.0)
        (cx, cy), _ = veldran_session.FIRST_FOCUS
        texas = (cx + (TEXAS[0] - GULF_OF_MEXICO[0]) // 4, cy + (TEXAS[1] - GULF_OF_MEXICO[1]) // 4)
        shot = self.screen_when("zoomed-out", lambda sh: sh.pixel(*texas) == GREY)
        self.assertColourAt(shot, *texas, GREY, msg="Texas is not where the zoom should leave it")
        # About 40 degrees of latitude above Texas: near 80 N.
        arctic = [(cx - 40, texas[1] - 260), (cx + 40, texas[1] - 260), (cx, texas[1] - 230)]
        self.assertTrue(all(shot.pixel(x, y) == veldran_session.WHITE for x, y in arctic), "the Arctic is not empty")
        self.palette_tool("polygon")
        for x, y in arctic:
            self.s.click(x, y, settle=0.6)
        self.s.double_click(*arctic[-1])
        box = self.s.wait_window(title="Object Settings")
        self.s.click_control(box, 1)
        self.s.wait_no_window(title="Object Settings")
        self.s.wait_idle(1.5)
        top = (cx - 20, texas[1] - 262, cx + 21, texas[1] - 257)
        shot = self.screen_when("arctic-polygon", lambda sh: sh.count(top, test=lambda p: p != veldran_session.WHITE) > 5)
        self.assertGreater(shot.count(top, test=lambda p: p != veldran_session.WHITE), 5, "the new polygon is not drawn")
        self.assertEqual(self.s.dialogs(), [], "the user's own map warned")
        # Moved onto the sample map, whose border it lies beyond. The
        # chooser lists the other maps; the row of the sample map is found by
        # trying each in turn.
        box = None
        for row in range(4):
            self.s.key("alt+o", "m")
            chooser = self.s.wait_window(title="^Move Selected Objects to Map")
            left, t, right, bottom = self.s.control(chooser, IDS.kMoveToMapList).rect
            self.s.click(left + 30, t + 7 + 15 * row)
            self.s.screen("move-to-map-row-%d" % row)
            self.s.click_control(chooser, IDS.kMoveToMapSelect)
            try:
                box = self.s.wait_window(title="^Extend Map\\?$", cls="#32770", timeout=6)
                break
            except AssertionError:
                for w in self.s.dialogs():
                    self.s.click_control(w, IDS.kMoveToMapCancel if w.title.startswith("Move Selected") else 1)
                self.s.wait_idle(1.0)
        self.assertIsNotNone(box, "no Extend Map? dialog for a polygon moved beyond the map's border")
        self.s.screen("extend-map")
        text = self.s.alert_text(box)
        self.assertIn("You have moved or placed an object onto the map", text)
        self.assertIn("United States,", text)
        self.assertIn("forcing the border of that map to be extended to", text)
        self.assertIn("If creating/moving this object was a mistake, use the Undo menu item", text)
        self.assertEqual(self.s.control(box, IDS.kExtendMapAlertOK).text, "OK")
        self.s.click_control(box, IDS.kExtendMapAlertOK)
        self.s.wait_no_window(title="^Extend Map\\?$", cls="#32770")
        self.s.wait_idle(1.5)
        self.assertEqual(self.s.dialogs(), [], "another box followed the dialog")

    def test_06_without_the_font_file_the_symbol_menu_draws_the_programs_own(self):
        self.s.stop()
        os.remove(self.s.path("USA", "States.FNT"))
        self.s.start()
        self.s.dismiss_greeting()
        self.select(TEXAS)
        self.select(KANSAS, shift=True)
        own = self.symbol_menu("symbol-menu-own-font")
        self.assertGreater(len(own), 500, "the Symbol menu shows no glyphs")
        wingdings = HookSlots.symbol_glyphs.get("wingdings")
        self.assertIsNotNone(wingdings, "the first Symbol menu was not read")
        differing = len(own ^ wingdings)
        self.assertGreater(differing, 0.3 * min(len(own), len(wingdings)),
                           "the States' Symbol menu draws the program's own glyphs (%d pixels differ)" % differing)


if __name__ == "__main__":
    veldran_session.main()
