#!/usr/bin/env python3
"""Checks the tiles the game draws, as rendered into PPM files by gravitix_render_tiles.

Reads DIR/<palette>-tileNN.ppm (the 11 piece tiles and the specials 12-14),
DIR/<palette>-marks-kindKK.ppm (kinds 1-29 and specials 30-32 with their
marks), DIR/board.ppm (the empty board) and DIR/text.ppm and panel.ppm (a
label's text and background), prints the figures and exits 1 when one falls below its bound:

- safe palette: every pair of mean piece-tile colours at least 20 apart in
  CIEDE2000 under simulated protanopia, deuteranopia and tritanopia (Machado,
  Oliveira and Fernandes 2009, severity 1.0, applied in linear RGB);
- high contrast: every tile at least 3:1 against the empty board, and the text
  colour at least 4.5:1 against its panel;
- marks: every pair of the 29 kinds and 3 specials differs in greyscale in at
  least one glyph square's worth of pixels, each by a clear grey step.
"""
import itertools
import math
import sys

SAFE_MIN_DE = 20.0
TILE_CONTRAST = 3.0
TEXT_CONTRAST = 4.5
GREY_STEP = 32       # of 255: a grey difference one sees
GREY_PIXELS = 4      # one 2 x 2 glyph square

MACHADO = {
    "protanopia": [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]],
    "deuteranopia": [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]],
    "tritanopia": [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602], [0.004733, 0.691367, 0.303900]],
}


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    if parts[0] != b"P6" or int(parts[3]) != 255:
        raise SystemExit(f"{path}: not an 8-bit P6 picture")
    w, h = int(parts[1]), int(parts[2])
    raw = parts[4]
    return [tuple(raw[i:i + 3]) for i in range(0, 3 * w * h, 3)]


def to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(max(c, 0.0), 1.0)
    return 255.0 * (12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055)


def mean_colour(pixels):
    """The mean of the pixels' sRGB values, as a picture's mean colour is usually taken."""
    n = len(pixels)
    return tuple(sum(p[i] for p in pixels) / n for i in range(3))


def simulate(rgb, matrix):
    lin = [to_linear(c) for c in rgb]
    return tuple(to_srgb(sum(matrix[r][k] * lin[k] for k in range(3))) for r in range(3))


def lab(rgb):
    r, g, b = (to_linear(c) for c in rgb)
    x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883
    f = lambda t: t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116
    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def ciede2000(lab1, lab2):
    L1, a1, b1 = lab1
    L2, a2, b2 = lab2
    C1, C2 = math.hypot(a1, b1), math.hypot(a2, b2)
    Cm = (C1 + C2) / 2
    G = 0.5 * (1 - math.sqrt(Cm ** 7 / (Cm ** 7 + 25 ** 7)))
    a1p, a2p = (1 + G) * a1, (1 + G) * a2
    C1p, C2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360
    h2p = math.degrees(math.atan2(b2, a2p)) % 360
    dLp, dCp = L2 - L1, C2p - C1p
    if C1p * C2p == 0:
        dhp = 0.0
    elif abs(h2p - h1p) <= 180:
        dhp = h2p - h1p
    elif h2p - h1p > 180:
        dhp = h2p - h1p - 360
    else:
        dhp = h2p - h1p + 360
    dHp = 2 * math.sqrt(C1p * C2p) * math.sin(math.radians(dhp / 2))
    Lpm, Cpm = (L1 + L2) / 2, (C1p + C2p) / 2
    if C1p * C2p == 0:
        hpm = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        hpm = (h1p + h2p) / 2
    elif h1p + h2p < 360:
        hpm = (h1p + h2p + 360) / 2
    else:
        hpm = (h1p + h2p - 360) / 2
    T = (1 - 0.17 * math.cos(math.radians(hpm - 30)) + 0.24 * math.cos(math.radians(2 * hpm))
         + 0.32 * math.cos(math.radians(3 * hpm + 6)) - 0.20 * math.cos(math.radians(4 * hpm - 63)))
    dtheta = 30 * math.exp(-(((hpm - 275) / 25) ** 2))
    Rc = 2 * math.sqrt(Cpm ** 7 / (Cpm ** 7 + 25 ** 7))
    Sl = 1 + 0.015 * (Lpm - 50) ** 2 / math.sqrt(20 + (Lpm - 50) ** 2)
    Sc = 1 + 0.045 * Cpm
    Sh = 1 + 0.015 * Cpm * T
    Rt = -math.sin(math.radians(2 * dtheta)) * Rc
    return math.sqrt((dLp / Sl) ** 2 + (dCp / Sc) ** 2 + (dHp / Sh) ** 2 + Rt * (dCp / Sc) * (dHp / Sh))


def luminance(rgb):
    r, g, b = (to_linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(c1, c2):
    l1, l2 = sorted((luminance(c1), luminance(c2)), reverse=True)
    return (l1 + 0.05) / (l2 + 0.05)


def grey(p):
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]


def closest_pairs(colours, names):
    """The smallest CIEDE2000 distance of every pair of colours, by vision."""
    result = {}
    for vision, matrix in [("normal", None)] + list(MACHADO.items()):
        labs = [lab(c if matrix is None else simulate(c, matrix)) for c in colours]
        result[vision] = min((ciede2000(labs[i], labs[j]), names[i], names[j])
                             for i, j in itertools.combinations(range(len(colours)), 2))
    return result


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: palette_check.py DIR")
    folder = sys.argv[1]
    failures = []
    piece_tiles = list(range(11))

    for palette in ("design", "safe", "high-contrast"):
        means = [mean_colour(read_ppm(f"{folder}/{palette}-tile{t:02}.ppm")) for t in piece_tiles]
        pairs = closest_pairs(means, [f"tile {t}" for t in piece_tiles])
        print(f"{palette}: closest pair of mean piece-tile colours, CIEDE2000:")
        for vision, (distance, a, b) in pairs.items():
            print(f"  {vision:13} {distance:6.1f}  ({a}, {b})")
            if palette == "safe" and distance < SAFE_MIN_DE:
                failures.append(f"safe palette, {vision}: {a} and {b} only {distance:.1f} apart")

    board = mean_colour(read_ppm(f"{folder}/board.ppm"))
    worst = None
    for t in piece_tiles + [12, 13, 14]:
        ratio = contrast(mean_colour(read_ppm(f"{folder}/high-contrast-tile{t:02}.ppm")), board)
        worst = min(worst or (ratio, t), (ratio, t))
        if ratio < TILE_CONTRAST:
            failures.append(f"high contrast: tile {t} only {ratio:.2f}:1 against the board")
    print(f"high-contrast: lowest tile contrast against the board {worst[0]:.2f}:1 (tile {worst[1]})")
    text, panel = (read_ppm(f"{folder}/{n}.ppm")[0] for n in ("text", "panel"))
    ratio = contrast(text, panel)
    print(f"high-contrast: text against its panel {ratio:.2f}:1")
    if ratio < TEXT_CONTRAST:
        failures.append(f"high contrast: text only {ratio:.2f}:1 against its panel")

    names = [f"kind {k}" for k in range(1, 30)] + ["bomb", "weight", "water bag"]
    for palette in ("design", "safe", "high-contrast"):
        pictures = [[grey(p) for p in read_ppm(f"{folder}/{palette}-marks-kind{k:02}.ppm")] for k in range(1, 33)]
        fewest = None
        for i, j in itertools.combinations(range(len(pictures)), 2):
            differing = sum(abs(a - b) >= GREY_STEP for a, b in zip(pictures[i], pictures[j]))
            fewest = min(fewest or (differing, names[i], names[j]), (differing, names[i], names[j]))
            if differing < GREY_PIXELS:
                failures.append(f"{palette} marks: {names[i]} and {names[j]} differ in only {differing} pixels in greyscale")
        print(f"{palette} marks: fewest pixels telling two of the {len(names)} tiles apart in greyscale: "
              f"{fewest[0]} ({fewest[1]}, {fewest[2]})")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
