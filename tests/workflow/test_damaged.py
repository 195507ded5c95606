"""Damaged map files and malformed imports as a user meets them.

A map folder beside the sample map holds the damage that happens to layer
files: an object file cut short inside its last record, a summary file
shorter than its layer file says, a layer file (.LYR) of the wrong size and
a layer file whose summary file is missing. At start-up the program names
each file it cannot use or finds cut short in an alert (the object file
cut short also when the drawing stops on it), keeps running, draws what is sound
and marks the drawing incomplete; nothing of the damaged files changes
until the user runs the repair menu's rebuild on the cut summary's object
file, whose rebuilt layer file brings every object back at the next start.

Then three import files with a malformed line go through File > Import: a
GENERATE point set with letters for a number, a QIE file whose last
polyline misses its closing brace, and a Simple Point file with a number
too big for any coordinate. Each alert names the line; the objects before
the line are stored whole, nothing of the bad record is, and the map opens
again with them.
"""

import glob
import os
import struct

import veldran_session
from veldran_session import GREY, WHITE, screen_point

TEXAS = (480, 560)
REPAIR_MENU_X = 285
DAMAGED_MAP = "Damaged Sites"

def middle(box):
    west, south, east, north = box
    return screen_point((west + east) / 2.0, (south + north) / 2.0)


def near(point, reach):
    x, y = point
    return (x - reach, y - reach, x + reach + 1, y + reach + 1)


def reddish(rgb):
    return rgb[0] > rgb[1] + 60 and rgb[0] > rgb[2] + 60


# Colour numbers of the object records and the pixels they give.
RED_NUMBER, BLUE_NUMBER, GREEN_NUMBER = 14, 11, 9
COLOURS = {RED_NUMBER: (255, 0, 0), BLUE_NUMBER: (0, 0, 255), GREEN_NUMBER: (0, 255, 0)}

# Filled rectangles in the sea and in Mexico and Canada, where the sample
# map draws nothing of its own.
GULF = (-93.0, 24.0, -89.0, 27.0)
PACIFIC = (-124.0, 28.0, -122.0, 31.0)
ATLANTIC = (-72.0, 29.0, -70.0, 32.0)
MEXICO = [(-110.0, 23.0, -108.0, 25.0), (-106.0, 23.0, -104.0, 25.0), (-102.0, 23.0, -100.0, 25.0)]
CANADA_WEST = (-110.0, 50.0, -106.0, 52.0)
CANADA_EAST = (-100.0, 50.0, -96.0, 52.0)


# -- layer files by hand, as the program writes them ------------------------

def world_x(longitude):
    return int(round(longitude * 1e6 + 180e6))


def world_y(latitude):
    return int(round(latitude * 1e6 + 90e6))


def world_rect(box):
    west, south, east, north = box
    return (world_x(west), world_y(south), world_x(east), world_y(north))


def rect_record(name, object_id, box, colour):
    """A RECT object record: keys, time, flags 3, its ID and rect, no
    prefix, the name, colour and width 1, solid fill."""
    name = name.encode("latin-1")
    body = b"IMPT" + b"IMPT" + b"00000" + struct.pack(">IiB", 3000000000, 3, 1) + object_id
    body += struct.pack(">4i", *world_rect(box)) + struct.pack(">i", 0) + b"X00\0" + struct.pack(">ii", 0, 0)
    body += bytes([0, 0, len(name)]) + name + bytes([(colour << 4) | 1, (1 << 4) | 1])
    return struct.pack(">i", len(body)) + body


def layer_file(layer, objects, first_id):
    """The .OBJ, .SUM and .LYR bytes of a layer file of RECT objects, each
    (name, box, colour)."""
    obj, summary, bounds = b"", b"", None
    for k, (name, box, colour) in enumerate(objects):
        object_id = struct.pack(">II", 0x33B2C8A1, first_id + k)
        rect = world_rect(box)
        summary += struct.pack(">5i", len(obj), *rect) + object_id + (name.encode("latin-1") + b"\0" * 4)[:4]
        obj += rect_record(name, object_id, box, colour)
        bounds = rect if bounds is None else (min(bounds[0], rect[0]), min(bounds[1], rect[1]),
                                              max(bounds[2], rect[2]), max(bounds[3], rect[3]))
    image = layer.encode("latin-1").ljust(32, b"\0") + struct.pack(">5i", *bounds, len(objects))
    return {"OBJ": obj, "SUM": summary, "LYR": image}


def name_dot_map(name):
    return name.encode("latin-1").ljust(42, b"\0") + b"\0" * 4 + b"00000\0" + b"N" + b"\0" * 3


SOUND = layer_file("Sound Sites", [("Gulf Box", GULF, RED_NUMBER)], 0x100)
CUT = layer_file("Cut Sites", [("Pacific Box", PACIFIC, BLUE_NUMBER), ("Atlantic Box", ATLANTIC, BLUE_NUMBER)], 0x200)
SHORT = layer_file("Short Sites", [("Mexico %s" % c, box, GREEN_NUMBER) for c, box in zip("ABC", MEXICO)], 0x300)
BAD_LYR = layer_file("Bad Lyr Sites", [("Canada West", CANADA_WEST, RED_NUMBER)], 0x400)
NO_SUM = layer_file("No Sum Sites", [("Canada East", CANADA_EAST, BLUE_NUMBER)], 0x500)

# The damage: the last record of Cut.OBJ loses its last 20 bytes (its name
# and graphics); Short.SUM keeps one and a half of its three records while
# Short.LYR still says 3; BadLyr.LYR is 40 bytes instead of 52; NoSum.SUM is
# gone.
DAMAGED_FILES = {
    "NAME.MAP": name_dot_map(DAMAGED_MAP),
    "Sound.OBJ": SOUND["OBJ"], "Sound.SUM": SOUND["SUM"], "Sound.LYR": SOUND["LYR"],
    "Cut.OBJ": CUT["OBJ"][:-20], "Cut.SUM": CUT["SUM"], "Cut.LYR": CUT["LYR"],
    "Short.OBJ": SHORT["OBJ"], "Short.SUM": SHORT["SUM"][:48], "Short.LYR": SHORT["LYR"],
    "BadLyr.OBJ": BAD_LYR["OBJ"], "BadLyr.SUM": BAD_LYR["SUM"], "BadLyr.LYR": BAD_LYR["LYR"][:40],
    "NoSum.OBJ": NO_SUM["OBJ"], "NoSum.LYR": NO_SUM["LYR"],
}

# -- import files with one malformed line each ------------------------------

LETTER_POINT = (-85.0, 26.0)
GENERATE_LETTERS = ("1 %.1f %.1f\r\n2 -84.0 abc\r\n3 -83.0 26.0\r\nEND\r\n" % LETTER_POINT)
GENERATE_FIELDS = "INDEX NAME LAYER COLOR"
GENERATE_DATA = "1 First_Good Letter_Sites RED\r\n2 Bad_Point Letter_Sites RED\r\n3 After_Bad Letter_Sites RED\r\n"

QIE_RECT = (-78.0, 23.0, -76.0, 25.0)
QIE_OPEN_BRACE = (
    '"IMPT" "IMPT" "00000" "03/15/97" 2\r\n'
    '"" "Good Rect" 0 "Qie Sites" "" RECT "" 0 "X00" 0 ONLY 0\r\n'
    'RED 1 BLACK BLACK %.1f %.1f %.1f %.1f\r\n'
    '\r\n'
    '"IMPT" "IMPT" "00000" "03/15/97" 2\r\n'
    '"" "Open Line" 0 "Qie Sites" "" POLYLINE "" 0 "X00" 0 ONLY 0\r\n'
    'RED 1 BLACK BLACK { { FROM -70.0 40.0 } { TO -68.0 38.0 }' % QIE_RECT)

HUGE_POINT = (-68.0, 38.0)
SIMPLE_POINT_HUGE = ("%.1f\t%.1f\tGood Huge\tHuge Sites\t0\t0\tRED\r\n" % HUGE_POINT +
                     "-67.0\t1e400\tToo Big\tHuge Sites\t0\t0\tRED\r\n"
                     "-66.0\t38.0\tAfter Big\tHuge Sites\t0\t0\tRED\r\n")

IMPORT_FILES = {
    "letters.txt": GENERATE_LETTERS, "letters.FLD": GENERATE_FIELDS, "letters.DAT": GENERATE_DATA,
    "openbrace.qie": QIE_OPEN_BRACE, "huge.txt": SIMPLE_POINT_HUGE,
}


def records_of(obj, summary):
    """The object records of an object file, checked whole against its
    summary file: every summary record names the start of a record, and
    the records fill the object file exactly. Returns (position, bytes)."""
    records, position = [], 0
    while position < len(obj):
        length = struct.unpack(">i", obj[position:position + 4])[0]
        assert length > 0 and position + 4 + length <= len(obj), "a record cut short at %d" % position
        records.append((position, obj[position:position + 4 + length]))
        position += 4 + length
    assert len(summary) == 32 * len(records), "%d summary bytes for %d records" % (len(summary), len(records))
    for k, (position, _) in enumerate(records):
        assert struct.unpack(">i", summary[32 * k:32 * k + 4])[0] == position
    return records


class Damaged(veldran_session.WorkflowTest):
    name = "damaged"

    @classmethod
    def start_session(cls):
        cls.s.fresh_program_folder()
        os.makedirs(cls.s.path("DAMAGED"))
        for name, data in DAMAGED_FILES.items():
            with open(cls.s.path("DAMAGED", name), "wb") as f:
                f.write(data)
        with open(cls.s.path("VARODAVA.TXT"), "w", newline="") as f:
            f.write("DODODARMENU YES\r\n")
        for name, text in IMPORT_FILES.items():
            with open(cls.s.path(name), "w", newline="") as f:
                f.write(text)
        cls.s.start()

    # -- helpers --------------------------------------------------------------

    def damaged_bytes(self):
        found = {}
        for name in os.listdir(self.s.path("DAMAGED")):
            with open(self.s.path("DAMAGED", name), "rb") as f:
                found[name] = f.read()
        return found

    def assertDamagedFilesUnchanged(self):
        now = self.damaged_bytes()
        for name, data in DAMAGED_FILES.items():
            self.assertIn(name, now, "%s is gone" % name)
            self.assertEqual(now[name], data, "%s was changed" % name)
        self.assertNotIn("NoSum.SUM", now, "a summary file was made up for the missing one")

    def is_greeting(self, box):
        return any(c.cls == "Splash" for c in self.s.controls(box))

    def answer_alerts(self, until, timeout=60):
        """Reads and dismisses every alert box until until() holds; the
        texts in order."""
        texts = []
        self.s.wait(lambda: self.answer_one(texts) or until(), timeout,
                    "the boxes never ended; alerts so far %r, windows %r" % (texts, self.s.windows()))
        return texts

    def answer_one(self, texts):
        for box in self.s.dialogs():
            if box.title == "VELDRAN":
                texts.append(self.s.alert_text(box))
                self.s.screen("alert-%d" % (len(texts)))
                self.s.click_control(box, 1)
                return False
        return False

    def start_with_damage(self):
        """The alerts of the map loads, the greeting and the alert of the
        drawing; (load alerts, drawing alerts)."""
        loads = self.answer_alerts(lambda: any(self.is_greeting(b) for b in self.s.dialogs()))
        box = [b for b in self.s.dialogs() if self.is_greeting(b)][0]
        self.s.click_control(box, 1)
        drawing = self.answer_alerts(lambda: not self.s.dialogs() and "[DRAW INCOMPLETE]" in self.s.message())
        self.s.wait_idle(2.0)
        return loads, drawing

    def assertBoxDrawn(self, shot, box, colour, msg):
        x, y = middle(box)
        self.assertColourAt(shot, x, y, COLOURS[colour], near=40, msg="%s: (%d, %d) is %r (%s)" % (
            msg, x, y, shot.pixel(x, y), shot.path))

    def assertBoxNotDrawn(self, shot, box, msg):
        x, y = middle(box)
        self.assertColourAt(shot, x, y, WHITE, msg="%s: (%d, %d) is %r (%s)" % (msg, x, y, shot.pixel(x, y), shot.path))

    def import_file(self, name):
        """File > Import, the file's name typed into the Open dialog; the
        texts of the alerts that follow."""
        self.type_import_path(self.s.path(name))
        texts = self.answer_alerts(lambda: not self.s.find_window(title="^Import$", cls="#32770")
                                   and not self.s.find_window(title="^VELDRAN Import$"), timeout=30)
        self.s.wait_idle(2.0)
        texts += self.answer_alerts(lambda: not self.s.dialogs(), timeout=5)
        self.assertTrue(self.s.running(), "VELDRAN ended during the import of %s" % name)
        return texts

    def user_layer_file(self, base):
        """The .OBJ, .SUM and .LYR bytes of a layer file of the user's map."""
        found = {}
        for kind in ("OBJ", "SUM", "LYR"):
            paths = glob.glob(os.path.join(self.s.path("USERMAP"), base + "." + kind))
            self.assertEqual(len(paths), 1, "one %s.%s in USERMAP: %r" % (base, kind, os.listdir(self.s.path("USERMAP"))))
            with open(paths[0], "rb") as f:
                found[kind] = f.read()
        return found

    def assertOneWholeObject(self, files, name, missing):
        """The layer file holds the one good object, whole, and nothing of
        the records at and after the bad line."""
        records = records_of(files["OBJ"], files["SUM"])
        self.assertEqual(len(records), 1, "one object stored")
        self.assertIn(name.encode(), records[0][1])
        for other in missing:
            self.assertNotIn(other.encode(), files["OBJ"])
        self.assertEqual(struct.unpack(">i", files["LYR"][48:52])[0], 1, "the layer file counts one object")

    # -- the damaged map --------------------------------------------------------

    def test_01_each_damaged_file_is_named_at_start(self):
        loads, drawing = self.start_with_damage()
        self.__class__.load_alerts, self.__class__.drawing_alerts = loads, drawing
        self.assertEqual(len(loads), 4, "one box for each layer file that cannot be used or is cut: %r" % loads)
        # The layer files cut short stay in the map (what is whole of them
        # draws), but each is named at the start, with the file and why.
        for name in ("Cut.OBJ", "Short.SUM"):
            cut = [t for t in loads if name in t]
            self.assertEqual(len(cut), 1, loads)
            self.assertRegex(cut[0], r"^Sorry\.  A technical error occurred:\s+FSReadBuf\(\) returned -39 in "
                                     r"AddLayerFile\(\)\.\s+File:\s+Z:\\.*\\DAMAGED\\" + name.replace(".", r"\.") +
                                     r"\s+The file ends before its data does: it is cut short or damaged\.$")
        cut_lyr = [t for t in loads if "BadLyr.LYR" in t]
        self.assertEqual(len(cut_lyr), 1, loads)
        self.assertRegex(cut_lyr[0], r"^Sorry\.  A technical error occurred:\s+ReadFileContents\(\) returned -39 in "
                                     r"AddLayerFile\(\)\.\s+File:\s+Z:\\.*\\DAMAGED\\BadLyr\.LYR\s+"
                                     r"The file ends before its data does: it is cut short or damaged\.$")
        missing = [t for t in loads if "NoSum.SUM" in t]
        self.assertEqual(len(missing), 1, loads)
        self.assertRegex(missing[0], r'^Could not find/open layer file "Z:\\.*\\DAMAGED\\NoSum\.SUM" '
                                     r'\(map "Damaged Sites"\)\.\s+\(See the Map List to check/update map status\.\)\s+'
                                     r'The file does not exist\.$')
        self.assertNotRegex(" ".join(loads), "Not enough memory")

    def test_02_the_cut_object_file_is_reported_while_drawing(self):
        self.assertEqual(len(self.drawing_alerts), 1, self.drawing_alerts)
        self.assertRegex(self.drawing_alerts[0], r"^Sorry\.  A technical error occurred:\s+FSReadBuf\(\) returned -39 in "
                                                 r"FSGetObjectAfterNameOffset\(\)\.\s+File:\s+Z:\\.*\\DAMAGED\\Cut\.OBJ\s+"
                                                 r"The file ends before its data does: it is cut short or damaged\.$")
        message = self.s.message()
        self.assertEqual(message.count("[DRAW INCOMPLETE]"), 1, "the marker once: %r" % message)
        self.assertTrue(message.startswith("[DRAW INCOMPLETE] "), message)
        # The drawing's last progress line, until the bar is next repainted
        # (progress lines are not kept), names the layer where it stopped.
        rest = message[len("[DRAW INCOMPLETE] "):]
        if rest:
            self.assertTrue(rest.startswith("Drawing layer: Cut Sites, Damaged Sites"), message)

    def test_03_what_is_sound_is_drawn(self):
        self.assertTrue(self.s.running())
        shot = self.s.screen("damaged-map")
        self.assertColourAt(shot, *TEXAS, GREY, msg="the sample map is drawn (%s)" % shot.path)
        self.assertBoxDrawn(shot, GULF, RED_NUMBER, "the sound layer file")
        self.assertBoxDrawn(shot, PACIFIC, BLUE_NUMBER, "the whole record before the cut")
        self.assertBoxNotDrawn(shot, ATLANTIC, "the record cut short")
        self.assertBoxDrawn(shot, MEXICO[0], GREEN_NUMBER, "the one whole summary record")
        for box in MEXICO[1:]:
            self.assertBoxNotDrawn(shot, box, "an object the summary file lost")
        self.assertBoxNotDrawn(shot, CANADA_WEST, "the layer file with the short .LYR")
        self.assertBoxNotDrawn(shot, CANADA_EAST, "the layer file without its .SUM")

    def test_04_nothing_of_the_damaged_files_changed(self):
        self.assertDamagedFilesUnchanged()

    def rebuild_from(self, name):
        """The repair menu's Layer .OBJ File to new layer on the file; the
        alerts it shows."""
        # The repair menu is the last title of the bar, right of Help; the
        # rebuild is its third item.
        self.s.click(REPAIR_MENU_X, veldran_session.MENU_BAR_Y)
        self.s.wait_window(cls="#32768", timeout=5)
        self.s.screen("repair-menu")
        self.s.key("Down", "Down", "Down", "Return")
        box = self.s.wait_window(cls="#32770", timeout=10)
        edits = [c for c in self.s.controls(box) if c.cls == "Edit" and c.visible]
        self.assertTrue(edits, "no file name field in %r" % self.s.controls(box))
        x, y = edits[0].centre()
        self.s.click(x, y)
        self.s.key("End", "shift+Home", "BackSpace")
        self.s.type(self.s.windows_path(self.s.path("DAMAGED", name)))
        self.s.screen("repair-open")
        self.s.key("Return")
        return self.answer_alerts(lambda: not self.s.dialogs(), timeout=20)

    def test_05_the_cut_object_file_rebuilt_up_to_the_cut(self):
        alerts = self.rebuild_from("Cut.OBJ")
        self.assertEqual(alerts, ["The object record at byte %d of Cut.OBJ runs past the end of the file. 1 object was "
                                  "dropped: the rebuilt layer file holds the 1 whole objects before it." %
                                  struct.unpack(">i", CUT["SUM"][32:36])[0]])
        made = self.damaged_bytes()
        self.assertEqual(made.get("Recovred.SUM"), CUT["SUM"][:32], "the summary names only the whole record")
        self.assertEqual(made.get("Recovred.OBJ"), DAMAGED_FILES["Cut.OBJ"])
        pacific = struct.pack(">4i", *world_rect(PACIFIC))
        self.assertEqual(made.get("Recovred.LYR"), b"recovered".ljust(32, b"\0") + pacific + struct.pack(">i", 1))
        self.assertDamagedFilesUnchanged()

    def test_06_rebuild_the_short_summary_from_its_object_file(self):
        alerts = self.rebuild_from("Short.OBJ")
        self.assertEqual(alerts, [], "the rebuild of a sound object file reports nothing")
        made = self.damaged_bytes()
        self.assertEqual(made.get("Recovred.OBJ"), SHORT["OBJ"], "the object file copied as it is")
        self.assertEqual(made.get("Recovred.SUM"), SHORT["SUM"], "one summary record for each object record")
        self.assertEqual(made.get("Recovred.LYR"), b"recovered".ljust(32, b"\0") + SHORT["LYR"][32:],
                         "the layer file 'recovered' with the three objects' bounds and count")
        self.assertDamagedFilesUnchanged()

    # -- malformed imports --------------------------------------------------------

    def test_07_generate_letters_for_a_number(self):
        alerts = self.import_file("letters.txt")
        self.assertTrue(alerts, "no alert for letters in place of a latitude")
        self.assertRegex(alerts[0], r"^Unrecognized constant in file: ABC\.\s+While importing line 2 of the file \"[^\"]*\\letters\.txt\"\.$")
        self.assertNotRegex(" ".join(alerts), "Not enough memory|skipped")
        self.assertOneWholeObject(self.user_layer_file("Letter_Sites"), "First Good", ["Bad Point", "After Bad"])

    def test_08_qie_polyline_without_its_closing_brace(self):
        alerts = self.import_file("openbrace.qie")
        self.assertTrue(alerts, "no alert for the missing close brace")
        self.assertRegex(alerts[0], r"^Import error: expected type: close brace '\}'\s+While importing line 7 of the file \"[^\"]*\\openbrace\.qie\"\.$")
        self.assertOneWholeObject(self.user_layer_file("Qie_Sites"), "Good Rect", ["Open Line"])

    def test_09_simple_point_number_too_big(self):
        alerts = self.import_file("huge.txt")
        self.assertTrue(alerts, "no alert for a latitude of 1e400")
        self.assertRegex(alerts[0], r"^Import error: expected type: number\s+While importing line 2 of the file \"[^\"]*\\huge\.txt\"\.$")
        self.assertOneWholeObject(self.user_layer_file("Huge_Sites"), "Good Huge", ["Too Big", "After Big"])

    def test_10_imported_objects_drawn(self):
        shot = self.s.screen("imported")
        self.assertBoxDrawn(shot, QIE_RECT, RED_NUMBER, "the whole QIE record before the bad one")
        for point in (LETTER_POINT, HUGE_POINT):
            self.assertGreater(shot.count(near(screen_point(*point), 10), test=reddish), 0,
                               "the point at %r (%s)" % (point, shot.path))
        self.assertEqual(shot.count(near(screen_point(-83.0, 26.0), 6), test=reddish), 0, "no point after the bad line")

    # -- the next start ----------------------------------------------------------

    def test_11_the_next_start_opens_the_repaired_map_and_the_imports(self):
        self.s.key("ctrl+q")
        self.assertTrue(self.s.wait_exit(30), "File > Exit did not end VELDRAN")
        self.assertDamagedFilesUnchanged()
        self.s.stop()
        self.s.start()
        loads, drawing = self.start_with_damage()
        self.assertEqual(sorted(loads), sorted(self.load_alerts), "the same two files named again")
        self.assertEqual(drawing, self.drawing_alerts)
        shot = self.s.screen("next-start")
        for box in MEXICO:
            self.assertBoxDrawn(shot, box, GREEN_NUMBER, "the rebuilt layer file")
        self.assertBoxDrawn(shot, QIE_RECT, RED_NUMBER, "the imported rectangle")
        for point in (LETTER_POINT, HUGE_POINT):
            self.assertGreater(shot.count(near(screen_point(*point), 10), test=reddish), 0,
                               "the imported point at %r (%s)" % (point, shot.path))
        self.assertDamagedFilesUnchanged()


if __name__ == "__main__":
    veldran_session.main()
