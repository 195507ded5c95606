"""The menus by their letters, as a keyboard user reaches them on the sample
map: Alt+V then I opens the Lat/Long Grid submenu, whose Show draws the
grid's purple lines over the map and takes them away again; Alt+V then L
is the Legend's submenu (its Show puts up the Legend), O opens Go to
Lat/Long and A Set Scale; Alt+F then S opens Save as Picture; and the
letters those items took from others reach the others: Alt+F P opens
Print, Alt+V G Go to View and Alt+V S Save Current View."""

import re

import veldran_session

# The grid's major lines on a white background: the Color menu's purple.
GRID_PURPLE = (128, 0, 128)


def grid_pixels(shot):
    return shot.count(veldran_session.MAP_AREA, GRID_PURPLE)


def box_window(session, cls):
    boxes = [c for c in session.controls(session.main_window()) if c.cls == cls and c.visible]
    return boxes[0] if boxes else None


class MenuLetters(veldran_session.WorkflowTest):
    name = "menu-letters"

    def alt(self, *keys):
        """Alt and the menu's letter, then the item's letters, from the map."""
        self.s.key("alt+" + keys[0], *keys[1:], settle=1.0)

    def close_dialog(self, title):
        box = self.s.wait_window(title=title, cls="#32770")
        self.s.key("Escape")
        self.s.wait_no_window(title=title, cls="#32770")
        return box

    def test_01_no_grid_at_first(self):
        self.s.dismiss_greeting()
        shot = self.s.screen("map")
        # The focus point's mark may hold a little purple; a grid holds lines across the map.
        self.assertLess(grid_pixels(shot), 150, "a grid before it was asked for (%s)" % shot.path)

    def test_02_alt_v_i_shows_the_grid(self):
        self.alt("v", "i", "w")
        shot = self.screen_when("grid-shown", lambda sh: grid_pixels(sh) > 1500)
        self.assertGreater(grid_pixels(shot), 1500, "Alt+V, I, W drew no grid lines (%s)" % shot.path)
        self.assertFalse(self.s.dialogs(), "a dialog opened instead: %r" % self.s.dialogs())

    def test_03_and_again_hides_it(self):
        self.alt("v", "i", "w")
        shot = self.screen_when("grid-hidden", lambda sh: grid_pixels(sh) < 150)
        self.assertLess(grid_pixels(shot), 150, "the grid stayed after Alt+V, I, W again (%s)" % shot.path)

    def test_04_alt_v_l_is_the_legend(self):
        self.assertIsNone(box_window(self.s, "LegendClass"))
        self.alt("v", "l", "w")
        self.assertFalse(self.s.find_window(title="^Go to Lat/Long$"), "Alt+V, L opened Go to Lat/Long")
        self.s.wait(lambda: box_window(self.s, "LegendClass"), 10, "Alt+V, L, W showed no Legend")
        self.s.screen("legend-shown")
        self.alt("v", "l", "w")
        self.s.wait(lambda: not box_window(self.s, "LegendClass"), 10, "the Legend stayed")

    def test_05_alt_v_o_and_a_open_their_dialogs(self):
        for letter, title in (("o", "^Go to Lat/Long$"), ("a", "^Set Scale$")):
            self.alt("v", letter)
            self.s.screen("alt-v-" + letter)
            self.close_dialog(title)

    def test_06_alt_f_s_is_save_as_picture(self):
        self.alt("f", "s")
        self.s.screen("save-as-picture")
        self.close_dialog("^Save as Picture$")

    def test_07_the_letters_the_others_shared_reach_their_own_items(self):
        # Each of these letters was also another item's of the same menu,
        # so that pressing it only moved between the two: Print beside
        # Save as Picture, Go to View beside Lat/Long Grid, Save Current
        # View beside Set Scale.
        # Print answers a machine without a printer with its alert.
        no_printer = "Unable to find a default printer."
        for menu, letter, title in (("f", "p", "^Print$"), ("v", "g", "^Go to View$"),
                                    ("v", "s", "^Save Current View$")):
            self.alt(menu, letter)
            self.s.screen("alt-%s-%s" % (menu, letter))
            self.assertIsNone(self.s.find_window(cls="#32768"), "Alt+%s, %s left a menu open" % (menu, letter))
            shown = self.s.wait(lambda: next((d for d in self.s.dialogs() if re.search(title, d.title) or
                                              (letter == "p" and no_printer in self.s.alert_text(d))), None), 10,
                                lambda: "Alt+%s, %s opened no %r: %r" % (menu, letter, title, self.s.dialogs()))
            if re.search(title, shown.title):
                self.close_dialog(title)
            else:
                self.s.key("Return")
                self.s.wait_no_window(title="^%s$" % re.escape(shown.title), cls="#32770")


if __name__ == "__main__":
    veldran_session.main()
