"""A layer file made read-only under a running VELDRAN, as a user meets it.

On the sample map the user unlocks States in the Layer List and deletes
Florida, which succeeds. Then, with Maine selected, the States layer
file (USA/States.SUM, .OBJ and .LYR) is made read-only on the host, and
the user tries three changes that must write it: Delete on the selection,
Undo (which would bring Florida back) and the Layer List's Delete of
States. Each is refused with a box naming the file and the system's
reason; the map is drawn as before, Maine keeps its selection tags, and
not a byte of the layer file changes. File > Exit ends the program, the files are made writable again,
and the next start shows the same map from the same bytes.

How the files are made read-only: `chmod a-w`, which Wine shows the
program as the read-only attribute, and `chattr +i`. Wine runs as root
here, and root may write a file without write bits; Wine itself refuses
to open such a file for writing or to delete it, and the program does not
replace a file with the read-only attribute, so chmod alone refuses the
three changes here. But Wine lets a rename replace such a file
(MoveFileEx with MOVEFILE_REPLACE_EXISTING, which Windows refuses on a
read-only file); the immutable flag refuses that too, as Windows would.

The list's refused deletion keeps States listed, drawn and Maine
selected in the running session.
"""

import hashlib
import os
import re
import subprocess
import unittest

import veldran_session
from veldran_session import BLACK, IDS, marked, screen_point

# Bands across the outlines of two states, and boxes (west, south, east, north) that only
# their own outlines cross once Nation, which fills the country grey and
# draws the coast again, is hidden: Maine's north-east, Florida's south.
MAINE = (-68.8, 46.9, -68.2, 47.6)
MAINE_EDGES = (-69.5, 46.0, -67.0, 47.3)
FLORIDA = (-80.6, 26.7, -79.8, 27.3)
FLORIDA_EDGES = (-82.2, 25.3, -80.0, 27.0)
ROW_HEIGHT = 18  # of the Layer List's rows
STATES_FILES = ["States.SUM", "States.OBJ", "States.LYR"]


def digests(folder):
    """SHA-256 of every file in the folder, by name."""
    found = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            found[name] = hashlib.sha256(f.read()).hexdigest()
    return found


class WriteFailures(veldran_session.WorkflowTest):
    name = "write_failures"

    # -- helpers --------------------------------------------------------------

    def map_folder(self):
        return self.s.path("USA")

    def states_paths(self):
        return [os.path.join(self.map_folder(), n) for n in STATES_FILES]

    def make_read_only(self, on):
        for path in self.states_paths():
            if on:
                os.chmod(path, 0o444)
                subprocess.run(["chattr", "+i", path], check=True)
            else:
                subprocess.run(["chattr", "-i", path], check=True)
                os.chmod(path, 0o644)

    def place(self, lon_lat):
        return screen_point(*lon_lat)

    def answer_boxes(self, keep=None, timeout=20, until=None):
        """Reads and dismisses every box (but the one whose title matches
        keep) until none is left, or until() holds; their texts in order."""
        texts = []

        def step():
            boxes = [b for b in self.s.dialogs() if not (keep and re.search(keep, b.title))]
            if not boxes:
                return until() if until else True
            box = boxes[0]
            texts.append("%s: %s" % (box.title, self.s.alert_text(box)))
            self.s.screen("box-%d" % len(texts))
            ids = {c.id for c in self.s.controls(box)}
            self.s.click_control(box, 1 if 1 in ids else min(ids))
            return False
        self.s.wait(step, timeout, "the boxes never ended; so far %r" % texts)
        return texts

    def assertNamesTheFile(self, texts, what):
        self.assertTrue(texts, "%s: no box told the user it was refused" % what)
        joined = " ".join(texts)
        self.assertTrue(any(n in joined for n in STATES_FILES),
                        "%s: the box does not name the layer file: %r" % (what, texts))
        self.assertRegex(joined, r"(?i)denied|read-only|protect|not permitted",
                         "%s: the box gives no reason: %r" % (what, texts))

    def assertFilesAsBefore(self, what):
        self.assertEqual(digests(self.map_folder()), self.before_files,
                         "%s changed the map folder's files" % what)

    def edges(self, shot, box):
        """Black pixels of the outlines in a box of the map."""
        west, south, east, north = box
        left, top = screen_point(west, north)
        right, bottom = screen_point(east, south)
        return shot.count((left, top, right, bottom), BLACK)

    def assertMaineDrawn(self, shot, what):
        self.assertGreater(self.edges(shot, MAINE_EDGES), 20, "%s: Maine is not drawn (%s)" % (what, shot.path))

    def assertFloridaGone(self, shot, what):
        self.assertEqual(self.edges(shot, FLORIDA_EDGES), 0, "%s: Florida is drawn (%s)" % (what, shot.path))

    def maine_tags(self, shot):
        """Pixels of the selection's tags on Maine's outline."""
        west, south, east, north = MAINE_EDGES
        left, top = screen_point(west, north)
        right, bottom = screen_point(east, south)
        return marked(shot, (left, top, right, bottom))

    def assertMaineSelected(self, shot, what):
        self.assertGreater(self.maine_tags(shot), 10, "%s: Maine's tags are gone (%s)" % (what, shot.path))

    def select(self, band, edges, name):
        """Drags a band across one state's outline (an outline alone is
        not hit by a click inside it) and selects on all layers."""
        west, south, east, north = band
        x1, y1 = screen_point(west, north)
        x2, y2 = screen_point(east, south)
        self.s.drag(x1, y1, x2, y2)
        box = self.s.wait_window(title="Select on Layers")
        if not self.s.control(box, IDS.kSelectLayersAll).checked:  # the box keeps its last choice
            self.s.click_control(box, IDS.kSelectLayersAll)
        self.s.click_control(box, IDS.kSelectLayersSelect)
        self.s.wait_no_window(title="Select on Layers")
        self.s.wait_message(r"^1 object selected", timeout=15)
        self.s.wait_idle(1.0)
        shot = self.s.screen("%s-selected" % name.lower())
        west, south, east, north = edges
        left, top = screen_point(west, north)
        right, bottom = screen_point(east, south)
        self.assertGreater(marked(shot, (left, top, right, bottom)), 10, "%s is not the one selected (%s)" % (
            name, shot.path))

    # -- the steps ------------------------------------------------------------

    def test_01_unlock_states_and_delete_florida(self):
        self.s.dismiss_greeting()
        shot = self.s.screen("map")
        self.assertMaineDrawn(shot, "the first view")
        box = self.unlock_first_layer()  # States
        rows = self.s.control(box, IDS.kLayerListList).rect
        self.answer_boxes(keep="Layer List")
        # Nation, the third row, draws the coast under the states: hidden,
        # a state's own outline is gone with the state.
        hide_left = self.s.control(box, IDS.kLayerListHideColumn).rect[0]
        hide_right = self.s.control(box, IDS.kLayerListHideEnd).rect[0]
        self.s.click((hide_left + hide_right) // 2, rows[1] + 10 + 2 * ROW_HEIGHT)
        self.s.wait_idle(0.5)
        self.s.screen("states-unlocked-nation-hidden")
        self.s.click_control(box, IDS.kLayerListOK)
        self.s.wait_no_window(title="Layer List")
        self.s.wait_idle(3.0)
        shot = self.s.screen("nation-hidden")
        self.assertMaineDrawn(shot, "with Nation hidden")
        self.assertGreater(self.edges(shot, FLORIDA_EDGES), 20, "Florida is not drawn (%s)" % shot.path)

        self.select(FLORIDA, FLORIDA_EDGES, "Florida")
        self.s.key("Delete")
        self.s.wait_idle(1.5)
        texts = self.answer_boxes()
        self.assertEqual(texts, [], "deleting Florida from a writable layer file")
        self.s.wait(lambda: self.edges(self.s.screen(), FLORIDA_EDGES) == 0, 10, "Florida is still drawn")
        shot = self.s.screen("florida-deleted")
        self.assertMaineDrawn(shot, "after deleting Florida")
        self.__class__.last_kept = shot

    def test_02_maine_selected_and_the_layer_file_made_read_only(self):
        self.select(MAINE, MAINE_EDGES, "Maine")
        self.__class__.before_files = digests(self.map_folder())
        self.make_read_only(True)
        for path in self.states_paths():
            self.assertFalse(os.access(path, os.W_OK) and os.stat(path).st_mode & 0o222, path)

    def refused(self, key, what, label):
        """The key's change refused with a box naming the file, the map
        drawn as before and its files as they were; the picture after it."""
        self.s.key(key)
        texts = self.answer_boxes(timeout=30)
        self.assertNamesTheFile(texts, what)
        self.s.wait_idle(1.0)
        shot = self.s.screen(label)
        self.__class__.message_after = self.s.message()
        self.assertMaineDrawn(shot, "after the refused " + what)
        self.assertMaineSelected(shot, "after the refused " + what)
        self.assertFloridaGone(shot, "after the refused " + what)
        self.assertTrue(self.s.running())
        self.assertFilesAsBefore("the refused " + what)
        return shot

    def test_03_delete_refused(self):
        self.refused("Delete", "Delete", "delete-refused")
        self.__class__.delete_message = self.message_after

    # The refused delete leaves no bytes for the .SUM in a write buffer: no
    # later close reports a failure of its own in the message bar.
    def test_03b_the_refused_delete_leaves_nothing_to_write(self):
        self.assertNotIn("technical error", self.delete_message)

    def test_04_undo_refused(self):
        # Undo would bring Florida back.
        self.refused("ctrl+z", "Undo", "undo-refused")

    def layer_count_text(self, box):
        return self.s.control(box, IDS.kLayerListCount).text

    def open_layer_list_on_states(self):
        """The Layer List in draw order with its first row, States, chosen;
        the dialog and the row's count of objects."""
        self.s.key("ctrl+l")
        box = self.s.wait_window(title="Layer List")
        self.s.click_control(box, IDS.kLayerListDrawOrder)
        self.s.wait_idle(0.5)
        name_left = self.s.control(box, IDS.kLayerListNameColumn).rect[0]
        rows = self.s.control(box, IDS.kLayerListList).rect
        self.s.click(name_left + 30, rows[1] + 10)
        self.s.wait_idle(0.5)
        return box, self.layer_count_text(box)

    def test_05_layer_deletion_refused(self):
        box, count = self.open_layer_list_on_states()
        self.__class__.states_count = count
        self.assertRegex(count, r"^\d+ on 1 map$", "the States row's count")
        self.s.screen("states-row")
        self.s.click_control(box, IDS.kLayerListDelete)
        confirm = self.s.wait_window(title="^Delete Layer\\?$")
        self.assertIn('"States"', self.s.alert_text(confirm))
        self.s.click_control(confirm, IDS.kDeleteLayerOK)
        self.s.wait_no_window(title="^Delete Layer\\?$")
        self.s.wait_idle(0.5)
        # The list takes the deletion; its files go when the list is kept.
        self.s.screen("states-taken-out")
        self.s.click_control(box, IDS.kLayerListOK)
        texts = self.answer_boxes(timeout=30, until=lambda: not self.s.find_window(title="Layer List"))
        self.__class__.layer_texts = texts
        self.assertNamesTheFile(texts, "the layer's deletion")
        self.s.wait_idle(1.5)
        self.assertFilesAsBefore("the refused layer deletion")

    # The kept list takes States back when its files refuse the deletion:
    # the map still draws it and the Layer List still counts its objects.
    def test_06_the_refused_layer_still_listed_and_drawn(self):
        shot = self.s.screen("layer-after-refusal")
        try:
            self.assertMaineDrawn(shot, "after the refused layer deletion")
            self.assertMaineSelected(shot, "after the refused layer deletion")
            box, again = self.open_layer_list_on_states()
            self.s.screen("states-still-listed")
            self.assertEqual(again, self.states_count, "the States row after the refused deletion")
        finally:
            box = self.s.find_window(title="Layer List")
            if box:
                self.s.click_control(box, IDS.kLayerListCancel)
                self.s.wait_no_window(title="Layer List")
                self.s.wait_idle(1.0)

    def test_07_exit_and_the_next_start_shows_the_same_map(self):
        # The map as the last change the files took left it, before Maine's
        # tags covered its outline.
        shot = self.last_kept
        self.s.key("ctrl+q")
        self.__class__.exit_texts = self.answer_boxes(timeout=30, until=lambda: not self.s.running())
        self.assertTrue(self.s.wait_exit(30), "File > Exit did not end VELDRAN")
        self.assertFilesAsBefore("File > Exit")
        self.make_read_only(False)
        self.s.stop()
        self.s.start()
        self.s.dismiss_greeting()
        again = self.s.screen("next-start")
        for box in (MAINE_EDGES, FLORIDA_EDGES):
            self.assertAlmostEqual(self.edges(again, box), self.edges(shot, box), delta=10,
                                   msg="%r differs at the next start (%s, %s)" % (box, shot.path, again.path))
        self.assertMaineDrawn(again, "the next start")
        self.assertFloridaGone(again, "the next start")
        self.assertFilesAsBefore("the next start")

    @classmethod
    def tearDownClass(cls):
        # Never leave an immutable file behind for the next run's clean-up.
        if cls.s:
            for name in STATES_FILES:
                path = cls.s.path("USA", name)
                if os.path.exists(path):
                    subprocess.run(["chattr", "-i", path], stderr=subprocess.DEVNULL)
        super().tearDownClass()


if __name__ == "__main__":
    veldran_session.main()
