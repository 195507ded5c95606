"""A GENERATE export that the user stops, as a user meets it: thousands of
small polygons imported from a GENERATE set of the test's own, all found
by List > Search, then File > Export of the search collection in GENERATE
format, stopped with a click on the progress dialog's Stop and the Stop of
"Are you sure you want to stop the export?".

After the Stop the dialog is gone, the message bar is left as it was, and
the set in GENFILES is there in all its nine files: each object written
before the Stop is whole (its label point, its ring closed on its first
vertex, its END), each coordinate file ends with its END, each object's
attribute line names it, and no file of the set is deleted."""

import os
import re

import veldran_session
from veldran_session import IDS, screen_point

# The plots: a grid of small squares over Kansas, each with its name, its
# layer and its colour, many enough that exporting them lasts longer than
# a click on Stop takes to land.
COLUMNS, ROWS = 100, 60
PLOT_COUNT = COLUMNS * ROWS
WEST, SOUTH, STEP, SIDE = -101.5, 37.2, 0.05, 0.03


def plot_name(number):
    return "Plot_%05d" % number


def plot_ring(number):
    i = number - 1
    x, y = WEST + (i % COLUMNS) * STEP, SOUTH + (i // COLUMNS) * STEP
    return [(x, y), (x + SIDE, y), (x + SIDE, y + SIDE), (x, y + SIDE), (x, y)]


def generate_plots():
    """The GENERATE polygon set: coordinates, field names, attributes."""
    coords, data = [], []
    for number in range(1, PLOT_COUNT + 1):
        ring = plot_ring(number)
        coords.append("%d %.6f %.6f\r\n" % (number, ring[0][0] + SIDE / 2, ring[0][1] + SIDE / 2))
        coords.extend("%.6f %.6f\r\n" % v for v in ring)
        coords.append("END\r\n")
        data.append("%d %s Plots RED\r\n" % (number, plot_name(number)))
    coords.append("END\r\n")
    return "".join(coords), "INDEX NAME LAYER COLOR", "".join(data)


GENERATE_NAMES = ("POINTS1.TXT", "POINTS1.DAT", "POINTS1.FLD", "LINES1.TXT", "LINES1.DAT", "LINES1.FLD",
                  "POLYS1.TXT", "POLYS1.DAT", "POLYS1.FLD")
FIELDS_LINE = "INDEX NAME LAYER MAP SYMBOL COLOR ID"


def read_text(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1")


def polygon_features(text):
    """The features of a GENERATE polygon file as (number, label, ring), in
    file order; fails on a feature without its END or a file without the
    END after its last feature."""
    if not text.endswith("END\r\n"):
        raise AssertionError("the file does not end with END and its line end: %r" % text[-40:])
    lines = text.split("\r\n")[:-2]  # the file's own END and the empty text after it
    features, i = [], 0
    while i < len(lines):
        head = lines[i].split()
        if len(head) != 3:
            raise AssertionError("line %d is no feature's first line: %r" % (i + 1, lines[i]))
        if "END" not in lines[i + 1:]:
            raise AssertionError("feature %s has no END of its own (the file's END ends it)" % head[0])
        end = lines.index("END", i + 1)
        ring = [tuple(float(v) for v in line.split()) for line in lines[i + 1:end]]
        features.append((int(head[0]), (float(head[1]), float(head[2])), ring))
        i = end + 1
    return features


def reddish(rgb):
    return rgb[0] > rgb[1] + 60 and rgb[0] > rgb[2] + 60


class ExportStop(veldran_session.WorkflowTest):
    name = "export_stop"

    @classmethod
    def start_session(cls):
        cls.s.fresh_program_folder()
        coords, fields, data = generate_plots()
        for name, text in (("plots.txt", coords), ("plots.FLD", fields), ("plots.DAT", data)):
            with open(cls.s.path(name), "w", newline="") as f:
                f.write(text)
        cls.s.start()

    def test_01_map_up(self):
        self.s.dismiss_greeting()

    def test_02_import_the_plots(self):
        self.type_import_path(self.s.path("plots.txt"))
        self.s.wait_no_window(title="^Import$", cls="#32770", timeout=30)
        # The import's progress dialog comes and goes.
        self.s.wait(lambda: not [d for d in self.s.dialogs()], 600,
                    lambda: "the import never ended: %r" % self.s.dialogs())
        self.s.wait_idle(2.0)
        shot = self.s.screen("plots-imported")
        x0, y0 = screen_point(WEST, SOUTH + ROWS * STEP)
        x1, y1 = screen_point(WEST + COLUMNS * STEP, SOUTH)
        self.assertGreater(shot.count((x0, y0, x1, y1), test=reddish), (x1 - x0) * (y1 - y0) // 2,
                           "the plots are not drawn over Kansas (%s)" % shot.path)
        plots = [f for f in os.listdir(self.s.path("USERMAP")) if f.upper().startswith("PLOTS.")]
        self.assertTrue(plots, "no layer file of Plots: %r" % os.listdir(self.s.path("USERMAP")))

    def test_03_search_finds_every_plot(self):
        self.s.key("ctrl+f")
        criteria = self.s.wait_window(title="^Search Criteria$", cls="#32770")
        self.s.wait(lambda: any(c.id == IDS.kSearchCriteriaLayersChoice for c in self.s.controls(criteria)), 10,
                    "the criteria never showed")
        if not self.s.control(criteria, IDS.kSearchCriteriaLayersChoice).text.startswith("All"):
            x, y = self.s.control(criteria, IDS.kSearchCriteriaLayersChoice).centre()
            self.s.click(x, y)
            self.s.key("a", "Return")
        x, y = self.s.control(criteria, IDS.kSearchCriteriaName).centre()
        self.s.click(x, y)
        self.s.key("End", "shift+Home", "BackSpace")
        self.s.type("Plot")
        self.s.click_control(criteria, IDS.kSearchCriteriaSearch)
        collection = self.s.wait_window(title="^Search Collection$", cls="#32770", timeout=300)
        self.s.wait(lambda: self.s.control(collection, IDS.kSearchCollectionCount).text.strip() == str(PLOT_COUNT),
                    60, lambda: "the collection holds %r" % self.s.control(collection, IDS.kSearchCollectionCount).text)
        self.s.screen("collection")
        self.s.click_control(collection, IDS.kSearchCollectionClose)
        self.s.wait_no_window(title="^Search Collection$", cls="#32770", timeout=10)
        again = self.s.wait_window(title="^Search Criteria$", cls="#32770", timeout=10)
        self.s.click_control(again, IDS.kSearchCriteriaCancel)
        self.s.wait_no_window(title="^Search Criteria$", cls="#32770", timeout=10)
        self.s.wait_idle(1.0)

    def test_04_a_stopped_export_keeps_what_it_wrote(self):
        before = self.s.message()
        layer_files = sorted(f for f in os.listdir(self.s.path("USERMAP")) if f.upper().startswith("PLOTS."))
        self.s.choose("File", "e")
        box = self.s.wait_window(title="^Export$", cls="#32770")
        self.s.click_control(box, IDS.kExportCollection)
        self.s.click_control(box, IDS.kExportGenerate)
        self.s.click_control(box, IDS.kExportExport, settle=0.1)
        progress = self.s.wait_window(title="^Exporting\\.\\.\\.$", cls="#32770", timeout=20)
        self.s.screen("exporting")
        self.s.click_control(progress, IDS.kProgressStopItem)
        question = "Are you sure you want to stop the export?"
        alert = self.s.wait(lambda: next((d for d in self.s.dialogs() if question in self.s.alert_text(d)), None), 20,
                            lambda: "no %r; the dialogs are %r" % (question, self.s.dialogs()))
        self.assertEqual(alert.title, "Export")
        self.assertEqual(self.s.control(alert, IDS.kExportStopAlertContinue).text, "Continue")
        self.assertEqual(self.s.control(alert, IDS.kExportStopAlertStop).text, "Stop")
        self.s.screen("stop-question")
        self.s.click_control(alert, IDS.kExportStopAlertStop)
        # The question and the progress dialog go, and no box follows.
        self.s.wait(lambda: not self.s.dialogs(), 20, lambda: "dialogs stay: %r" % self.s.dialogs())
        self.s.wait_idle(1.5)
        shot = self.s.screen("export-stopped")
        # A Stop is no failure, nor a finished export: the message bar says
        # nothing new.
        self.assertEqual(self.s.message(), before)
        # The plots stay on the map, drawn red over Kansas.
        x0, y0 = screen_point(WEST, SOUTH + ROWS * STEP)
        x1, y1 = screen_point(WEST + COLUMNS * STEP, SOUTH)
        self.assertGreater(shot.count((x0, y0, x1, y1), test=reddish), (x1 - x0) * (y1 - y0) // 2,
                           "the plots are gone from the map (%s)" % shot.path)
        self.assertEqual(sorted(f for f in os.listdir(self.s.path("USERMAP")) if f.upper().startswith("PLOTS.")),
                         layer_files)

        # The set: all nine files, none deleted.
        folder = self.s.path("GENFILES")
        self.assertEqual(sorted(os.listdir(folder)), sorted(GENERATE_NAMES))
        text = lambda name: read_text(os.path.join(folder, name))
        for stem in ("POINTS1", "LINES1", "POLYS1"):
            self.assertEqual(text(stem + ".FLD"), FIELDS_LINE, stem)
        for stem in ("POINTS1", "LINES1"):
            self.assertEqual(text(stem + ".TXT"), "END\r\n", stem)
            self.assertEqual(text(stem + ".DAT"), "", stem)
        features = polygon_features(text("POLYS1.TXT"))
        written = len(features)
        self.assertGreater(written, 0, "nothing was written before the Stop")
        self.assertLess(written, PLOT_COUNT, "the export ran to its end before the Stop landed")
        # Each feature whole, numbered in turn, its label point its first
        # vertex, its ring the plot's that its attribute line names.
        self.assertEqual([f[0] for f in features], list(range(1, written + 1)))
        rows = text("POLYS1.DAT").split("\r\n")
        self.assertEqual(rows[-1], "", "the attribute file does not end with a line end")
        rows = rows[:-1]
        self.assertEqual(len(rows), written, "an attribute line for each feature, no more")
        seen = set()
        for (number, label, ring), row in zip(features, rows):
            m = re.fullmatch(r"(\d+) Plot_(\d{5}) Plots User's_Map 0 RED [0-9A-F]{16}", row)
            self.assertTrue(m, "attribute line %d: %r" % (number, row))
            self.assertEqual(int(m.group(1)), number)
            plot = int(m.group(2))
            self.assertNotIn(plot, seen, "plot %d written twice" % plot)
            seen.add(plot)
            expected = plot_ring(plot)
            self.assertEqual(len(ring), len(expected), "feature %d: %r" % (number, ring))
            for got, want in zip([label] + ring, [expected[0]] + expected):
                self.assertAlmostEqual(got[0], want[0], delta=2e-6, msg="feature %d" % number)
                self.assertAlmostEqual(got[1], want[1], delta=2e-6, msg="feature %d" % number)


if __name__ == "__main__":
    veldran_session.main()
