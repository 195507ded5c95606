"""What the store asks of the window above it, seen where a user sees it:
Color > Other... opens at the selected state's own colour; the Symbol menu
of a layer with an alternate font (States.FNT naming Wingdings) draws that
font's glyphs, not the program's own; and a state dragged beyond the map's
border brings up the "Extend Map?" dialog, whose OK and Undo put it back."""

import os
import re

import veldran_session
from veldran_session import GREY, IDS

TEXAS = (480, 560)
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
        shot = self.screen_when("texas-teal", lambda sh: sh.pixel(*TEXAS) == TEAL)
        self.assertColourAt(shot, *TEXAS, TEAL, msg="Texas is not drawn in the colour chosen")
        # Chosen again, the dialog starts from Texas's own colour.
        box = self.open_other_colour()
        self.s.screen("other-colour-again")
        self.assertEqual(self.colour_fields(box), TEAL)
        self.s.key("Escape")
        self.s.wait_no_window(title="^Colou?r$", cls="#32770")
        self.s.wait_idle(1.0)
        self.assertColourAt(self.s.screen("cancelled"), *TEXAS, TEAL, msg="a cancelled dialog changed the colour")

    def test_04_symbol_menu_of_the_states_draws_their_alternate_font(self):
        self.select(TEXAS)
        self.select(KANSAS, shift=True)
        self.s.wait_message(r"^2 objects selected")
        glyphs = self.symbol_menu("symbol-menu-wingdings")
        self.assertGreater(len(glyphs), 500, "the Symbol menu shows no glyphs")
        HookSlots.symbol_glyphs["wingdings"] = glyphs

    def test_05_a_state_dragged_beyond_the_border_asks_extend_map(self):
        self.select(GULF_OF_MEXICO)
        # Two zooms out show the Arctic north of the map's border (71.4 N).
        self.s.key("ctrl+minus", "ctrl+minus")
        self.s.wait_idle(2.0)
        (cx, cy), _ = veldran_session.FIRST_FOCUS
        texas = (cx + (TEXAS[0] - cx) // 4, cy + (TEXAS[1] - cy) // 4)
        shot = self.screen_when("zoomed-out", lambda sh: sh.pixel(*texas) == GREY)
        self.assertColourAt(shot, *texas, GREY, msg="Texas is not where the zoom should leave it")
        self.select(texas)
        self.s.wait_message(r"^Texas \(States")
        # 200 pixels is about 39 degrees here: Texas's top goes past 75 N.
        self.s.drag(texas[0], texas[1], texas[0], texas[1] - 200, steps=12)
        box = self.s.wait_window(title="^Extend Map\\?$", cls="#32770")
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
        self.assertEqual([w.title for w in self.s.dialogs()], [], "another box followed the dialog")
        self.s.key("ctrl+z")
        self.s.wait_idle(2.0)
        shot = self.screen_when("move-undone", lambda sh: sh.pixel(*texas) != veldran_session.WHITE)
        self.assertNotEqual(shot.pixel(*texas), veldran_session.WHITE, "Undo did not bring Texas back")

    def test_06_without_the_font_file_the_symbol_menu_draws_the_programs_own(self):
        self.s.stop()
        os.remove(self.s.path("USA", "States.FNT"))
        self.s.start()
        self.s.dismiss_greeting()
        self.select(TEXAS)
        self.select(KANSAS, shift=True)
        self.s.wait_message(r"^2 objects selected")
        own = self.symbol_menu("symbol-menu-own-font")
        self.assertGreater(len(own), 500, "the Symbol menu shows no glyphs")
        wingdings = HookSlots.symbol_glyphs.get("wingdings")
        self.assertIsNotNone(wingdings, "the first Symbol menu was not read")
        differing = len(own ^ wingdings)
        self.assertGreater(differing, 0.3 * min(len(own), len(wingdings)),
                           "the States' Symbol menu draws the program's own glyphs (%d pixels differ)" % differing)


if __name__ == "__main__":
    veldran_session.main()
