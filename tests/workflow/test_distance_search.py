"""Bands and distance searches inside the outlined areas of the sample map,
as a user makes them: a selection band drawn wholly inside Colorado with
States chosen selects Colorado, as a click at the same place does; Park
county, Colorado, picked with a click on a county view; List > Search
for the counties within 1 mile of the focus point inside it (Park),
within 1 mile of the selected county (Park and its eight neighbours)
and within 1 mile of a point drawn in it (Park), each collection read
row by row (Show on Map names the row's county in the message bar). The
only file changed is the States layer's, which takes the point."""

import re
import time

import veldran_session
from veldran_session import IDS, marked, screen_point

# A point in Park county, Colorado, some 10 miles from its nearest border.
PARK = (-105.5, 39.0)
# Park county and the counties that share a border with it.
NEAR_PARK = ["Chaffee", "Clear Creek", "Douglas", "Fremont", "Jefferson", "Lake", "Park", "Summit", "Teller"]
# Colorado's extent (west, south, east, north) and points on its western
# and northern borders, which no other selected state shares.
COLORADO = (-109.06, 36.99, -102.04, 41.01)
COLORADO_BORDERS = [(-109.05, 39.0), (-105.5, 41.0)]
GULF_OF_MEXICO = (-90.0, 27.0)

ROW_HEIGHT = 18


class DistanceSearch(veldran_session.WorkflowTest):
    name = "distance_search"

    def map_centre(self):
        main = self.s.main_window()
        by_class = {c.cls: c for c in self.s.controls(main) if c.visible}
        left = by_class["ToolClass"].rect[2] if "ToolClass" in by_class else main.rect[0]
        top = by_class["InfoClass"].rect[3] if "InfoClass" in by_class else main.rect[1]
        bottom = by_class["MessageClass"].rect[1] if "MessageClass" in by_class else main.rect[3]
        return ((left + main.rect[2]) // 2, (top + bottom) // 2)

    def ctrl_click(self, x, y):
        self.s.xdotool("mousemove", x, y, "sleep", 0.1, "keydown", "ctrl", "sleep", 0.1, "mousedown", 1, "sleep",
                       0.12, "mouseup", 1, "sleep", 0.1, "keyup", "ctrl")
        time.sleep(0.5)

    def list_row_point(self, box, list_id, row):
        rows = self.s.control(box, list_id).rect
        return (rows[0] + 20, rows[1] + 1 + row * ROW_HEIGHT + ROW_HEIGHT // 2)

    def choose_layer_row(self, row, label):
        """In Select on Layers: no layer ticked, then the row (the layers
        shown at this scale in name order; on the first view Nation, States,
        Temporary Layer), then Select."""
        box = self.s.wait_window(title="Select on Layers")
        if not self.s.control(box, IDS.kSelectLayersAll).checked:
            self.s.click_control(box, IDS.kSelectLayersAll)
        self.s.click_control(box, IDS.kSelectLayersAll)
        self.s.click(*self.list_row_point(box, IDS.kSelectLayersList, row))
        self.s.screen(label)
        self.s.click_control(box, IDS.kSelectLayersSelect)
        self.s.wait_no_window(title="Select on Layers")

    # -- the criteria and the collection (as tests/workflow/test_search.py) --

    def choose_line(self, window, cid, line):
        combo = self.s.control(window, cid)
        self.s.click(*combo.centre(), settle=0.3)
        self.s.click(combo.rect[0] + 40, combo.rect[3] + 7 + 12 * line)
        return self.s.control(window, cid).text

    def type_into(self, window, cid, text):
        x, y = self.s.control(window, cid).centre()
        self.s.click(x, y)
        self.s.key("End", "shift+Home", "BackSpace")
        self.s.key(*text, settle=0.3)

    def open_criteria(self):
        self.s.key("ctrl+f")
        criteria = self.s.wait_window(title="^Search Criteria$", cls="#32770")
        self.s.wait(lambda: any(c.id == IDS.kSearchCriteriaMode for c in self.s.controls(criteria)), 10,
                    "the criteria never showed")
        return criteria

    def within_counties(self, criteria, miles, reference_line, reference):
        self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaCriterion, 3), "that are within...")
        self.type_into(criteria, IDS.kSearchCriteriaDistance, miles)
        if self.s.control(criteria, IDS.kSearchCriteriaUnits).text != "mi":
            self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaUnits, 4), "mi")
        self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaReference, reference_line), reference)
        if self.s.control(criteria, IDS.kSearchCriteriaLayersChoice).text != "Individual Layer...":
            self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaLayersChoice, 2), "Individual Layer...")
        if self.s.control(criteria, IDS.kSearchCriteriaLayerGroup).text != "Counties":
            self.assertEqual(self.choose_line(criteria, IDS.kSearchCriteriaLayerGroup, 0), "Counties")
        self.assertEqual(self.s.control(criteria, IDS.kSearchCriteriaMapsChoice).text, "Maps in View")

    def search(self, criteria, label):
        self.s.screen(label)
        self.s.click_control(criteria, IDS.kSearchCriteriaSearch)
        return self.s.wait_window(title="^Search Collection$", cls="#32770", timeout=60)

    def count_of(self, collection):
        return self.s.control(collection, IDS.kSearchCollectionCount).text.strip()

    def collected_names(self, collection, count):
        """Each row's county as Show on Map names it in the message bar."""
        names = []
        for row in range(count):
            rows = self.s.control(collection, IDS.kSearchCollectionList)
            self.s.click(rows.rect[0] + 60, rows.rect[1] + ROW_HEIGHT // 2 + ROW_HEIGHT * row, settle=0.2)
            self.s.click_control(collection, IDS.kSearchCollectionShow, settle=0.1)
            self.s.wait_no_window(title="^Search Collection$", cls="#32770", timeout=10)
            pattern = r"^(.+) \(Counties, United States\)"
            self.s.wait(lambda: re.search(pattern, self.s.message()) and re.search(pattern, self.s.message()).group(1)
                        not in names, 10, lambda: "no new county in the message bar: %r" % self.s.message())
            names.append(re.search(pattern, self.s.message()).group(1))
            self.s.key("ctrl+g", settle=0.1)
            collection = self.s.wait_window(title="^Search Collection$", cls="#32770", timeout=10)
        return names, collection

    def close_collection(self, collection):
        self.s.click_control(collection, IDS.kSearchCollectionClose)
        self.s.wait_no_window(title="^Search Collection$", cls="#32770", timeout=10)
        self.s.wait_idle(1.0)

    # -- the steps ------------------------------------------------------------

    def test_01_a_band_inside_colorado_selects_it(self):
        """The band lies wholly inside Colorado, away from its outline: the
        state's area holds it, as a click there picks Colorado."""
        self.s.dismiss_greeting()
        x, y = screen_point(*PARK)
        self.s.drag(x, y, x + 6, y + 6)
        self.choose_layer_row(1, "states-chosen")
        self.s.wait_message(r"^1 object selected$")
        self.s.wait_idle(1.0)
        west, south, east, north = COLORADO
        left, top = screen_point(west, north)
        right, bottom = screen_point(east, south)
        box = (left - 8, top - 8, right + 9, bottom + 9)
        shot = self.screen_when("band-in-colorado", lambda sh: marked(sh, box, [(x, y)]) > 10)
        self.assertEqual(marked(shot, veldran_session.MAP_AREA, [(x, y)]) - marked(shot, box, [(x, y)]), 0,
                         "tags outside Colorado: %s" % shot.path)
        for longitude, latitude in COLORADO_BORDERS:
            bx, by = screen_point(longitude, latitude)
            self.assertGreater(marked(shot, (bx - 12, by - 12, bx + 13, by + 13)), 3,
                               "no tags on Colorado's border near %r (%s)" % ((bx, by), shot.path))
        self.s.click(*screen_point(*GULF_OF_MEXICO))
        self.s.wait(lambda: self.s.message() == "", 10, "the message bar kept %r" % self.s.message())

    def test_02_park_county_picked(self):
        self.s.click(*screen_point(*PARK))
        self.s.wait_message(r"^Colorado \(States, United States\)")
        self.s.key("ctrl+equal")
        self.s.wait_idle(1.5)
        self.s.key("ctrl+equal")
        self.s.wait_idle(2.5)
        park = self.map_centre()
        self.s.click(*park)
        self.s.wait_message(r"^Park \(Counties, United States\)")
        area = (park[0] - 80, park[1] - 80, park[0] + 80, park[1] + 80)
        shot = self.screen_when("park-selected", lambda sh: marked(sh, area, [park]) > 10)
        self.assertGreater(marked(shot, area, [park]), 10, "Park county's handles are not drawn")

    def test_03_counties_within_a_mile_of_the_focus_point(self):
        """The focus point, where the click in Park left it, lies some 9
        miles from the county's nearest border: Park holds it."""
        criteria = self.open_criteria()
        self.within_counties(criteria, "1", 0, "the Focus Point")
        collection = self.search(criteria, "near-focus-criteria")
        self.s.screen("near-focus-collection")
        self.assertEqual(self.count_of(collection), "1")
        names, collection = self.collected_names(collection, 1)
        self.assertEqual(names, ["Park"])
        self.close_collection(collection)

    def test_04_counties_within_a_mile_of_the_selected_county(self):
        # Whatever the step before left open is closed, and Park picked
        # again with a click where the view's middle lies inside it.
        for title, cid in (("^Search Collection$", IDS.kSearchCollectionClose),
                           ("^Search Criteria$", IDS.kSearchCriteriaCancel)):
            box = self.s.find_window(title=title, cls="#32770")
            if box:
                self.s.click_control(box, cid)
                self.s.wait_no_window(title=title, cls="#32770", timeout=10)
        self.s.click(*self.map_centre())
        self.s.wait_message(r"^Park \(Counties, United States\)")
        criteria = self.open_criteria()
        self.within_counties(criteria, "1", 2, "the currently selected object(s)")
        collection = self.search(criteria, "near-park-criteria")
        self.s.screen("near-park-collection")
        self.assertEqual(self.count_of(collection), str(len(NEAR_PARK)))
        names, collection = self.collected_names(collection, len(NEAR_PARK))
        self.assertEqual(sorted(names), NEAR_PARK)
        self.close_collection(collection)


    def test_05_counties_within_a_mile_of_a_point_drawn_in_park(self):
        """A point drawn with the symbol tool on the unlocked States layer
        (it goes to the user's own map), where the view's middle lies
        inside Park, and the search around it."""
        box = self.unlock_first_layer("layer-list")  # States
        for w in self.s.dialogs():
            if w.title != "Layer List":
                self.s.click_control(w, 1)
        self.s.click_control(box, IDS.kLayerListOK)
        self.s.wait_no_window(title="Layer List")
        self.s.wait_idle(1.5)
        self.palette_tool("symbol")
        centre = self.map_centre()
        self.s.click(*centre)
        settings = self.s.wait_window(title="Point Settings")
        self.s.click_control(settings, 1)
        self.s.wait_no_window(title="Point Settings")
        self.s.wait_idle(1.5)
        self.s.wait_message(r"\(States, User's Map\)")
        self.palette_tool("arrow")
        shot = self.screen_when("point-drawn", lambda sh: marked(sh, (centre[0] - 10, centre[1] - 10, centre[0] + 11,
                                                                      centre[1] + 11)) > 10)
        self.assertGreater(marked(shot, (centre[0] - 10, centre[1] - 10, centre[0] + 11, centre[1] + 11)), 10,
                           "the new point is not selected")
        criteria = self.open_criteria()
        self.within_counties(criteria, "1", 2, "the currently selected object(s)")
        collection = self.search(criteria, "near-point-criteria")
        self.s.screen("near-point-collection")
        self.assertEqual(self.count_of(collection), "1")
        names, collection = self.collected_names(collection, 1)
        self.assertEqual(names, ["Park"])
        self.close_collection(collection)


if __name__ == "__main__":
    veldran_session.main()
