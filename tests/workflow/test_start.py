"""Start-up as a new user sees it: the greeting in front of the main
window, then the sample map drawn, and the menus of the bar."""

import veldran_session
from veldran_session import BLACK, GREY, IDS, WHITE

# Screen places on the sample map's first view.
TEXAS = (480, 560)          # inside Texas, clear of any outline
KANSAS = (490, 370)
NEVADA = (150, 400)         # left of the greeting box
GULF_OF_MEXICO = (600, 620)  # open sea south of the coast


class Start(veldran_session.WorkflowTest):
    name = "start"

    def test_01_greeting_before_the_map(self):
        box = self.s.wait(self.s.greeting, 30, "no greeting box")
        shot = self.s.screen("greeting")
        main = self.s.main_window()
        self.assertIsNotNone(main)
        # Behind the greeting the view is the extent of all maps: the title
        # names the one map in it.
        self.assertEqual(main.title, "VELDRAN - United States")
        ok = self.s.control(box, IDS.kGreetOK)
        self.assertEqual(ok.text, "OK")
        self.assertTrue(ok.visible and ok.enabled)
        # The map is not drawn behind the greeting yet.
        self.assertColourAt(shot, *NEVADA, WHITE)

    def test_02_map_drawn_after_ok(self):
        self.s.dismiss_greeting()
        main = self.s.wait(lambda: (self.s.main_window().title == "VELDRAN - United States")
                           and self.s.main_window(), 10, "the title never named the map")
        self.assertTrue(main)
        shot = self.s.screen("sample-map")
        self.assertColourAt(shot, *TEXAS, GREY)
        self.assertColourAt(shot, *KANSAS, GREY)
        self.assertColourAt(shot, *GULF_OF_MEXICO, WHITE)
        # The state outlines: black runs across the whole map.
        self.assertGreater(shot.count(veldran_session.MAP_AREA, BLACK), 5000)
        self.assertEqual(self.s.dialogs(), [])

    def test_03_view_menu_opens_and_closes(self):
        menu = self.s.open_menu("View")
        self.assertGreater(menu.rect[3] - menu.rect[1], 100)
        self.s.screen("view-menu")
        self.s.key("Escape", "Escape")
        self.s.wait_no_window(cls="#32768", timeout=5)
        # The map is unharmed where the menu was.
        self.assertColourAt(self.s.screen(), *TEXAS, GREY)


if __name__ == "__main__":
    veldran_session.main()
