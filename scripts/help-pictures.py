#!/usr/bin/env python3
"""Draws the clue notation pictures of the user guide (resources/help/img/) with the program itself.

Each picture is a one-row puzzle: the clue as written, and a line that satisfies it. The line is
first given to the line solver whole; a line the clue does not allow comes back as a
contradiction and stops the script, so a picture can never show a wrong example. The puzzle is
then drawn by `teselgrid-cli render`, and its column clue area (one "1" per filled cell, which
only distracts here) is cut off.

Usage: scripts/help-pictures.py [path/to/teselgrid-cli]   (default: build/cli/teselgrid-cli)
Needs ImageMagick's `convert` to read the rendered PNG.
"""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CELL = 24

# name, clue as written, a line that satisfies it (# filled, . empty)
EXAMPLES = [
    ("plain", "3 1 2", "###.#..##."),
    ("x", "2 X 1", "##.####.#."),
    ("star", "2 * 3", "##.#..###."),
    ("star-absent", "2 * 3", ".##...###."),
    ("at-least", "+3 1", ".#####..#."),
    ("at-most", "2 -3 1", "##..##..#."),
    ("range", "2.4 2", "###...##.."),
    ("less", "1 < 1", "#.##.....#"),
    ("greater", "1 > 1", "#.....##.#"),
    ("percent", "1 % 1", "#...##...#"),
    ("less-number", "<3 2", ".###...##."),
    ("size-plus", "2 +. 1", "##.####.#."),
    ("size-minus", ".- 3", "##.###...."),
    ("size-equal-minus", "2 =- 4", "##.##.####"),
    ("group", "3&7 1", "##.####.#.#."),
    ("group-star", "3&*7 1", "###.####..#."),
]

# Column clues draw position and size symbols as small pictures: a few of the lines above, stood
# up as the columns of one puzzle.
COLUMNS = ("columns", ["less", "greater", "size-plus", "less-number"])


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def read_ppm(data):
    magic, size, maximum, pixels = data.split(b"\n", 3)
    assert magic == b"P6" and maximum == b"255", "convert did not give an 8-bit PPM"
    width, height = map(int, size.split())
    return width, height, pixels


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def check(name, cli, clue, line):
    solved = run(cli, "line", "--clue", clue, "--cells", line).strip()
    if solved != line:
        sys.exit(f"{name}: the line {line} does not satisfy the clue {clue!r} (solver: {solved})")


def runs(line):
    return " ".join(str(len(block)) for block in line.split(".") if block)


def dark(pixel):
    return max(pixel) < 64


def draw(cli, folder, name, rows_typed, columns_typed, picture, cut):
    """Renders the puzzle and writes it without the clue area on the `cut` side ("top" or "left")."""
    puzzle = os.path.join(folder, name + ".tsz")
    rendered = os.path.join(folder, name + ".png")
    width, height = len(picture[0]), len(picture)
    run(cli, "new", "--width", str(width), "--height", str(height), "--rows", "/".join(rows_typed),
        "--columns", "/".join(columns_typed), "--picture", "/".join(picture), "-o", puzzle)
    run(cli, "render", puzzle, "--solved", "--cell", str(CELL), "-o", rendered)
    ppm = subprocess.run(["convert", rendered, "ppm:-"], check=True, capture_output=True).stdout
    w, h, pixels = read_ppm(ppm)
    rows = [pixels[y * w * 3:(y + 1) * w * 3] for y in range(h)]
    if cut == "top":  # the row clue area starts at the first dark line of the leftmost pixels
        top = next(y for y in range(h) if dark(rows[y][3:6]))
        rows, left = rows[top:], 0
    else:  # the column clue area starts at the first dark pixel of the second row
        left = next(x for x in range(w) if dark(rows[1][3 * x:3 * x + 3]))
        rows = [row[3 * left:] for row in rows]
    target = os.path.join(ROOT, "resources", "help", "img", name + ".png")
    write_png(target, w - left, len(rows), rows)
    print(f"{name} -> {os.path.relpath(target, ROOT)}")


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "cli", "teselgrid-cli")
    os.makedirs(os.path.join(ROOT, "resources", "help", "img"), exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        for name, clue, line in EXAMPLES:
            check(name, cli, clue, line)
            draw(cli, folder, name, [clue], ["1" if cell == "#" else "" for cell in line], [line], "top")
        name, members = COLUMNS
        chosen = [next(e for e in EXAMPLES if e[0] == member) for member in members]
        lines = [line for _, _, line in chosen]
        picture = ["".join(line[r] for line in lines) for r in range(len(lines[0]))]
        draw(cli, folder, name, [runs(row) for row in picture], [clue for _, clue, _ in chosen], picture, "left")


if __name__ == "__main__":
    main()
