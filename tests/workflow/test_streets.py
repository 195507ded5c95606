"""A small census street map as a user works it: the streets come in
through File > Import of a QIE file (feature classes, TIGER line IDs,
address ranges and ZIP codes on their vertices), List > Search finds a
street by the name typed, its Intersections list names the streets that
meet it (the second name typed into the list) and shows the crossing on
the map, its Addresses list shows the stretch that holds a house number,
and a street that does not exist, a number outside every range and an
empty name are each answered in the dialogs without a crash or a change
to the map's files."""

import glob
import hashlib
import os
import time

import veldran_session
from veldran_session import IDS

ROW = 18  # pixels of a list row
MIDDLE = ((veldran_session.MAP_AREA[0] + veldran_session.MAP_AREA[2]) // 2, (veldran_session.MAP_AREA[1] + veldran_session.MAP_AREA[3]) // 2)

MAP_NAME = "Elm Grove"
ROADS = "Local Roads"
HIGHWAYS = "Highways"

# The town, west to east along Main St at latitude 38 (the nodes where the
# streets meet it): US 50 ends at its west end, Pine Rd crosses it between
# nodes without sharing one, Oak Ave crosses it at a node, Elm St ends at
# its east end, and Cedar Ln lies apart from it with no addresses.
LATITUDE = 38.0
WEST, PINE, OAK, EAST = -97.010, -97.005, -97.000, -96.990


def vertex(kind, longitude, latitude, **attributes):
    parts = "".join(" { %s %s }" % (k, ('"%s"' % v) if k == "CFCC" else v) for k, v in attributes.items())
    return "{ %s %.6f %.6f%s }" % (kind, longitude, latitude, parts)


def street(name, layer, cfcc, colour, vertices):
    return ('"IMPT" "IMPT" "00000" "06/01/98" 2\r\n'
            '"" "%s" 0 "%s" "%s" POLYLINE "" 0 "%s" 0 ONLY 0\r\n'
            '%s 3 BLACK WHITE { %s }\r\n\r\n' % (name, layer, MAP_NAME, cfcc, colour, " ".join(vertices)))


def census(tlid, cfcc, left, right, zip_code):
    """The attributes of one segment: its line ID, class, the start and end
    addresses of its left and right sides, and its ZIP codes."""
    return dict(TLID=tlid, CFCC=cfcc, SAL=left[0], SAR=right[0], EAL=left[1], EAR=right[1], ZCL=zip_code,
                ZCR=zip_code)


# Main St is digitised east to west, so its numbers fall along it: the
# stretch from Elm St to Oak Ave holds 200-299, the one on to US 50 100-199.
STREETS = (
    street("Main St", ROADS, "A41", "RED", [
        vertex("FROM", EAST, LATITUDE, TLID=76001001, CFCC="A41"),
        vertex("TO", OAK, LATITUDE, **census(76001001, "A41", (299, 201), (298, 200), 67401)),
        vertex("TO", WEST, LATITUDE, **census(76001002, "A41", (199, 101), (198, 100), 67401)),
    ]) +
    street("Oak Ave", ROADS, "A41", "BLUE", [
        vertex("FROM", OAK, LATITUDE - 0.008, TLID=76002001, CFCC="A41"),
        vertex("TO", OAK, LATITUDE, **census(76002001, "A41", (1, 99), (2, 98), 67401)),
        vertex("TO", OAK, LATITUDE + 0.008, **census(76002002, "A41", (101, 199), (102, 198), 67402)),
    ]) +
    street("Elm St", ROADS, "A41", "GREEN", [
        vertex("FROM", EAST, LATITUDE, TLID=76003001, CFCC="A41"),
        vertex("TO", EAST, LATITUDE + 0.008, **census(76003001, "A41", (1, 49), (2, 48), 67402)),
    ]) +
    street("Pine Rd", ROADS, "A41", "PURPLE", [
        vertex("FROM", PINE, LATITUDE - 0.008, TLID=76004001, CFCC="A41"),
        vertex("TO", PINE, LATITUDE + 0.008, **census(76004001, "A41", (1, 99), (2, 98), 67401)),
    ]) +
    street("Cedar Ln", ROADS, "A41", "BLACK", [
        vertex("FROM", OAK + 0.002, LATITUDE - 0.006, TLID=76005001, CFCC="A41"),
        vertex("TO", EAST - 0.002, LATITUDE - 0.006, TLID=76005001, CFCC="A41"),
    ]) +
    street("US 50", HIGHWAYS, "A21", "ORANGE", [
        vertex("FROM", WEST, LATITUDE, TLID=76006001, CFCC="A21"),
        vertex("TO", WEST - 0.008, LATITUDE, **census(76006001, "A21", (1001, 1099), (1000, 1098), 67401)),
    ]))


def near(point, reach):
    x, y = point
    return (x - reach, y - reach, x + reach + 1, y + reach + 1)


def reddish(rgb):
    return rgb[0] > 160 and rgb[1] < 90 and rgb[2] < 90


def bluish(rgb):
    return rgb[2] > 160 and rgb[0] < 90 and rgb[1] < 90


def purplish(rgb):
    return rgb[0] > 90 and rgb[2] > 90 and rgb[1] < 40 and abs(rgb[0] - rgb[2]) < 40


def greenish(rgb):
    return rgb[1] > 90 and rgb[0] < 60 and rgb[2] < 60


class Streets(veldran_session.WorkflowTest):
    name = "streets"

    @classmethod
    def start_session(cls):
        cls.s.fresh_program_folder()
        with open(cls.s.path("elmgrove.qie"), "w", newline="") as f:
            f.write(STREETS)
        cls.s.start()

    # -- helpers -------------------------------------------------------------

    def map_files(self):
        """Every file of the imported map's folder with its content's hash."""
        found = {}
        for path in glob.glob(os.path.join(self.s.run_dir, "**", "*"), recursive=True):
            if os.path.isfile(path) and os.path.basename(os.path.dirname(path)) != "run":
                with open(path, "rb") as f:
                    found[os.path.relpath(path, self.s.run_dir)] = hashlib.sha1(f.read()).hexdigest()
        return found

    def open_criteria(self):
        self.s.key("ctrl+f")
        criteria = self.s.wait_window(title="^Search Criteria$", cls="#32770")
        self.s.wait(lambda: any(c.id == IDS.kSearchCriteriaLayersChoice for c in self.s.controls(criteria)), 10,
                    "the criteria never showed")
        if not self.s.control(criteria, IDS.kSearchCriteriaLayersChoice).text.startswith("All"):
            self.s.click_control(criteria, IDS.kSearchCriteriaLayersChoice)
            self.s.key("a", "Return")
        self.assertRegex(self.s.control(criteria, IDS.kSearchCriteriaLayersChoice).text, "^All")
        return criteria

    def type_name(self, criteria, text):
        self.s.click_control(criteria, IDS.kSearchCriteriaName)
        self.s.key("End", "shift+Home", "BackSpace")
        if text:
            self.s.type(text)

    def search(self, text):
        """List > Search on every layer for names that start with the text;
        the Search Collection that opens."""
        criteria = self.open_criteria()
        self.type_name(criteria, text)
        self.s.screen("search-" + text.lower().replace(" ", "-"))
        self.s.click_control(criteria, IDS.kSearchCriteriaSearch)
        return self.s.wait_window(title="^Search Collection$", cls="#32770", timeout=30)

    def close_search(self):
        """Closes the collection (and the criteria it brings back)."""
        collection = self.s.find_window(title="^Search Collection$", cls="#32770")
        if collection:
            self.s.click_control(collection, IDS.kSearchCollectionClose)
        criteria = self.s.wait_window(title="^Search Criteria$", cls="#32770", timeout=10)
        self.s.click_control(criteria, IDS.kSearchCriteriaCancel)
        self.s.wait_no_window(title="^Search Criteria$", cls="#32770", timeout=10)
        self.s.wait_idle(1.0)

    def pick_first_row(self, collection):
        rows = self.s.control(collection, IDS.kSearchCollectionList)
        self.s.click(rows.rect[0] + 60, rows.rect[1] + 6)

    def open_street_list(self, name, button, title):
        collection = self.search(name)
        self.assertEqual(self.s.control(collection, IDS.kSearchCollectionCount).text.strip(), "1",
                         "one street named %s" % name)
        self.pick_first_row(collection)
        self.s.wait(lambda: self.s.control(collection, button).enabled, 5, "the street's list stays disabled")
        self.s.click_control(collection, button)
        return self.s.wait_window(title=title, cls="#32770", timeout=20)

    # -- the steps -------------------------------------------------------------

    def test_01_import_the_street_map(self):
        self.s.dismiss_greeting()
        self.type_import_path(self.s.path("elmgrove.qie"))
        self.s.wait_no_window(title="^Import$", cls="#32770", timeout=30)
        self.s.wait_idle(2.0)
        self.assertEqual(self.s.dialogs(), [], "no alert after a clean import")
        roads = glob.glob(self.s.path("*", "Local_Roads.OBJ"))
        self.assertEqual(len(roads), 1, "one layer file of the town's roads")
        with open(roads[0], "rb") as f:
            self.assertIn(b"Main St", f.read())
        shot = self.screen_when("imported", lambda sh: sh.count(veldran_session.MAP_AREA, test=reddish) > 50)
        self.assertGreater(shot.count(veldran_session.MAP_AREA, test=reddish), 50, "Main St drawn on %s" % shot.path)

    def test_02_intersections_of_main_st(self):
        box = self.open_street_list("Main St", IDS.kSearchCollectionIntersections, "^Intersections$")
        self.s.screen("intersections")
        self.assertEqual(self.s.control(box, IDS.kIntersectionsName).text, "Main St")
        self.assertEqual(self.s.control(box, IDS.kIntersectionsLayer).text, ROADS)
        self.assertEqual(self.s.control(box, IDS.kIntersectionsMap).text, MAP_NAME)
        # Oak Ave and Elm St meet it at its nodes; Pine Rd crosses it
        # between them and US 50 lies on another layer.
        self.assertEqual(self.s.control(box, IDS.kIntersectionsCount).text.strip(), "2")
        self.s.click_control(box, IDS.kIntersectionsAllLayers)
        self.s.wait(lambda: self.s.control(box, IDS.kIntersectionsCount).text.strip() == "3", 10,
                    "all layers: %r" % self.s.control(box, IDS.kIntersectionsCount).text)
        self.s.screen("intersections-all-layers")
        self.s.click_control(box, IDS.kIntersectionsAllLayers)
        self.s.wait(lambda: self.s.control(box, IDS.kIntersectionsCount).text.strip() == "2", 10,
                    "own layer again: %r" % self.s.control(box, IDS.kIntersectionsCount).text)
        rows = self.s.control(box, IDS.kIntersectionsList)
        self.s.click(rows.rect[0] + 60, rows.rect[1] + 6)
        self.s.type("Oak")
        self.s.wait(lambda: self.s.control(box, IDS.kIntersectionsShowZoom).enabled, 5, "no row chosen")
        self.s.screen("intersection-oak-chosen")
        self.s.click_control(box, IDS.kIntersectionsShowZoom)
        self.s.wait_no_window(title="^Intersections$", cls="#32770", timeout=10)
        self.s.wait_idle(2.0)
        self.assertEqual(self.s.dialogs(), [], "the show ends the search dialogs")
        # At 1:4500 on the crossing: Main St across the middle, Oak Ave up
        # and down through it, Pine Rd to the west; Elm St is out of view.
        shot = self.screen_when("intersection-shown", lambda sh: self.column_of(sh, bluish) == MIDDLE[0])
        self.assertEqual(self.row_of(shot, reddish), MIDDLE[1], "Main St through the middle of %s" % shot.path)
        self.assertEqual(self.column_of(shot, bluish), MIDDLE[0], "Oak Ave through the middle of %s" % shot.path)
        pine = self.column_of(shot, purplish)
        self.assertIsNotNone(pine, "Pine Rd to the west on %s" % shot.path)
        self.assertLess(pine, MIDDLE[0] - 200)
        self.assertIsNone(self.column_of(shot, greenish), "Elm St lies out of view")
        self.__class__.half_block = MIDDLE[0] - pine  # pixels of 0.005 degrees at this scale
        # Two objects shown: the message bar names neither.
        self.assertEqual(self.s.message(), "")

    def test_03_address_range_holding_a_number(self):
        box = self.open_street_list("Main St", IDS.kSearchCollectionAddresses, "^Addresses$")
        self.assertEqual(self.s.control(box, IDS.kAddressName).text, "Main St")
        self.assertEqual(self.s.control(box, IDS.kAddressLayer).text, ROADS)
        self.assertEqual(self.s.control(box, IDS.kAddressMap).text, MAP_NAME)
        rows = self.s.control(box, IDS.kAddressList).rect
        shot = self.s.screen("addresses")
        # Two ranges, one a row: 100 - 199, then 200 - 299, which holds 250.
        self.assertEqual(self.rows_drawn(shot, rows), 2, shot.path)
        self.s.click(rows[0] + 60, rows[1] + ROW + ROW // 2)
        self.s.screen("address-250-chosen")
        self.s.click_control(box, IDS.kAddressShowZoom)
        self.s.wait_no_window(title="^Addresses$", cls="#32770", timeout=10)
        self.s.wait_idle(2.0)
        self.assertEqual(self.s.dialogs(), [])
        # The middle of the stretch from Elm St to Oak Ave: the two lie
        # half a block either side of the middle of the view.
        shot = self.screen_when("address-250-shown", lambda sh: self.column_of(sh, greenish) is not None)
        self.assertEqual(self.row_of(shot, reddish), MIDDLE[1], "Main St through the middle of %s" % shot.path)
        oak, elm = self.column_of(shot, bluish), self.column_of(shot, greenish)
        self.assertIsNotNone(oak, shot.path)
        self.assertIsNotNone(elm, shot.path)
        self.assertLessEqual(abs((MIDDLE[0] - oak) - (elm - MIDDLE[0])), 2, "Oak Ave and Elm St: %s" % shot.path)
        self.assertLessEqual(abs(MIDDLE[0] - oak - self.half_block), 2, "at 1:4500 as before: %s" % shot.path)
        self.assertRegex(self.s.message(), "^Main St")

    def test_04_address_shown_without_zoom(self):
        box = self.open_street_list("Main St", IDS.kSearchCollectionAddresses, "^Addresses$")
        rows = self.s.control(box, IDS.kAddressList).rect
        self.s.click(rows[0] + 60, rows[1] + ROW // 2)
        self.s.click_control(box, IDS.kAddressShow)
        self.s.wait_no_window(title="^Addresses$", cls="#32770", timeout=10)
        self.s.wait_idle(2.0)
        # 100 - 199 lies out of the last view: the view moves, at the same
        # scale, to the middle of the stretch from Oak Ave to US 50, where
        # Pine Rd crosses.
        shot = self.screen_when("address-150-shown", lambda sh: self.column_of(sh, purplish) == MIDDLE[0])
        self.assertEqual(self.column_of(shot, purplish), MIDDLE[0], "Pine Rd through the middle: %s" % shot.path)
        oak = self.column_of(shot, bluish)
        self.assertIsNotNone(oak, shot.path)
        self.assertLessEqual(abs(oak - MIDDLE[0] - self.half_block), 15, "about the scale as before: %s" % shot.path)
        # Main St's west end, where US 50 goes on, as far west of the
        # middle (its tag hides a few pixels of the red).
        red = [x for x in range(veldran_session.MAP_AREA[0], MIDDLE[0]) if reddish(shot.pixel(x, MIDDLE[1]))]
        self.assertTrue(red, shot.path)
        self.assertLessEqual(abs((MIDDLE[0] - red[0]) - (oak - MIDDLE[0])), 8, "Main St's west end: %s" % shot.path)
        self.assertRegex(self.s.message(), "^Main St")

    def test_05_street_that_does_not_exist(self):
        self.__class__.files_before = self.map_files()
        collection = self.search("Walnut St")
        self.s.screen("walnut-st")
        self.assertEqual(self.s.control(collection, IDS.kSearchCollectionCount).text.strip(), "0")
        for item in (IDS.kSearchCollectionShow, IDS.kSearchCollectionShowZoom, IDS.kSearchCollectionShowAll,
                     IDS.kSearchCollectionIntersections, IDS.kSearchCollectionAddresses):
            self.assertFalse(self.s.control(collection, item).enabled, "item %d with nothing found" % item)
        self.close_search()

    def test_06_number_outside_every_range(self):
        # 950 Main St: the street's list holds no range for it, and a street
        # without addresses lists nothing at all.
        box = self.open_street_list("Main St", IDS.kSearchCollectionAddresses, "^Addresses$")
        shot = self.s.screen("addresses-for-950")
        self.assertEqual(self.rows_drawn(shot, self.s.control(box, IDS.kAddressList).rect), 2, shot.path)
        self.s.click_control(box, IDS.kAddressCancel)
        collection = self.s.wait_window(title="^Search Collection$", cls="#32770", timeout=10)
        self.s.click_control(collection, IDS.kSearchCollectionClose)
        self.close_search()
        box = self.open_street_list("Cedar Ln", IDS.kSearchCollectionAddresses, "^Addresses$")
        shot = self.s.screen("cedar-ln-addresses")
        self.assertEqual(self.rows_drawn(shot, self.s.control(box, IDS.kAddressList).rect), 0, shot.path)
        self.assertFalse(self.s.control(box, IDS.kAddressShow).enabled)
        self.assertFalse(self.s.control(box, IDS.kAddressShowZoom).enabled)
        self.s.key("Return")
        self.assertTrue(self.s.find_window(title="^Addresses$", cls="#32770"), "Return on an empty list")
        self.s.click_control(box, IDS.kAddressCancel)
        collection = self.s.wait_window(title="^Search Collection$", cls="#32770", timeout=10)
        self.s.click_control(collection, IDS.kSearchCollectionClose)
        self.close_search()

    def test_07_empty_name(self):
        criteria = self.open_criteria()
        self.type_name(criteria, "")
        self.s.screen("empty-name")
        self.assertFalse(self.s.control(criteria, IDS.kSearchCriteriaSearch).enabled, "Search with no name")
        self.s.key("Return")
        self.s.wait_idle(1.0)
        self.assertIsNone(self.s.find_window(title="^Search Collection$", cls="#32770"), "a search ran")
        self.s.click_control(criteria, IDS.kSearchCriteriaCancel)
        self.s.wait_no_window(title="^Search Criteria$", cls="#32770", timeout=10)

    def test_08_nothing_changed_and_still_running(self):
        self.assertTrue(self.s.running(), "VELDRAN ended")
        self.assertEqual(self.s.dialogs(), [])
        self.assertEqual(self.map_files(), self.files_before)

    # -- what the screen shows --------------------------------------------------

    @staticmethod
    def column_of(shot, test):
        """The middle column of the vertical line of the colour in the band
        above the view's middle, or None."""
        top, bottom = MIDDLE[1] - 150, MIDDLE[1] - 40
        columns = [x for x in range(veldran_session.MAP_AREA[0], veldran_session.MAP_AREA[2]) if shot.count((x, top, x + 1, bottom), test=test) > 90]
        return (columns[0] + columns[-1]) // 2 if columns else None

    @staticmethod
    def row_of(shot, test):
        left, right = veldran_session.MAP_AREA[0] + 20, MIDDLE[0] - 40
        rows = [y for y in range(veldran_session.MAP_AREA[1], veldran_session.MAP_AREA[3]) if shot.count((left, y, right, y + 1), test=test) > 300]
        return (rows[0] + rows[-1]) // 2 if rows else None

    @staticmethod
    def rows_drawn(shot, rect):
        """How many rows of a list show text: ink that stands out from the
        row's own ground (white, or the highlight of the chosen row)."""
        left, top, right, bottom = rect
        n = 0
        for row_top in range(top + 2, bottom - ROW, ROW):
            band = (left + 4, row_top + 2, right - 20, row_top + ROW - 2)
            ground = shot.pixel(band[0], band[1])
            if shot.count(band, test=lambda rgb: sum(abs(a - b) for a, b in zip(rgb, ground)) > 150) > 10:
                n += 1
        return n


if __name__ == "__main__":
    veldran_session.main()
