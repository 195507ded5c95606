"""The real VELDRAN.exe under Xvfb, driven as a user drives it.

A workflow test starts the program as `./veldran.sh` does (the executable,
OSKE_32.dll and the sample map in one program folder, the symbol fonts in
the prefix), on a private Xvfb screen with Wine's x11 driver, and works it
with real input through xdotool: mouse clicks held at least 80 ms, keys,
drags. After each step it asserts what the user would see:

  - pixels of the screen at the places of the objects involved
    (`shot = s.screen()`, `shot.pixel(x, y)`, `shot.count(rect, colour)`);
  - the message bar's line (`s.message()`, `s.wait_message(pattern)`);
  - the windows that opened, with their titles and controls
    (`s.wait_window(title=..., cls=...)`, `s.controls(w)`, `s.alert_text(w)`);
  - the files of the program folder (`s.run_dir`).

The windows and controls are read by workflow_probe.exe, which runs in the
same Wine prefix. Every screenshot is also kept as a PNG under
BUILD/workflow/NAME/ for a person to look at; no step passes on a picture.

Writing a test: one file tests/workflow/test_TOPIC.py per workflow, a
`WorkflowTest` subclass whose test methods are the steps in name order
(test_01_..., test_02_...), sharing one running program:

    class Editing(veldran_session.WorkflowTest):
        def test_01_greeting(self):
            self.s.dismiss_greeting()
            ...
    if __name__ == "__main__":
        veldran_session.main()

CTest runs each file as its own entry (workflow_TOPIC); without Xvfb, openbox,
xdotool or ImageMagick a file exits 77 and shows as skipped. The entries
share one Wine prefix and so take turns.

The program runs as a desktop user runs it: Wine's managed windows, with
openbox on the private screen (a WorkflowTest may leave it out). Screen
facts of the sample map's first view (1024x768 screen, the main window
maximised): MAP_AREA, FIRST_FOCUS and the pixels a degree follow the main
window's client area (learn_layout); states are filled grey (192, 192,
192) with black outlines, and the background is white.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
SKIP = 77

# Each tool's cell in the palette, from the palette's top.
TOOL_Y = {"arrow": 5, "symbol": 170, "polyline": 263, "polygon": 294, "text": 325}

# Menu titles of the main window's bar, their centres from the client
# area's left edge; the bar's middle is 9 pixels above the client area.
MENU_TITLE_X = {"File": 13, "Edit": 42, "View": 76, "List": 107, "Objects": 146, "Sharing": 196, "Help": 237}



def _resource_numbers():
    """Every name of resources/resource.h with its number, so the tests
    click kMapListMapInfo as the program's code and .rc files name it."""
    numbers = {}
    with open(os.path.join(TOP, "resources", "resource.h")) as header:
        for line in header:
            m = re.match(r"#define (k\w+) (\d+)\s*$", line)
            if m:
                numbers[m.group(1)] = int(m.group(2))
    return numbers


class _Names:
    def __init__(self, numbers):
        self.__dict__.update(numbers)


# IDS.kMapListOK and the like: the numbers of commands, dialogs and controls.
IDS = _Names(_resource_numbers())

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (192, 192, 192)
PLAIN = (GREY, WHITE, BLACK)
# The focus point's mark, drawn in XOR over the grey, white and black.
FOCUS = ((191, 63, 191), (128, 0, 128), (127, 255, 127))

# The screen facts of the sample map's first view follow the main window's
# client area, which the window manager gives it. learn_layout sets them
# from the client area the probe reports (Session.dismiss_greeting calls
# it); the values here are those of the maximised window on the 1024x768
# screen under openbox: client area (0, 38)-(1024, 768), openbox's title bar
# at y 0-18 and the menu bar at y 19-37.
CLIENT_AREA = None
MENU_BAR_Y = None
MENU_BAR_X = None
# The map: what the info bar (20 high), the message bar (20) and the tool
# palette (40 wide, and its edge line) leave free.
MAP_AREA = None
# The first view: its focus point (the map's middle, in Oklahoma a few
# miles south of Kansas) and the pixels a degree of longitude and of
# latitude take there. The contiguous states fill the map's width.
FIRST_FOCUS = None
PIXELS_PER_LONGITUDE = None
PIXELS_PER_LATITUDE = None
FIRST_VIEW_MIDDLE = (-95.858, 36.95)


def learn_layout(client):
    """Sets the screen facts from the main window's client area."""
    global CLIENT_AREA, MENU_BAR_Y, MENU_BAR_X, MAP_AREA, FIRST_FOCUS, PIXELS_PER_LONGITUDE, PIXELS_PER_LATITUDE
    left, top, right, bottom = client
    CLIENT_AREA = tuple(client)
    MENU_BAR_Y = top - 9
    MENU_BAR_X = {title: left + x for title, x in MENU_TITLE_X.items()}
    MAP_AREA = (left + 41, top + 20, right, bottom - 20)
    map_left, map_top, map_right, map_bottom = left + 40, top + 20, right, bottom - 20
    FIRST_FOCUS = (((map_left + map_right) // 2, (map_top + map_bottom) // 2), FIRST_VIEW_MIDDLE)
    # 16.4 and 20.7 pixels a degree on a map 984 pixels wide.
    PIXELS_PER_LONGITUDE = 16.4 * (map_right - map_left) / 984.0
    PIXELS_PER_LATITUDE = 20.7 * (map_right - map_left) / 984.0


learn_layout((0, 38, 1024, 768))


def screen_point(longitude, latitude):
    """Where a place is on the sample map's first view."""
    (x0, y0), (lon0, lat0) = FIRST_FOCUS
    return (int(round(x0 + (longitude - lon0) * PIXELS_PER_LONGITUDE)),
            int(round(y0 - (latitude - lat0) * PIXELS_PER_LATITUDE)))


def marked(shot, rect, away_from=()):
    """Pixels of rect in none of the map's plain colours (selection tags),
    leaving out the focus point's mark round the given places."""
    def plain_or_focus(x, y, rgb):
        if rgb in PLAIN or rgb in FOCUS:
            return True
        return any(abs(x - fx) <= 12 and abs(y - fy) <= 12 for fx, fy in away_from)
    left, top, right, bottom = rect
    n = 0
    for y in range(top, bottom):
        for x in range(left, right):
            if not plain_or_focus(x, y, shot.pixel(x, y)):
                n += 1
    return n


def tools_missing():
    """The programs a workflow needs that this machine lacks."""
    return [t for t in ("Xvfb", "openbox", "xprop", "xdotool", "import", "convert") if not shutil.which(t)]


class Screen:
    """One screenshot: RGB pixels read from a PPM image."""

    def __init__(self, ppm, path=None):
        parts = ppm.split(b"\n", 3)
        if parts[0] != b"P6":
            raise ValueError("not a PPM image")
        self.width, self.height = (int(v) for v in parts[1].split())
        if parts[2] != b"255":
            raise ValueError("not an 8-bit PPM image")
        self.data = parts[3]
        self.path = path

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def count(self, rect, colour=None, near=0, test=None):
        """Pixels in rect (left, top, right, bottom; right and bottom
        excluded) that are within `near` of colour, or pass test(rgb)."""
        left, top, right, bottom = rect
        n = 0
        for y in range(max(top, 0), min(bottom, self.height)):
            row = self.data[(y * self.width) * 3:((y + 1) * self.width) * 3]
            for x in range(max(left, 0), min(right, self.width)):
                rgb = tuple(row[x * 3:x * 3 + 3])
                if test is not None:
                    n += bool(test(rgb))
                elif all(abs(a - b) <= near for a, b in zip(rgb, colour)):
                    n += 1
        return n

    def colours(self, rect):
        """The set of colours in rect."""
        left, top, right, bottom = rect
        seen = set()
        for y in range(top, bottom):
            for x in range(left, right):
                seen.add(self.pixel(x, y))
        return seen


class Window:
    def __init__(self, hwnd, pid, cls, title, rect):
        self.hwnd, self.pid, self.cls, self.title, self.rect = hwnd, pid, cls, title, rect

    def centre(self):
        l, t, r, b = self.rect
        return (l + r) // 2, (t + b) // 2

    def __repr__(self):
        return "Window(%s %r %r %r)" % (self.hwnd, self.cls, self.title, self.rect)


class Control(Window):
    def __init__(self, hwnd, cid, cls, visible, enabled, checked, rect, text):
        super().__init__(hwnd, 0, cls, text, rect)
        self.id, self.visible, self.enabled, self.checked, self.text = cid, visible, enabled, checked, text

    def __repr__(self):
        return "Control(%d %r %r vis=%d en=%d %r)" % (self.id, self.cls, self.text, self.visible, self.enabled,
                                                     self.rect)


class Session:
    """One running VELDRAN.exe on its own Xvfb screen."""

    def __init__(self, build, name):
        self.build = os.path.abspath(build)
        self.name = name
        self.out = os.path.join(self.build, "workflow", name)
        self.run_dir = os.path.join(self.out, "run")
        # One prefix serves the workflows in turn; VELDRAN_WORKFLOW_PREFIX
        # names another, for a run beside them.
        self.prefix = os.environ.get("VELDRAN_WORKFLOW_PREFIX") or os.path.join(self.build, "wineprefix-workflow")
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINELOADER=WINE, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.xvfb = None
        self.window_manager = None
        self.program = None
        self.probe_process = None
        self.shots = 0

    # -- the screen, the prefix and the program folder --------------------

    def start_screen(self, window_manager=True):
        fd_read, fd_write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(fd_write), "-screen", "0", "1024x768x24",
                                      "-nolisten", "tcp"], pass_fds=(fd_write,), stderr=subprocess.DEVNULL)
        os.close(fd_write)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(fd_read, 16)
            if not chunk:
                break
            number += chunk
        os.close(fd_read)
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number.decode().strip()
        if window_manager:
            self.start_window_manager()

    def start_window_manager(self):
        """Openbox on the private screen, as a desktop user has a window
        manager: Wine then leaves the frames, the title bars and the
        maximised size to it. Returns once openbox owns the screen."""
        self.window_manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def owns_screen():
            got = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
            return "window id #" in got
        self.wait(owns_screen, 20, "openbox did not take the screen")

    def prepare_prefix(self):
        # The marker's name changes whenever the set-up does, so older
        # prefixes are made again (an earlier one kept Wine's windows
        # unmanaged).
        marker = os.path.join(self.prefix, ".veldran-workflow-managed")
        if not os.path.exists(marker):
            run = lambda *a: subprocess.run(list(a), env=self.env, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
            shutil.rmtree(self.prefix, ignore_errors=True)
            run(WINE, "wineboot", "-i")
            # A crash ends the program instead of waiting for a debugger.
            run(WINE, "reg", "add", r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug", "/v",
                "Debugger", "/d", "false", "/f")
            run(WINESERVER, "-w")
            open(marker, "w").close()
        fonts = os.path.join(self.prefix, "drive_c", "windows", "Fonts")
        os.makedirs(fonts, exist_ok=True)
        for f in os.listdir(os.path.join(self.build, "fonts")):
            if f.endswith(".ttf"):
                shutil.copy(os.path.join(self.build, "fonts", f), fonts)

    def fresh_program_folder(self, sample=True):
        """The program folder as ./veldran.sh lays it out: the executable,
        the library, the help file and (by default) a fresh copy of the sample map."""
        shutil.rmtree(self.run_dir, ignore_errors=True)
        os.makedirs(self.run_dir)
        shutil.copy(os.path.join(self.build, "VELDRAN.exe"), self.run_dir)
        shutil.copy(os.path.join(self.build, "messaging", "OSKE_32.dll"), self.run_dir)
        shutil.copy(os.path.join(self.build, "VELDRAN.HLP"), self.run_dir)
        if sample:
            sample_dir = os.path.join(self.build, "sample")
            for entry in os.listdir(sample_dir):
                src = os.path.join(sample_dir, entry)
                if os.path.isdir(src):
                    shutil.copytree(src, os.path.join(self.run_dir, entry))
                else:
                    shutil.copy(src, self.run_dir)

    def path(self, *names):
        return os.path.join(self.run_dir, *names)

    def windows_path(self, path):
        """A Unix path as the program under Wine names it."""
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    # -- the program --------------------------------------------------------

    def start(self, args=()):
        """Starts VELDRAN.exe in the program folder; returns once its main
        window or a box in front of it is up."""
        # Wine's own lines (a crash's "Unhandled page fault" among them) are
        # kept beside the pictures, so that a start that shows nothing tells why.
        os.makedirs(self.out, exist_ok=True)
        self.program_log = os.path.join(self.out, "program-%d.log" % len(glob.glob(os.path.join(self.out, "program-*.log"))))
        with open(self.program_log, "w") as log:
            self.program = subprocess.Popen([WINE, "VELDRAN.exe", *args], cwd=self.run_dir, env=self.env,
                                            stdout=subprocess.DEVNULL, stderr=log)
        self.wait(lambda: self.program_windows(), 60, self.no_window_failure)

    def no_window_failure(self):
        ended = self.program.poll()
        with open(self.program_log, errors="replace") as log:
            lines = [l.rstrip() for l in log if "fixme:" not in l and "Read access denied for device" not in l][-12:]
        return "VELDRAN showed no window (%s); the last of Wine's lines: %r" % (
            "still running" if ended is None else "ended with 0x%08x" % (ended & 0xFFFFFFFF), lines)

    def running(self):
        return self.program is not None and self.program.poll() is None

    def wait_exit(self, timeout=20):
        """True when the program ended within timeout seconds."""
        try:
            self.program.wait(timeout)
            return True
        except subprocess.TimeoutExpired:
            return False

    def stop(self):
        if self.probe_process:
            try:
                self.probe_process.stdin.write("quit\n")
                self.probe_process.stdin.close()
                self.probe_process.wait(5)
            except Exception:
                self.probe_process.kill()
                self.probe_process.wait()
            self.probe_process.stdout.close()
            self.probe_process = None
        if self.running():
            self.program.kill()
        if self.program is not None:
            self.program.wait()
        subprocess.run([WINESERVER, "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER, "-w"], env=self.env, stderr=subprocess.DEVNULL)
        self.program = None

    def close(self):
        self.stop()
        if self.window_manager:
            self.window_manager.kill()
            self.window_manager.wait()
            self.window_manager = None
        if self.xvfb:
            self.xvfb.kill()
            self.xvfb.wait()
            self.xvfb = None

    # -- reading windows through the probe --------------------------------

    def probe(self, command):
        if self.probe_process is None or self.probe_process.poll() is not None:
            exe = os.path.join(self.build, "tests", "workflow_probe.exe")
            self.probe_process = subprocess.Popen([WINE, exe], env=self.env, stdin=subprocess.PIPE,
                                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                                  text=True, encoding="latin-1")
        self.probe_process.stdin.write(command + "\n")
        self.probe_process.stdin.flush()
        lines = []
        while True:
            line = self.probe_process.stdout.readline()
            if not line:
                raise RuntimeError("the probe ended")
            line = line.rstrip("\r\n")
            if line == ".":
                return lines
            lines.append(line)

    def windows(self):
        """The visible top-level windows, frontmost first."""
        out = []
        for line in self.probe("windows"):
            f = line.split("\t")
            if len(f) >= 8:
                out.append(Window(f[0], int(f[1]), f[2], f[3], tuple(int(v) for v in f[4:8])))
        return out

    def program_windows(self):
        """The visible top-level windows of VELDRAN's process."""
        pids = {w.pid for w in self.windows() if w.cls == "VELDRAN"}
        return [w for w in self.windows() if w.pid in pids or w.cls == "VELDRAN"] if pids else \
            [w for w in self.windows() if w.cls in ("#32770", "Splash")]

    def main_window(self):
        for w in self.windows():
            if w.cls == "VELDRAN":
                return w
        return None

    def client_area(self, window=None):
        """A window's client area (the main window's by default) in screen
        coordinates: left, top, right, bottom."""
        window = window or self.main_window()
        hwnd = window.hwnd if isinstance(window, Window) else window
        lines = self.probe("client " + hwnd)
        return tuple(int(v) for v in lines[0].split("\t")) if lines else None

    def foreground(self):
        """The window that has the keyboard, as Wine and as the X server see
        it: (hwnd, enabled, X focus window's name)."""
        lines = self.probe("foreground")
        hwnd, enabled = lines[0].split("\t") if lines else ("0", "0")
        focus = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.strip()
        return hwnd, enabled == "1", focus

    def input_state(self):
        """What a failure to open a window needs told: the main thread's
        active, focus, capture and menu windows and flags, and the windows
        the X server shows, with their names."""
        main = self.main_window()
        gui = self.probe("gui %s" % main.hwnd) if main else []
        shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".", "getwindowname", "%@"],
                               env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True).stdout.split("\n")
        return "thread input (active focus capture menu flags) %r; X shows %r" % (
            gui[0].split("\t") if gui else None, [n for n in shown if n])

    def find_window(self, title=None, cls=None):
        for w in self.windows():
            if cls is not None and w.cls != cls:
                continue
            if title is not None and not re.search(title, w.title):
                continue
            return w
        return None

    def wait_window(self, title=None, cls=None, timeout=15):
        try:
            return self.wait(lambda: self.find_window(title, cls), timeout, "")
        except AssertionError:
            raise AssertionError("no window title=%r class=%r; there are %r; the keyboard is at %r; %s" %
                                 (title, cls, self.windows(), self.foreground(), self.input_state())) from None

    def wait_no_window(self, title=None, cls=None, timeout=15):
        self.wait(lambda: not self.find_window(title, cls), timeout,
                  "window title=%r class=%r still open" % (title, cls))

    def dialogs(self):
        """Open dialog boxes and alerts (class #32770), frontmost first."""
        return [w for w in self.windows() if w.cls == "#32770"]

    def controls(self, window):
        out = []
        hwnd = window.hwnd if isinstance(window, Window) else window
        for line in self.probe("controls " + hwnd):
            f = line.split("\t", 10)
            if len(f) >= 10:
                out.append(Control(f[0], int(f[1]), f[2], int(f[3]), int(f[4]), int(f[5]),
                                   tuple(int(v) for v in f[6:10]), f[10] if len(f) > 10 else ""))
        return out

    def control(self, window, cid):
        for c in self.controls(window):
            if c.id == cid:
                return c
        raise AssertionError("no control %d in %r" % (cid, window))

    def alert_text(self, window):
        """The text of an alert or message box: its static texts joined."""
        return " ".join(c.text for c in self.controls(window) if c.cls == "Static" and c.text)

    def message(self):
        lines = self.probe("message")
        return lines[0] if lines else ""

    def wait_message(self, pattern, timeout=10):
        return self.wait(lambda: re.search(pattern, self.message()), timeout,
                         "the message bar never matched %r; it reads %r" % (pattern, self.message()))

    def clipboard_formats(self):
        return [int(line.split("\t")[0]) for line in self.probe("clipboard")]

    # -- real input -------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *[str(a) for a in args]], env=self.env, check=True)

    def move(self, x, y):
        self.xdotool("mousemove", x, y, "sleep", 0.05)

    def click(self, x, y, button=1, hold=0.12, settle=0.4):
        """Presses and releases a button at (x, y), held `hold` seconds
        (at least 80 ms: shorter clicks can be lost under Xvfb)."""
        hold = max(hold, 0.08)
        self.xdotool("mousemove", x, y, "sleep", 0.1, "mousedown", button, "sleep", hold, "mouseup", button)
        time.sleep(settle)

    def double_click(self, x, y, settle=0.5):
        self.xdotool("mousemove", x, y, "sleep", 0.1, "mousedown", 1, "sleep", 0.09, "mouseup", 1, "sleep", 0.05,
                     "mousedown", 1, "sleep", 0.09, "mouseup", 1)
        time.sleep(settle)

    def drag(self, x1, y1, x2, y2, steps=8, button=1, settle=0.5):
        self.xdotool("mousemove", x1, y1, "sleep", 0.15, "mousedown", button, "sleep", 0.15)
        for i in range(1, steps + 1):
            self.xdotool("mousemove", x1 + (x2 - x1) * i // steps, y1 + (y2 - y1) * i // steps, "sleep", 0.05)
        self.xdotool("sleep", 0.15, "mouseup", button)
        time.sleep(settle)

    def key(self, *keys, settle=0.5):
        """Presses keys in turn, in xdotool's names: "ctrl+d", "Return",
        "alt+F4", "Page_Down"."""
        self.xdotool("key", "--delay", 120, *keys)
        time.sleep(settle)

    def type(self, text, settle=0.3):
        self.xdotool("type", "--delay", 60, text)
        time.sleep(settle)

    def open_menu(self, title):
        """Clicks a menu title of the main window's bar; the pull-down opens."""
        self.click(MENU_BAR_X[title], MENU_BAR_Y)
        return self.wait_window(cls="#32768", timeout=5)

    def choose(self, title, *keys):
        """Opens a menu by clicking its title, then picks an item by its
        keys (the item's underlined letter, or Down/Return)."""
        self.open_menu(title)
        self.key(*keys)

    def click_control(self, window, cid, **kw):
        c = self.control(window, cid)
        x, y = c.centre()
        self.click(x, y, **kw)

    # -- pictures -----------------------------------------------------------

    def screen(self, label=None):
        """A screenshot; kept as BUILD/workflow/NAME/NN-label.png."""
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env, check=True,
                             stdout=subprocess.PIPE).stdout
        path = None
        if label:
            self.shots += 1
            path = os.path.join(self.out, "%02d-%s.png" % (self.shots, label))
            subprocess.run(["convert", "ppm:-", path], input=ppm, check=True)
        return Screen(ppm, path)

    # -- waiting ----------------------------------------------------------

    @staticmethod
    def wait(predicate, timeout, failure):
        deadline = time.time() + timeout
        while True:
            value = predicate()
            if value:
                return value
            if time.time() > deadline:
                # A callable failure tells the state at the deadline, not at the start.
                raise AssertionError(failure() if callable(failure) else failure)
            time.sleep(0.25)

    def wait_idle(self, seconds=1.0):
        """Lets the program paint and run its idle step."""
        time.sleep(seconds)

    # -- the first steps every workflow takes -------------------------------

    def greeting(self):
        """The greeting box in front of the main window, or None."""
        for w in self.windows():
            if w.cls == "#32770" and self.main_window() and w.hwnd != self.main_window().hwnd:
                ids = {c.id for c in self.controls(w)}
                if 1 in ids:
                    return w
        return None

    def dismiss_greeting(self):
        """Clicks the greeting's OK and waits for the map to be drawn."""
        box = self.wait(self.greeting, 30, "no greeting box; windows: %r" % self.windows())
        self.click_control(box, 1)
        self.wait_no_window(cls="#32770", timeout=10)
        self.wait_idle(2.0)
        learn_layout(self.client_area())


class WorkflowTest(unittest.TestCase):
    """Steps of one workflow sharing one running program: the methods run
    in name order; the session starts before the first and ends after the
    last. Subclasses may set `name`, override `start_session`, and set
    `window_manager` False to run on a screen without one."""

    name = None
    s = None
    window_manager = True

    @classmethod
    def setUpClass(cls):
        cls.s = Session(BUILD, cls.name or cls.__name__.lower())
        try:
            cls.s.start_screen(cls.window_manager)
            cls.s.prepare_prefix()
            cls.start_session()
        except Exception:
            cls.s.close()
            raise

    @classmethod
    def start_session(cls):
        cls.s.fresh_program_folder()
        cls.s.start()

    @classmethod
    def tearDownClass(cls):
        if cls.s:
            cls.s.close()

    def type_import_path(self, path):
        """File > Import with the file's path typed into the Open dialog's
        name field and Return pressed; waiting for the import is the
        caller's, which knows what it should bring."""
        self.s.choose("File", "i")
        box = self.s.wait_window(title="^Import$", cls="#32770")
        edits = [c for c in self.s.controls(box) if c.cls == "Edit" and c.visible]
        self.assertTrue(edits, "no file name field in %r" % self.s.controls(box))
        x, y = edits[0].centre()
        self.s.click(x, y)
        self.s.key("End", "shift+Home", "BackSpace")
        self.s.type(self.s.windows_path(path))
        self.s.key("Return")

    def screen_when(self, label, ready, timeout=10):
        """A screenshot once ready(shot) holds, or after timeout seconds: a
        loaded machine may paint late, but nothing here asks it to repaint."""
        deadline = time.time() + timeout
        while not ready(self.s.screen()) and time.time() < deadline:
            time.sleep(0.5)
        return self.s.screen(label)

    def tool_cell(self, tool):
        """The screen rectangle of the tool's cell in the palette (TOOL_Y:
        each tool's offset from the palette's top)."""
        main = self.s.main_window()
        palette = [c for c in self.s.controls(main) if c.cls == "ToolClass"]
        self.assertTrue(palette, "no tool palette among %r" % self.s.controls(main))
        left, top = palette[0].rect[0] + 4, palette[0].rect[1] + TOOL_Y[tool]
        return (left, top, left + 31, top + 31)

    def palette_tool(self, tool):
        left, top, right, bottom = self.tool_cell(tool)
        self.s.click((left + right) // 2, (top + bottom) // 2)

    def unlock_first_layer(self, label=None):
        """Ctrl+L, the list in drawing order (States first), and one click in
        the first row's lock column; returns the Layer List, still open. With
        a label the list is photographed before the click."""
        self.s.key("ctrl+l")
        box = self.s.wait_window(title="Layer List")
        self.s.click_control(box, IDS.kLayerListDrawOrder)
        self.s.wait_idle(0.5)
        lock_left = self.s.control(box, IDS.kLayerListLockColumn).rect[0]
        lock_right = self.s.control(box, IDS.kLayerListNameColumn).rect[0]
        rows = self.s.control(box, IDS.kLayerListList).rect
        if label:
            self.s.screen(label)
        self.s.click((lock_left + lock_right) // 2, rows[1] + 10)
        self.s.wait_idle(0.5)
        return box

    def assertColourAt(self, shot, x, y, colour, near=0, msg=None):
        got = shot.pixel(x, y)
        if not all(abs(a - b) <= near for a, b in zip(got, colour)):
            self.fail(msg or "pixel (%d, %d) is %r, not %r (%s)" % (x, y, got, colour, shot.path))


BUILD = None


def main():
    """Runs the file's steps; the build folder is the first argument or
    VELDRAN_BUILD. Exits 77 (skipped) where the screen tools are missing."""
    global BUILD
    args = sys.argv[1:]
    BUILD = args[0] if args and not args[0].startswith("-") else os.environ.get("VELDRAN_BUILD")
    if BUILD is None:
        BUILD = os.path.join(TOP, "build", "x86_64")
    if args and not args[0].startswith("-"):
        args = args[1:]
    missing = tools_missing()
    if missing:
        print("not installed: %s; no workflow run" % ", ".join(missing))
        sys.exit(SKIP)
    os.makedirs(os.path.join(BUILD, "workflow"), exist_ok=True)
    program = unittest.main(argv=[sys.argv[0], "-v", *args], exit=False, failfast=False)
    sys.exit(0 if program.result.wasSuccessful() else 1)
