#!/usr/bin/env python3
"""The course played as a learner would, under a real X server.

    test_e2e.py --program PATH --course DIR --screens DIR

Starts its own Xvfb on a free display (1024 x 768, 640 x 480, 800 x 600),
runs the built program itself from the course folder in a Spanish locale (the
xcb platform, libmpv, the real videos), clicks with xdotool at the controls'
places and looks at screenshots of the whole screen. The screenshots of the
run are left in --screens for a person to look at; the program's output is
kept beside them.
"""

import argparse
import ctypes
import locale
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import time
import unittest
import zlib
from pathlib import Path

ARGS = None
# Every process started here, so that a stop from outside (ctest's time-out)
# leaves no X server or program behind.
STARTED = []

# Colours of the sample course's clips (tools/make_sample_course.py) and of
# the layouts' pictures and texts, as predicates on (r, g, b).
CLIP_FRASES = (26, 58, 106)
CLIP_VOCABULARIO = (30, 80, 48)
CLIP_INTRODUCCION = (74, 24, 56)
CLIP_PORTADA = (16, 24, 48)
CLIP_WIDTH = 320  # the clips are 320 x 240
BAR_SPEED = 160  # the clips' yellow bar: its right edge is at 160 px a second of play
# A learner's desktop: numbers written with a decimal comma.
SPANISH = "es_ES.UTF-8"
# The ten phrase rows: the Top of each, and the Left of its number.
ROW_TOPS = [104, 152, 200, 248, 296, 344, 392, 440, 488, 536]
ROW_NUMBER_LEFTS = [20, 20, 20, 20, 20, 20, 20, 20, 20, 16]


def near(colour, tolerance=14):
    cr, cg, cb = colour
    return lambda r, g, b: abs(r - cr) <= tolerance and abs(g - cg) <= tolerance and abs(b - cb) <= tolerance


def navy(r, g, b):  # the phrase rows' text
    return b >= 90 and r <= 70 and g <= 70


def red(r, g, b):  # the row numbers, the help card's text, the introduction's headings
    return r >= 140 and g <= 70 and b <= 70


def violet(r, g, b):  # the phrase lesson numbers
    return b >= 150 and r >= 80 and b - g >= 80


def gold(r, g, b):  # the title, the arrows, the vocabulary numbers
    return r >= 200 and g >= 140 and b <= 120


def bar_yellow(r, g, b):  # the clips' moving bar, 0xffd030
    return r >= 215 and 160 <= g <= 240 and b <= 110


def brown(r, g, b):  # the cards' "Volver"
    return 100 <= r <= 170 and 40 <= g <= 100 and b <= 70 and r - g >= 40


def coloured(r, g, b):  # lettering on the white faces and grey ground
    return max(r, g, b) - min(r, g, b) >= 80


def paper(r, g, b):  # the sample drawings' ground, #f6f2e6
    return abs(r - 246) <= 6 and abs(g - 242) <= 6 and abs(b - 230) <= 6


class Rect:
    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    def moved(self, dx, dy):
        return Rect(self.x + dx, self.y + dy, self.w, self.h)

    def centre(self):
        return self.x + self.w // 2, self.y + self.h // 2

    def __repr__(self):
        return f"{self.w}x{self.h} at {self.x},{self.y}"


class Shot:
    """One screenshot of the whole screen, 8-bit RGB."""

    def __init__(self, width, height, rgb, taken):
        self.width, self.height, self.rgb, self.taken = width, height, rgb, taken
        self.path = None

    @staticmethod
    def from_ppm(data, taken):
        # P6, width, height, maximum, one white-space byte, then the pixels.
        fields, pos = [], 0
        while len(fields) < 4:
            m = re.compile(rb"\s*(#[^\n]*\n\s*)*(\S+)").match(data, pos)
            fields.append(m.group(2))
            pos = m.end()
        width, height = int(fields[1]), int(fields[2])
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise RuntimeError(f"unexpected screenshot format {fields}")
        return Shot(width, height, data[pos + 1:pos + 1 + width * height * 3], taken)

    def clip(self, rect):
        x0, y0 = max(0, rect.x), max(0, rect.y)
        x1, y1 = min(self.width, rect.x + rect.w), min(self.height, rect.y + rect.h)
        return x0, y0, x1, y1

    def pixels(self, rect):
        x0, y0, x1, y1 = self.clip(rect)
        for y in range(y0, y1):
            row = self.rgb[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
            for i in range(0, len(row), 3):
                yield x0 + i // 3, y, row[i], row[i + 1], row[i + 2]

    def count(self, rect, predicate):
        return sum(1 for _, _, r, g, b in self.pixels(rect) if predicate(r, g, b))

    def bbox(self, rect, predicate):
        """The smallest rectangle holding every pixel of rect that matches."""
        xs, ys = [], []
        x0, y0, x1, y1 = self.clip(rect)
        for y in range(y0, y1):
            row = self.rgb[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
            hits = [i // 3 for i in range(0, len(row), 3) if predicate(row[i], row[i + 1], row[i + 2])]
            if hits:
                xs += (x0 + hits[0], x0 + hits[-1])
                ys.append(y)
        if not xs:
            return None
        return Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)

    def save(self, path):
        raw = b"".join(b"\x00" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3] for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 3))
                         + chunk(b"IEND", b""))


def changed(a, b, rect=None, threshold=40, exclude=()):
    """Pixels of rect (the whole screen if None), outside the rectangles of
    exclude, that differ between two shots."""
    rect = rect or Rect(0, 0, a.width, a.height)
    x0, y0, x1, y1 = a.clip(rect)
    n = 0
    for y in range(y0, y1):
        start, end = (y * a.width + x0) * 3, (y * a.width + x1) * 3
        ra, rb = a.rgb[start:end], b.rgb[start:end]
        if ra == rb:
            continue
        skip = [(e.x - x0, e.x + e.w - x0) for e in exclude if e.y <= y < e.y + e.h]
        for i in range(0, len(ra), 3):
            if skip and any(s <= i // 3 < t for s, t in skip):
                continue
            if max(abs(ra[i] - rb[i]), abs(ra[i + 1] - rb[i + 1]), abs(ra[i + 2] - rb[i + 2])) > threshold:
                n += 1
    return n


def changed_bbox(a, b, threshold=40):
    xs, ys = [], []
    w = a.width
    for y in range(a.height):
        ra, rb = a.rgb[y * w * 3:(y + 1) * w * 3], b.rgb[y * w * 3:(y + 1) * w * 3]
        if ra == rb:
            continue
        hits = [i // 3 for i in range(0, len(ra), 3)
                if max(abs(ra[i] - rb[i]), abs(ra[i + 1] - rb[i + 1]), abs(ra[i + 2] - rb[i + 2])) > threshold]
        if hits:
            xs += (hits[0], hits[-1])
            ys.append(y)
    if not xs:
        return None
    return Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def inside(inner, outer):
    return (inner.x >= outer.x and inner.y >= outer.y and inner.x + inner.w <= outer.x + outer.w
            and inner.y + inner.h <= outer.y + outer.h)


def poll(probe, timeout=8.0, interval=0.1):
    """probe() until it returns something true; its last value on time-out."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


class Display:
    """A private Xvfb on a display number it picks itself."""

    def __init__(self, width, height):
        self.size = (width, height)
        self.xvfb = shutil.which("Xvfb")
        if not self.xvfb:
            raise unittest.SkipTest("Xvfb is not installed (tools/setup.sh installs it)")
        self.proc = None
        self.name = None
        self.last_click = None

    def start(self, log_path):
        self.log_path = log_path
        self.log = open(log_path, "wb")
        r, w = os.pipe()
        try:
            self.proc = subprocess.Popen(
                [self.xvfb, "-displayfd", str(w), "-screen", "0", f"{self.size[0]}x{self.size[1]}x24",
                 "-nolisten", "tcp", "-dpi", "96", "-noreset"],
                pass_fds=(w,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.log)
            STARTED.append(self.proc)
        finally:
            os.close(w)
            self.log.close()
        number = b""
        deadline = time.monotonic() + 15
        try:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([r], [], [], left)[0]:
                    raise RuntimeError("Xvfb did not report its display in 15 s")
                part = os.read(r, 16)
                if not part:
                    raise RuntimeError(f"Xvfb ended at start: see {self.log_path}")
                number += part
        finally:
            os.close(r)
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("XAUTHORITY", None)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def run(self, *cmd, check=True):
        result = subprocess.run(cmd, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
        if check and result.returncode != 0:
            raise RuntimeError(f"{cmd[0]} failed ({result.returncode}): {result.stderr.decode(errors='replace')}")
        return result.stdout.decode("utf-8", errors="replace")

    def shot(self):
        before = time.monotonic()
        data = subprocess.run(["import", "-display", self.name, "-window", "root", "-depth", "8", "ppm:-"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True, timeout=20).stdout
        return Shot.from_ppm(data, (before + time.monotonic()) / 2)

    def click(self, x, y):
        # A second click at the same place soon after the first would be a
        # double click; a learner's next click there comes later.
        if self.last_click and abs(self.last_click[0] - x) + abs(self.last_click[1] - y) < 10:
            time.sleep(max(0.0, self.last_click[2] + 0.6 - time.monotonic()))
        pointer = dict(line.split("=", 1) for line in self.run("xdotool", "getmouselocation", "--shell").split())
        if (int(pointer["X"]), int(pointer["Y"])) == (x, y):
            self.run("xdotool", "click", "1")  # --sync would wait for a move that never comes
        else:
            self.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")
        self.last_click = (x, y, time.monotonic())

    def close_window(self, window):
        """What a window manager's close does: WM_DELETE_WINDOW to the window."""
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        dpy = x11.XOpenDisplay(self.name.encode())
        if not dpy:
            raise RuntimeError(f"cannot open display {self.name}")
        try:
            event = Event()
            event.xclient.type = 33  # ClientMessage
            event.xclient.window = window
            event.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
            event.xclient.format = 32
            event.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
            if not x11.XSendEvent(dpy, window, 0, 0, ctypes.byref(event)):
                raise RuntimeError("XSendEvent failed")
            x11.XSync(dpy, 0)
        finally:
            x11.XCloseDisplay(dpy)

    def windows(self, *search):
        out = self.run("xdotool", "search", "--all", "--onlyvisible", *search, check=False)
        return [int(w) for w in out.split()]

    def geometry(self, window):
        info = self.run("xwininfo", "-id", str(window))
        value = {key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
                 for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        return Rect(value["Absolute upper-left X"], value["Absolute upper-left Y"], value["Width"], value["Height"])

    def title(self, window):
        out = self.run("xprop", "-id", str(window), "_NET_WM_NAME")
        m = re.search(r'= "(.*)"', out)
        if not m:
            return None
        # Some locales make xprop write the UTF-8 bytes as octal escapes.
        raw = re.sub(r"\\([0-7]{3})", lambda e: chr(int(e.group(1), 8)), m.group(1))
        return raw.encode("latin-1").decode("utf-8") if raw != m.group(1) else raw


class Course:
    """The program, started from the course folder on a display."""

    def __init__(self, display, tag, folder):
        self.display = display
        self.tag = tag
        self.expected_status = 0
        self.screens = Path(ARGS.screens)
        self.steps = 0
        self.err_path = self.screens / f"{tag}-stderr.txt"
        env = dict(display.env)
        # The real xcb platform and a Spanish locale, as on a learner's desktop.
        env.pop("QT_QPA_PLATFORM", None)
        for name in [n for n in env if n.startswith("LC_")]:
            del env[name]
        env["LANG"] = SPANISH
        # libmpv and the X libraries keep allocations to the end; what counts
        # here is a memory error, which still ends the run with a report.
        env["ASAN_OPTIONS"] = "detect_leaks=0:halt_on_error=1"
        env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
        self.err = open(self.err_path, "wb")
        self.proc = subprocess.Popen([ARGS.program], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                     stdout=self.err, stderr=subprocess.STDOUT)
        STARTED.append(self.proc)
        self.origin = (0, 0)
        self.started = time.monotonic()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        elif self.proc.returncode != self.expected_status:
            tail = self.stderr().splitlines()[-40:]
            print(f"quiroval ended with status {self.proc.returncode}:", *tail, sep="\n  ", file=sys.stderr)
        self.err.close()

    def stderr(self):
        self.err.flush()
        return self.err_path.read_text(errors="replace")

    def step(self, name):
        """A screenshot, kept for a person to look at."""
        shot = self.display.shot()
        self.keep(shot, name)
        return shot

    def keep(self, shot, name):
        self.steps += 1
        shot.path = self.screens / f"{self.tag}-{self.steps:02d}-{name}.png"
        shot.save(shot.path)
        print(f"  {time.monotonic() - self.started:5.1f} s  {shot.path.name}", file=sys.stderr)

    # Places on the course window, in its own pixels.
    def at(self, x, y):
        return self.origin[0] + x, self.origin[1] + y

    def rect(self, x, y, w, h):
        return Rect(x, y, w, h).moved(*self.origin)

    def click(self, x, y):
        self.display.click(*self.at(x, y))

    def visible_windows(self):
        return [(w, self.display.geometry(w)) for w in self.display.windows("--pid", str(self.proc.pid))]

    def course_window(self):
        for w, g in self.visible_windows():
            if (g.w, g.h) == (800, 600):
                return w, g
        return None

    def card(self, title_start):
        """The visible card whose title begins so, with its geometry."""
        for w in self.display.windows("--pid", str(self.proc.pid), "--name", title_start):
            return w, self.display.geometry(w)
        return None


class Walk(unittest.TestCase):
    """Shared checks; each test starts its own display and program."""

    SIZE = None
    TAG = None  # names the run's files; by default the screen size

    def folder(self):
        return ARGS.course

    def setUp(self):
        self.display = Display(*self.SIZE)
        tag = self.TAG or f"{self.SIZE[0]}x{self.SIZE[1]}"
        self.display.start(Path(ARGS.screens) / f"{tag}-xvfb.txt")
        self.addCleanup(self.display.stop)
        self.course = Course(self.display, tag, self.folder())
        self.addCleanup(self.course.stop)

    def wait_for(self, test, timeout=8.0):
        """Screenshots until one passes test: that one, or None."""
        return poll(lambda: (lambda shot: shot if test(shot) else None)(self.display.shot()), timeout)

    def where(self, shot):
        return f" (see {shot.path})"

    def assertCleanEnd(self, timeout=15, status=0):
        self.course.expected_status = status
        try:
            self.course.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.fail(f"the program did not end within {timeout} s")
        log = self.course.stderr()
        for mark in ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"):
            self.assertNotIn(mark, log, f"sanitizer report in {self.course.err_path}")
        self.assertEqual(self.course.proc.returncode, status, f"exit status; output in {self.course.err_path}")

    def wait_card(self, title_start, gone=False, timeout=20):
        if gone:
            return poll(lambda: not self.course.card(title_start), timeout)
        return poll(lambda: self.course.card(title_start), timeout)

    def card_drawn(self, title_start, back):
        """The card on show, painted and uncovered (its back button's
        lettering seen at its place): the shot, or None."""
        found = self.course.card(title_start)
        if not found:
            return None
        shot = self.display.shot()
        card = found[1]
        return shot if shot.count(Rect(card.x + back[0], card.y + back[1], 89, 49), brown) > 100 else None

    def show_card(self, title_start, back, name):
        """Waits for the card to be seen; its screenshot."""
        if not poll(lambda: self.card_drawn(title_start, back), 20):
            self.fail(f"the {name} card is not seen" + self.where(self.course.step(f"{name}-missing")))
        return self.course.step(name)

    def check_card(self, title_start, title, place, size, shot):
        found = self.course.card(title_start)
        self.assertTrue(found, f"no window named {title!r}" + self.where(shot))
        window, geometry = found
        self.assertEqual(self.display.title(window), title)
        self.assertEqual((geometry.x, geometry.y), place, "card's place" + self.where(shot))
        self.assertEqual((geometry.w, geometry.h), size, "card's size" + self.where(shot))
        return geometry

    def press_back(self, card, button_left, button_top):
        # The back button is 89 x 49 in both cards.
        self.display.click(card.x + button_left + 44, card.y + button_top + 24)


class Desktop1024(Walk):
    SIZE = (1024, 768)

    # -- what a person sees, on the course window -------------------------------------------

    def video_rect(self, zoomed=False):
        """The video picture's rectangle on screen."""
        return self.course.rect(134, 135, 360, 270) if zoomed else self.course.rect(516, 128, 240, 180)

    def bar_rect(self, picture):
        return Rect(picture.x, picture.y + picture.h, picture.w, 24)

    def assertPicture(self, colour, picture, shot, what):
        """The clip's ground fills exactly the picture's rectangle."""
        margin = 30
        search = Rect(picture.x - margin, picture.y - margin, picture.w + 2 * margin, picture.h + 2 * margin)
        box = shot.bbox(search, near(colour))
        self.assertIsNotNone(box, f"{what}: no video picture on screen" + self.where(shot))
        for got, want in ((box.x, picture.x), (box.y, picture.y), (box.w, picture.w), (box.h, picture.h)):
            self.assertLessEqual(abs(got - want), 3, f"{what}: the picture is {box}, not {picture}" + self.where(shot))
        filled = shot.count(picture, near(colour))
        self.assertGreater(filled, picture.w * picture.h // 2, f"{what}: picture mostly empty" + self.where(shot))

    def wait_picture(self, colour, picture, timeout=10):
        self.assertTrue(self.wait_for(lambda s: s.count(picture, near(colour)) > picture.w * picture.h // 2, timeout),
                        f"no picture came up in {picture}")

    def assertMoving(self, picture, name, window=None):
        """Two screenshots 300 ms apart differ inside the video window and nowhere else."""
        window = window or Rect(picture.x, picture.y, picture.w, picture.h + 24)  # with its play bar
        tries = []
        for _ in range(5):
            a = self.display.shot()
            time.sleep(0.3)
            b = self.display.shot()
            tries.append((changed(a, b, picture), changed_bbox(a, b)))
            if tries[-1][0] >= 200:
                break
        self.course.keep(b, name)
        inner, box = tries[-1]
        self.assertGreaterEqual(inner, 200, f"the video does not move in {picture}: {tries}" + self.where(b))
        self.assertTrue(inside(box, window), f"pixels changed outside the video window {window}: {box}"
                        + self.where(b))

    def bar_clock(self, shot, picture):
        """Seconds of play told by the clip's bar, or None when it is not seen."""
        band = Rect(picture.x, picture.y + picture.h * 80 // 100, picture.w, picture.h * 10 // 100)
        box = shot.bbox(band, bar_yellow)
        if not box or box.h < 2:
            return None
        right = (box.x + box.w - picture.x) * CLIP_WIDTH / picture.w
        return right / BAR_SPEED

    def replay(self, picture):
        bar = self.bar_rect(picture)
        self.display.click(bar.x + 12, bar.y + 12)  # the play triangle

    def play_rate(self, picture):
        """Seconds of play per second of wall time, from the replay button on."""
        self.replay(picture)
        samples = []
        deadline = time.monotonic() + 6
        while time.monotonic() < deadline:
            shot = self.display.shot()
            clock = self.bar_clock(shot, picture)
            if clock is not None and clock < 1.85:
                samples.append((shot.taken, clock))
                if samples[-1][0] - samples[0][0] >= 1.0:
                    break
            elif samples:
                break  # the clip ended
            time.sleep(0.05)
        self.assertGreaterEqual(len(samples), 3, f"the bar of the clip was not seen moving: {samples}")
        (t0, c0), (t1, c1) = samples[0], samples[-1]
        self.assertGreater(t1 - t0, 0.3, f"too few samples of the play: {samples}")
        return (c1 - c0) / (t1 - t0), samples

    # -- the walk ---------------------------------------------------------------------------

    def test_walk(self):
        course, display = self.course, self.display

        # The notice, centred on the screen, before the course window.
        shot = self.show_card("Ayuda de Quiroval", (288, 328), "notice")
        card = self.check_card("Ayuda de Quiroval", "Ayuda de Quiroval 2000", (312, 184), (400, 399), shot)
        self.assertGreater(shot.count(Rect(card.x + 48, card.y + 136, 305, 137), red), 300,
                           "the notice's text" + self.where(shot))
        self.assertIsNone(course.course_window(), "the course window is on show before the notice is closed")
        self.notice = shot

        self.press_back(card, 288, 328)
        self.assertTrue(self.wait_card("Ayuda de Quiroval", gone=True), "the back button left the card on show")
        found = poll(course.course_window, 20)
        self.assertTrue(found, "the course window did not come up after the notice")
        _, geometry = found
        self.assertEqual((geometry.x, geometry.y, geometry.w, geometry.h), (112, 84, 800, 600))
        course.origin = (geometry.x, geometry.y)

        # The start screen: the cover video at 150, 230. It keeps the video
        # window's design size, 242 x 208, with no play bar: its 4:3 picture
        # stands in the middle.
        cover = course.rect(150, 243, 242, 182)
        self.wait_picture(CLIP_PORTADA, cover)
        self.assertMoving(cover, "start", window=course.rect(150, 230, 242, 208))
        shot = display.shot()
        start_button = course.rect(552, 352, 169, 49)

        course.click(*Rect(552, 352, 169, 49).centre())
        self.assertTrue(self.wait_for(lambda s: changed(shot, s, start_button) > 500), "the start button stayed")
        shot = course.step("menu")
        self.assertLess(shot.count(course.rect(150, 230, 242, 208), near(CLIP_PORTADA)), 50,
                        "the cover video is still on show" + self.where(shot))
        for name, x, y, w, h in (("BIntroduccion", 552, 432, 169, 41), ("BFrases", 496, 480, 105, 49),
                                 ("BVocabulario", 608, 480, 169, 49), ("BAyuda", 496, 536, 90, 41),
                                 ("BCreditos", 592, 536, 97, 41), ("BSalir", 696, 536, 80, 41)):
            self.assertGreater(shot.count(course.rect(x, y, w, h), coloured), 100,
                               f"{name} is not drawn" + self.where(shot))

        self.phrases()
        self.vocabulary()
        self.introduction()
        self.cards()

        course.click(736, 556)  # BSalir
        self.assertCleanEnd()

    def phrases(self):
        course = self.course
        course.click(548, 504)  # BFrases
        grid = course.rect(82, 248, 31, 53)  # Frases(0), number 1
        self.assertTrue(self.wait_for(lambda s: s.count(grid, violet) > 100), "no phrase numbers")
        shot = course.step("phrases")
        self.assertGreater(shot.count(course.rect(336, 468, 67, 56), violet), 100, "number 18" + self.where(shot))

        course.click(97, 274)  # Frases(0): lesson 1
        rows = [course.rect(44, top, 446, 41) for top in ROW_TOPS]
        self.assertTrue(self.wait_for(lambda s: s.count(rows[9], navy) > 30), "the rows did not come up")
        lesson1 = course.step("phrases-lesson1")
        self.assertRows(lesson1)
        heading = course.rect(368, 30, 31, 53)
        self.assertGreater(lesson1.count(heading, violet), 100, "heading number 1" + self.where(lesson1))
        back, forward = course.rect(288, 32, 65, 53), course.rect(432, 32, 66, 51)
        self.assertLess(lesson1.count(back, gold), 20, "previous arrow in lesson 1" + self.where(lesson1))
        self.assertGreater(lesson1.count(forward, gold), 300, "next arrow" + self.where(lesson1))

        course.click(94, 119)  # row 1
        picture = self.video_rect()
        self.wait_picture(CLIP_FRASES, picture)
        self.assertMoving(picture, "phrase-video")
        self.assertPicture(CLIP_FRASES, picture, course.step("phrase-picture"), "phrase video")

        # Zoom in: the picture at 360 x 270 at 134, 135, the rows hidden.
        course.click(576, 364)  # BZoomActiva
        zoomed = self.video_rect(zoomed=True)
        self.wait_picture(CLIP_FRASES, zoomed)
        shot = course.step("zoom-in")
        self.assertPicture(CLIP_FRASES, zoomed, shot, "zoomed video")
        self.assertEqual(shot.count(course.rect(44, 104, 90, 480), navy), 0, "rows on show" + self.where(shot))
        self.assertGreater(shot.count(course.rect(88, 86, 363, 29), gold), 200, "no title" + self.where(shot))
        self.replay(zoomed)
        self.assertMoving(zoomed, "zoomed-video")

        course.click(254, 504)  # BZoomDesactiva, in the zoom placement
        self.wait_picture(CLIP_FRASES, picture)
        shot = course.step("zoom-out")
        self.assertPicture(CLIP_FRASES, picture, shot, "video after zoom out")
        self.assertRows(shot)
        self.assertLess(shot.count(course.rect(88, 86, 363, 29), gold), 20, "the title stayed" + self.where(shot))

        # Speed: slow then normal, told by how fast the clip's bar runs.
        course.click(695, 364)  # BVelocidadLenta
        slow, slow_samples = self.play_rate(picture)
        course.step("slow")
        course.click(695, 396)  # BVelocidadNormal
        normal, normal_samples = self.play_rate(picture)
        course.step("normal")
        print(f"play rate: slow {slow:.2f}, normal {normal:.2f} (seconds of play per second)", file=sys.stderr)
        self.assertGreater(slow, 0.05, f"the slow video does not move: {slow_samples}")
        self.assertLess(slow, 0.45, f"slow speed plays at {slow:.2f}: {slow_samples}")
        self.assertGreater(normal, 0.6, f"normal speed plays at {normal:.2f}: {normal_samples}")
        self.assertGreater(normal, 2 * slow, "normal speed is not faster than slow")

        # The arrows: lesson 2 and back.
        course.click(465, 57)  # Flecha(1)
        self.assertTrue(self.wait_for(lambda s: changed(lesson1, s, heading) > 100),
                        "the next arrow did not change the heading")
        lesson2 = course.step("phrases-lesson2")
        self.assertRows(lesson2)
        self.assertGreater(changed(lesson1, lesson2, rows[0]), 100, "row 1 unchanged" + self.where(lesson2))
        self.assertGreater(lesson2.count(back, gold), 300, "previous arrow in lesson 2" + self.where(lesson2))
        self.assertGreater(lesson2.count(forward, gold), 300, "next arrow in lesson 2" + self.where(lesson2))
        self.assertGreater(lesson2.count(picture, near(CLIP_FRASES)), picture.w * picture.h // 2,
                           "the arrow took the video away" + self.where(lesson2))

        course.click(320, 58)  # Flecha(0)
        self.assertTrue(self.wait_for(lambda s: changed(lesson1, s, heading) == 0),
                        "the previous arrow did not bring lesson 1 back")
        shot = course.step("phrases-lesson1-again")
        self.assertEqual(changed(lesson1, shot, course.rect(20, 104, 470, 480)), 0,
                         "lesson 1's rows differ from the first time" + self.where(shot))
        self.assertLess(shot.count(back, gold), 20, "previous arrow back in lesson 1" + self.where(shot))

    def assertRows(self, shot):
        for k, (top, left) in enumerate(zip(ROW_TOPS, ROW_NUMBER_LEFTS)):
            row = self.course.rect(44, top, 446, 41)
            number = self.course.rect(left, top, 25, 41)
            self.assertGreater(shot.count(row, navy), 30, f"row {k + 1} is empty" + self.where(shot))
            self.assertGreater(shot.count(number, red), 15, f"row number {k + 1}" + self.where(shot))

    def vocabulary(self):
        course = self.course
        course.click(692, 504)  # BVocabulario
        number1 = course.rect(82, 248, 31, 53)
        self.assertTrue(self.wait_for(lambda s: s.count(number1, gold) > 100 and s.count(number1, violet) < 20),
                        "no vocabulary numbers")
        shot = course.step("vocabulary")
        self.assertLess(shot.count(self.video_rect(), near(CLIP_FRASES)), 50, "video on show" + self.where(shot))

        course.click(97, 274)  # Vocab(0): lesson 1
        drawing = course.rect(24, 96, 450, 480)
        self.assertTrue(self.wait_for(lambda s: s.count(drawing, paper) > 20000), "no drawing")
        block1 = course.step("vocabulary-lesson1-block1")
        heading = course.rect(432, 30, 31, 53)
        block_title = course.rect(584, 40, 138, 46)
        back, forward = course.rect(352, 32, 65, 53), course.rect(496, 32, 66, 51)
        self.assertGreater(block1.count(heading, gold), 100, "heading number 1" + self.where(block1))
        self.assertGreater(block1.count(forward, gold), 300, "next arrow" + self.where(block1))
        # The arrow's left end lies over the banner's.
        self.assertLess(block1.count(Rect(back.x + 8, back.y, 57, back.h), gold), 20,
                        "previous arrow" + self.where(block1))

        course.click(99, 176)  # ImagenVocab(0), the first word's picture
        picture = self.video_rect()
        self.wait_picture(CLIP_VOCABULARIO, picture)
        self.assertMoving(picture, "word-video")
        self.assertPicture(CLIP_VOCABULARIO, picture, course.step("word-picture"), "word video")

        # Blocks 2 to 4, then over the lesson's end into lesson 2.
        previous = block1
        for block in (2, 3, 4):
            course.click(529, 57)  # Flecha(1)
            self.assertTrue(self.wait_for(lambda s: changed(previous, s, drawing) > 2000),
                            f"the drawing of block {block} did not come up")
            shot = course.step(f"vocabulary-lesson1-block{block}")
            self.assertGreater(changed(previous, shot, block_title), 50, f"block title {block}" + self.where(shot))
            self.assertEqual(changed(block1, shot, heading), 0, "the heading changed in the lesson" + self.where(shot))
            previous = shot
        course.click(529, 57)
        self.assertTrue(self.wait_for(lambda s: changed(block1, s, heading) > 100),
                        "the heading did not change to lesson 2")
        lesson2 = course.step("vocabulary-lesson2-block1")
        self.assertGreater(lesson2.count(heading, gold), 100, "heading number 2" + self.where(lesson2))
        self.assertEqual(changed(block1, lesson2, block_title), 0, "not block 1's title" + self.where(lesson2))
        self.assertGreater(changed(block1, lesson2, drawing), 2000, "lesson 1's drawing" + self.where(lesson2))
        self.assertGreater(changed(previous, lesson2, drawing), 2000, "block 4's drawing" + self.where(lesson2))
        self.assertGreater(lesson2.count(back, gold), 300, "previous arrow in lesson 2" + self.where(lesson2))

        course.click(384, 58)  # Flecha(0): back to lesson 1, block 4
        same = lambda s: all(changed(previous, s, r) == 0 for r in (drawing, heading, block_title))
        self.assertTrue(self.wait_for(same),
                        "the previous arrow did not bring back lesson 1, block 4")
        course.step("vocabulary-lesson1-block4-again")

    def introduction(self):
        course = self.course
        course.click(636, 452)  # BIntroduccion
        title = course.rect(88, 32, 363, 83)
        panel = course.rect(24, 20, 457, 557)
        self.assertTrue(self.wait_for(lambda s: s.count(panel, red) > 300), "no introduction panel")
        shot = course.step("introduction")
        self.assertLess(shot.count(title, gold), 20, "the panel does not cover the title" + self.where(shot))
        self.assertLess(shot.count(self.video_rect(), near(CLIP_VOCABULARIO)), 50, "video on show" + self.where(shot))

        course.click(24 + 372 + 36, 20 + 160 + 8)  # "Alfabeto"
        picture = self.video_rect()
        self.wait_picture(CLIP_INTRODUCCION, picture)
        self.assertMoving(picture, "introduction-video")
        self.assertPicture(CLIP_INTRODUCCION, picture, course.step("introduction-picture"), "introduction video")

    def cards(self):
        course = self.course
        for button, start, title, size, back in (
                ((541, 556), "Ayuda de Quiroval", "Ayuda de Quiroval 2000", (400, 399), (288, 328)),
                ((640, 556), "^Cr.*ditos de Quiroval", "Créditos de Quiroval 2000", (401, 460), (272, 384))):
            before = self.display.shot()
            course.click(*button)
            shot = self.show_card(start, back, "help" if start.startswith("Ayuda") else "credits")
            card = self.check_card(start, title, (312, 184), size, shot)
            if start.startswith("Ayuda"):
                hint = Rect(card.x + 48, card.y + 136, 305, 137)
                self.assertGreater(shot.count(hint, red), 300, "the hint's text" + self.where(shot))
                # The last hint written, not the notice of the start.
                self.assertGreater(changed(self.notice, shot, hint), 200, "the notice again" + self.where(shot))
            self.press_back(card, *back)
            self.assertTrue(self.wait_card(start, gone=True), f"{title} stayed after its back button")
            after = self.display.shot()
            # Where the card stood the course window is as before, but for
            # the video and the menu buttons (pressed, focus).
            exclude = (self.video_rect(), self.bar_rect(self.video_rect()), course.rect(480, 420, 320, 180))
            marks = changed(before, after, card, exclude=exclude)
            self.assertEqual(marks, 0, f"{title} left {marks} pixels changed" + self.where(shot))


class Desktop640(Walk):
    SIZE = (640, 480)

    def test_refusal(self):
        course = self.course
        shot = self.show_card("Ayuda de Quiroval", (288, 328), "refusal")
        self.assertIsNone(course.course_window(), "the course window is on show with the refusal")
        card = self.check_card("Ayuda de Quiroval", "Ayuda de Quiroval 2000", (120, 40), (400, 399), shot)
        self.assertGreater(shot.count(Rect(card.x + 48, card.y + 136, 305, 137), red), 300,
                           "the refusal's text" + self.where(shot))
        self.press_back(card, 288, 328)
        deadline = time.monotonic() + 15
        while course.proc.poll() is None and time.monotonic() < deadline:
            self.assertIsNone(course.course_window(), "the course window came up after the refusal")
            time.sleep(0.05)
        self.assertCleanEnd()


class Desktop800(Walk):
    """The window manager's close ends the program."""
    SIZE = (800, 600)

    def test_window_manager_close(self):
        found = poll(self.course.course_window, 20)
        self.assertTrue(found, "the course window did not come up")
        self.display.close_window(found[0])
        self.assertCleanEnd()


class MissingContent(Walk):
    """A start-up error: its box, then status 1 for scripts and launchers."""
    SIZE = (800, 600)
    TAG = "no-content"

    def folder(self):
        folder = Path(ARGS.screens) / "no-content"
        folder.mkdir(exist_ok=True)
        return str(folder)

    def test_error_box_then_status_1(self):
        found = poll(lambda: self.course.card("^Quiroval 2000$"), 20)
        shot = self.course.step("error-box")
        self.assertTrue(found, "no error box" + self.where(shot))
        self.display.close_window(found[0])
        self.assertCleanEnd(status=1)
        self.assertIn("quiroval: No se encuentra el archivo", self.course.stderr())


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--course", required=True)
    parser.add_argument("--screens", required=True)
    ARGS, rest = parser.parse_known_args()
    ARGS.program = str(Path(ARGS.program).resolve())
    ARGS.course = str(Path(ARGS.course).resolve())
    missing = [tool for tool in ("xdotool", "xwininfo", "xprop", "import") if not shutil.which(tool)]
    if missing:
        print(f"test_e2e: {', '.join(missing)} not found (tools/setup.sh installs them)", file=sys.stderr)
        return 1
    try:
        locale.setlocale(locale.LC_NUMERIC, SPANISH)
        comma = locale.localeconv()["decimal_point"] == ","
    except locale.Error:
        comma = False
    finally:
        locale.setlocale(locale.LC_NUMERIC, "C")
    if not comma:
        print(f"test_e2e: no {SPANISH} locale with a decimal comma (tools/setup.sh generates it)", file=sys.stderr)
        return 1

    def stopped(signum, _frame):
        for proc in reversed(STARTED):
            if proc.poll() is None:
                proc.kill()
        os._exit(128 + signum)

    signal.signal(signal.SIGTERM, stopped)
    signal.signal(signal.SIGINT, stopped)
    screens = Path(ARGS.screens)
    shutil.rmtree(screens, ignore_errors=True)
    screens.mkdir(parents=True)
    program = unittest.main(argv=[sys.argv[0], "-v"] + rest, exit=False)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
