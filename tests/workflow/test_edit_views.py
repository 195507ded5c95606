"""Edit Views' OK when one of its files refuses the change, as a user meets it.

Beside the sample's own view, two saved views of the sample map lie in
the program's VIEWS folder:
"Harbor" (HARBOR.VEW) and "Plains" (PLAINS.VEW with its picture
PLAINS.BTS, a magenta square that the dialog's thumbnail shows). The
picture is made read-only on the host (chmod and the immutable flag, as
test_write_failures does). In View > Edit Views the user deletes Plains,
renames Harbor to "Bay" and clicks OK: the picture cannot be deleted, so
a box names PLAINS.BTS and the reason, and the whole edit is taken back:
both views and the picture keep their bytes and no record of the change
is left in the program folder. Edit Views opened again still shows
Plains with its picture. With the picture writable again the same edit
goes through: HARBOR.VEW names "Bay", PLAINS.VEW and PLAINS.BTS are gone,
and the next start shows no box.
"""

import hashlib
import os
import re
import struct
import subprocess

import veldran_session
from veldran_session import IDS

SAMPLE_MAP = "United States"
MAGENTA = (255, 0, 255)
# A world rect (x, y in millionths of a degree from the corner of the world) in the states.
VIEW_RECT = (70000000, 120000000, 110000000, 140000000)


def view_bytes(view_name, map_name):
    """A .VEW file as the program stores one: names, rect and scale
    big-endian; the folder fields are not read back."""
    out = view_name.encode().ljust(32, b"\0") + map_name.encode().ljust(42, b"\0")
    out += struct.pack(">iiiii", *VIEW_RECT, 24000)
    out += b"\0\0" + b"\0" * 32 + b"\0" * 6
    assert len(out) == 134
    return out


def magenta_dib():
    """An 8 x 8 packed DIB, 24 bits, every pixel magenta (stored blue, green, red)."""
    header = struct.pack("<IiiHHIIiiII", 40, 8, 8, 1, 24, 0, 8 * 8 * 3, 0, 0, 0, 0)
    return header + bytes([255, 0, 255]) * 64


def digests(folder):
    found = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            found[name] = hashlib.sha256(f.read()).hexdigest()
    return found


class EditViews(veldran_session.WorkflowTest):
    name = "edit_views"

    @classmethod
    def start_session(cls):
        cls.s.fresh_program_folder()
        views = cls.s.path("VIEWS")
        os.makedirs(views, exist_ok=True)
        for name, view in (("HARBOR.VEW", "Harbor"), ("PLAINS.VEW", "Plains")):
            with open(os.path.join(views, name), "wb") as f:
                f.write(view_bytes(view, SAMPLE_MAP))
        with open(os.path.join(views, "PLAINS.BTS"), "wb") as f:
            f.write(magenta_dib())
        cls.s.start()

    def picture(self):
        return self.s.path("VIEWS", "PLAINS.BTS")

    def make_read_only(self, on):
        path = self.picture()
        if on:
            os.chmod(path, 0o444)
            subprocess.run(["chattr", "+i", path], check=True)
        else:
            subprocess.run(["chattr", "-i", path], check=True)
            os.chmod(path, 0o644)

    def answer_boxes(self, keep=None, timeout=20):
        texts = []

        def step():
            boxes = [b for b in self.s.dialogs() if not (keep and re.search(keep, b.title))]
            if not boxes:
                return True
            box = boxes[0]
            texts.append("%s: %s" % (box.title, self.s.alert_text(box)))
            self.s.screen("box-%d" % len(texts))
            ids = {c.id for c in self.s.controls(box)}
            self.s.click_control(box, 1 if 1 in ids else min(ids))
            return False
        self.s.wait(step, timeout, "the boxes never ended; so far %r" % texts)
        return texts

    def thumbnail_magenta(self, box):
        shot = self.s.screen()
        return shot.count(self.s.control(box, IDS.kViewsMiniView).rect, MAGENTA, near=40)

    def open_edit_views(self, label):
        self.s.choose("View", "e")
        box = self.s.wait_window(title="^Edit Views$")
        self.s.wait_idle(1.0)
        self.s.screen(label)
        return box

    def select_row(self, box, row, label):
        """Clicks the row's middle in the list (rows sorted by name: the
        sample's own Contiguous States, Harbor, Plains)."""
        top = self.s.control(box, IDS.kViewsList).rect
        self.s.click(top[0] + 40, top[1] + 8 + row * self.row_height)
        self.s.wait(lambda: self.s.control(box, IDS.kEditViewsDelete).enabled, 10, "no row selected")
        self.s.wait_idle(0.5)
        self.s.screen(label)

    def find_row_height(self, box):
        """The row pitch of the list: the one at which the third row is
        Plains, whose thumbnail is the magenta picture."""
        for height in (18, 16, 17, 19, 20, 15):
            self.__class__.row_height = height
            self.select_row(box, 2, "plains-selected")
            if self.thumbnail_magenta(box) > 20:
                return
        self.fail("no click in the list showed Plains' picture in the thumbnail")

    def edit(self, label):
        """Deletes Plains and renames Harbor to Bay, then OK."""
        box = self.open_edit_views(label + "-opened")
        self.find_row_height(box)
        self.s.click_control(box, IDS.kEditViewsDelete)
        self.s.wait_idle(0.8)
        self.select_row(box, 1, label + "-harbor-selected")
        self.assertEqual(self.thumbnail_magenta(box), 0, "Harbor shows Plains' picture")
        self.s.click_control(box, IDS.kEditViewsRename)
        rename = self.s.wait_window(title="^Rename View$")
        name = self.s.control(rename, IDS.kSaveViewName)
        self.assertEqual(name.text, "Harbor")
        x, y = name.centre()
        self.s.click(x, y)
        self.s.key("End", "shift+Home", "BackSpace")
        self.s.type("Bay")
        self.s.click_control(rename, IDS.kSaveViewOK)
        self.s.wait_no_window(title="^Rename View$")
        self.s.screen(label + "-edited")
        self.s.click_control(box, IDS.kViewsOK)

    def test_01_a_refused_picture_takes_the_whole_edit_back(self):
        self.s.dismiss_greeting()
        self.__class__.before = digests(self.s.path("VIEWS"))
        self.make_read_only(True)
        self.edit("refused")
        texts = self.answer_boxes(keep="^Edit Views$")
        self.s.wait_no_window(title="^Edit Views$")
        joined = " ".join(texts)
        self.assertIn("PLAINS.BTS", joined, "the box does not name the picture: %r" % texts)
        self.assertRegex(joined, r"(?i)denied|read-only|protect|not permitted", "no reason given: %r" % texts)
        self.assertEqual(digests(self.s.path("VIEWS")), self.before, "the views' files changed")
        self.assertFalse(os.path.exists(self.s.path("VIEWS.JNL")), "the record of the change was left")

    def test_02_the_views_are_listed_as_before(self):
        box = self.open_edit_views("listed-again")
        self.find_row_height(box)  # Plains is still the third row, with its picture
        self.s.click_control(box, IDS.kViewsCancel)
        self.s.wait_no_window(title="^Edit Views$")

    def test_03_the_same_edit_goes_through_once_the_picture_is_writable(self):
        self.make_read_only(False)
        self.edit("writable")
        texts = self.answer_boxes()
        self.assertEqual(texts, [], "the edit of writable views showed boxes")
        self.s.wait_no_window(title="^Edit Views$")
        views = self.s.path("VIEWS")
        self.assertFalse(os.path.exists(os.path.join(views, "PLAINS.VEW")), "Plains' file is still there")
        self.assertFalse(os.path.exists(os.path.join(views, "PLAINS.BTS")), "Plains' picture is still there")
        with open(os.path.join(views, "HARBOR.VEW"), "rb") as f:
            self.assertEqual(f.read()[:32].rstrip(b"\0"), b"Bay")
        self.assertFalse(os.path.exists(self.s.path("VIEWS.JNL")))

    def test_04_the_next_start_shows_no_box(self):
        after = digests(self.s.path("VIEWS"))
        self.s.key("ctrl+q")
        self.answer_boxes(timeout=30)
        self.assertTrue(self.s.wait_exit(30), "File > Exit did not end VELDRAN")
        self.s.stop()
        self.s.start()
        self.s.dismiss_greeting()
        self.assertEqual(digests(self.s.path("VIEWS")), after)

    @classmethod
    def tearDownClass(cls):
        # Never leave an immutable file behind for the next run's clean-up.
        if cls.s and os.path.exists(cls.s.path("VIEWS", "PLAINS.BTS")):
            subprocess.run(["chattr", "-i", cls.s.path("VIEWS", "PLAINS.BTS")])
        super().tearDownClass()


if __name__ == "__main__":
    veldran_session.main()
