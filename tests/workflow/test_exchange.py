"""Objects in and out of the map as a user moves them: File > Import of a
GENERATE point set and of a Simple Point file, List > Search by name and
Show on Map, File > Export of the search collection as GENERATE files,
Edit > Copy of the map to the clipboard, and File > Print to a PDF queue of
a private CUPS daemon."""

import glob
import os
import pathlib
import shutil
import subprocess
import tempfile
import time


import veldran_session
from veldran_session import IDS, screen_point

RED = (255, 0, 0)

def near(point, reach):
    x, y = point
    return (x - reach, y - reach, x + reach + 1, y + reach + 1)


def reddish(rgb):
    """Red ink: red drawn over white, or masked onto the states' grey."""
    return rgb[0] > rgb[1] + 60 and rgb[0] > rgb[2] + 60


# A GENERATE polygon set (coordinates, field names, attributes): a field in
# Kansas, filled red with the importer's hatch. A Simple Point line: a red
# point in Nevada, drawn as a dot at this scale.
FIELD = [(-100.0, 38.0), (-98.0, 38.0), (-98.0, 40.0), (-100.0, 40.0), (-100.0, 38.0)]
FIELD_MIDDLE = (-99.0, 39.0)
DOCK = (-117.0, 39.0)
GENERATE_POLYGONS = ("1 %.6f %.6f\r\n" % FIELD_MIDDLE + "".join("%.6f %.6f\r\n" % v for v in FIELD) +
                     "END\r\nEND\r\n")
GENERATE_FIELDS = "INDEX NAME LAYER COLOR"
GENERATE_DATA = "1 Zephyr_Field Fields RED\r\n"
SIMPLE_POINT = "%.6f\t%.6f\tDock 5\tDocks\t0\t0\tRED\r\n" % DOCK
# A QIE picture object on the sample map whose file name holds a blank, as
# a Windows file's name may: the picture is a magenta bitmap beside the map's
# layer files, and the object covers Colorado's east.
PICTURE_FILE = "my photo.bmp"
PICTURE_BOX = (-104.0, 37.5, -101.0, 40.5)
PICTURE_QIE = ("\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n"
               "\"\" \"Photo\" 0 \"Photos\" \"United States\" PICTURE \"33B2C8A1000A0007\" 0 \"X00\" 0 ONLY 0\r\n"
               "NO \"%s\" %.6f %.6f %.6f %.6f\r\n\r\n" % ((PICTURE_FILE,) + PICTURE_BOX))
MAGENTA = (255, 0, 255)


def solid_bmp(width, height, rgb):
    """A 24-bit Windows bitmap of one colour."""
    import struct
    row = bytes((rgb[2], rgb[1], rgb[0])) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def magenta(rgb):
    return rgb[0] > 200 and rgb[2] > 200 and rgb[1] < 60


def red_near(shot, point, reach):
    return shot.count(near(point, reach), test=reddish)


class PdfQueue:
    """A CUPS daemon of the test's own (own folder, socket and queue, so the
    machine's printing is untouched) with a cups-pdf printer as the default,
    as tests/render/print_pdf.sh sets one up. None where CUPS, cups-pdf or
    pdftoppm are missing, or without root (cups-pdf writes only as root)."""

    PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"

    @classmethod
    def start(cls):
        if not (os.path.exists("/usr/sbin/cupsd") and shutil.which("lpadmin") and shutil.which("pdftoppm")
                and os.path.exists("/usr/lib/cups/backend/cups-pdf") and os.path.exists(cls.PPD)
                and os.geteuid() == 0 and os.access("/etc/cups", os.W_OK)):
            return None
        queue = cls()
        if not queue.run():
            log = os.path.join(queue.work, "log", "error_log")
            if os.path.exists(log):
                print("the PDF queue did not start:", open(log).read()[-400:])
            queue.stop()
            return None
        return queue

    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="veldran-workflow-print.")
        os.chmod(self.work, 0o755)
        self.out = os.path.join(self.work, "out")
        self.name = "veldranwf%d" % os.getpid()
        self.conf = "/etc/cups/cups-pdf-%s.conf" % self.name
        self.daemon = None
        self.env = dict(os.environ, CUPS_SERVER=os.path.join(self.work, "cups.sock"))

    def run(self):
        w = self.work
        for d in ("spool", "cache", "state", "log", "out", "tmp"):
            os.makedirs(os.path.join(w, d))
        os.chmod(os.path.join(w, "tmp"), 0o1777)
        os.chmod(self.out, 0o1777)
        with open(os.path.join(w, "cups-files.conf"), "w") as f:
            f.write("ServerRoot %s\nRequestRoot %s/spool\nCacheDir %s/cache\nStateDir %s/state\nTempDir %s/tmp\n"
                    "ErrorLog %s/log/error_log\nAccessLog %s/log/access_log\nPageLog %s/log/page_log\n"
                    "FileDevice No\nSystemGroup root\n" % ((w,) * 8))
        with open(os.path.join(w, "cupsd.conf"), "w") as f:
            f.write("Listen %s/cups.sock\nLogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n" % w)
        with open(self.conf, "w") as f:
            f.write("Out %s\nAnonDirName %s\nSpool %s/cups-pdf-spool\nLog %s/log\nLabel 0\n" % (self.out, self.out, w, w))
        self.daemon = subprocess.Popen(["/usr/sbin/cupsd", "-f", "-c", os.path.join(w, "cupsd.conf"), "-s",
                                        os.path.join(w, "cups-files.conf")], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(300):
            if subprocess.run(["lpstat", "-r"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                break
            time.sleep(0.1)
        added = subprocess.run(["lpadmin", "-p", "VELDRAN_PDF", "-E", "-v", "cups-pdf:/" + self.name, "-P", self.PPD],
                               env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
        return added and subprocess.run(["lpadmin", "-d", "VELDRAN_PDF"], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL).returncode == 0

    def wait_pdf(self, timeout=90):
        deadline = time.time() + timeout
        while time.time() < deadline:
            pdfs = glob.glob(os.path.join(self.out, "*.pdf"))
            busy = subprocess.run(["lpstat", "-o", "VELDRAN_PDF"], env=self.env, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL).stdout.strip()
            if pdfs and not busy:
                return pdfs[0]
            time.sleep(0.5)
        return None

    def stop(self):
        if self.daemon:
            self.daemon.kill()
            self.daemon.wait()
        if os.path.exists(self.conf):
            os.remove(self.conf)
        shutil.rmtree(self.work, ignore_errors=True)


class Exchange(veldran_session.WorkflowTest):
    name = "exchange"

    queue = None

    @classmethod
    def start_session(cls):
        # Wine finds the printers of the CUPS daemon the program starts with.
        cls.queue = PdfQueue.start()
        if cls.queue:
            cls.s.env["CUPS_SERVER"] = cls.queue.env["CUPS_SERVER"]
        cls.s.fresh_program_folder()
        for name, text in (("fields.txt", GENERATE_POLYGONS), ("fields.FLD", GENERATE_FIELDS),
                           ("fields.DAT", GENERATE_DATA), ("docks.txt", SIMPLE_POINT), ("photo.qie", PICTURE_QIE)):
            with open(cls.s.path(name), "w", newline="") as f:
                f.write(text)
        with open(cls.s.path("USA", PICTURE_FILE), "wb") as f:
            f.write(solid_bmp(16, 16, MAGENTA))
        cls.s.start()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        if cls.queue:
            cls.queue.stop()

    def map_files(self):
        found = {}
        for path in glob.glob(os.path.join(self.s.run_dir, "**", "*.*"), recursive=True):
            if os.path.isfile(path):
                found[os.path.relpath(path, self.s.run_dir)] = os.path.getsize(path)
        return found

    def import_file(self, name):
        """File > Import, the file's name typed into the Open dialog."""
        self.type_import_path(self.s.path(name))
        self.s.wait_no_window(title="^Import$", cls="#32770", timeout=30)
        self.s.wait_idle(2.0)

    def test_01_map_up(self):
        self.s.dismiss_greeting()
        shot = self.s.screen("map")
        self.assertEqual(shot.count(veldran_session.MAP_AREA, test=reddish), 0, "no red on the sample map")

    def test_02_import_generate_polygons(self):
        before = self.map_files()
        self.import_file("fields.txt")
        self.assertEqual(self.s.dialogs(), [], "no alert after a clean import")
        written = set(self.map_files()) - set(before)
        for kind in ("LYR", "OBJ", "SUM"):
            self.assertTrue(any(f.upper().endswith("FIELDS." + kind) for f in written), written)
        with open(self.s.path([f for f in written if f.upper().endswith("FIELDS.OBJ")][0]), "rb") as f:
            self.assertIn(b"Zephyr Field", f.read())
        self.assertEqual(self.s.message(), "")

    def test_03_generate_polygons_shown_without_redraw(self):
        shot = self.s.screen("generate-imported")
        self.assertGreater(red_near(shot, screen_point(*FIELD_MIDDLE), 10), 40, shot.path)
        self.assertEqual(red_near(shot, screen_point(-103.0, 39.0), 10), 0, "nothing red west of it")

    def test_04_import_simple_point(self):
        self.import_file("docks.txt")
        self.assertEqual(self.s.dialogs(), [])
        objects = [f for f in self.map_files() if f.upper().endswith("DOCKS.OBJ")]
        self.assertEqual(len(objects), 1, "one layer file of Docks: %r" % objects)
        with open(self.s.path(objects[0]), "rb") as f:
            self.assertIn(b"Dock 5", f.read())

    def test_05_simple_point_shown_without_redraw(self):
        shot = self.s.screen("simple-point-imported")
        self.assertGreater(red_near(shot, screen_point(*DOCK), 12), 0, shot.path)

    def test_06_redraw_shows_both(self):
        self.s.key("ctrl+d")
        self.s.wait_idle(2.0)
        shot = self.s.screen("redrawn")
        self.assertGreater(red_near(shot, screen_point(*FIELD_MIDDLE), 10), 40, shot.path)
        self.assertGreater(red_near(shot, screen_point(*DOCK), 12), 0, shot.path)

    def test_06a_a_picture_named_with_a_blank_draws_its_picture(self):
        self.import_file("photo.qie")
        self.assertEqual(self.s.dialogs(), [], "no alert after a clean import")
        objects = [f for f in self.map_files() if f.upper().endswith("PHOTOS.OBJ")]
        self.assertEqual(len(objects), 1, "one layer file of Photos: %r" % objects)
        with open(self.s.path(objects[0]), "rb") as f:
            self.assertIn(PICTURE_FILE.encode(), f.read(), "the name stored as the file has it")
        self.s.key("ctrl+d")
        middle = screen_point((PICTURE_BOX[0] + PICTURE_BOX[2]) / 2, (PICTURE_BOX[1] + PICTURE_BOX[3]) / 2)
        shot = self.screen_when("picture-with-a-blank", lambda shot: shot.count(near(middle, 10), test=magenta) > 300)
        # The bitmap fills the object's box: magenta all over its middle, not the grey of a missing file.
        self.assertGreater(shot.count(near(middle, 10), test=magenta), 300, shot.path)
        self.assertEqual(shot.count(near(screen_point(-110.0, 39.0), 10), test=magenta), 0, "nothing west of it")

    def test_07_print_to_a_pdf_queue(self):
        if not self.queue:
            self.skipTest("no PDF queue (cupsd, cups-pdf, pdftoppm and root needed)")
        self.s.key("ctrl+p")
        box = self.s.wait_window(title="^Print$", cls="#32770", timeout=30)
        self.s.wait(lambda: any(c.id == IDS.kPrintWidthItem for c in self.s.controls(box)), 10,
                    "the Print dialog never showed")
        x, y = self.s.control(box, IDS.kPrintWidthItem).centre()
        self.s.click(x, y)
        self.s.key("End", "shift+Home", "BackSpace")
        self.s.type("7.50")
        self.s.screen("print-dialog")
        self.assertEqual(self.s.control(box, IDS.kPrintPageCountItem).text, "1 pgs")
        self.s.click_control(box, IDS.kPrintOkItem)
        # The system's print dialog, on the PDF queue: its Print button.
        system = self.s.wait(lambda: [w for w in self.s.dialogs() if w.hwnd != box.hwnd], 30,
                             "no system print dialog")[0]
        self.s.screen("system-print-dialog")
        self.s.click_control(system, 1)
        pdf = self.queue.wait_pdf()
        self.assertIsNotNone(pdf, "no PDF came out of the queue")
        # Printing over, the map window has the keyboard again, as it had
        # before the dialogs: the user's next key reaches it.
        main = self.s.main_window()
        self.s.wait(lambda: self.s.foreground() == (main.hwnd, True, main.title), 15,
                    lambda: "after printing the keyboard is at %r, not the map window %s; %s" % (
                        self.s.foreground(), main.hwnd, self.s.input_state()))
        page = os.path.join(self.s.out, "printed-page")
        subprocess.run(["pdftoppm", "-r", "100", "-f", "1", "-l", "1", "-singlefile", pdf, page], check=True)
        subprocess.run(["convert", page + ".ppm", page + ".png"], check=True)
        with open(page + ".ppm", "rb") as f:
            printed = veldran_session.Screen(f.read(), page + ".png")
        # The map, 7.5 inches wide, from a quarter inch in and an inch down.
        scale = 750.0 / (veldran_session.MAP_AREA[2] - veldran_session.MAP_AREA[0])
        on_page = lambda p: (int(25 + (p[0] - veldran_session.MAP_AREA[0]) * scale), int(100 + (p[1] - veldran_session.MAP_AREA[1]) * scale))
        field = on_page(screen_point(*FIELD_MIDDLE))
        self.assertGreater(printed.count(near(field, 8), test=reddish), 20, "the hatched field on %s" % page)
        texas = on_page((480, 560))
        self.assertGreater(printed.count(near(texas, 4), test=lambda rgb: 150 < rgb[0] < 230 and rgb[0] == rgb[2]),
                           40, "Texas's grey on %s" % page)
        self.assertEqual(printed.count(near(on_page(screen_point(-103.0, 39.0)), 8), test=reddish), 0)

    def search(self, name_start, button):
        """List > Search on every layer for names that start with the
        text; in the collection, the one row found and then the button."""
        self.s.key("ctrl+f")
        criteria = self.s.wait_window(title="^Search Criteria$", cls="#32770")
        self.s.wait(lambda: any(c.id == IDS.kSearchCriteriaLayersChoice for c in self.s.controls(criteria)), 10, "the criteria never showed")
        if not self.s.control(criteria, IDS.kSearchCriteriaLayersChoice).text.startswith("All"):
            x, y = self.s.control(criteria, IDS.kSearchCriteriaLayersChoice).centre()
            self.s.click(x, y)
            self.s.key("a", "Return")
        self.assertRegex(self.s.control(criteria, IDS.kSearchCriteriaLayersChoice).text, "^All", "the layers: every one")
        x, y = self.s.control(criteria, IDS.kSearchCriteriaName).centre()
        self.s.click(x, y)
        self.s.key("End", "shift+Home", "BackSpace")
        self.s.type(name_start)
        self.s.screen("search-" + name_start.lower())
        self.s.click_control(criteria, IDS.kSearchCriteriaSearch)
        collection = self.s.wait_window(title="^Search Collection$", cls="#32770", timeout=30)
        try:
            self.assertEqual(self.s.control(collection, IDS.kSearchCollectionCount).text.strip(), "1", "one object found")
            rows = self.s.control(collection, IDS.kSearchCollectionList)
            self.s.click(rows.rect[0] + 40, rows.rect[1] + 6)
            self.s.click_control(collection, button)
            self.s.wait_no_window(title="^Search Collection$", cls="#32770", timeout=10)
        finally:
            if self.s.find_window(title="^Search Collection$", cls="#32770"):
                self.s.click_control(collection, IDS.kSearchCollectionClose)
            # Closing the collection brings the criteria back.
            again = None
            for _ in range(12):
                again = self.s.find_window(title="^Search Criteria$", cls="#32770")
                if again:
                    break
                self.s.wait_idle(0.25)
            if again:
                self.s.click_control(again, IDS.kSearchCriteriaCancel)
                self.s.wait_no_window(title="^Search Criteria$", cls="#32770", timeout=10)
        self.s.wait_idle(2.0)

    def test_08_show_on_map_and_zoom_to_the_field(self):
        self.search("Zephyr", IDS.kSearchCollectionShowZoom)
        shot = self.s.screen("field-zoomed")
        self.assertIn("Zephyr Field", self.s.message())
        # The field fills the view; the dock is far outside it.
        middle = ((veldran_session.MAP_AREA[0] + veldran_session.MAP_AREA[2]) // 2, (veldran_session.MAP_AREA[1] + veldran_session.MAP_AREA[3]) // 2)
        self.assertGreater(red_near(shot, middle, 30), 300, shot.path)

    def test_09_show_the_dock_on_the_map(self):
        self.search("Dock", IDS.kSearchCollectionShow)
        shot = self.s.screen("dock-shown")
        self.assertIn("Dock 5", self.s.message())
        middle = ((veldran_session.MAP_AREA[0] + veldran_session.MAP_AREA[2]) // 2, (veldran_session.MAP_AREA[1] + veldran_session.MAP_AREA[3]) // 2)
        # The view moved to the dock: its point at the middle, the field gone.
        self.assertGreater(red_near(shot, middle, 12), 0, shot.path)
        self.assertLess(shot.count(veldran_session.MAP_AREA, test=reddish), 200, shot.path)
        # It is the selected object: Object Settings opens on it.
        self.s.key("ctrl+b")
        settings = self.s.wait_window(cls="#32770", timeout=10)
        texts = [c.text for c in self.s.controls(settings)]
        self.s.screen("dock-settings")
        self.assertIn("Dock 5", " ".join(texts))
        self.s.key("Escape")
        self.s.wait_no_window(cls="#32770", timeout=10)

    def test_10_export_the_collection_as_generate(self):
        self.s.choose("File", "e")
        box = self.s.wait_window(title="^Export$", cls="#32770")
        self.assertFalse(self.s.control(box, IDS.kExportSelection).enabled is None)
        self.s.click_control(box, IDS.kExportCollection)
        self.s.click_control(box, IDS.kExportGenerate)
        self.s.click_control(box, IDS.kExportExport)
        self.s.wait_no_window(title="^Export", cls="#32770", timeout=20)
        folder = self.s.path("GENFILES")
        self.assertTrue(os.path.isdir(folder))
        names = sorted(os.listdir(folder))
        self.assertEqual(names, sorted(n % 1 for n in ("POINTS%d.TXT", "POINTS%d.DAT", "POINTS%d.FLD",
                                                      "LINES%d.TXT", "LINES%d.DAT", "LINES%d.FLD",
                                                      "POLYS%d.TXT", "POLYS%d.DAT", "POLYS%d.FLD")))
        read = lambda n: pathlib.Path(folder, n).read_bytes().decode("latin-1")
        points = read("POINTS1.TXT").split("\r\n")
        self.assertEqual(points[-2:], ["END", ""], points)
        number, longitude, latitude = points[0].split()
        self.assertEqual(number, "1")
        self.assertAlmostEqual(float(longitude), DOCK[0], places=4)
        self.assertAlmostEqual(float(latitude), DOCK[1], places=4)
        self.assertEqual(read("POINTS1.FLD"), "INDEX NAME LAYER MAP SYMBOL COLOR ID")
        fields = read("POINTS1.DAT").split()
        self.assertEqual(fields[:3], ["1", "Dock_5", "Docks"])
        self.assertEqual(read("LINES1.TXT"), "END\r\n")
        self.assertEqual(read("POLYS1.TXT"), "END\r\n")

    def test_11_copy_puts_the_map_on_the_clipboard(self):
        self.s.key("ctrl+c")
        self.s.wait_idle(1.0)
        formats = self.s.clipboard_formats()
        self.assertIn(8, formats, "a device-independent bitmap (CF_DIB): %r" % formats)

if __name__ == "__main__":
    veldran_session.main()
