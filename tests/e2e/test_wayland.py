#!/usr/bin/env python3
"""The course started on a Wayland desktop: a headless Weston with XWayland.

    test_wayland.py --program PATH --course DIR --screens DIR

Qt's Wayland platform is installed (tools/setup.sh), so Qt on its own would
start the course as a Wayland client, and a Wayland client cannot place its
windows. Here the course must come up on XWayland: the notice at its place,
centred on a 1024 x 768 desktop, and on an 800 x 600 one the course window
asking for 0, 0. Weston 10 itself draws utility windows, as the course window
is, at 64, 64 whatever place they ask for, so that place is checked as the
X server has it, not on the screen. Headless Weston has no pointer or
keyboard (and XWayland dies on a pointer warp without one), so nothing is
clicked: each size is one start. The screenshots come from Weston, as a
person would see the screen; they are left in --screens.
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
from pathlib import Path

sys.dont_write_bytecode = True  # importing the Xvfb walk leaves no cache in the sources
import test_e2e  # noqa: E402
from test_e2e import Course, Rect, Shot, brown, near, poll, red  # noqa: E402

CLIP_PORTADA = test_e2e.CLIP_PORTADA
TOOLS = ("weston", "Xwayland", "weston-screenshooter", "convert")


class Weston(test_e2e.Display):
    """A headless Weston with XWayland, in a runtime folder of its own."""

    def __init__(self, width, height):
        self.size = (width, height)
        self.proc = None
        self.name = None
        self.runtime = None

    def start(self, log_path):
        self.log_path = log_path
        Path(log_path).unlink(missing_ok=True)  # Weston adds to its log
        # Wayland wants its runtime folder private to the user: mkdtemp's 0700.
        self.runtime = tempfile.mkdtemp(prefix="quiroval-weston-")
        config = Path(self.runtime) / "weston.ini"
        config.write_text("[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"):
            env.pop(name, None)
        socket = "wayland-quiroval"
        with open(Path(log_path).with_name(Path(log_path).stem + "-stderr.txt"), "wb") as err:
            # --debug lets weston-screenshooter take the screen.
            self.proc = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", "--use-pixman", f"--width={self.size[0]}",
                 f"--height={self.size[1]}", "--xwayland", "--debug", "--idle-time=0", f"--socket={socket}",
                 f"--config={config}", f"--log={log_path}"],
                env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
        test_e2e.STARTED.append(self.proc)

        def listening():
            if self.proc.poll() is not None:
                raise RuntimeError(f"weston ended at start: see {log_path}")
            log = Path(log_path).read_text(errors="replace") if Path(log_path).exists() else ""
            m = re.search(r"xserver listening on display (:\d+)", log)
            return m and m.group(1)

        self.name = poll(listening, 15)
        if not self.name:
            raise RuntimeError(f"weston did not start XWayland in 15 s: see {log_path}")
        # The program's environment as in a Wayland desktop session.
        self.env = dict(env, DISPLAY=self.name, WAYLAND_DISPLAY=socket, XDG_SESSION_TYPE="wayland")
        for name in ("XAUTHORITY", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "QT_QPA_PLATFORM"):
            self.env.pop(name, None)

    def stop(self):
        super().stop()  # Weston takes its XWayland along
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)

    def shot(self):
        folder = Path(tempfile.mkdtemp(dir=self.runtime))
        try:
            before = time.monotonic()
            subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, check=True, timeout=20)
            taken = (before + time.monotonic()) / 2
            pngs = list(folder.glob("*.png"))
            if not pngs:
                raise RuntimeError("weston-screenshooter wrote no picture")
            data = subprocess.run(["convert", str(pngs[0]), "-depth", "8", "ppm:-"], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, check=True, timeout=20).stdout
            return Shot.from_ppm(data, taken)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


class WaylandDesktop(unittest.TestCase):
    SIZE = None

    def setUp(self):
        missing = [tool for tool in TOOLS if not shutil.which(tool)]
        self.assertFalse(missing, f"{', '.join(missing)} not found (tools/setup.sh installs them)")
        self.assertTrue(glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"),
                        "Qt's Wayland platform is not installed (tools/setup.sh installs qt6-wayland): "
                        "Qt would not pick Wayland and this run would prove nothing")
        self.display = Weston(*self.SIZE)
        self.addCleanup(self.display.stop)
        tag = f"wayland-{self.SIZE[0]}x{self.SIZE[1]}"
        self.display.start(Path(test_e2e.ARGS.screens) / f"{tag}-weston.txt")
        self.course = Course(self.display, tag, test_e2e.ARGS.course)
        self.addCleanup(self.course.stop)

    def x_window(self, probe, what):
        found = poll(probe, 20)
        if not found:
            shot = self.course.step("not-on-xwayland")
            self.fail(f"{what} is not on XWayland (see {shot.path}); the program's output is in "
                      f"{self.course.err_path}")
        return found

    def seen(self, test, name):
        """Weston's screenshots until one passes test; it is kept."""
        shot = poll(lambda: (lambda s: s if test(s) else None)(self.display.shot()), 15)
        if not shot:
            self.course.step(f"{name}-missing")
            self.fail(f"the {name} is not seen as it should be on the screen (see {self.course.screens})")
        self.course.keep(shot, name)
        return shot


class Wayland1024(WaylandDesktop):
    SIZE = (1024, 768)

    def test_notice_centred(self):
        self.x_window(lambda: self.course.card("Ayuda de Quiroval"), "the notice card")
        # The card's frame stands at 312, 184; Weston's frame has a 6-pixel
        # border and a 27-pixel title bar around the card's 400 x 399. Weston
        # maps the frame at 0, 0 first and moves it there a moment later.
        def place():
            found = self.course.card("Ayuda de Quiroval")
            return found and (found[1].x, found[1].y, found[1].w, found[1].h)

        poll(lambda: place() == (318, 211, 400, 399), 5)
        self.assertEqual(place(), (318, 211, 400, 399), "the notice's place")
        self.seen(lambda s: s.count(Rect(318 + 48, 211 + 136, 305, 137), red) > 300
                  and s.count(Rect(318 + 288, 211 + 328, 89, 49), brown) > 100, "notice")


class Wayland800(WaylandDesktop):
    SIZE = (800, 600)

    def test_course_window_asks_for_origin(self):
        window, geometry = self.x_window(self.course.course_window, "the course window")
        self.assertEqual((geometry.w, geometry.h), (800, 600), "the course window's size")
        hints = self.display.run("xprop", "-id", str(window), "WM_NORMAL_HINTS")
        m = re.search(r"specified location: (-?\d+), (-?\d+)", hints)
        self.assertTrue(m, f"the course window asks for no place: {hints}")
        self.assertEqual((int(m.group(1)), int(m.group(2))), (0, 0), "the place the course window asks for")
        # On the screen, wherever Weston put it: the cover video's picture.
        def cover(shot):
            box = shot.bbox(Rect(0, 0, 800, 600), near(CLIP_PORTADA))
            return box and abs(box.w - 242) <= 3 and abs(box.h - 182) <= 3
        self.seen(cover, "start-screen")


if __name__ == "__main__":
    # The same command line, clean-up and output folder as the Xvfb walk.
    sys.exit(test_e2e.main())
