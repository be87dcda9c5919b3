#!/usr/bin/env python3
"""Builds the game's built-in fonts from GNU Unifont.

Run by hand, offline; the build never runs it.  It writes the text files in fonts/
(one glyph a line, Unifont's hex form) that the build turns into constant arrays:

    latin.hex     256 glyphs 8 x 16, by byte value
    initial.hex   8 sets x 20 glyphs 16 x 16
    medial.hex    4 sets x 22 glyphs 16 x 16
    final.hex     4 sets x 28 glyphs 16 x 16

The jamo glyphs are found by decomposing Unifont's 11,172 precomposed syllables:
every syllable is the OR of one initial, one medial and one final glyph, the set of
each chosen from the other jamo of the syllable by the console's selection tables
(copied below).  For each glyph the pixels are chosen to minimise the number of
pixels by which the composed syllables differ from Unifont's own, then pixels that
stand alone, away from the jamo's strokes, are removed and the rest re-fitted.

usage: font_gen.py [--unifont FILE] [--out DIR] [--sheets DIR]
"""

import argparse
import os
import random
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

INITIALS = "ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ"
MEDIALS = "ㅏㅐㅑㅒㅓㅔㅕㅖㅗㅘㅙㅚㅛㅜㅝㅞㅟㅠㅡㅢㅣ"
FINALS = "ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ"

# The console's set-selection tables, by initial glyph index (0 = none) ...
MEDIAL_SET_NO_FINAL = [0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1]
MEDIAL_SET_WITH_FINAL = [0, 2] + [3] * 18
# ... and by medial glyph index (0 = none).
INITIAL_SET_NO_FINAL = [0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0]
INITIAL_SET_WITH_FINAL = [0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5]
FINAL_SET = [0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1]

# kind, number of sets, glyphs a set (glyph 0 blank), jamo names
FONTS = [
    ("initial", 8, 20, INITIALS),
    ("medial", 4, 22, MEDIALS),
    ("final", 4, 28, FINALS),
]

# The PC symbol glyphs for the control codes 0x01..0x1F and for 0x7F, by the
# character each stands for.
LATIN_SYMBOLS = {
    0x01: 0x263A, 0x02: 0x263B, 0x03: 0x2665, 0x04: 0x2666, 0x05: 0x2663, 0x06: 0x2660,
    0x07: 0x2022, 0x08: 0x25D8, 0x09: 0x25CB, 0x0A: 0x25D9, 0x0B: 0x2642, 0x0C: 0x2640,
    0x0D: 0x266A, 0x0E: 0x266B, 0x0F: 0x263C, 0x10: 0x25BA, 0x11: 0x25C4, 0x12: 0x2195,
    0x13: 0x203C, 0x14: 0x00B6, 0x15: 0x00A7, 0x16: 0x25AC, 0x17: 0x21A8, 0x18: 0x2191,
    0x19: 0x2193, 0x1A: 0x2192, 0x1B: 0x2190, 0x1C: 0x221F, 0x1D: 0x2194, 0x1E: 0x25B2,
    0x1F: 0x25BC, 0x7F: 0x2302,
}

# Characters the build's text reading would take for list or escape marks; their
# lines name them in words.
PUNCTUATION_NAMES = {";": "semicolon", "\\": "backslash", "[": "left bracket", "]": "right bracket"}

FULL = (1 << 256) - 1


# ---------------------------------------------------------------------------
# Unifont input and glyph bit helpers.  A 16 x 16 glyph is an int of 256 bits,
# the top-left pixel the most significant bit: exactly Unifont's hex string read
# as one number.  Pixel (row, col) is bit 255 - (row * 16 + col).

def read_unifont(path):
    glyphs = {}
    with open(path, encoding="ascii") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            code, hexbits = line.split(":")
            glyphs[int(code, 16)] = hexbits
    return glyphs


def pixel_bit(row, col):
    return 1 << (255 - (row * 16 + col))


def glyph_pixels(g):
    """The set pixels of a 16 x 16 glyph as (row, col) pairs."""
    return [(i // 16, i % 16) for i in range(256) if g >> (255 - i) & 1]


def widen(hexbits):
    """An 8 x 16 Unifont glyph as 16 rows of one byte."""
    return bytes.fromhex(hexbits)


# ---------------------------------------------------------------------------
# The syllables and the glyphs they use.

def glyph_key(kind, s, g):
    return (kind, s, g)


def syllable_parts(L, V, T):
    """Initial, medial and final glyph keys of the syllable with Unicode jamo
    numbers L, V, T (T = 0: no final), by the console's selection tables."""
    c, v, f = L + 1, V + 1, T
    if f:
        i_set, m_set = INITIAL_SET_WITH_FINAL[v], MEDIAL_SET_WITH_FINAL[c]
    else:
        i_set, m_set = INITIAL_SET_NO_FINAL[v], MEDIAL_SET_NO_FINAL[c]
    parts = [("initial", i_set, c), ("medial", m_set, v)]
    if f:
        parts.append(("final", FINAL_SET[v], f))
    return parts


def all_syllables(unifont):
    """[(code point, target glyph int, [glyph keys])] for U+AC00..U+D7A3."""
    result = []
    for n in range(11172):
        L, rest = divmod(n, 21 * 28)
        V, T = divmod(rest, 28)
        cp = 0xAC00 + n
        result.append((cp, int(unifont[cp], 16), syllable_parts(L, V, T)))
    return result


# ---------------------------------------------------------------------------
# Fitting.  Per pixel, the composed syllable is the OR of its glyphs, so each of
# the 256 pixel places is an independent problem; a glyph is re-fitted for all
# places at once by counting, per place, over the syllables that use it and
# whose other glyphs leave that place clear: how many want the pixel (target set)
# against how many do not.  Counting is done in 256 lanes of 16 bits of one big
# int so that one addition counts all places.

LANE = 16
_LANE_BYTE = []
for _b in range(256):
    _v = 0
    for _k in range(8):
        if _b >> (7 - _k) & 1:
            _v |= 1 << ((7 - _k) * LANE)
    _LANE_BYTE.append(_v)


def to_lanes(mask):
    v = 0
    for k, byte in enumerate(mask.to_bytes(32, "little")):
        if byte:
            v |= _LANE_BYTE[byte] << (k * 8 * LANE)
    return v


def lane(v, bit):
    return (v >> (bit * LANE)) & 0xFFFF


def initial_guess(syllables, prior):
    """A start for the descent, jamo by jamo.  A consonant glyph takes the pixels
    its syllables mostly show and the syllables of the other consonants of the
    same set (so of the same vowels) mostly do not; a medial glyph then takes what
    its syllables mostly show beyond their consonants."""
    glyph = {}
    by_set = {}
    for key in prior:
        by_set.setdefault((key[0], key[1]), []).append(key)
    for (kind, s), keys in by_set.items():
        if kind == "medial":
            continue
        for key in keys:
            others = [k for k in keys if k != key]
            g = 0
            for b in range(256):
                rest = sum(prior[k][b] for k in others) / len(others)
                if prior[key][b] > 0.5 and prior[key][b] - rest > 0.3:
                    g |= 1 << b
            glyph[key] = g
    for stage in ("medial",):
        counts, totals = {}, {}
        for _, target, parts in syllables:
            for key in parts:
                if key[0] != stage:
                    continue
                left = target & ~compose(glyph, [k for k in parts if k != key]) & FULL
                counts[key] = counts.get(key, 0) + to_lanes(left)
                totals[key] = totals.get(key, 0) + 1
        for key in counts:
            g = 0
            for b in range(256):
                if lane(counts[key], b) > totals[key] / 2:
                    g |= 1 << b
            glyph[key] = g
    return glyph


def fit(syllables, forbidden, prior, start, rounds=30, order_seed=0):
    """Coordinate descent over whole glyphs.  forbidden[key] masks pixels a glyph
    may not have; prior[key] (0..1 per pixel, as lanes of a list) breaks ties:
    a pixel no syllable decides is kept if the syllables using the glyph mostly
    show it.  Returns {key: glyph int}."""
    users = {}
    for idx, (_, _, parts) in enumerate(syllables):
        for key in parts:
            users.setdefault(key, []).append(idx)
    keys = sorted(users)
    glyph = {k: start.get(k, 0) & ~forbidden.get(k, 0) for k in keys}
    rng = random.Random(order_seed)
    for _ in range(rounds):
        changed = 0
        order = keys[:]
        rng.shuffle(order)
        for key in order:
            want = 0
            refuse = 0
            for idx in users[key]:
                _, target, parts = syllables[idx]
                others = 0
                for k in parts:
                    if k != key:
                        others |= glyph[k]
                free = FULL & ~others
                want += to_lanes(free & target)
                refuse += to_lanes(free & ~target & FULL)
            new = 0
            pri = prior[key]
            for bit in range(256):
                w, r = lane(want, bit), lane(refuse, bit)
                # A small cost per pixel: a pixel the other glyphs already
                # draw goes to nobody twice.  Ties go by the prior.
                if w - r > 0 or (w == r and w > 0 and pri[bit] > 0.5):
                    new |= 1 << bit
            new &= ~forbidden.get(key, 0) & FULL
            if new != glyph[key]:
                glyph[key] = new
                changed += 1
        if not changed:
            break
    return glyph


def vote_prior(syllables):
    """Per glyph and pixel: the share of the syllables using the glyph that show
    the pixel."""
    counts = {}
    totals = {}
    for _, target, parts in syllables:
        lanes = to_lanes(target)
        for key in parts:
            counts[key] = counts.get(key, 0) + lanes
            totals[key] = totals.get(key, 0) + 1
    return {k: [lane(counts[k], b) / totals[k] for b in range(256)] for k in counts}


def compose(glyph, parts):
    g = 0
    for k in parts:
        g |= glyph.get(k, 0)
    return g


def total_error(glyph, syllables):
    return sum((compose(glyph, parts) ^ target).bit_count() for _, target, parts in syllables)


def report(glyph, syllables, out=sys.stdout):
    diffs = [(compose(glyph, parts) ^ target).bit_count() for _, target, parts in syllables]
    exact = sum(1 for d in diffs if d == 0)
    worst = max(diffs)
    worst_cp = [syllables[i][0] for i, d in enumerate(diffs) if d == worst]
    print("syllables: %d" % len(diffs), file=out)
    print("exact:     %d (%.1f %%)" % (exact, 100.0 * exact / len(diffs)), file=out)
    print("mean:      %.3f differing pixels" % (sum(diffs) / len(diffs)), file=out)
    print("worst:     %d (%s)" % (worst, " ".join(chr(c) for c in worst_cp[:10])), file=out)
    hist = {}
    for d in diffs:
        hist[min(d, 10)] = hist.get(min(d, 10), 0) + 1
    print("histogram: " + " ".join("%s%s:%d" % (k, "+" if k == 10 else "", hist[k]) for k in sorted(hist)),
          file=out)
    return diffs


# ---------------------------------------------------------------------------
# Output: the font text files.

def jamo_name(kind, g):
    names = {"initial": INITIALS, "medial": MEDIALS, "final": FINALS}[kind]
    return "blank" if g == 0 else names[g - 1]


def write_jamo_font(path, kind, sets, per_set, glyph, title):
    with open(path, "w", encoding="utf-8") as f:
        f.write("# %s\n" % title)
        f.write("# Written by tools/font_gen.py from GNU Unifont; see LICENSE.  One glyph a line,\n")
        f.write("# set/glyph:bits, 16 x 16, 32 bytes in hex, two a row, top row first, bit 7 leftmost.\n")
        for s in range(sets):
            for g in range(per_set):
                bits = glyph.get((kind, s, g), 0)
                f.write("%d/%02d:%064X  # set %d glyph %02d %s\n" % (s, g, bits, s, g, jamo_name(kind, g)))


def latin_glyphs(unifont):
    """256 glyphs of 16 bytes."""
    glyphs = []
    for b in range(256):
        cp = LATIN_SYMBOLS.get(b, b if 0x21 <= b <= 0x7E else None)
        if cp is None:
            glyphs.append(bytes(16))
            continue
        hexbits = unifont[cp]
        if len(hexbits) == 32:
            glyphs.append(widen(hexbits))
        else:
            glyphs.append(narrow(bytes.fromhex(hexbits)))
    return glyphs


def narrow(wide):
    """A 16 x 16 glyph made 8 wide: kept as it is if its ink fits in 8 columns,
    else squeezed by OR of column pairs."""
    rows = [wide[2 * r] << 8 | wide[2 * r + 1] for r in range(16)]
    ink = 0
    for r in rows:
        ink |= r
    if ink:
        left = 16 - ink.bit_length()
        right = 15 - ((ink & -ink).bit_length() - 1)
        width = right - left + 1
        if width <= 8:
            pad = (8 - width) // 2
            return bytes((((r << left) & 0xFFFF) >> 8) >> pad for r in rows)
    out = []
    for r in rows:
        v = 0
        for k in range(8):
            if r >> (15 - 2 * k) & 3:
                v |= 1 << (7 - k)
        out.append(v)
    return bytes(out)


def latin_name(b):
    if b in LATIN_SYMBOLS:
        return "U+%04X %s" % (LATIN_SYMBOLS[b], chr(LATIN_SYMBOLS[b]))
    if chr(b) in PUNCTUATION_NAMES:
        return PUNCTUATION_NAMES[chr(b)]
    if 0x21 <= b <= 0x7E:
        return chr(b)
    if b == 0x20:
        return "space"
    return "blank"


def write_latin_font(path, glyphs):
    with open(path, "w", encoding="utf-8") as f:
        f.write("# Latin font: 8 x 16 glyphs by byte value; ASCII at 0x20..0x7E, PC symbols below\n")
        f.write("# 0x20 and at 0x7F; 0x80..0xFF are never drawn and left blank.\n")
        f.write("# Written by tools/font_gen.py from GNU Unifont; see LICENSE.  One glyph a line,\n")
        f.write("# byte:bits, 16 bytes in hex, top row first, bit 7 leftmost.\n")
        for b in range(128):
            f.write("%02X:%s  # %s\n" % (b, glyphs[b].hex().upper(), latin_name(b)))


# ---------------------------------------------------------------------------
# Output: PNG sheets to look at.

def write_png(path, width, height, rgb_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgb_rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


class Canvas:
    def __init__(self, w, h, bg=(255, 255, 255)):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def rect(self, x, y, w, h, colour):
        for yy in range(max(0, y), min(self.h, y + h)):
            row = self.px[yy]
            for xx in range(max(0, x), min(self.w, x + w)):
                row[xx] = colour

    def save(self, path):
        rows = []
        for row in self.px:
            flat = []
            for c in row:
                flat.extend(c)
            rows.append(flat)
        write_png(path, self.w, self.h, rows)


def draw16(canvas, x, y, scale, colour_of):
    """colour_of(row, col) -> colour or None (leave)."""
    for r in range(16):
        for c in range(16):
            col = colour_of(r, c)
            if col is not None:
                canvas.rect(x + c * scale, y + r * scale, scale, scale, col)


def bit(g, r, c):
    return g >> (255 - (r * 16 + c)) & 1


def jamo_sheet(path, glyph):
    scale, cell = 3, 16 * 3 + 4
    rows = 8 + 4 + 4
    canvas = Canvas(28 * cell + 4, rows * cell + 3 * 8 + 4, (200, 200, 200))
    y = 4
    for kind, sets, per_set, _ in FONTS:
        for s in range(sets):
            for g in range(per_set):
                gl = glyph.get((kind, s, g), 0)
                x = 4 + g * cell
                draw16(canvas, x, y, scale,
                       lambda r, c, gl=gl: (0, 0, 0) if bit(gl, r, c) else (255, 255, 255))
            y += cell
        y += 8
    canvas.save(path)


def compare_sheet(path, glyph, syllables, picks):
    """Per pick: our composed glyph, Unifont's, and the difference (red: Unifont
    has it, we lack it; blue: we have it, Unifont lacks it)."""
    scale = 3
    cell = 16 * scale + 3
    per_row = 8
    n_rows = (len(picks) + per_row - 1) // per_row
    canvas = Canvas(per_row * (3 * cell + 10) + 6, n_rows * (cell + 6) + 6, (200, 200, 200))
    for i, idx in enumerate(picks):
        _, target, parts = syllables[idx]
        ours = compose(glyph, parts)
        x = 6 + (i % per_row) * (3 * cell + 10)
        y = 6 + (i // per_row) * (cell + 6)
        draw16(canvas, x, y, scale, lambda r, c: (0, 0, 0) if bit(ours, r, c) else (255, 255, 255))
        draw16(canvas, x + cell, y, scale,
               lambda r, c: (0, 0, 0) if bit(target, r, c) else (255, 255, 255))

        def diff(r, c):
            a, b = bit(ours, r, c), bit(target, r, c)
            if a and b:
                return (0, 0, 0)
            if b:
                return (230, 0, 0)
            if a:
                return (0, 80, 255)
            return (255, 255, 255)

        draw16(canvas, x + 2 * cell, y, scale, diff)
    canvas.save(path)


# ---------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--unifont", default="/usr/share/unifont/unifont.hex")
    ap.add_argument("--out", default=os.path.join(HERE, "..", "fonts"))
    ap.add_argument("--sheets", default=None, help="folder for PNG sheets to look at")
    args = ap.parse_args()

    unifont = read_unifont(args.unifont)
    syllables = all_syllables(unifont)
    prior = vote_prior(syllables)
    start = initial_guess(syllables, prior)
    report(start, syllables)
    glyph = fit(syllables, {}, prior, start)
    for kind, sets, per_set, _ in FONTS:
        for s in range(sets):
            glyph.setdefault((kind, s, 0), 0)
    diffs = report(glyph, syllables)
    bad = {}
    for i, d in enumerate(diffs):
        if d >= 10:
            for k in syllables[i][2]:
                bad[k] = bad.get(k, 0) + 1
    print(sorted(bad.items(), key=lambda kv: -kv[1])[:15])

    write_jamo_font(os.path.join(args.out, "initial.hex"), "initial", 8, 20, glyph,
                    "Initial consonants: 8 sets x 20 glyphs, glyph 0 blank, the jamo in Johab order.")
    write_jamo_font(os.path.join(args.out, "medial.hex"), "medial", 4, 22, glyph,
                    "Medial vowels: 4 sets x 22 glyphs, glyph 0 blank, the jamo in Johab order.")
    write_jamo_font(os.path.join(args.out, "final.hex"), "final", 4, 28, glyph,
                    "Final consonants: 4 sets x 28 glyphs, glyph 0 blank, the jamo in Johab order.")
    write_latin_font(os.path.join(args.out, "latin.hex"), latin_glyphs(unifont))

    if args.sheets:
        os.makedirs(args.sheets, exist_ok=True)
        jamo_sheet(os.path.join(args.sheets, "jamo.png"), glyph)
        worst = sorted(range(len(diffs)), key=lambda i: -diffs[i])[:48]
        compare_sheet(os.path.join(args.sheets, "worst.png"), glyph, syllables, worst)
        rng = random.Random(1)
        compare_sheet(os.path.join(args.sheets, "sample.png"), glyph, syllables,
                      sorted(rng.sample(range(len(syllables)), 64)))


if __name__ == "__main__":
    main()
