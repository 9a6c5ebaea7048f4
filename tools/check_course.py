#!/usr/bin/env python3
"""Checks that a course folder holds what the course program needs.

    check_course.py OUTDIR [--subset]

Both tables must read to enough items by the program's own rules, every video,
drawing and sound they and the fixed names call for must be there and be of
the right kind. With --subset only the media of the lessons that
make_sample_course.py --subset makes are required; the tables are always
checked whole. Prints the first problems and exits 1 when there are any.
"""

import argparse
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_sample_course import SUBSET_LESSONS  # noqa: E402

PHRASE_RECORDS = 180
VOCAB_ITEMS = 504
LESSONS = 18
BLOCKS = 4
DRAWING_SIZE = (450, 480)
INTRODUCTION_NAMES = ["alfabeto", "genero1", "genero2", "genero3", "numero1", "numero2", "numero3", "tverbal",
                      "pronomb1", "pronomb2", "pronomb3", "numeros"]
SHOWN_PROBLEMS = 20

EOF_MARK = "\x1a"
UTF8_BOM = b"\xef\xbb\xbf"
# Windows-1252 as the program reads it: the five bytes the code page leaves
# undefined stand for the characters of the same number.
WINDOWS_1252 = "".join(bytes([b]).decode("cp1252", errors="ignore") or chr(b) for b in range(256))


def decode_content(data):
    """The text of a content file and whether it was read as UTF-8.

    A UTF-8 byte-order mark is skipped, and the text after it is UTF-8 when
    it is valid UTF-8 up to the first Ctrl-Z; every other file is
    Windows-1252.
    """
    if data.startswith(UTF8_BOM):
        body = data[len(UTF8_BOM):]
        head, mark, _ = body.partition(EOF_MARK.encode())
        try:
            return head.decode("utf-8") + mark.decode(), True
        except UnicodeDecodeError:
            data = body
    return data.decode("latin-1").translate(WINDOWS_1252), False


def read_items(data, wanted=None):
    """The items of the bytes of a content file, as the course program reads them."""
    return split_items(decode_content(data)[0], wanted)


def split_items(text, wanted=None):
    """The items of the decoded text of a content file.

    Commas and line ends (CR LF, or a lone CR or LF) separate items; an item
    that begins with a double quote runs to the next double quote and may
    hold commas and line ends. Blank lines add nothing, blanks around an
    unquoted item are dropped, text after a closing quote is ignored, and
    Ctrl-Z ends the file.
    """
    items = []
    i, n = 0, len(text)

    def stops(c):
        return c in ",\r\n" or c == EOF_MARK

    while wanted is None or len(items) < wanted:
        while i < n and text[i] in " \t\r\n":
            i += 1
        if i >= n or text[i] == EOF_MARK:
            break
        if text[i] == ",":
            items.append("")
            i += 1
            continue
        if text[i] == '"':
            start = i = i + 1
            while i < n and text[i] != '"' and text[i] != EOF_MARK:
                i += 1
            items.append(text[start:i])
            if i < n and text[i] == '"':
                i += 1
            while i < n and not stops(text[i]):
                i += 1
        else:
            start = i
            while i < n and not stops(text[i]):
                i += 1
            items.append(text[start:i].rstrip(" \t"))
        if i < n and text[i] == ",":
            i += 1
    return items


class Checker:
    def __init__(self, root, subset):
        self.root = Path(root)
        self.subset = subset
        self.problems = []

    def fail(self, message):
        self.problems.append(message)

    def lessons(self):
        return SUBSET_LESSONS if self.subset else range(1, LESSONS + 1)

    def table(self, name, wanted):
        path = self.root / name
        try:
            data = path.read_bytes()
        except OSError as error:
            self.fail(f"{name}: cannot be read ({error.strerror})")
            return None
        text, utf8 = decode_content(data)
        if not utf8:
            try:
                data.decode("cp1252")
            except UnicodeDecodeError as error:
                self.fail(f"{name}: byte 0x{data[error.start]:02X} at offset {error.start} is not Windows-1252")
                return None
        bare_lf = sum(1 for i, c in enumerate(text) if c == "\n" and (i == 0 or text[i - 1] != "\r"))
        bare_cr = sum(1 for i, c in enumerate(text) if c == "\r" and (i + 1 == len(text) or text[i + 1] != "\n"))
        if bare_lf or bare_cr:
            self.fail(f"{name}: line ends must be CR LF ({bare_lf} lone LF, {bare_cr} lone CR)")
        items = split_items(text)
        if len(items) < wanted:
            self.fail(f"{name}: {len(items)} items, needs at least {wanted}")
            return None
        return items[:wanted]

    def names(self, table, names, where):
        seen = {}
        for n, name in enumerate(names, 1):
            if not name:
                self.fail(f"{table}: {where} {n} has an empty video name")
            elif any(c in name for c in '\\/:*?"<>|') or name in (".", "..") or not name.isprintable():
                self.fail(f"{table}: {where} {n} has a video name that is no file name: {name!r}")
            elif name in seen:
                self.fail(f"{table}: video name {name!r} of {where} {n} is already {where} {seen[name]}")
            else:
                seen[name] = n

    def present(self, relative):
        path = self.root / relative
        try:
            if path.stat().st_size == 0:
                self.fail(f"{relative}: empty")
                return None
        except OSError:
            self.fail(f"{relative}: missing")
            return None
        return path

    def video(self, relative):
        path = self.present(relative)
        if path is None:
            return
        data = path.read_bytes()[:65536]
        if not data.startswith(b"\x00\x00\x01\xba"):
            self.fail(f"{relative}: not an MPEG program stream (no pack header at the start)")
        elif len(data) < 5 or data[4] & 0xF0 != 0x20:
            self.fail(f"{relative}: not an MPEG-1 program stream")
        elif b"\x00\x00\x01\xe0" not in data:
            self.fail(f"{relative}: no video stream")
        elif b"\x00\x00\x01\xc0" not in data:
            self.fail(f"{relative}: no audio stream")

    def drawing(self, relative):
        path = self.present(relative)
        if path is None:
            return
        head = path.read_bytes()[:10]
        if head[:6] not in (b"GIF87a", b"GIF89a") or len(head) < 10:
            self.fail(f"{relative}: not a GIF")
            return
        size = struct.unpack("<HH", head[6:10])
        if size != DRAWING_SIZE:
            self.fail(f"{relative}: {size[0]} x {size[1]} pixels, must be {DRAWING_SIZE[0]} x {DRAWING_SIZE[1]}")

    def sound(self, relative):
        path = self.present(relative)
        if path is None:
            return None
        data = path.read_bytes()
        if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
            self.fail(f"{relative}: not a WAV file")
            return None
        chunks, i = {}, 12
        while i + 8 <= len(data):
            tag, size = data[i:i + 4], struct.unpack("<I", data[i + 4:i + 8])[0]
            chunks.setdefault(tag, data[i + 8:i + 8 + size])
            i += 8 + size + (size & 1)
        fmt, samples = chunks.get(b"fmt "), chunks.get(b"data")
        if fmt is None or len(fmt) < 16 or samples is None:
            self.fail(f"{relative}: WAV without format or data")
            return None
        tag, channels, rate, byte_rate = struct.unpack("<HHII", fmt[:12])
        if tag != 1:
            self.fail(f"{relative}: not PCM (format {tag})")
            return None
        if not samples or byte_rate == 0 or len(samples) / byte_rate > 1.0:
            self.fail(f"{relative}: a click must last more than nothing and less than a second")
        return samples

    def run(self):
        frases = self.table("frases.txt", 2 * PHRASE_RECORDS)
        vocab = self.table("vocab.txt", VOCAB_ITEMS)
        lessons = set(self.lessons())
        if frases is not None:
            texts, names = frases[0::2], frases[1::2]
            for n, text in enumerate(texts, 1):
                if not text.strip():
                    self.fail(f"frases.txt: record {n} has an empty phrase text")
            self.names("frases.txt", names, "record")
            for n, name in enumerate(names, 1):
                if name and (n - 1) // 10 + 1 in lessons:
                    self.video(f"frases/{name}.mpg")
        if vocab is not None:
            self.names("vocab.txt", vocab, "item")
            for n, name in enumerate(vocab, 1):
                if name and (n - 1) // 28 + 1 in lessons:
                    self.video(f"vocabulario/{name}.mpg")
        self.video("portada.mpg")
        for name in INTRODUCTION_NAMES:
            self.video(f"introduccion/{name}.mpg")
        for lesson in sorted(lessons):
            for block in range(1, BLOCKS + 1):
                self.drawing(f"dibujos/dibu{lesson}-{block}.gif")
        son1, son2 = self.sound("son1.wav"), self.sound("son2.wav")
        if son1 is not None and son1 == son2:
            self.fail("son1.wav and son2.wav: the same sound twice")
        return self.problems


def check_course(root, subset=False):
    """The problems found in the course folder `root`, first ones first."""
    return Checker(root, subset).run()


def main(argv=None):
    parser = argparse.ArgumentParser(description="Checks a course folder.")
    parser.add_argument("outdir", type=Path)
    parser.add_argument("--subset", action="store_true",
                        help="only the media of lessons " + ", ".join(map(str, SUBSET_LESSONS)) + " are required")
    args = parser.parse_args(argv)
    if not args.outdir.is_dir():
        print(f"check_course: {args.outdir} is not a folder", file=sys.stderr)
        return 1
    problems = check_course(args.outdir, args.subset)
    if problems:
        print(f"check_course: {args.outdir}: {len(problems)} problem(s)", file=sys.stderr)
        for problem in problems[:SHOWN_PROBLEMS]:
            print(f"  {problem}", file=sys.stderr)
        if len(problems) > SHOWN_PROBLEMS:
            print(f"  ... and {len(problems) - SHOWN_PROBLEMS} more", file=sys.stderr)
        return 1
    kind = "subset course" if args.subset else "course"
    print(f"check_course: {args.outdir}: {kind} complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
