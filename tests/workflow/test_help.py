"""Help as a user asks for it: F1 in the map window and in four dialogs,
a dialog's Help button, F1 in the system's Open dialog, each command of the
Help menu and Sharing's About Sharing, the index searched by typing, and F1
once the help file is gone.

Each request must bring up the program's help window (class VeldranHelp)
with the topic of that dialog or command: its title in the window's title
bar and above the topic, and the topic's text beside the list."""

import os
import re

import veldran_session
from veldran_session import IDS

HELP_CLASS = "VeldranHelp"


class Help(veldran_session.WorkflowTest):
    name = "help"

    # -- what each step looks for ----------------------------------------

    def help_window(self, topic, label):
        """The help window showing the topic; asserts the title bar, the
        topic's heading and its text, and keeps a picture of it."""
        w = self.s.wait_window(title="^VELDRAN Help - %s$" % re.escape(topic), cls=HELP_CLASS, timeout=10)
        heading = self.s.control(w, IDS.kHelpWindowTopicTitle)
        self.assertEqual(heading.text, topic)
        text = self.s.control(w, IDS.kHelpWindowTopicText)
        self.assertTrue(text.visible)
        self.assertGreater(len(text.text), 60, "the topic %r shows no text: %r" % (topic, text.text))
        rows = self.s.control(w, IDS.kHelpWindowList)
        self.assertTrue(rows.visible)
        self.s.screen(label)
        return w, text.text

    def close_help(self, w):
        """Alt+F4 in the help window (clicked first, so the key goes to it)."""
        x, y = self.s.control(w, IDS.kHelpWindowTopicTitle).centre()
        self.s.click(x, y)
        self.s.key("alt+F4")
        self.s.wait_no_window(cls=HELP_CLASS, timeout=10)

    def open_dialog(self, keys, title):
        self.s.key(keys)
        return self.s.wait_window(title="^%s$" % re.escape(title), cls="#32770")

    def cancel_dialog(self, box, cancel=3):
        self.s.click_control(box, cancel)
        self.s.wait_no_window(title="^%s$" % re.escape(box.title), cls="#32770")

    def f1_in_dialog(self, keys, title, topic, label):
        box = self.open_dialog(keys, title)
        self.s.key("F1")
        w, text = self.help_window(topic, label)
        # The dialog waits behind the help window, still open.
        self.assertTrue(self.s.find_window(title="^%s$" % re.escape(title), cls="#32770"))
        self.close_help(w)
        self.cancel_dialog(box)
        return text

    # -- the steps ----------------------------------------------------------

    def test_01_greeting(self):
        self.assertTrue(os.path.exists(self.s.path("VELDRAN.HLP")), "the help file ships beside the program")
        self.s.dismiss_greeting()

    def test_02_f1_in_the_map_window_opens_the_contents(self):
        self.s.key("F1")
        w, text = self.help_window("Contents", "f1-contents")
        self.assertIn("F1", text)
        self.close_help(w)

    def test_03_f1_in_set_scale(self):
        text = self.f1_in_dialog("ctrl+semicolon", "Set Scale", "Set Scale", "f1-set-scale")
        self.assertIn("Window width", text)

    def test_04_f1_in_go_to_lat_long(self):
        text = self.f1_in_dialog("ctrl+a", "Go to Lat/Long", "Go to Lat/Long", "f1-lat-long")
        self.assertIn("latitude", text)

    def test_05_f1_in_the_map_list(self):
        text = self.f1_in_dialog("ctrl+m", "Map List", "Map List", "f1-map-list")
        self.assertIn("Find New Map", text)

    def test_06_f1_in_the_layer_list(self):
        text = self.f1_in_dialog("ctrl+l", "Layer List", "Layer List", "f1-layer-list")
        self.assertIn("Scale Ranges", text)

    def test_07_the_help_button_of_set_scale(self):
        box = self.open_dialog("ctrl+semicolon", "Set Scale")
        self.s.click_control(box, IDS.kSetScaleHelp)
        w, _ = self.help_window("Set Scale", "help-button-set-scale")
        self.close_help(w)
        self.cancel_dialog(box)

    def test_08_help_contents(self):
        self.s.choose("Help", "c")
        w, _ = self.help_window("Contents", "menu-contents")
        self.close_help(w)

    def test_09_search_for_help_on_types_into_the_index(self):
        self.s.choose("Help", "s")
        w, _ = self.help_window("Search for Help On", "menu-search")
        # The field above the index has the keyboard: typing finds the word.
        self.s.type("layer l")
        self.help_window("Layer List", "search-typed")
        self.close_help(w)

    def test_10_how_to_use_help(self):
        self.s.choose("Help", "h")
        w, text = self.help_window("How to Use Help", "menu-how-to-use-help")
        self.assertIn("Index", text)
        self.close_help(w)

    def test_11_about_sharing(self):
        self.s.choose("Sharing", "s")
        w, _ = self.help_window("About Sharing", "menu-about-sharing")
        self.close_help(w)

    # -- help asked for again while the main window covers it --------------

    def title_bar_active(self, shot, window, right=False):
        """Whether the window manager draws the window's title bar as that
        of the window with the keyboard: the theme's blue, not the grey of
        the others. Read on a stretch of the bar beside its title, at its
        left end or (for the main window, whose left end the help window
        covers) before the buttons at its right."""
        l, t, r, b = window.rect
        rect = (r - 260, t + 8, r - 160, t + 16) if right else (l + 30, t + 8, l + 130, t + 16)
        blue = shot.count(rect, test=lambda p: p[2] > p[0] + 40)
        return blue > (rect[2] - rect[0]) * (rect[3] - rect[1]) * 3 // 4

    def cover_help(self):
        """F1 opens the help, a click on the map brings the maximised main
        window in front of it and gives it the keyboard."""
        self.s.key("F1")
        self.s.wait_window(cls=HELP_CLASS, timeout=10)
        self.s.click(veldran_session.MAP_AREA[2] - 60, veldran_session.MAP_AREA[3] - 40)
        self.s.wait(lambda: self.s.program_windows()[0].cls == "VELDRAN", 10,
                    "the main window never came in front of the help: %r" % self.s.program_windows())
        self.s.wait_idle(0.5)
        shot = self.s.screen("help-covered")
        self.assertTrue(self.title_bar_active(shot, self.s.main_window(), right=True),
                        "the main window's title bar is not drawn active once clicked (%s)" % shot.path)

    def test_11a_help_asked_for_behind_the_main_window_takes_the_keyboard(self):
        # Each request with the help covered: the help comes in front with
        # its title bar active, and the next key is the help window's:
        # Alt+F4 (the window manager's) or Esc (the help window's) closes
        # it, not the program or the dialog under it.
        cases = (
            ("F1", "F1 in the map window", "Contents", "alt+F4"),
            ("How to Use Help", "Help > How to Use Help", "How to Use Help", "Escape"),
            ("Set Scale", "Set Scale's Help button", "Set Scale", "Escape"),
        )
        for request, said, topic, closing in cases:
            self.cover_help()
            box = None
            if request == "F1":
                self.s.key("F1")
            elif request == "How to Use Help":
                self.s.choose("Help", "h")
            else:
                box = self.open_dialog("ctrl+semicolon", "Set Scale")
                self.s.click_control(box, IDS.kSetScaleHelp)
            w = self.s.wait_window(title="^VELDRAN Help - %s$" % re.escape(topic), cls=HELP_CLASS, timeout=10)
            self.s.wait(lambda: self.s.program_windows()[0].cls == HELP_CLASS, 10,
                        "%s: the help stays behind: %r" % (said, self.s.program_windows()))
            self.s.wait_idle(1.0)
            shot = self.s.screen("help-asked-again-%s" % topic.lower().replace(" ", "-"))
            self.assertTrue(self.title_bar_active(shot, w),
                            "%s: the help window's title bar is not drawn active (%s)" % (said, shot.path))
            self.assertFalse(self.title_bar_active(shot, self.s.main_window(), right=True),
                             "%s: the main window's title bar stays active (%s)" % (said, shot.path))
            self.s.key(closing)
            self.s.wait(lambda: not self.s.find_window(cls=HELP_CLASS), 10,
                        lambda: "%s: %s left the help open; the windows are %r" % (said, closing, self.s.windows()))
            self.s.wait_idle(1.0)
            shot = self.s.screen("help-closed-by-key-%s" % topic.lower().replace(" ", "-"))
            self.assertTrue(self.s.running(), "%s: %s ended the program" % (said, closing))
            others = [d.title for d in self.s.dialogs()]
            self.assertEqual(others, ["Set Scale"] if box else [],
                             "%s: %s went to another window (%s)" % (said, closing, shot.path))
            if box:
                # The dialog has the keyboard back: Esc cancels it.
                self.s.key("Escape")
                self.s.wait_no_window(title="^Set Scale$", cls="#32770")

    def test_12_f1_in_the_system_open_dialog_of_import(self):
        # The system's Open dialog: F1 with the focus in File name, and
        # again from its file list, is what its Help button does.
        self.s.choose("File", "i")
        box = self.s.wait_window(title="^Import$", cls="#32770")
        self.s.wait_idle(1.0)
        for label, place in (("f1-import-name", None), ("f1-import-list", "list")):
            if place:
                lists = [c for c in self.s.controls(box) if c.cls == "SysListView32" and c.visible]
                self.assertTrue(lists, "no file list in %r" % self.s.controls(box))
                l, t, r, b = lists[0].rect
                self.s.click(l + 8, b - 8)  # below the files, nothing opened
            self.s.key("F1")
            w, text = self.help_window("Import", label)
            self.assertTrue(self.s.find_window(title="^Import$", cls="#32770"), "the Open dialog closed")
            self.close_help(w)
        self.s.key("Escape")
        self.s.wait_no_window(title="^Import$", cls="#32770")

    def test_13_without_the_help_file(self):
        os.remove(self.s.path("VELDRAN.HLP"))
        box = self.open_dialog("ctrl+semicolon", "Set Scale")
        self.s.key("F1")
        alert = self.s.wait(lambda: next((d for d in self.s.dialogs()
                                          if "Unable to activate help." in self.s.alert_text(d)), None),
                            10, "no help alert; dialogs %r" % self.s.dialogs())
        self.assertIsNone(self.s.find_window(cls=HELP_CLASS))
        self.s.screen("no-help-file")
        self.s.key("Return")
        self.s.wait(lambda: all(d.hwnd != alert.hwnd for d in self.s.dialogs()), 10, "the help alert stays")
        self.cancel_dialog(box)


if __name__ == "__main__":
    veldran_session.main()
