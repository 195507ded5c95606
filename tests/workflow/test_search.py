"""Searching the sample map by distance and by overlap as a user does it:
List > Search for the states within 100 miles of the focus point and for
the states inside of or touched by a selected state, each answer read row
by row from the Search Collection (Show on Map writes the row's object in
the message bar) and shown highlighted with Show All on Map; the
collection saved as a .QSC file (its lines checked), emptied and loaded
back; loads that find objects by their IDs or do not find them; and what
is refused: damaged collection files, a distance that is no number or is
negative, a reference that is not there, criteria that ask for nothing.
No step changes a file of the map."""

import glob
import hashlib
import os
import re
import time

import veldran_session
from veldran_session import BLACK, GREY, IDS, WHITE, marked, screen_point


# A point well inside Kansas, where a click selects it.
KANSAS = (-98.5, 38.5)

# Geography: from (36.95 N, 95.86 W) Kansas lies 4 miles north, Missouri
# 68 miles east and the north-west corner of Arkansas 75 miles away; the
# next states (Nebraska, Texas, Iowa) are more than 200 miles off.
WITHIN_100_MILES = ["Arkansas", "Kansas", "Missouri", "Oklahoma"]
# Kansas and the four states that share a border with it.
TOUCHING_KANSAS = ["Colorado", "Kansas", "Missouri", "Nebraska", "Oklahoma"]

# Where the shown states lie (west, south, east, north) and a point on a
# border of each that no other shown state shares: the highlight of shared
# borders cancels out, as both neighbours draw it.
WITHIN_100_MILES_EXTENT = (-103.0, 33.0, -89.1, 40.6)
WITHIN_100_MILES_BORDERS = {"Kansas": (-98.5, 40.0), "Missouri": (-93.0, 40.58), "Arkansas": (-92.5, 33.02),
                            "Oklahoma": (-97.5, 33.9)}
TOUCHING_KANSAS_EXTENT = (-109.06, 33.6, -89.1, 43.0)
TOUCHING_KANSAS_BORDERS = {"Colorado": (-109.05, 39.0), "Nebraska": (-100.0, 43.0), "Missouri": (-92.0, 36.5),
                           "Oklahoma": (-97.5, 33.9)}

GULF_OF_MEXICO = (-90.0, 27.0)

# The rows of the Search Collection's list, in pixels.
ROW_HEIGHT = 18

QSC_LINE = re.compile(r'^"United States" "States" "([0-9A-F]{16})" (-?\d+) (\d+)$')


class Search(veldran_session.WorkflowTest):
    name = "search"

    # -- the map's files ----------------------------------------------------

    def map_digest(self):
        """Every file of the program folder but the collection files the
        test writes, with a digest of its bytes."""
        found = {}
        for path in glob.glob(os.path.join(self.s.run_dir, "**", "*"), recursive=True):
            if os.path.isfile(path) and not path.lower().endswith(".qsc"):
                with open(path, "rb") as f:
                    found[os.path.relpath(path, self.s.run_dir)] = hashlib.md5(f.read()).hexdigest()
        return found

    def assertMapUnchanged(self):
        now = self.map_digest()
        changed = sorted(k for k in set(now) | set(self.__class__.digest)
                         if now.get(k) != self.__class__.digest.get(k) and not k.upper().endswith(".EXE"))
        self.assertEqual(changed, [], "map files changed")

    # -- dialogs ------------------------------------------------------------

    def choose_line(self, window, cid, line):
        """Opens a pop-up with a click and clicks its line'th line."""
        combo = self.s.control(window, cid)
        self.s.click(*combo.centre(), settle=0.3)
        # Twelve pixels a line, from the bottom of the closed pop-up.
        self.s.click(combo.rect[0] + 40, combo.rect[3] + 7 + 12 * line)
        return self.s.control(window, cid).text

    def open_criteria(self):
        self.s.key("ctrl+f")
        criteria = self.s.wait_window(title="^Search Criteria$", cls="#32770")
        self.s.wait(lambda: any(c.id == IDS.kSearchCriteriaMode for c in self.s.controls(criteria)), 10,
                    "the criteria never showed")
        return criteria

    def set_states_layer(self, criteria):
        """Individual Layer..., the group States."""
        if self.s.control(criteria, IDS.kSearchCriteriaLayersChoice).text != "Individual Layer...":
            self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaLayersChoice, 2), "Individual Layer...")
        if self.s.control(criteria, IDS.kSearchCriteriaLayerGroup).text != "States":
            # Counties, Nation, States: the groups in name order.
            self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaLayerGroup, 2), "States")

    def type_into(self, window, cid, text):
        x, y = self.s.control(window, cid).centre()
        self.s.click(x, y)
        self.s.key("End", "shift+Home", "BackSpace")
        if text:
            # Keys by name: xdotool takes a leading "-" for an option.
            self.s.key(*["minus" if ch == "-" else ch for ch in text], settle=0.3)

    def search(self, criteria, label):
        """Clicks Search; returns the Search Collection that opens."""
        self.s.screen(label)
        self.s.click_control(criteria, IDS.kSearchCriteriaSearch)
        return self.s.wait_window(title="^Search Collection$", cls="#32770", timeout=60)

    def count_of(self, collection):
        return self.s.control(collection, IDS.kSearchCollectionCount).text.strip()

    def close_collection(self, collection, criteria_back=True):
        self.s.click_control(collection, IDS.kSearchCollectionClose)
        self.s.wait_no_window(title="^Search Collection$", cls="#32770", timeout=10)
        if criteria_back:
            # Closing the collection after a search brings the criteria back.
            again = self.s.wait_window(title="^Search Criteria$", cls="#32770", timeout=10)
            self.s.click_control(again, IDS.kSearchCriteriaCancel)
            self.s.wait_no_window(title="^Search Criteria$", cls="#32770", timeout=10)
        self.s.wait_idle(1.0)

    def row_point(self, collection, row):
        rows = self.s.control(collection, IDS.kSearchCollectionList)
        return rows.rect[0] + 60, rows.rect[1] + ROW_HEIGHT // 2 + ROW_HEIGHT * row

    def collected_names(self, collection, count):
        """Each row's object as Show on Map writes it in the message bar;
        the collection is opened again (List > Show Search Collection) for
        the next row. Leaves the collection open."""
        names = []
        for row in range(count):
            self.s.click(*self.row_point(collection, row), settle=0.2)
            self.s.click_control(collection, IDS.kSearchCollectionShow, settle=0.1)
            self.s.wait_no_window(title="^Search Collection$", cls="#32770", timeout=10)
            pattern = r"^(.+) \(States, United States\)"
            self.s.wait(lambda: re.search(pattern, self.s.message()) and re.search(pattern, self.s.message()).group(1)
                        not in names, 10, "no new object in the message bar: %r" % self.s.message())
            names.append(re.search(pattern, self.s.message()).group(1))
            self.s.key("ctrl+g", settle=0.1)
            collection = self.s.wait_window(title="^Search Collection$", cls="#32770", timeout=10)
        return names, collection

    def show_all(self, collection, label, border):
        """Show All on Map; the screen once the highlight is drawn on the
        given border point (a loaded machine may paint late)."""
        self.s.click_control(collection, IDS.kSearchCollectionShowAll)
        self.s.wait_no_window(title="^Search Collection$", cls="#32770", timeout=10)
        x, y = screen_point(*border)
        deadline = time.time() + 10
        while marked(self.s.screen(), (x - 12, y - 12, x + 13, y + 13)) <= 3 and time.time() < deadline:
            time.sleep(0.5)
        self.s.wait_idle(1.0)
        return self.s.screen(label)

    def assertHighlighted(self, shot, extent, borders):
        """Selection tags along the given borders of the shown states, and
        none outside their extent (west, south, east, north, in degrees)."""
        west, south, east, north = extent
        left, top = screen_point(west, north)
        right, bottom = screen_point(east, south)
        box = (left - 8, top - 8, right + 9, bottom + 9)
        outside = marked(shot, veldran_session.MAP_AREA) - marked(shot, box)
        self.assertEqual(outside, 0, "tags outside the shown states' extent %r (%s)" % (box, shot.path))
        for name, (longitude, latitude) in borders.items():
            x, y = screen_point(longitude, latitude)
            self.assertGreater(marked(shot, (x - 12, y - 12, x + 13, y + 13)), 3,
                               "no tags on %s's border near %r (%s)" % (name, (x, y), shot.path))

    # -- the steps ------------------------------------------------------------

    def test_01_map_up(self):
        self.s.dismiss_greeting()
        self.__class__.digest = self.map_digest()
        shot = self.s.screen("map")
        self.assertEqual(marked(shot, veldran_session.MAP_AREA, [veldran_session.FIRST_FOCUS[0]]), 0, "nothing selected at the start")

    def test_02_within_100_miles_of_the_focus_point(self):
        criteria = self.open_criteria()
        self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaCriterion, 3), "that are within...")
        self.assertTrue(self.s.control(criteria, IDS.kSearchCriteriaDistance).visible)
        self.type_into(criteria, IDS.kSearchCriteriaDistance, "100")
        if self.s.control(criteria, IDS.kSearchCriteriaUnits).text != "mi":
            self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaUnits, 4), "mi")
        self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaReference, 0), "the Focus Point")
        self.set_states_layer(criteria)
        collection = self.search(criteria, "within-100-miles-criteria")
        self.s.screen("within-100-miles-collection")
        self.assertEqual(self.count_of(collection), str(len(WITHIN_100_MILES)))
        names, collection = self.collected_names(collection, len(WITHIN_100_MILES))
        self.assertEqual(sorted(names), WITHIN_100_MILES)
        shot = self.show_all(collection, "within-100-miles-shown", WITHIN_100_MILES_BORDERS["Kansas"])
        self.assertHighlighted(shot, WITHIN_100_MILES_EXTENT, WITHIN_100_MILES_BORDERS)
        self.assertEqual(self.s.message(), "", "several objects shown: the message bar is cleared")
        self.assertMapUnchanged()

    def clear_selection(self):
        self.s.click(*screen_point(*GULF_OF_MEXICO))
        self.s.wait(lambda: self.s.message() == "", 10, "the message bar kept %r" % self.s.message())

    def test_03_inside_of_or_touched_by_the_selected_state(self):
        # A click on Kansas alone would keep the shown states selected.
        self.clear_selection()
        self.s.click(*screen_point(*KANSAS))
        self.s.wait_message(r"^Kansas \(States, United States\)")
        criteria = self.open_criteria()
        self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaCriterion, 5),
                         "that are inside of or touched by...")
        self.assertFalse(self.s.control(criteria, IDS.kSearchCriteriaDistance).visible, "no distance for an overlap")
        self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaReference, 2),
                         "the currently selected object(s)")
        self.set_states_layer(criteria)
        collection = self.search(criteria, "touching-kansas-criteria")
        self.s.screen("touching-kansas-collection")
        self.assertEqual(self.count_of(collection), str(len(TOUCHING_KANSAS)))
        names, collection = self.collected_names(collection, len(TOUCHING_KANSAS))
        self.assertEqual(sorted(names), TOUCHING_KANSAS)
        shot = self.show_all(collection, "touching-kansas-shown", TOUCHING_KANSAS_BORDERS["Nebraska"])
        self.assertHighlighted(shot, TOUCHING_KANSAS_EXTENT, TOUCHING_KANSAS_BORDERS)
        self.assertMapUnchanged()

    def file_dialog(self, title, path, mode=None, default_name=None):
        """The Save or Load dialog of the collection: the file's name typed
        in, the load mode's button clicked, OK."""
        box = self.s.wait_window(title="^%s$" % title, cls="#32770")
        self.s.wait(lambda: any(c.cls == "Edit" and c.visible for c in self.s.controls(box)), 10, "no name field")
        if mode is not None:
            self.assertEqual([c.id for c in self.s.controls(box) if c.id in (IDS.kQSCReplace, IDS.kQSCAdd,
                              IDS.kQSCIntersect) and c.checked], [IDS.kQSCReplace], "each load starts in replace")
            self.s.click_control(box, mode)
        edit = [c for c in self.s.controls(box) if c.cls == "Edit" and c.visible][0]
        if default_name is not None:
            self.assertEqual(edit.text, default_name, "the name the dialog offers")
        self.s.click(*edit.centre())
        self.s.key("End", "shift+Home", "BackSpace")
        self.s.type(self.s.windows_path(path))
        self.s.screen(title.lower().replace(" ", "-"))
        self.s.key("Return")
        self.s.wait_no_window(title="^%s$" % title, cls="#32770", timeout=20)
        self.s.wait_idle(1.0)

    def load(self, collection, path, mode=None):
        self.s.click_control(collection, IDS.kSearchCollectionLoad)
        self.file_dialog("Load Search Collection", path, mode)

    def alert_over(self, dialog):
        """The program's alert box now open over the dialog, or None; the
        progress box of a load does not count."""
        for w in self.s.dialogs():
            if w.hwnd != dialog.hwnd and w.title == "VELDRAN":
                return w
        return None

    def dismiss(self, alert):
        text = self.s.alert_text(alert)
        self.s.key("Return")
        self.s.wait(lambda: not any(w.hwnd == alert.hwnd for w in self.s.dialogs()), 10, "the alert stayed")
        return text

    def test_04_save_clear_and_load_the_collection(self):
        self.s.key("ctrl+g")
        collection = self.s.wait_window(title="^Search Collection$", cls="#32770")
        self.assertEqual(self.count_of(collection), str(len(TOUCHING_KANSAS)))
        saved = self.s.path("touching.qsc")
        self.s.click_control(collection, IDS.kSearchCollectionSave)
        self.file_dialog("Save Search Collection", saved, default_name="collectn.qsc")
        self.assertIsNone(self.alert_over(collection), "no alert after a save")
        with open(saved, "rb") as f:
            data = f.read()
        # One line a row, CR LF each, no header; in ID order, so by position.
        self.assertTrue(data.endswith(b"\r\n"), data)
        lines = data.decode("latin-1").split("\r\n")[:-1]
        self.assertEqual(len(lines), len(TOUCHING_KANSAS), data)
        fields = [QSC_LINE.match(line) for line in lines]
        self.assertTrue(all(fields), lines)
        positions = [int(m.group(3)) for m in fields]
        self.assertEqual(positions, sorted(set(positions)), lines)
        self.assertEqual(len({m.group(1) for m in fields}), len(lines), "one ObjectID a row")
        self.__class__.saved_lines = lines
        # A search that finds nothing empties the collection.
        self.close_collection(collection, criteria_back=False)
        criteria = self.open_criteria()
        self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaCriterion, 1), "with names that start with...")
        self.type_into(criteria, IDS.kSearchCriteriaName, "Zzzz")
        collection = self.search(criteria, "nothing-criteria")
        self.assertEqual(self.count_of(collection), "0")
        self.assertFalse(self.s.control(collection, IDS.kSearchCollectionSave).enabled, "nothing to save")
        self.load(collection, saved, IDS.kQSCReplace)
        self.assertIsNone(self.alert_over(collection), "no alert after a clean load")
        self.s.screen("loaded")
        self.assertEqual(self.count_of(collection), str(len(TOUCHING_KANSAS)))
        names, collection = self.collected_names(collection, len(TOUCHING_KANSAS))
        self.assertEqual(sorted(names), TOUCHING_KANSAS)
        self.close_collection(collection, criteria_back=False)
        self.assertMapUnchanged()

    def test_05_loads_find_objects_by_their_ids(self):
        """A hand-made file: Kansas's line with a wrong position and a short
        ID text, then a line whose object does not exist."""
        first = QSC_LINE.match(self.saved_lines[0])
        short_id = first.group(1).lstrip("0") or "0"
        path = self.s.path("by-id.qsc")
        with open(path, "wb") as f:
            f.write(('"United States" "States" "%s" 0 12\r\n' % short_id).encode("latin-1"))
        self.s.key("ctrl+g")
        collection = self.s.wait_window(title="^Search Collection$", cls="#32770")
        self.load(collection, path)
        self.assertIsNone(self.alert_over(collection), "no alert: the object is found by its ID")
        self.assertEqual(self.count_of(collection), "1")
        names, collection = self.collected_names(collection, 1)
        self.assertIn(names[0], TOUCHING_KANSAS)
        self.__class__.first_name = names[0]
        with open(path, "ab") as f:
            f.write(b'"United States" "States" "7FFFFFFF7FFFFFFF" 0 0\r\n')
        self.load(collection, path)
        alert = self.s.wait(lambda: self.alert_over(collection), 10, "no alert for an object that is not there")
        self.s.screen("not-found-alert")
        self.assertIn("One or more of the objects to be loaded into the search collection were not found on the "
                      "current map(s).", self.dismiss(alert))
        self.assertEqual(self.count_of(collection), "1", "the object found is loaded")
        self.close_collection(collection, criteria_back=False)
        self.assertMapUnchanged()

    def test_06_damaged_collection_files(self):
        good = self.saved_lines[0]
        cases = [
            # A bare word where the map's name belongs, on line 2.
            ("bare-word.qsc", good + "\r\nUnited \"States\" \"1\" 0 0\r\n", "string", 2),
            # A line cut short, its position missing: the reader finds the
            # next line's map name where the number belongs, on line 3.
            ("cut-short.qsc", good + "\r\n" + good.rsplit(" ", 1)[0] + "\r\n" + good + "\r\n", "number", 3),
        ]
        self.s.key("ctrl+g")
        collection = self.s.wait_window(title="^Search Collection$", cls="#32770")
        for name, text, kind, line in cases:
            with self.subTest(name):
                path = self.s.path(name)
                with open(path, "wb") as f:
                    f.write(text.encode("latin-1"))
                self.load(collection, path)
                self.s.screen("damaged-" + name)
                alert = self.s.wait(lambda: self.alert_over(collection), 10, "no alert for %s" % name)
                said = self.dismiss(alert)
                self.assertIn("Import error: expected type: %s" % kind, said)
                self.assertIn("While importing line %d." % line, said)
                self.assertTrue(self.s.running(), "the program ended")
                self.s.wait_idle(0.5)
                # The lines before the damage are loaded.
                self.assertEqual(self.count_of(collection), "1")
        names, collection = self.collected_names(collection, 1)
        self.assertEqual(names, [self.first_name])
        self.close_collection(collection, criteria_back=False)
        self.assertMapUnchanged()

    def test_07_criteria_that_cannot_be_searched(self):
        criteria = self.open_criteria()
        search = lambda: self.s.control(criteria, IDS.kSearchCriteriaSearch)
        self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaCriterion, 3), "that are within...")
        # A distance that is no number, or is negative, is cleaned as it is typed.
        for typed in ("abc", "-5"):
            with self.subTest(typed):
                self.type_into(criteria, IDS.kSearchCriteriaDistance, typed)
                self.s.wait_idle(0.5)
                shown = self.s.control(criteria, IDS.kSearchCriteriaDistance).text
                self.assertRegex(shown, r"^\d+(\.\d*)?$", "the distance field after typing %r" % typed)
        self.s.screen("distance-cleaned")
        # Nothing marked: a search round the Marked Point is refused.
        self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaReference, 1), "the Marked Point")
        self.s.click_control(criteria, IDS.kSearchCriteriaSearch)
        alert = self.s.wait(lambda: self.alert_over(criteria), 10, "no alert for the Marked Point")
        self.s.screen("no-marked-point")
        self.assertIn("You cannot search based on the Marked Point since no point is marked.", self.dismiss(alert))
        self.assertTrue(self.s.find_window(title="^Search Criteria$", cls="#32770"), "the criteria stay open")
        # Names that start with nothing: Search stays disabled.
        self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaCriterion, 1), "with names that start with...")
        self.type_into(criteria, IDS.kSearchCriteriaName, "")
        self.s.wait_idle(0.5)
        self.assertFalse(search().enabled, "Search with no name text")
        self.type_into(criteria, IDS.kSearchCriteriaName, "Kan")
        self.s.wait_idle(0.5)
        self.assertTrue(search().enabled, "Search with a name text")
        # Multiple Layers... with no layer checked: Search stays disabled.
        self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaLayersChoice, 1), "Multiple Layers...")
        for _ in range(2):
            if self.s.control(criteria, IDS.kSearchCriteriaLayersCount).text == "(0 layers checked)":
                break
            self.s.click_control(criteria, IDS.kSearchCriteriaAllLayers)
        self.s.screen("no-layer-checked")
        self.assertEqual(self.s.control(criteria, IDS.kSearchCriteriaLayersCount).text, "(0 layers checked)")
        self.assertFalse(search().enabled, "Search with no layer checked")
        self.s.click_control(criteria, IDS.kSearchCriteriaCancel)
        self.s.wait_no_window(title="^Search Criteria$", cls="#32770", timeout=10)
        self.assertTrue(self.s.running())
        self.assertMapUnchanged()


if __name__ == "__main__":
    veldran_session.main()
