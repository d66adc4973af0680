"""The x-height of the text in a plain grey picture (PGM P2 on standard input):
lines of text are the runs of rows with dark pixels, glyphs the runs of columns
with dark pixels inside a line, and the x-height the height most glyphs share."""

import collections
import sys

words = sys.stdin.read().split()
assert words[0] == "P2"
width, height, top = int(words[1]), int(words[2]), int(words[3])
pixels = [int(v) for v in words[4:4 + width * height]]
dark = [[pixels[y * width + x] < top * 0.45 for x in range(width)] for y in range(height)]


def runs(flags):
    start = None
    for i, on in enumerate(list(flags) + [False]):
        if on and start is None:
            start = i
        elif not on and start is not None:
            yield start, i
            start = None


heights = collections.Counter()
for y0, y1 in runs(any(row) for row in dark):
    # A line of text is at most a few dozen pixels high; taller ink is a frame or a picture.
    if y1 - y0 > 80:
        continue
    for x0, x1 in runs(any(dark[y][x] for y in range(y0, y1)) for x in range(width)):
        rows = [y for y in range(y0, y1) if any(dark[y][x0:x1])]
        if x1 - x0 < 60:
            heights[rows[-1] - rows[0] + 1] += 1
common = heights.most_common(4)
print(f"{sys.argv[1]}: x-height {common[0][0]} px ({common[0][1]} glyphs of {sum(heights.values())}; "
      f"next heights {common[1:]})")
