"""A partner program drives the running VELDRAN.exe through OSKE_32: the
test partner (tests/messaging/partner) runs in a folder of its own, finds the
library VELDRAN installed in the Windows folder from its program folder,
registers as PRTN and sends real partner commands to VLD1. After each step
the test looks at what the user sees (the map's pixels, the message bar,
the boxes that open) and at what the partner receives (its reply texts),
and for bad requests that the map's files stay as they were, byte for byte.
"""

import glob
import hashlib
import os
import re
import shutil
import subprocess
import time

import veldran_session
from veldran_session import GREY

PARTNER = "PRTN"
PARTNER_CLASS = "PRTC"

# A hatched red field in Kansas, on a layer Fields that the import makes, in
# the version 1 text (longitude positive west; "^r" for a carriage return):
# a new ID, layer 3 of the table, type 7 (polygon), its corners, colour 14
# (red), fill pattern 1, then its five vertices and the seven closing lines.
FIELD = [(-100.0, 40.0), (-98.0, 40.0), (-98.0, 38.0), (-100.0, 38.0), (-100.0, 40.0)]
FIELD_MIDDLE = (-99.0, 39.0)
FIELD_TEXT = ("1^r*3 Fields^r-1 3 7 40.0, 100.0, 38.0, 98.0, 14 0 0 0 1 -1 -1 -1 Zephyr Field^r 5" +
              "".join(" %.1f %.1f" % (lat, -lon) for lon, lat in FIELD) + "^r a^r b^r c^r d^r e^r f^r g^r")
# The same record with its first line cut short after the corners.
SHORT_RECORD_TEXT = "1^r*3 Fields^r-1 3 7 40.0, 100.0, 38.0^r a^r b^r c^r d^r e^r f^r g^r"


def reddish(rgb):
    return rgb[0] > rgb[1] + 60 and rgb[0] > rgb[2] + 60


def near(point, reach):
    x, y = point
    return (x - reach, y - reach, x + reach + 1, y + reach + 1)


class Partner:
    """The test partner program, one command a line on its standard input
    and one answer a line on its output (tests/messaging/partner)."""

    def __init__(self, session):
        self.s = session
        self.folder = os.path.join(session.out, "partner")
        self.process = None
        self.xtra = 0

    def start(self):
        # A folder of its own without a copy of the library, as a partner
        # program installed elsewhere has.
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        shutil.copy(os.path.join(self.s.build, "tests", "messaging", "oske_partner.exe"), self.folder)
        self.process = subprocess.Popen([veldran_session.WINE, "oske_partner.exe"], cwd=self.folder, env=self.s.env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True, encoding="latin-1")
        return self.read()

    def read(self):
        line = self.process.stdout.readline()
        if not line:
            raise AssertionError("the partner program ended")
        return line.rstrip("\r\n")

    def ask(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        return self.read()

    def send(self, code, *fields, xtra=True):
        """Sends a request to VLD1: MSSG, SIGN, PSIG and a fresh XTRA (none
        with xtra=False), then the fields as (key, value) pairs; a code of
        None sends the fields alone. The library's status."""
        pairs = []
        if code is not None:
            pairs = [("MSSG", code), ("SIGN", PARTNER), ("PSIG", PARTNER_CLASS)]
            if xtra:
                self.xtra += 1
                pairs.append(("XTRA", str(self.xtra)))
        text = "|".join("%s=%s" % (key.replace(" ", "_"), value) for key, value in pairs + list(fields))
        return int(self.ask("sendkv VLD1 " + text))

    def reply(self, timeout=15):
        """The next message for PRTN as a list of (key, value), or None when
        none came within the time. Line breaks read as "^r" and "^n"."""
        deadline = time.time() + timeout
        while True:
            shown = self.ask("fetchkv " + PARTNER)
            if shown != "none":
                parts = shown.split("|")
                return list(zip(parts[0::2], parts[1::2]))
            if time.time() > deadline:
                return None
            time.sleep(0.25)

    def stop(self):
        if self.process:
            try:
                self.ask("bye " + PARTNER)
                self.process.stdin.write("exit\n")
                self.process.stdin.close()
                self.process.wait(10)
            except Exception:
                self.process.kill()
                self.process.wait()
            self.process.stdout.close()
            self.process = None


class Partners(veldran_session.WorkflowTest):
    name = "partners"
    partner = None
    view = None
    field_id = None
    field_line = None

    @classmethod
    def start_session(cls):
        for old in glob.glob(os.path.join(cls.s.out, "*.png")):
            os.remove(old)
        super().start_session()

    @classmethod
    def tearDownClass(cls):
        if cls.partner:
            cls.partner.stop()
        super().tearDownClass()

    # -- what the partner and the user see ----------------------------------

    def header(self, reply, code):
        self.assertIsNotNone(reply, "no %s reply came" % code)
        self.assertEqual(reply[:4], [("MSSG", code), ("SIGN", "VLD1"), ("PSIG", "DRAN"),
                                     ("XTRA", str(self.partner.xtra))], reply)
        return dict(reply[4:])

    def ask_view(self):
        self.assertEqual(self.partner.send("VEW?"), 0)
        view = self.header(self.partner.reply(), "VEW!")
        return tuple(float(view[k]) for k in ("LLNG", "LLAT", "HLNG", "HLAT"))

    def screen_point(self, longitude, latitude):
        """Where a place is drawn in the current view (west, south, east,
        north as the partner reads them), linear over the map area."""
        west, south, east, north = self.view
        left, top, right, bottom = veldran_session.MAP_AREA
        return (int(round(left + (longitude - west) / (east - west) * (right - left))),
                int(round(bottom - (latitude - south) / (north - south) * (bottom - top))))

    def answer_box(self, timeout=15):
        """The alert in front of the map: its text, after clicking its OK."""
        box = self.s.wait(lambda: [w for w in self.s.dialogs()], timeout,
                          "no box opened; windows: %r" % self.s.windows())[0]
        text = self.s.alert_text(box)
        self.s.screen("box")
        self.s.click_control(box, 1)
        self.s.wait_no_window(cls="#32770", timeout=10)
        return text

    def map_files(self):
        """Every file of the program folder's maps and tables, with a digest
        of its bytes."""
        found = {}
        for path in glob.glob(os.path.join(self.s.run_dir, "**", "*"), recursive=True):
            if os.path.isfile(path) and not path.upper().endswith(".EXE"):
                with open(path, "rb") as f:
                    found[os.path.relpath(path, self.s.run_dir)] = hashlib.sha256(f.read()).hexdigest()
        return found

    def assertNoReply(self, what):
        self.assertIsNone(self.partner.reply(timeout=3), "%s got a reply" % what)

    # -- the steps ----------------------------------------------------------

    def test_01_partner_registers_beside_veldran(self):
        self.s.dismiss_greeting()
        Partners.partner = Partner(self.s)
        self.assertEqual(self.partner.start(), "ready")
        # The library VELDRAN installed from its program folder.
        library = self.partner.ask("library")
        self.assertEqual(library.upper(), r"C:\WINDOWS\OSKE_32.DLL")
        windows_copy = os.path.join(self.s.prefix, "drive_c", "windows", "OSKE_32.DLL")
        with open(windows_copy, "rb") as a, open(self.s.path("OSKE_32.dll"), "rb") as b:
            self.assertEqual(a.read(), b.read(), "the Windows copy is the program folder's")
        self.assertEqual(self.partner.ask("reg " + PARTNER), "0")
        self.assertEqual(self.partner.ask("running VLD1"), "1", "VELDRAN is registered as VLD1")

    def test_02_version_and_view(self):
        self.assertEqual(self.partner.send("VER?"), 0)
        self.assertEqual(self.header(self.partner.reply(), "VER!"), {"VNUM": "3.3.2"})
        Partners.view = self.ask_view()
        west, south, east, north = self.view
        self.assertLess(west, -120)
        self.assertGreater(east, -70)
        self.assertLess(south, 30)
        self.assertGreater(north, 45)
        shot = self.s.screen("first-view")
        self.assertEqual(shot.count(veldran_session.MAP_AREA, test=reddish), 0, "no red on the sample map")

    def test_03_import_draws_the_field_and_answers_its_id(self):
        before = set(self.map_files())
        self.assertEqual(self.partner.send("IMPT", ("SHOW", "Y"), ("TEXT", FIELD_TEXT)), 0)
        self.assertEqual(self.answer_box(), "One or more new layers were created during import.")
        found = self.header(self.partner.reply(), "OBID")
        self.assertRegex(found["IDS "], r"^[0-9A-F]{16}\^r$")
        Partners.field_id = found["IDS "][:16]
        self.assertRegex(found["LST2"], r"^%s\tFields\t[^\t]+\^r\^n$" % self.field_id)
        Partners.field_line = found["LST2"][:-4]
        written = set(self.map_files()) - before
        for kind in ("LYR", "OBJ", "SUM"):
            self.assertTrue(any(f.upper().endswith("FIELDS." + kind) for f in written), written)
        # Shown to the user once the program is active: drawn, named on the
        # message bar, and selected.
        self.s.wait_message("Zephyr Field", timeout=15)
        Partners.view = self.ask_view()
        self.s.wait_idle(1.5)
        shot = self.s.screen("field-imported")
        self.assertGreater(shot.count(near(self.screen_point(*FIELD_MIDDLE), 10), test=reddish), 40, shot.path)
        self.assertEqual(shot.count(near(self.screen_point(-103.0, 39.0), 10), test=reddish), 0,
                         "nothing red west of it")

    def test_04_object_info_names_the_field(self):
        self.assertEqual(self.partner.send("MYOD", ("OPTN", "IDS TYPE NAME LATLONG"),
                                           ("LST2", self.field_line)), 0)
        found = self.header(self.partner.reply(), "YROD")
        self.assertEqual(found["NUM "], "1")
        self.assertEqual(found["TYPE"], "MYOD")
        self.assertEqual(found["LST2"], self.field_line + "\tPOLYGON\tZephyr Field\t39.000000\t-99.000000^r^n")

    def test_05_search_by_name_finds_the_field(self):
        self.assertEqual(self.partner.send("SRCH", ("FUNC", "namestarts"), ("LYRS", ""), ("MAPS", "SEARCHALLMAPS"),
                                           ("OPTN", "NAME"), ("NAME", "Zephyr")), 0)
        found = self.header(self.partner.reply(), "YROD")
        self.assertEqual(found, {"NUM ": "1", "LST2": self.field_line + "\tZephyr Field^r^n", "TYPE": "SRCH"})
        self.assertEqual(self.s.dialogs(), [], "the search opened nothing")

    def test_06_show_zooms_to_the_field(self):
        self.assertEqual(self.partner.send("SHOW", ("LST2", self.field_line), ("OPTN", "YESZOOM SELECT")), 0)
        self.assertNoReply("SHOW")
        self.s.wait_message("Zephyr Field", timeout=15)
        Partners.view = self.ask_view()
        west, south, east, north = self.view
        # The field's rectangle, widened to the window's shape and a margin.
        self.assertTrue(west <= -100.0 and east >= -98.0 and south <= 38.0 and north >= 40.0, self.view)
        self.assertLess(north - south, 2.5, self.view)
        self.s.wait_idle(1.5)
        shot = self.s.screen("field-shown")
        for corner in FIELD[:4]:
            inside = self.screen_point((corner[0] + FIELD_MIDDLE[0]) / 2, (corner[1] + FIELD_MIDDLE[1]) / 2)
            self.assertGreater(shot.count(near(inside, 5), test=reddish), 100, "%r on %s" % (corner, shot.path))

    def test_07_goto_centres_the_map_on_the_field(self):
        self.assertEqual(self.partner.send("GOTO", ("LAT ", "39.0"), ("LONG", "-99.0"), ("SCAL", "2000000")), 0)
        self.assertNoReply("GOTO")
        self.assertEqual(self.partner.send("CPT?", ("VERS", "2")), 0)
        self.assertEqual(self.header(self.partner.reply(), "CPT!"), {"LAT ": "39.000000", "LONG": "-99.000000"})
        # Without VERS the longitude is the old partners' (west positive),
        # and a request without XTRA is answered with the last one's.
        self.assertEqual(self.partner.send("CPT?", xtra=False), 0)
        self.assertEqual(self.header(self.partner.reply(), "CPT!"), {"LAT ": "39.000000", "LONG": "99.000000"})
        Partners.view = self.ask_view()
        west, south, east, north = self.view
        self.assertAlmostEqual((west + east) / 2, -99.0, places=3)
        self.assertAlmostEqual((south + north) / 2, 39.0, places=3)
        self.assertLess(east - west, 10, "zoomed in to 1:2,000,000")
        self.s.wait_idle(1.5)
        shot = self.s.screen("goto-field")
        middle = self.screen_point(*FIELD_MIDDLE)
        self.assertGreater(shot.count(near(middle, 30), test=reddish), 300, shot.path)
        # The field's west edge lies where the view puts it.
        edge = self.screen_point(-100.0, 39.0)
        self.assertGreater(shot.count(near((edge[0] + 6, edge[1]), 3), test=reddish), 5, shot.path)
        self.assertEqual(shot.count(near((edge[0] - 12, edge[1]), 3), test=reddish), 0, shot.path)

    def test_08_a_missing_key_shows_its_name_and_changes_nothing(self):
        files = self.map_files()
        view = self.ask_view()
        cases = [
            ("GOTO", [("LAT ", "30.0")], "LONG"),
            ("VIEW", [("LLAT", "30.0"), ("LLNG", "-100.0"), ("HLAT", "31.0")], "HLNG"),
            ("MYOD", [("LST2", self.field_line)], "OPTN"),
            ("IMP2", [("IDS ", "Y")], "FILE"),
            ("SRCH", [("FUNC", "NAMESTARTS"), ("MAPS", "SEARCHALLMAPS")], "LYRS"),
            (None, [("MSSG", "VER?"), ("PSIG", PARTNER_CLASS), ("XTRA", "99")], "SIGN"),
        ]
        for code, fields, missing in cases:
            with self.subTest(code=code, missing=missing):
                self.assertEqual(self.partner.send(code, *fields), 0)
                self.assertEqual(self.answer_box(), "VELDRAN: couldn't retrieve IAC parameter: %s" % missing)
                self.assertNoReply(code)
        self.assertEqual(self.ask_view(), view, "the view stayed")
        self.assertEqual(self.map_files(), files, "no file changed")

    def test_09_malformed_values_are_refused_without_a_change(self):
        files = self.map_files()
        view = self.ask_view()
        shot_before = self.s.screen("before-bad-values")
        for code, fields in [("GOTO", [("LAT ", "north"), ("LONG", "-99.0")]),
                             ("GOTO", [("LAT ", "39.0"), ("LONG", "-99.0"), ("SCAL", "big")]),
                             ("VIEW", [("LLAT", "30"), ("LLNG", "x"), ("HLAT", "31"), ("HLNG", "-90")])]:
            with self.subTest(code=code, fields=fields):
                self.assertEqual(self.partner.send(code, *fields), 0)
                self.assertNoReply(code)
                self.assertEqual(self.s.dialogs(), [])
        self.assertEqual(self.ask_view(), view, "the view stayed")
        self.s.wait_idle(1.0)
        shot = self.s.screen("after-bad-values")
        # The focus point blinks at the view's centre; the rest is as it was.
        focus = near(self.screen_point(*FIELD_MIDDLE), 15)
        red = lambda picture: picture.count(veldran_session.MAP_AREA, test=reddish) - picture.count(focus, test=reddish)
        self.assertEqual(red(shot), red(shot_before), shot.path)
        self.assertEqual(self.map_files(), files, "no file changed")

    def test_10_bad_imports_and_object_lines_are_answered_and_leave_the_files(self):
        files = self.map_files()
        # A map that does not exist: the import's alert and no reply.
        self.assertEqual(self.partner.send("IMPT", ("MAP ", "Atlantis"), ("SHOW", "N"), ("TEXT", FIELD_TEXT)), 0)
        self.assertEqual(self.answer_box(), "Error importing old-format file. Map does not exist: Atlantis")
        self.assertNoReply("IMPT onto a missing map")
        # A record cut short: the format alert, and an answer with no IDs.
        self.assertEqual(self.partner.send("IMPT", ("SHOW", "N"), ("TEXT", SHORT_RECORD_TEXT)), 0)
        self.assertEqual(self.answer_box(), "Error importing old-format file.")
        self.assertEqual(self.header(self.partner.reply(), "OBID"), {"IDS ": "", "LST2": ""})
        # A file to import that is not there.
        missing = self.s.windows_path(os.path.join(self.s.out, "nothing.QIE"))
        self.assertEqual(self.partner.send("IMP2", ("FILE", missing), ("FRWD", "N")), 0)
        # The box's two lines, as the probe joins them.
        self.assertEqual(self.answer_box(), "File does not exist:  " + missing)
        self.assertNoReply("IMP2 of a missing file")
        # Searches the program cannot run.
        self.assertEqual(self.partner.send("SRCH", ("FUNC", "NEAREST"), ("LYRS", ""), ("MAPS", "SEARCHALLMAPS")), 0)
        self.assertEqual(self.answer_box(), "Unsupported searchFor parameter")
        self.assertNoReply("SRCH of an unknown function")
        self.assertEqual(self.partner.send("SRCH", ("FUNC", "WITHIN"), ("LYRS", ""), ("MAPS", "SEARCHALLMAPS")), 0)
        self.assertEqual(self.answer_box(), "DIST parameter expected.")
        self.assertNoReply("SRCH within no distance")
        # An object line with a short ID is skipped: none found.
        self.assertEqual(self.partner.send("MYOD", ("OPTN", "IDS NAME"), ("LST2", self.field_line[1:])), 0)
        self.assertEqual(self.header(self.partner.reply(), "YROD"), {"NUM ": "0", "LST2": "", "TYPE": "MYOD"})
        self.assertEqual(self.map_files(), files, "no file changed")

    def test_11_still_answering_with_the_map_drawn(self):
        self.assertTrue(self.s.running())
        self.assertEqual(self.partner.send("VER?"), 0)
        self.assertEqual(self.header(self.partner.reply(), "VER!"), {"VNUM": "3.3.2"})
        self.s.key("ctrl+d")
        self.s.wait_idle(2.0)
        shot = self.s.screen("redrawn")
        self.assertGreater(shot.count(near(self.screen_point(*FIELD_MIDDLE), 30), test=reddish), 300, shot.path)

    def test_12_rename_shows_the_new_name(self):
        self.assertEqual(self.partner.send("NAME", ("OBJ ", self.field_line), ("NAME", "Zephyr Meadow")), 0)
        self.assertNoReply("NAME")
        self.s.wait_message("Zephyr Meadow", timeout=15)
        self.assertEqual(self.partner.send("MYOD", ("OPTN", "IDS NAME"), ("LST2", self.field_line)), 0)
        self.assertEqual(self.header(self.partner.reply(), "YROD"),
                         {"NUM ": "1", "LST2": self.field_line + "\tZephyr Meadow^r^n", "TYPE": "MYOD"})

    def test_13_delete_takes_the_field_off_the_map(self):
        self.assertEqual(self.partner.send("DELO", ("LST2", self.field_line)), 0)
        self.assertNoReply("DELO")
        self.assertEqual(self.partner.send("MYOD", ("OPTN", "IDS NAME"), ("LST2", self.field_line)), 0)
        self.assertEqual(self.header(self.partner.reply(), "YROD"), {"NUM ": "0", "LST2": "", "TYPE": "MYOD"})
        self.s.wait_idle(1.5)
        shot = self.s.screen("field-deleted")
        self.assertEqual(shot.count(veldran_session.MAP_AREA, test=reddish), 0, shot.path)

    def test_14_drawing_waits_for_the_end_of_a_batch(self):
        before = self.s.screen("before-batch")
        self.assertEqual(self.partner.send("DRW-"), 0)
        # Nevada, its edges given north before south and east before west.
        self.assertEqual(self.partner.send("VIEW", ("LLAT", "41.0"), ("LLNG", "-115.0"), ("HLAT", "37.0"),
                                           ("HLNG", "-119.0")), 0)
        self.assertNoReply("VIEW")
        Partners.view = self.ask_view()
        west, south, east, north = self.view
        self.assertTrue(west <= -119.0 and east >= -115.0 and south <= 37.0 and north >= 41.0, self.view)
        self.assertLess(north - south, 4.5, self.view)
        self.s.wait_idle(1.5)
        held = self.s.screen("batch-held")
        grey = lambda picture: picture.count(veldran_session.MAP_AREA, GREY)
        # The moved view is erased and, while drawing waits, not drawn.
        self.assertGreater(grey(before), 100000, before.path)
        self.assertEqual(grey(held), 0, held.path)
        self.assertEqual(self.partner.send("DRW+"), 0)
        self.s.wait_idle(2.0)
        drawn = self.s.screen("batch-drawn")
        # Nevada and its neighbours in grey, with its straight western border
        # (120 degrees west) drawn in black.
        self.assertGreater(grey(drawn), 100000, drawn.path)
        self.assertGreater(drawn.count(near(self.screen_point(-120.0, 40.5), 4), veldran_session.BLACK), 3, drawn.path)
        self.assertColourAt(drawn, *self.screen_point(-117.0, 39.0 + 0.3), GREY)

    def test_15_import_of_a_point_file_draws_the_dock(self):
        # Away from the focus point, whose mark would hide it.
        dock = (-116.0, 38.0)
        path = os.path.join(self.s.out, "docks.txt")
        with open(path, "w", newline="") as f:
            f.write("%.6f\t%.6f\tDock 5\tDocks\t0\tLANDMARK\tRED\r\n" % dock)
        self.assertEqual(self.s.screen().count(near(self.screen_point(*dock), 8), test=reddish), 0)
        self.assertEqual(self.partner.send("IMP2", ("FILE", self.s.windows_path(path)), ("FRWD", "Y")), 0)
        self.assertEqual(self.header(self.partner.reply(), "IMP!"), {"STAT": "Y"})
        self.s.wait_idle(1.5)
        # A point is a dot of red at this scale.
        shot = self.s.screen("dock-imported")
        self.assertGreater(shot.count(near(self.screen_point(*dock), 3), test=reddish), 0, shot.path)
        self.assertEqual(self.partner.send("SRCH", ("FUNC", "NAMECONTAINS"), ("LYRS", "Docks"),
                                           ("MAPS", "SEARCHALLMAPS"), ("OPTN", "TYPE LATLONG"), ("NAME", "dock")), 0)
        found = self.header(self.partner.reply(), "YROD")
        self.assertEqual(found["NUM "], "1")
        self.assertRegex(found["LST2"], r"^[0-9A-F]{16}\tDocks\t[^\t]+\tPOINT\t38\.000000\t-116\.000000\^r\^n$")

    def test_16_requests_wait_while_a_dialog_is_open(self):
        self.s.key("ctrl+f")
        criteria = self.s.wait_window(title="^Search Criteria$", cls="#32770")
        for _ in range(3):
            self.assertEqual(self.partner.send("VER?"), 0)
        last = self.partner.xtra
        self.assertNoReply("a request while the user's dialog is open")
        self.s.click_control(criteria, veldran_session.IDS.kSearchCriteriaCancel)
        self.s.wait_no_window(title="^Search Criteria$", cls="#32770", timeout=10)
        # Each answered in turn, with its own XTRA.
        for xtra in (last - 2, last - 1, last):
            reply = self.partner.reply()
            self.assertIsNotNone(reply, "no answer for XTRA %d" % xtra)
            self.assertEqual(dict(reply[:4])["XTRA"], str(xtra), reply)
            self.assertEqual(dict(reply[4:]), {"VNUM": "3.3.2"})

    def test_17_user_alerts_and_list_files(self):
        self.assertEqual(self.partner.send("USR?"), 0)
        user = self.header(self.partner.reply(), "USR!")
        self.assertEqual(list(user), ["NAME", "CODE", "PERM", "PATH"])
        self.assertEqual(user["PERM"], "EDIT", user)
        self.assertTrue(user["PATH"].endswith("\\"), user)
        self.assertEqual(self.partner.send("ALRT", ("TEXT", "Truck 12 has arrived."), ("ICON", "1")), 0)
        self.assertEqual(self.answer_box(), "Truck 12 has arrived.")
        self.assertNoReply("ALRT")
        self.assertEqual(self.partner.send("FRWD", ("WHO ", PARTNER), ("NAME", "No Such Window")), 0)
        self.assertEqual(self.answer_box(), "Unable to bring application forward.")
        self.assertEqual(self.partner.send("MYOD", ("OPTN", "COLLECTED SELECTED FILE NAME")), 0)
        found = self.header(self.partner.reply(), "YROD")
        self.assertEqual(found["TYPE"], "MYOD")
        # The list file lies in the sender's own folder under FRIENDS.
        written = self.s.path("FRIENDS", PARTNER, "YRODLST2.TXT")
        self.assertEqual(found["LST2"], self.s.windows_path(written))
        with open(written, "rb") as f:
            lines = f.read().split(b"\r\n")
        self.assertEqual(lines[-1], b"")
        self.assertEqual(len(lines) - 1, int(found["NUM "]), lines)

    def test_18_greetings(self):
        partner_path = self.s.windows_path(os.path.join(self.partner.folder, "oske_partner.exe"))
        self.assertEqual(self.partner.send("HOLA", ("NAME", "Dispatch Board"), ("PATH", partner_path), ("DOC ", ""),
                                           ("VERS", "2")), 0)
        hello = self.header(self.partner.reply(), "OKHI")
        self.assertEqual(hello, {"NAME": "VELDRAN", "PATH": self.s.windows_path(self.s.path("VELDRAN.exe")),
                                 "DOC ": "", "VERS": "2"})
        # A partner too old for this program is told so, and not answered.
        self.assertEqual(self.partner.send("HOLA", ("NAME", "Dispatch Board"), ("PATH", partner_path), ("VERS", "1")),
                         0)
        self.assertEqual(self.answer_box(), "You must update your version of Dispatch Board before using it with "
                                            "this version of VELDRAN.")
        self.assertNoReply("HOLA of an old version")

    def test_19_long_requests_and_replies_go_through_files(self):
        # 42 red points in Nevada: the request and both answers are longer
        # than a message slot holds, so the library carries them in files.
        points = [(-118.0 + 0.3 * i, 39.5 + 0.2 * j) for i in range(7) for j in range(6)]
        records = "".join("-1 3 3 %.1f, %.1f, %.1f, %.1f, 14 0 0 0 -1 -1 -1 51 Well %d^r a^r b^r c^r d^r e^r f^r g^r" %
                          (lat, -lon, lat, -lon, n) for n, (lon, lat) in enumerate(points))
        text = "1^r*3 Fields^r" + records
        self.assertGreater(len(text), 1504)
        self.assertEqual(self.partner.send("IMPT", ("SHOW", "Y"), ("TEXT", text)), 0)
        found = self.header(self.partner.reply(), "OBID")
        ids = found["IDS "].split("^r")
        self.assertEqual(ids[-1], "")
        self.assertEqual(len(ids) - 1, len(points))
        lines = found["LST2"].split("^r^n")[:-1]
        self.assertEqual(len(lines), len(points))
        self.assertEqual(self.partner.send("MYOD", ("OPTN", "IDS NAME LATLONG"), ("LST2", "^r^n".join(lines))), 0)
        listed = self.header(self.partner.reply(), "YROD")
        self.assertEqual(listed["NUM "], str(len(points)))
        rows = [row.split("\t") for row in listed["LST2"].split("^r^n")[:-1]]
        # The degrees are worked out in single precision (39.700001).
        self.assertEqual([(row[3], round(float(row[5]), 4), round(float(row[4]), 4)) for row in rows],
                         [("Well %d" % n, round(lon, 1), round(lat, 1)) for n, (lon, lat) in enumerate(points)])
        Partners.view = self.ask_view()
        self.s.wait_idle(2.0)
        shot = self.s.screen("wells-imported")
        dotted = [p for p in points if shot.count(near(self.screen_point(*p), 2), test=reddish) > 0]
        self.assertEqual(len(dotted), len(points), shot.path)
        # The import selected them, and them alone.
        self.assertEqual(self.partner.send("MYOD", ("OPTN", "SELECTED")), 0)
        selected = self.header(self.partner.reply(), "YROD")
        self.assertEqual(selected["NUM "], str(len(points)))
        self.assertEqual(sorted(selected["LST2"].split("^r^n")[:-1]), sorted(lines))

    def test_20_a_refused_rename_and_zone_are_told_once(self):
        # Colorado, on the program's States layer, locked as every start leaves it.
        self.assertEqual(self.partner.send("SRCH", ("FUNC", "namestarts"), ("LYRS", "States"),
                                           ("MAPS", "SEARCHALLMAPS"), ("OPTN", "NAME"), ("NAME", "Colorado")), 0)
        found = self.header(self.partner.reply(), "YROD")
        self.assertEqual(found["NUM "], "1", found)
        colorado = "\t".join(found["LST2"].split("\t")[:3])
        files = self.map_files()
        told = 'A partner\'s request was refused: the layer "States" is locked.'
        self.assertEqual(self.partner.send("NAME", ("OBJ ", colorado), ("NAME", "Centennial")), 0)
        self.assertNoReply("a refused NAME")
        self.s.wait_message("^%s$" % re.escape(told), timeout=15)
        self.assertEqual(self.s.dialogs(), [], "told in the message bar, not in a box")
        self.s.screen("rename-refused")
        # A zone on that layer: the answer carries no zone, and the user is told.
        self.assertEqual(self.partner.send("NBH?", ("OBJ1", colorado), ("LYR2", "States"), ("RAD ", "5"),
                                           ("SHOW", "N")), 0)
        self.assertEqual(self.header(self.partner.reply(), "NBH!"), {"OBJ2": ""})
        self.s.wait_message("^%s$" % re.escape(told), timeout=15)
        self.assertEqual(self.s.dialogs(), [])
        self.assertEqual(self.partner.send("MYOD", ("OPTN", "IDS NAME"), ("LST2", colorado)), 0)
        self.assertEqual(self.header(self.partner.reply(), "YROD"),
                         {"NUM ": "1", "LST2": colorado + "\tColorado^r^n", "TYPE": "MYOD"})
        self.assertEqual(self.map_files(), files, "no file changed")

    def test_21_a_zone_around_the_dock_is_drawn_red(self):
        dock = (-116.0, 38.0)
        self.assertEqual(self.partner.send("SRCH", ("FUNC", "NAMECONTAINS"), ("LYRS", "Docks"),
                                           ("MAPS", "SEARCHALLMAPS"), ("OPTN", "TYPE"), ("NAME", "dock")), 0)
        found = self.header(self.partner.reply(), "YROD")
        self.assertEqual(found["NUM "], "1", found)
        line = "\t".join(found["LST2"].split("\t")[:3])
        Partners.view = self.ask_view()
        x, y = self.screen_point(*dock)
        # A mile's share of a degree there: about 1/69 of latitude.
        reach = int(abs(self.screen_point(dock[0], dock[1] + 20 / 69.0)[1] - y))
        self.assertGreater(reach, 15, "the zone is big enough to see at this scale")
        ring = near((x, y), reach + 4)
        dark_blue = lambda rgb: rgb[2] > 90 and rgb[0] < 60 and rgb[1] < 60
        before = self.s.screen("before-zone")
        self.assertLess(before.count(ring, test=reddish), 30, before.path)
        self.assertEqual(self.partner.send("NBH?", ("OBJ1", line), ("LYR2", "Fields"), ("RAD ", "20"),
                                           ("SHOW", "N")), 0)
        zone = self.header(self.partner.reply(), "NBH!")["OBJ2"]
        self.assertRegex(zone, r"^[0-9A-F]{16}\tFields\t")
        self.s.key("ctrl+d")
        self.s.wait_idle(2.0)
        shot = self.s.screen("zone-drawn")
        # The circle's outline and its pattern, in the Color menu's red.
        self.assertGreater(shot.count(ring, test=reddish), before.count(ring, test=reddish) + 100, shot.path)
        self.assertEqual(shot.count(ring, test=dark_blue), 0, shot.path)
        outline = [self.screen_point(dock[0], dock[1] + 20 / 69.0), self.screen_point(dock[0], dock[1] - 20 / 69.0)]
        for point in outline:
            self.assertGreater(shot.count(near(point, 3), test=reddish), 0, "%r on %s" % (point, shot.path))

    def test_22_a_partner_greeting_under_a_new_name_retitles_its_submenu(self):
        partner_path = self.s.windows_path(os.path.join(self.partner.folder, "oske_partner.exe"))
        self.assertEqual(self.partner.send("MENU", ("NAME", "Dispatch Board"), ("PATH", partner_path),
                                           ("VERS", "2"), ("ITMS", "Show Trucks")), 0)
        self.assertNoReply("MENU")
        self.assertEqual(self.partner.send("HOLA", ("NAME", "Fleet Desk"), ("PATH", partner_path), ("DOC ", ""),
                                           ("VERS", "2")), 0)
        self.header(self.partner.reply(), "OKHI")
        # Sharing, then the submenu by the underlined first letter of its
        # new title, then its first entry.
        self.s.open_menu("Sharing")
        self.s.key("f")
        self.s.wait_idle(0.5)
        self.s.screen("sharing-submenu")
        self.s.key("Return")
        chosen = self.partner.reply()
        self.assertIsNotNone(chosen, "the submenu under F was not there")
        chosen = dict(chosen)
        self.assertEqual((chosen["MSSG"], chosen["YRPS"], chosen["ITEM"], chosen["TEXT"]),
                         ("MHIT", PARTNER_CLASS, "1", "Show Trucks"), chosen)
        self.s.key("Escape")
        self.assertEqual(self.s.dialogs(), [])

    def test_23_a_second_copy_ends_quietly(self):
        first = self.s.main_window()
        second = subprocess.Popen([veldran_session.WINE, "VELDRAN.exe"], cwd=self.s.run_dir, env=self.s.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            seen = set()
            deadline = time.time() + 20
            while second.poll() is None and time.time() < deadline:
                seen.update((w.pid, w.cls, w.title) for w in self.s.windows())
                time.sleep(0.2)
            self.assertEqual(second.poll(), 0, "the second copy ended, with 0")
        finally:
            if second.poll() is None:
                second.kill()
                second.wait()
        self.assertEqual({pid for pid, _, _ in seen}, {first.pid}, "no window of another copy: %r" % seen)
        self.assertEqual(self.s.dialogs(), [], "no box")
        self.assertEqual(self.partner.send("VER?"), 0)
        self.assertEqual(self.header(self.partner.reply(), "VER!"), {"VNUM": "3.3.2"})

    def test_24_two_copies_started_together_leave_one_and_no_box(self):
        self.partner.stop()
        Partners.partner = None
        self.s.stop()
        # Each round is a race that the copies without the hold lose about
        # half the time.
        for round in range(6):
            with self.subTest(round=round):
                copies = [subprocess.Popen([veldran_session.WINE, "VELDRAN.exe"], cwd=self.s.run_dir,
                                           env=self.s.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                          for _ in range(2)]
                try:
                    self.s.wait(lambda: sum(c.poll() is not None for c in copies) == 1 and self.s.greeting(), 30,
                                "not one copy left with its greeting: %r" % self.s.windows())
                    self.s.wait_idle(3.0)
                    shot = self.s.screen("two-copies-%d" % round)
                    windows = self.s.windows()
                    self.assertEqual(len({w.pid for w in windows}), 1, windows)
                    codes = [c.poll() for c in copies]
                    self.assertEqual(codes.count(0), 1, "one ended, with 0: the copies' codes %r" % codes)
                    self.assertEqual([w for w in windows if w.cls == "#32770" and w.title], [],
                                     "only the greeting, no box: %r (%s)" % (windows, shot.path))
                finally:
                    for c in copies:
                        if c.poll() is None:
                            c.kill()
                        c.wait()
                    subprocess.run([veldran_session.WINESERVER, "-k"], env=self.s.env, stderr=subprocess.DEVNULL)
                    subprocess.run([veldran_session.WINESERVER, "-w"], env=self.s.env, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    veldran_session.main()
