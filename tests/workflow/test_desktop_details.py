"""Details a desktop user sees at once: the greeting's picture and text, the
floating boxes of a small main window, the info bar's whole longitude west
and east of 100 degrees, the plain bottom of the message bar, the Save as
Picture dialog's focus, the Legend in a saved picture, and the symbol grid
of Point Settings."""

import os
import struct
import time

import veldran_session
from veldran_session import BLACK, GREY, IDS, WHITE

# The greeting's picture: its frame is dark blue, its sky white, its sea cyan.
FRAME_BLUE = (0, 0, 128)
SEA = (0, 255, 255)
PICTURE_SIZE = (466, 420)
# The baseline of the greeting's last text line ("Built by ..."), from the
# picture's top, and the font's height above and below it.
LAST_LINE_BASELINE = 58 + 23 * 8

# The Symbol tool's cell in the palette, from the palette's top.
SYMBOL_TOOL_Y = 185

# The widest blank stretch between two columns of the symbol grid.
GRID_GAP = 50

# The small main window of a user's desktop, as VELDRAN.INI keeps it.
SMALL_WINDOW = (20, 60, 540, 480)


def position_file(session):
    return os.path.join(session.prefix, "drive_c", "windows", "VELDRAN.INI")


def show_box(session, down):
    """View > (the submenu `down` items below Go to View) > Show, by keys."""
    session.key("alt+v", *["Down"] * down, "Right", "Down", "Return", settle=1.5)


def box_window(session, cls):
    main = session.main_window()
    boxes = [c for c in session.controls(main) if c.cls == cls and c.visible]
    return boxes[0] if boxes else None


def read_bmp(path):
    """(width, height, pixel(x, y)) of a 24- or 32-bit Windows bitmap file."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    step = bits // 8
    stride = (width * bits + 31) // 32 * 4
    bottom_up = height > 0
    height = abs(height)

    def pixel(x, y):
        row = height - 1 - y if bottom_up else y
        i = offset + row * stride + x * step
        return data[i + 2], data[i + 1], data[i]
    return width, height, pixel


def bar_of(session, cls):
    return [c for c in session.controls(session.main_window()) if c.cls == cls][0]


def dark(rgb):
    return sum(rgb) < 300


def point_field_gap(test, shot, info):
    """The background between the info bar's point text and the line that
    ends its field; asserts the line is there."""
    l, t, r, b = info.rect
    rows = range(t + 2, b - 2)
    separator = next((x for x in range(l + 100, r) if all(dark(shot.pixel(x, y)) for y in rows)), None)
    test.assertIsNotNone(separator, "no line after the point field (%s)" % shot.path)
    ink = [x for x in range(l, separator) if any(dark(shot.pixel(x, y)) for y in rows)]
    test.assertTrue(ink, "no point text in the info bar (%s)" % shot.path)
    return separator - ink[-1] - 1


def assertBarBottomPlain(test, session, label):
    """The message bar ends the client area, and its last rows are its
    background from edge to edge: no fragments of lines under the text.
    The thin strip below the client area, with a short upright line 25
    pixels in from each corner, is the window manager's frame (openbox's
    resize handle and its two grips), not the program's drawing."""
    shot = session.screen(label)
    bar = bar_of(session, "MessageClass")
    client = session.client_area()
    test.assertEqual(bar.rect[3], client[3], "the message bar does not reach the window's bottom %r" % (client,))
    l, t, r, b = bar.rect
    background = shot.pixel(l + 2, b - 1)
    for y in (b - 2, b - 1):
        odd = [x for x in range(l, r) if shot.pixel(x, y) != background]
        test.assertFalse(odd, "row %d under the message bar's text is not plain at %r (%s)" % (y, odd[:8], shot.path))


class SmallWindow(veldran_session.WorkflowTest):
    """A 520 x 420 main window, as a user leaves it on a small desktop."""

    name = "desktop_details_small"

    @classmethod
    def start_session(cls):
        with open(position_file(cls.s), "w") as f:
            f.write("[window]\r\nposition=%d, %d, %d, %d\r\n" % SMALL_WINDOW)
        cls.s.fresh_program_folder()
        cls.s.start()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        if os.path.exists(position_file(cls.s)):
            os.remove(position_file(cls.s))

    def test_01_greeting_shows_its_whole_picture_with_the_text_on_the_sky(self):
        box = self.s.wait(self.s.greeting, 30, "no greeting; windows: %r" % self.s.windows())
        self.s.wait_idle(1.5)
        shot = self.s.screen("greeting")
        splash = [c for c in self.s.controls(box) if c.cls == "Splash"][0]
        left, top, right, bottom = splash.rect
        self.assertEqual((right - left, bottom - top), PICTURE_SIZE, "the greeting's picture area")
        # The frame at every edge: nothing cut at the top, no strip at the left.
        for x, y in ((left + 1, top + 100), (right - 2, top + 100), (left + 200, top + 1), (left + 200, bottom - 2)):
            self.assertColourAt(shot, x, y, FRAME_BLUE, msg="no picture frame at (%d, %d) (%s)" % (x, y, shot.path))
        # The last line of text lies on the sky, the sea starts below it.
        band = (left + 40, top + LAST_LINE_BASELINE - 16, left + 330, top + LAST_LINE_BASELINE + 5)
        self.assertGreater(shot.count(band, BLACK, near=60), 20, "no text on the last line")
        self.assertEqual(shot.count(band, SEA), 0, "the text runs over the sea (%s)" % shot.path)
        ok = self.s.control(box, 1)
        self.assertTrue(left < ok.rect[0] and ok.rect[2] <= right and ok.rect[3] <= bottom, "OK outside the picture")
        self.s.dismiss_greeting()

    def test_02_legend_and_scale_bar_stay_on_the_map(self):
        if self.s.greeting():
            self.s.dismiss_greeting()
        main = self.s.main_window()
        self.assertEqual(main.rect, SMALL_WINDOW)
        show_box(self.s, 9)   # Legend
        show_box(self.s, 10)  # Scale Bar
        self.s.wait_idle(1.5)
        shot = self.s.screen("boxes")
        legend, scale = box_window(self.s, "LegendClass"), box_window(self.s, "ScaleClass")
        self.assertTrue(legend and scale, "boxes not shown: %r" % self.s.controls(main))
        palette = [c for c in self.s.controls(main) if c.cls == "ToolClass"][0]
        info = [c for c in self.s.controls(main) if c.cls == "InfoClass"][0]
        message = [c for c in self.s.controls(main) if c.cls == "MessageClass"][0]
        for box in (legend, scale):
            # A box is kept where its centre lies on the map, right of the
            # palette and between the bars, so a small window never loses it.
            l, t, r, b = box.rect
            h, v = (l + r) // 2, (t + b) // 2
            self.assertGreaterEqual(h, palette.rect[2], "%s centred under the tool palette %r" % (box, palette.rect))
            self.assertLessEqual(h, info.rect[2], "%s centred off the map's right edge %r" % (box, info.rect))
            self.assertGreaterEqual(v, info.rect[3], "%s centred over the info bar" % box)
            self.assertLessEqual(v, message.rect[1], "%s centred over the message bar" % box)
            # What the box shows is on screen: its black frame at its top edge.
            self.assertEqual(shot.count((max(l, 0), t, min(r, 1024), t + 3), BLACK) > 0, True,
                             "%s shows no frame (%s)" % (box, shot.path))


    def test_03_the_info_bar_shows_the_whole_longitude(self):
        # West of 100 degrees the longitude has three digits; the field keeps
        # the same room after it as east of it, the Focus Pt line and the
        # Mouse Pt line that a drag shows alike.
        info = bar_of(self.s, "InfoClass")
        palette = bar_of(self.s, "ToolClass")
        message = bar_of(self.s, "MessageClass")
        left, right = palette.rect[2], info.rect[2]
        y = (info.rect[3] + message.rect[1]) // 2
        gaps = {}
        for name, x in (("west", left + (right - left) // 8), ("east", left + (right - left) * 3 // 4)):
            self.s.click(x, y)
            self.s.wait_idle(1.0)
            gaps["focus-" + name] = point_field_gap(self, self.s.screen("focus-" + name), info)
            self.s.xdotool("mousemove", x, y, "sleep", 0.15, "mousedown", 1, "sleep", 0.15, "mousemove", x + 15,
                           y + 10, "sleep", 0.3, "mousemove", x + 25, y + 20, "sleep", 0.6)
            gaps["mouse-" + name] = point_field_gap(self, self.s.screen("mouse-" + name), info)
            self.s.xdotool("mousemove", x, y, "sleep", 0.2, "mouseup", 1)
            self.s.wait_idle(1.0)
        for name, gap in gaps.items():
            self.assertGreaterEqual(gap, 6, "%s: the point text reaches the field's end line: %r" % (name, gaps))
        self.assertLessEqual(max(gaps.values()) - min(gaps.values()), 1, "the texts end apart: %r" % gaps)

    def test_04_nothing_under_the_message_bar_after_boxes_dialogs_and_a_restore(self):
        assertBarBottomPlain(self, self.s, "bar-bottom-boxes")
        self.s.key("ctrl+l")
        box = self.s.wait_window(title="Layer List")
        l, t, r, b = box.rect
        self.assertGreater(b, bar_of(self.s, "MessageClass").rect[1], "the Layer List ends above the message bar")
        self.s.key("Escape")
        self.s.wait_no_window(title="Layer List")
        self.s.wait_idle(1.5)
        assertBarBottomPlain(self, self.s, "bar-bottom-dialog")
        title = self.s.main_window().title
        self.s.xdotool("search", "--name", "^%s$" % title, "windowminimize")
        self.s.wait_idle(1.5)
        self.s.xdotool("search", "--name", "^%s$" % title, "windowactivate")
        self.s.wait_idle(2.5)
        assertBarBottomPlain(self, self.s, "bar-bottom-restored")


    def test_05_the_longest_lat_long_is_shown_whole(self):
        # 89 59 59 S, 179 59 59 W: the widest point text there is, typed
        # into Go to Lat/Long in degrees, minutes and seconds.
        info = bar_of(self.s, "InfoClass")
        self.s.key("ctrl+a")
        box = self.s.wait_window(title="Go to Lat/Long")
        if not self.s.control(box, IDS.kLatLongFormatDegMinSec).checked:
            self.s.click_control(box, IDS.kLatLongFormatDegMinSec)
        # Each row: its degrees field clicked, then Tab through minutes,
        # seconds and the hemisphere pop-up, which takes the typed letter.
        for cid, degrees, letter in ((IDS.kLatLongLatDegrees, "89", "S"), (IDS.kLatLongLongDegrees, "179", "W")):
            self.s.click_control(box, cid)
            self.s.key("End", "shift+Home", "BackSpace", settle=0.2)
            self.s.type(degrees)
            for text in ("59", "59", letter):
                self.s.key("Tab", settle=0.2)
                self.s.type(text)
        self.s.screen("longest-lat-long-typed")
        self.s.click_control(box, IDS.kLatLongOK)
        self.s.wait_no_window(title="Go to Lat/Long")
        self.s.wait_idle(2.0)
        shot = self.s.screen("longest-lat-long")
        gap = point_field_gap(self, shot, info)
        self.assertGreaterEqual(gap, 6, "the point text reaches the field's end line (%s)" % shot.path)

    def test_06_a_resized_window_keeps_its_bars_whole(self):
        # The window made larger and smaller again by the window manager, as
        # a user drags its frame: the message bar still ends the client area
        # with nothing under it, and the point field its end line.
        title = self.s.main_window().title
        for size in ((700, 520), (610, 470), (520, 420)):
            self.s.xdotool("search", "--name", "^%s$" % title, "windowsize", *size)
            self.s.wait_idle(2.5)
            label = "resized-%dx%d" % size
            assertBarBottomPlain(self, self.s, label)
            gap = point_field_gap(self, self.s.screen(label + "-info"), bar_of(self.s, "InfoClass"))
            self.assertGreaterEqual(gap, 6, "%s: the point text reaches the field's end line" % label)


class Desktop(veldran_session.WorkflowTest):
    """The maximised main window: the picture dialog and the Legend in it."""

    name = "desktop_details"

    @classmethod
    def start_session(cls):
        # A position kept by an earlier run would start it in a small window.
        if os.path.exists(position_file(cls.s)):
            os.remove(position_file(cls.s))
        super().start_session()

    def test_01_legend_shown(self):
        self.s.dismiss_greeting()
        show_box(self.s, 9)
        self.s.wait_idle(1.5)
        self.assertTrue(box_window(self.s, "LegendClass"), "no Legend")

    def test_02_save_as_picture_takes_the_typed_name(self):
        self.s.choose("File", "s")  # Save as Picture
        box = self.s.wait_window(title="Save as Picture", cls="#32770")
        self.s.wait_idle(1.0)
        self.s.screen("save-as-picture")
        types = [c for c in self.s.controls(box) if c.cls == "ComboBox" and c.visible]
        # Bitmap is the first type; the name typed at once is the file's.
        self.assertTrue(types, "no type list in %r" % self.s.controls(box))
        self.s.type(self.s.windows_path(self.s.path("LEGEND1.BMP")))
        self.s.screen("typed")
        x, y = types[-1].centre()
        self.s.click(x, y)
        self.s.key("Home", "Return")
        self.s.key("Return")
        self.s.wait(lambda: os.path.exists(self.s.path("LEGEND1.BMP")), 20,
                    "no LEGEND1.BMP; the typed name did not reach File name; files %r" % os.listdir(self.s.run_dir))
        self.s.wait_no_window(title="Save as Picture")

    def test_03_legend_in_the_picture_looks_as_on_screen(self):
        self.s.wait_idle(1.5)
        shot = self.s.screen("legend")
        legend = box_window(self.s, "LegendClass")
        main = self.s.main_window()
        info = [c for c in self.s.controls(main) if c.cls == "InfoClass"][0]
        palette = [c for c in self.s.controls(main) if c.cls == "ToolClass"][0]
        map_left, map_top = palette.rect[2], info.rect[3]
        width, height, pixel = read_bmp(self.s.path("LEGEND1.BMP"))
        l, t, r, b = legend.rect
        # The sample column: 1.7 inches in, 0.3 inch wide, over every row.
        left, right = l + 3 + 163 - 4, l + 3 + 163 + 26
        on_screen = in_picture = differ = 0
        for y in range(t + 27, b - 3):
            for x in range(left, right):
                s = shot.pixel(x, y) != WHITE
                p = pixel(x - map_left, y - map_top) != WHITE
                on_screen += s
                in_picture += p
                differ += s != p
        self.assertGreater(on_screen, 30, "no samples in the Legend (%s)" % shot.path)
        # The map's layers are areas: each sample is the area sample in the
        # layer's graphics, within a 0.2-inch square (19 pixels a side
        # here), not a symbol character. Nation's is filled light grey,
        # States' a black outline 2 pixels wide (some 80 pixels); a
        # character's diamond inks some 20.
        column = (left, t + 27, right, b - 3)
        grey = shot.count(column, GREY)
        black = shot.count(column, BLACK, near=60)
        self.assertGreater(grey, 200, "Nation's Legend sample is no grey square (%d pixels; %s)" % (grey, shot.path))
        self.assertGreater(black, 60, "States' Legend sample is no black outline (%d pixels; %s)" % (black, shot.path))
        self.assertLess(differ, on_screen // 10,
                        "the Legend's samples differ: %d pixels on screen, %d in the picture, %d apart" %
                        (on_screen, in_picture, differ))


    def test_04_unlock_the_states_for_a_new_point(self):
        box = self.unlock_first_layer()  # States
        for w in self.s.dialogs():
            if "Layer List" not in w.title:
                self.s.click_control(w, 1)
        self.s.click_control(box, IDS.kLayerListOK)
        self.s.wait_no_window(title="Layer List")
        self.s.wait_idle(1.5)

    def test_05_symbol_grid_opens_by_its_set_button(self):
        main = self.s.main_window()
        palette = [c for c in self.s.controls(main) if c.cls == "ToolClass"][0]
        self.s.click(palette.rect[0] + 20, palette.rect[1] + SYMBOL_TOOL_Y)
        l, t, r, b = main.rect
        self.s.click(l + (r - l) * 3 // 4, t + (b - t) * 3 // 4)  # clear of the Legend
        box = self.s.wait_window(title="Point Settings")
        button = self.s.control(box, IDS.kPointSettingsSetSymbol)
        self.s.click(*button.centre())
        grid = self.s.wait_window(cls="#32768", timeout=5)
        self.s.wait_idle(1.0)
        shot = self.s.screen("symbol-grid")
        l, t, r, b = grid.rect
        self.assertTrue(0 <= l and 0 <= t and r <= shot.width and b <= shot.height, "grid off screen: %r" % (grid,))
        bl, bt, br, bb = button.rect
        # Under the button, or above it where the screen has no room below.
        self.assertTrue(abs(t - bb) <= 2 or abs(b - bt) <= 2, "grid %r not at its button %r" % (grid.rect, button.rect))
        self.assertTrue(abs(l - bl) <= 2, "grid %r not at its button's left %r" % (grid.rect, button.rect))
        self.assertGreater(t, main.rect[1] + 22, "grid over the main window's title bar")
        # Every column shows symbols: no stretch of the grid as wide as a
        # column (25 pixels and more) without any black.
        inked = [shot.count((x, t + 3, x + 1, b - 3), BLACK, near=60) > 0 for x in range(l + 3, r - 3)]
        widest = gap = 0
        for ink in inked:
            gap = 0 if ink else gap + 1
            widest = max(widest, gap)
        self.assertLess(widest, GRID_GAP, "an empty column in the grid (%s)" % shot.path)
        self.s.key("Escape")
        self.s.click_control(box, IDS.kObjectSettingsCancel)
        self.s.wait_no_window(title="Point Settings")


if __name__ == "__main__":
    veldran_session.main()
