#!/usr/bin/python3
"""The page's fonts: DejaVu cut down to the characters the game can show.

  fonts.py subset SRC_DIR FONT_DIR OUT_DIR   writes OUT_DIR/DejaVuSans.ttf and DejaVuSans-Bold.ttf
  fonts.py check SRC_DIR FONT...             fails, naming them, if a font lacks a character

The game's texts are in its sources (labels, messages) or made of digits and Latin text at run
time, so the set is printable ASCII, Latin-1, the usual punctuation, and every other character
that appears anywhere in the sources (a few extra glyphs from comments cost next to nothing).
"""
import pathlib
import subprocess
import sys

FACES = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf")


def characters(src):
    chars = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
    chars |= set(range(0x2010, 0x2028)) | set(range(0x2030, 0x203B)) | {0x2212, 0x2190, 0x2192, 0xFFFD}
    for path in sorted(pathlib.Path(src).rglob("*")):
        if path.suffix in (".cpp", ".h") and path.is_file():
            chars |= {ord(c) for c in path.read_text(encoding="utf-8") if ord(c) >= 0x80}
    return chars


def missing(font, chars):
    from fontTools.ttLib import TTFont

    cmap = TTFont(font).getBestCmap()
    # Characters DejaVu itself lacks cannot be asked of its subset either.
    return sorted(c for c in chars if c not in cmap)


def main(argv):
    if len(argv) == 5 and argv[1] == "subset":
        src, fonts, out = argv[2], pathlib.Path(argv[3]), pathlib.Path(argv[4])
        out.mkdir(parents=True, exist_ok=True)
        chars = characters(src)
        for face in FACES:
            wanted = sorted(set(chars) - set(missing(fonts / face, chars)))
            unicodes = ",".join("U+%04X" % c for c in wanted)
            subprocess.run([sys.executable, "-m", "fontTools.subset", str(fonts / face), "--unicodes=" + unicodes,
                            "--output-file=" + str(out / face), "--layout-features=kern,liga",
                            "--no-hinting", "--desubroutinize", "--name-IDs=*", "--name-languages=*"],
                           check=True)
        return 0
    if len(argv) >= 4 and argv[1] == "check":
        chars, failed = characters(argv[2]), False
        for font in argv[3:]:
            originals = pathlib.Path("/usr/share/fonts/truetype/dejavu") / pathlib.Path(font).name
            expected = chars - set(missing(originals, chars)) if originals.exists() else chars
            lacks = [c for c in missing(font, expected)]
            if lacks:
                failed = True
                print("%s lacks %s" % (font, " ".join("U+%04X" % c for c in lacks)))
        return 1 if failed else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
