"""Objects on the sample map as a user makes and picks them, each step
checked on the screen: one click in the Layer List's lock column unlocks
a layer that was not selected; a text placed with the Text tool is drawn
where it was placed, in a face the Font pop-up offers; a Ctrl+click inside
Rush county, Kansas, with Counties chosen selects the county and draws its
handles, the one on the corner where its outline jogs by a pixel a full
square; and the handles are there again, corners and all, after Select on
Layers or the Save as Picture dialog over them closes, after that system
Save dialog is dragged by its title bar across them and back, and after the
window is minimised and restored (a paint the program does itself), after
the Layer List and Go to Lat/Long over them are cancelled, after another
program's window over them closes, and after the map is saved as a bitmap
and as a metafile of the selected objects."""

import os
import subprocess
import time

import veldran_session
from veldran_session import BLACK, IDS, PLAIN, WHITE, marked, screen_point

# Rush county, Kansas, and the open sea south of the coast on the first view.
RUSH = (-99.31, 38.52)
CAMP = (600, 660)

# Tool cells of the palette, top to bottom, from the palette's top-left
# corner (31-pixel cells from y 5; the editing tools after a 10-pixel gap).
ROW_HEIGHT = 18  # a row of the program's lists


def dark(rgb):
    return sum(rgb) < 200


def reddish(rgb):
    r, g, b = rgb
    return r > g + 60 and r > b + 60


def around(point, half_width, half_height):
    x, y = point
    return (x - half_width, y - half_height, x + half_width + 1, y + half_height + 1)


class Objects(veldran_session.WorkflowTest):
    name = "objects"

    def map_centre(self):
        """The middle of the map area: between the palette and the window's
        right side, the info bar and the message bar."""
        main = self.s.main_window()
        controls = self.s.controls(main)
        by_class = {c.cls: c for c in controls if c.visible}
        left = by_class["ToolClass"].rect[2] if "ToolClass" in by_class else main.rect[0]
        top = by_class["InfoClass"].rect[3] if "InfoClass" in by_class else main.rect[1]
        bottom = by_class["MessageClass"].rect[1] if "MessageClass" in by_class else main.rect[3]
        return ((left + main.rect[2]) // 2, (top + bottom) // 2)

    def ctrl_click(self, x, y):
        self.s.xdotool("mousemove", x, y, "sleep", 0.1, "keydown", "ctrl", "sleep", 0.1, "mousedown", 1, "sleep",
                       0.12, "mouseup", 1, "sleep", 0.1, "keyup", "ctrl")
        time.sleep(0.5)

    def list_row_point(self, box, list_id, row, column_id=None):
        """The middle of a row of a list, in the column whose header control
        is given (else a little right of the list's left edge)."""
        rows = self.s.control(box, list_id).rect
        x = rows[0] + 20
        if column_id is not None:
            x = self.s.control(box, column_id).rect[0] + 6
        return (x, rows[1] + 1 + row * ROW_HEIGHT + ROW_HEIGHT // 2)

    def test_01_map_drawn(self):
        self.s.dismiss_greeting()
        self.s.screen("map")
        self.assertEqual(marked(self.s.screen(), (41, 58, 1024, 748)), 0)

    def test_02_one_click_in_the_lock_column_unlocks_an_unselected_row(self):
        polygon_tool = self.tool_cell("polygon")
        self.assertEqual(self.s.screen().count(polygon_tool, BLACK), 0, "editing tools before any layer is unlocked")
        self.s.key("ctrl+l")
        box = self.s.wait_window(title="Layer List")
        self.s.click_control(box, IDS.kLayerListDrawOrder)  # States first, nothing selected
        self.s.wait_idle(0.5)
        lock_left = self.s.control(box, IDS.kLayerListLockColumn).rect[0]
        lock_right = self.s.control(box, IDS.kLayerListNameColumn).rect[0]
        rows = self.s.control(box, IDS.kLayerListList).rect
        cell = (lock_left, rows[1] + 1, lock_right, rows[1] + 1 + ROW_HEIGHT)
        before = self.s.screen("layer-list")
        self.s.click((lock_left + lock_right) // 2, rows[1] + 10)
        self.s.wait_idle(0.8)
        after = self.s.screen("one-click-in-lock-column")
        changed = sum(1 for y in range(cell[1], cell[3]) for x in range(cell[0], cell[2])
                      if before.pixel(x, y) != after.pixel(x, y))
        self.assertGreater(changed, 6, "the lock column of the States row did not change after one click")
        for w in self.s.dialogs():
            if w.title != "Layer List":
                self.s.click_control(w, 1)
        self.s.click_control(box, IDS.kLayerListOK)
        self.s.wait_no_window(title="Layer List")
        shot = self.screen_when("after-layer-list", lambda sh: sh.count(polygon_tool, BLACK) > 10)
        self.assertGreater(shot.count(polygon_tool, BLACK), 10, "the palette shows no editing tools: States is locked")

    def test_03_a_new_text_is_drawn_where_it_was_placed(self):
        place = around(CAMP, 30, 9)
        self.assertEqual(self.s.screen().count(place, test=dark), 0, "dark pixels in the sea before the text")
        self.palette_tool("text")
        self.s.click(*CAMP)
        edit = self.s.wait_window(title="Edit Text")
        self.s.click_control(edit, IDS.kEditTextText)
        self.s.type("Camp")
        self.s.click_control(edit, IDS.kEditTextOK)
        self.s.wait_no_window(title="Edit Text")
        box = self.s.wait_window(title="Text Settings")
        self.s.screen("text-settings")
        font = self.s.control(box, IDS.kTextSettingsFont)
        self.assertIn(font.text, ("Courier New", "Times New Roman"), "the Font pop-up shows no text face")
        self.s.click_control(box, IDS.kObjectSettingsOK)
        self.s.wait_no_window(title="Text Settings")
        self.s.wait_message(r"\(States, ")
        shot = self.screen_when("camp", lambda sh: sh.count(place, test=dark) > 20)
        self.assertGreater(shot.count(place, test=dark), 20, "the text Camp is not drawn where it was placed")
        self.palette_tool("arrow")

    def test_04_ctrl_click_in_rush_county_with_counties_chosen_selects_it(self):
        self.s.click(*screen_point(*RUSH))  # Kansas, and the focus point on Rush county
        self.s.wait_message(r"^Kansas \(States, United States\)")
        self.s.key("ctrl+equal")
        self.s.wait_idle(1.5)
        self.s.key("ctrl+equal")
        self.s.wait_idle(2.5)
        rush = self.map_centre()
        self.ctrl_click(*rush)
        box = self.s.wait_window(title="Select on Layers")
        all_box = self.s.control(box, IDS.kSelectLayersAll)
        if not all_box.checked:
            self.s.click_control(box, IDS.kSelectLayersAll)  # every layer ticked
        self.s.click_control(box, IDS.kSelectLayersAll)  # none
        self.s.click(*self.list_row_point(box, IDS.kSelectLayersList, 0))  # Counties, the first in name order
        self.s.screen("counties-chosen")
        self.s.click_control(box, IDS.kSelectLayersSelect)
        self.s.wait_no_window(title="Select on Layers")
        self.s.wait_message(r"^Rush \(Counties, United States\)")
        area = around(rush, 40, 40)
        shot = self.screen_when("rush-selected", lambda sh: marked(sh, area, [rush]) > 10)
        self.assertGreater(marked(shot, area, [rush]), 10, "Rush county's handles are not drawn")
        self.assertFullHandleTopRight(self.tag_pixels(shot, area, rush), shot)

    def tag_pixels(self, shot, area, rush):
        """The pixels of area in the red of the selection tags (the focus
        point's mark is purple, the map grey and black)."""
        left, top, right, bottom = area
        return {(x, y) for y in range(top, bottom) for x in range(left, right)
                if marked(shot, (x, y, x + 1, y + 1), [rush]) and reddish(shot.pixel(x, y))}

    def assertFullHandleTopRight(self, tags, shot):
        """The handle at the top-right corner of the county (whose outline
        jogs by a pixel there) is one full 8 x 8 square, not two thin bars."""
        right, top = max(x for x, _ in tags), min(y for _, y in tags)
        handle = {(x, y) for x, y in tags if x > right - 12 and y < top + 12}
        xs, ys = [x for x, _ in handle], [y for _, y in handle]
        box = (min(xs), min(ys), max(xs) + 1, max(ys) + 1)
        self.assertEqual((box[2] - box[0], box[3] - box[1]), (8, 8),
                         "the top-right handle is not 8 x 8: %r in %s" % (box, shot.path))
        # The county's outline crosses the handle (a row, and a column that
        # jogs by a pixel half-way): those pixels are not in the tag's red.
        self.assertGreaterEqual(len(handle), 64 - 8 - 8 - 8,
                                "the top-right handle is not a full square (%d red pixels): %s" % (len(handle), shot.path))
        for x in range(box[0], box[2]):
            self.assertGreaterEqual(sum(1 for hx, _ in handle if hx == x), 3,
                                    "column %d of the top-right handle is hollow: %s" % (x, shot.path))

    def assertTagsBack(self, before, label, rush, area):
        """The tags of before are all drawn again, with the handles at the
        corners of the county's rect."""
        shot = self.s.screen(label)
        after = self.tag_pixels(shot, area, rush)
        xs, ys = [x for x, _ in before], [y for _, y in before]
        corners = [(min(xs), min(ys)), (max(xs), min(ys)), (min(xs), max(ys)), (max(xs), max(ys))]
        for corner in corners:
            if corner in before:
                self.assertIn(corner, after, "no handle at the corner %r: %s" % (corner, shot.path))
        self.assertGreater(len(before & after), 0.9 * len(before),
                           "Rush county's handles are gone: %s" % shot.path)
        self.assertFullHandleTopRight(after, shot)
        self.assertRegex(self.s.message(), r"^Rush \(Counties, United States\)")

    def over_rush(self, box, rush, title):
        """The dialog, dragged by its title bar over Rush county when the
        window manager placed it elsewhere; asserts it covers the county."""
        l, t, r, b = box.rect
        if not (l + 45 < rush[0] < r - 45 and t + 45 < rush[1] < b - 45):
            x, y = (l + r) // 2, t + 9
            self.s.drag(x, y, rush[0], rush[1] - (b - t) // 2 + 9, steps=10, settle=0.8)
            box = self.s.wait_window(title=title)
            l, t, r, b = box.rect
        self.assertTrue(l + 45 < rush[0] < r - 45 and t + 45 < rush[1] < b - 45,
                        "the dialog does not cover Rush county's handles: %r" % (box,))
        return box

    def handles_back_after(self, name, open_dialog, title, close_dialog):
        """Opens a dialog over Rush county's handles, closes it, and checks
        the handles are drawn again."""
        rush = self.map_centre()
        area = around(rush, 40, 40)
        before = self.tag_pixels(self.s.screen("before-" + name), area, rush)
        self.assertGreater(len(before), 10, "Rush county has no handles before the dialog")
        open_dialog(rush)
        box = self.over_rush(self.s.wait_window(title=title), rush, title)
        self.s.screen(name + "-over-rush")
        close_dialog(box)
        self.s.wait_no_window(title=title)
        self.s.wait_idle(1.5)
        self.assertTagsBack(before, "after-" + name, rush, area)

    def test_05_handles_come_back_when_select_on_layers_over_them_closes(self):
        self.handles_back_after("select-on-layers", lambda rush: self.ctrl_click(*rush), "Select on Layers",
                                lambda box: self.s.click_control(box, IDS.kSelectLayersCancel))

    def test_06_handles_come_back_when_the_save_as_picture_dialog_over_them_closes(self):
        self.handles_back_after("save-as-picture", lambda rush: self.s.choose("File", "s"), "Save as Picture",
                                lambda box: self.s.key("Escape"))

    def test_07_handles_come_back_when_the_save_dialog_is_dragged_across_them(self):
        # The window manager moves the dialog: each step of the drag uncovers
        # part of the map, which the program must paint with the handles.
        def drag_then_close(box):
            l, t, r, b = box.rect
            x, y = (l + r) // 2, t + 9
            for dx in (-260, 260, 0):
                self.s.drag(x, y, (l + r) // 2 + dx, y, steps=12, settle=0.5)
                x = (l + r) // 2 + dx
                moved = self.s.wait_window(title="Save as Picture")
                self.s.screen("save-dialog-dragged-%d" % dx)
                self.assertLessEqual(abs(moved.rect[0] - (l + dx)), 2, "the dialog was not dragged: %r" % (moved,))
            self.s.key("Escape")
        self.handles_back_after("save-dialog-dragged", lambda rush: self.s.choose("File", "s"), "Save as Picture",
                                drag_then_close)

    def test_08_handles_come_back_when_the_window_is_minimised_and_restored(self):
        # Wine restores a window it uncovers from its own copy of the pixels;
        # a restored window is painted by the program itself.
        rush = self.map_centre()
        area = around(rush, 40, 40)
        before = self.tag_pixels(self.s.screen("before-minimise"), area, rush)
        self.assertGreater(len(before), 10, "Rush county has no handles before the window is minimised")
        title = self.s.main_window().title
        self.s.xdotool("search", "--name", "^%s$" % title, "windowminimize")
        self.s.wait_idle(1.5)
        self.s.xdotool("search", "--name", "^%s$" % title, "windowactivate")
        self.s.wait_idle(2.5)
        self.assertTagsBack(before, "after-restore", rush, area)

    def test_09_handles_come_back_when_the_layer_list_over_them_is_cancelled(self):
        self.handles_back_after("layer-list", lambda rush: self.s.key("ctrl+l"), "Layer List",
                                lambda box: self.s.click_control(box, IDS.kLayerListCancel))

    def test_10_handles_come_back_when_go_to_lat_long_over_them_is_cancelled(self):
        self.handles_back_after("go-to-lat-long", lambda rush: self.s.key("ctrl+a"), "Go to Lat/Long",
                                lambda box: self.s.key("Escape"))

    def test_11_handles_come_back_when_another_programs_window_over_them_goes(self):
        # A window of another program (not Wine's) over the map: when it
        # closes, the X server exposes the map's pixels, which the program
        # must show with the handles.
        rush = self.map_centre()
        area = around(rush, 40, 40)
        before = self.tag_pixels(self.s.screen("before-other-window"), area, rush)
        self.assertGreater(len(before), 10, "Rush county has no handles before the other window")
        other = subprocess.Popen(["xmessage", "-geometry", "220x160+%d+%d" % (rush[0] - 110, rush[1] - 80),
                                  "-title", "cover", "A window of another program"], env=self.s.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.s.wait(lambda: subprocess.run(["xdotool", "search", "--name", "^cover$"], env=self.s.env,
                                               stdout=subprocess.PIPE).stdout.strip(), 10, "no cover window")
            wid = subprocess.run(["xdotool", "search", "--name", "^cover$"], env=self.s.env,
                                 stdout=subprocess.PIPE, text=True).stdout.split()[0]
            self.s.xdotool("windowmove", wid, rush[0] - 110, rush[1] - 80)
            self.s.xdotool("windowactivate", wid)
            self.s.wait_idle(1.0)
            shot = self.s.screen("other-window-over-rush")
            self.assertLess(len(self.tag_pixels(shot, area, rush) & before), 0.5 * len(before),
                            "the other window does not cover Rush county's handles: %s" % shot.path)
        finally:
            other.terminate()
            other.wait(10)
        self.s.wait_idle(1.5)
        self.assertTagsBack(before, "after-other-window", rush, area)

    def test_12_handles_stay_when_the_map_is_saved_as_a_picture(self):
        # Saved for real, as a bitmap and as an enhanced metafile of the
        # selected objects only: the map behind the dialog keeps its handles.
        rush = self.map_centre()
        area = around(rush, 40, 40)
        before = self.tag_pixels(self.s.screen("before-saving"), area, rush)
        self.assertGreater(len(before), 10, "Rush county has no handles before saving")
        for name, type_downs, selected_only in (("RUSH.BMP", 0, False), ("RUSH.EMF", 2, True)):
            self.s.choose("File", "s")
            box = self.s.wait_window(title="Save as Picture", cls="#32770")
            self.s.wait_idle(1.0)
            self.s.type(self.s.windows_path(self.s.path(name)))
            types = [c for c in self.s.controls(box) if c.cls == "ComboBox" and c.visible]
            self.s.click(*types[-1].centre())
            self.s.key("Home", *["Down"] * type_downs, "Return")
            if selected_only:
                only = [c for c in self.s.controls(box) if c.cls == "Button" and "selected" in c.text]
                self.assertTrue(only, "no check box for the selected objects in %r" % self.s.controls(box))
                self.s.click(*only[0].centre())
            self.s.screen("saving-" + name.lower())
            self.s.key("Return")
            self.s.wait(lambda: os.path.exists(self.s.path(name)), 20, "no %s written" % name)
            self.s.wait_no_window(title="Save as Picture")
            self.s.wait_idle(1.5)
            self.assertTagsBack(before, "after-saving-" + name.lower(), rush, area)

if __name__ == "__main__":
    veldran_session.main()
