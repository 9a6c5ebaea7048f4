#!/usr/bin/env python3
"""The course checker's reader and its verdicts on broken course folders.

A stand-in course of tiny but well-formed files is built from the sample
course's own tables; each case breaks one thing and expects the checker to
name it.
"""

import contextlib
import io
import json
import shutil
import struct
import sys
import tempfile
import unittest
import wave
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tools"))
import check_course  # noqa: E402
import make_sample_course as sample  # noqa: E402

MPEG1_PACK = b"\x00\x00\x01\xba\x21\x00\x01\x00\x01\x80\x00\x01"
FAKE_VIDEO = MPEG1_PACK + b"\x00\x00\x01\xe0\x00\x00" + b"\x00\x00\x01\xc0\x00\x00"


def fake_gif(width=450, height=480):
    return b"GIF89a" + struct.pack("<HH", width, height) + b"\x00\x00\x00;"


def write_wav(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(22050)
        w.writeframes(struct.pack(f"<{len(samples)}h", *samples))


def build_course(root):
    phrases, words = sample.phrases(), sample.words()
    (root / "frases.txt").write_bytes(sample.frases_txt(phrases))
    (root / "vocab.txt").write_bytes(sample.vocab_txt(words))
    for sub in ("frases", "vocabulario", "introduccion", "dibujos"):
        (root / sub).mkdir()
    for p in phrases:
        (root / "frases" / f"{p.name}.mpg").write_bytes(FAKE_VIDEO)
    for w in words:
        (root / "vocabulario" / f"{w.name}.mpg").write_bytes(FAKE_VIDEO)
    for name, _ in sample.INTRODUCTION:
        (root / "introduccion" / f"{name}.mpg").write_bytes(FAKE_VIDEO)
    (root / "portada.mpg").write_bytes(FAKE_VIDEO)
    for lesson in range(1, 19):
        for block in range(1, 5):
            (root / "dibujos" / f"dibu{lesson}-{block}.gif").write_bytes(fake_gif())
    write_wav(root / "son1.wav", [1000, -1000] * 1000)
    write_wav(root / "son2.wav", [500, -500] * 1300)
    return phrases, words


def rewrite(root, name, old, new, count=1):
    path = root / name
    data = path.read_bytes()
    assert old in data, (name, old)
    path.write_bytes(data.replace(old, new, count))


def drop_last_line(root, name):
    path = root / name
    lines = path.read_bytes().split(b"\r\n")
    path.write_bytes(b"\r\n".join(lines[:-2] + [b""]))


class ReadItemsTest(unittest.TestCase):
    def test_items(self):
        # The cases the program's own reader reads too.
        with open(Path(__file__).resolve().parent / "data" / "reader_cases.json", encoding="utf-8") as f:
            cases = json.load(f)["cases"]
        self.assertTrue(cases)
        for case in cases:
            with self.subTest(case["case"]):
                data = case["bytes"].encode("latin-1")
                self.assertEqual(check_course.read_items(data, case.get("wanted")), case["items"])

    def test_sample_tables_read_back(self):
        # The sample's own files, read by the program's rules, give its records.
        phrases, words = sample.phrases(), sample.words()
        items = check_course.read_items(sample.frases_txt(phrases))
        self.assertEqual(items[0::2], [p.text for p in phrases])
        self.assertEqual(items[1::2], [p.name for p in phrases])
        self.assertTrue(any("," in p.text for p in phrases))
        items = check_course.read_items(sample.vocab_txt(words))
        self.assertEqual(items, [w.name for w in words])


class CheckCourseTest(unittest.TestCase):
    def setUp(self):
        self.root = Path(tempfile.mkdtemp(prefix="course-"))
        self.phrases, self.words = build_course(self.root)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def test_whole_course_passes(self):
        self.assertEqual(check_course.check_course(self.root), [])
        self.assertEqual(check_course.check_course(self.root, subset=True), [])

    def test_utf8_tables_after_the_mark_pass(self):
        # An editor that writes the mark writes UTF-8 after it; the second
        # byte of "Á" is none of Windows-1252's.
        rewrite(self.root, "frases.txt", b"Buenas tardes.", "Ánimo.".encode("cp1252"))
        for name in ("frases.txt", "vocab.txt"):
            path = self.root / name
            path.write_bytes(b"\xef\xbb\xbf" + path.read_bytes().decode("cp1252").encode("utf-8"))
        self.assertEqual(check_course.check_course(self.root), [])

    def test_subset_needs_only_its_lessons(self):
        outside = [l for l in range(1, 19) if l not in sample.SUBSET_LESSONS]
        for p in self.phrases:
            if p.lesson in outside:
                (self.root / "frases" / f"{p.name}.mpg").unlink()
        shutil.rmtree(self.root / "vocabulario")
        (self.root / "vocabulario").mkdir()
        for w in self.words:
            if w.lesson in sample.SUBSET_LESSONS:
                (self.root / "vocabulario" / f"{w.name}.mpg").write_bytes(FAKE_VIDEO)
        for lesson in outside:
            for block in range(1, 5):
                (self.root / "dibujos" / f"dibu{lesson}-{block}.gif").unlink()
        self.assertEqual(check_course.check_course(self.root, subset=True), [])
        problems = check_course.check_course(self.root)
        self.assertIn("dibujos/dibu3-1.gif: missing", problems)

    def test_broken_courses(self):
        first, last_word = self.phrases[0], self.words[-1]
        lesson18 = next(w for w in self.words if w.lesson == 18)
        cases = [
            ("lone LF line ends", False,
             lambda r: rewrite(r, "frases.txt", b"\r\n", b"\n", -1), "frases.txt: line ends must be CR LF"),
            ("phrase with comma left unquoted", False,
             lambda r: rewrite(r, "frases.txt", b'"Hola, buenos d\xedas."', b"Hola, buenos d\xedas."),
             "frases/buenos días..mpg: missing"),
            ("179 phrase records", False,
             lambda r: drop_last_line(r, "frases.txt"), "frases.txt: 358 items, needs at least 360"),
            ("503 vocabulary items", False,
             lambda r: rewrite(r, "vocab.txt", b"," + last_word.name.encode() + b"\r\n", b"\r\n"),
             "vocab.txt: 503 items, needs at least 504"),
            ("empty phrase text", False,
             lambda r: rewrite(r, "frases.txt", b'"Hola, buenos d\xedas."', b'""'),
             "frases.txt: record 1 has an empty phrase text"),
            ("a name used twice", False,
             lambda r: rewrite(r, "vocab.txt", b"nevera,horno,", b"nevera,nevera,"),
             "vocab.txt: video name 'nevera' of item 2 is already item 1"),
            ("byte outside Windows-1252", False,
             lambda r: rewrite(r, "frases.txt", b"Buenas tardes.", b"Buenas \x81tardes."),
             "frases.txt: byte 0x81 at offset"),
            ("missing drawing", True,
             lambda r: (r / "dibujos" / "dibu18-4.gif").unlink(), "dibujos/dibu18-4.gif: missing"),
            ("drawing one line short", False,
             lambda r: (r / "dibujos" / "dibu7-2.gif").write_bytes(fake_gif(450, 479)),
             "dibujos/dibu7-2.gif: 450 x 479 pixels"),
            ("video of another kind", False,
             lambda r: (r / "frases" / f"{first.name}.mpg").write_bytes(b"RIFF\x00\x00\x00\x00AVI "),
             f"frases/{first.name}.mpg: not an MPEG program stream"),
            ("MPEG-2 program stream", False,
             lambda r: (r / "portada.mpg").write_bytes(FAKE_VIDEO[:4] + b"\x44" + FAKE_VIDEO[5:]),
             "portada.mpg: not an MPEG-1 program stream"),
            ("video without sound", False,
             lambda r: (r / "introduccion" / "tverbal.mpg").write_bytes(MPEG1_PACK + b"\x00\x00\x01\xe0"),
             "introduccion/tverbal.mpg: no audio stream"),
            ("missing introduction video", True,
             lambda r: (r / "introduccion" / "pronomb3.mpg").unlink(), "introduccion/pronomb3.mpg: missing"),
            ("missing word of the last lesson in the subset", True,
             lambda r: (r / "vocabulario" / f"{lesson18.name}.mpg").unlink(),
             f"vocabulario/{lesson18.name}.mpg: missing"),
            ("empty sound", False, lambda r: (r / "son2.wav").write_bytes(b""), "son2.wav: empty"),
            ("one sound twice", False,
             lambda r: shutil.copy(r / "son1.wav", r / "son2.wav"), "son1.wav and son2.wav: the same sound twice"),
            ("sound far too long", False,
             lambda r: write_wav(r / "son1.wav", [0] * 44100), "son1.wav: a click must last"),
        ]
        for what, subset, breaks, expected in cases:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                breaks(self.root)
                problems = check_course.check_course(self.root, subset)
                self.assertTrue(any(p.startswith(expected) for p in problems),
                                f"expected {expected!r} among {problems[:5]}")
                with contextlib.redirect_stderr(io.StringIO()) as said:
                    self.assertEqual(check_course.main([str(self.root)] + (["--subset"] if subset else [])), 1)
                self.assertIn(problems[0], said.getvalue())


if __name__ == "__main__":
    unittest.main()
