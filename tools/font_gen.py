#!/usr/bin/env python3
"""Builds the game's built-in fonts from GNU Unifont.

Run by hand, offline; the build never runs it.  It writes the text files in fonts/
(one glyph a line, Unifont's hex form) that the build turns into constant arrays:

    latin.hex     8 x 16 glyphs by byte value, 0x00..0x7F (the rest are blank)
    initial.hex   8 sets x 20 glyphs 16 x 16
    medial.hex    4 sets x 22 glyphs 16 x 16
    final.hex     4 sets x 28 glyphs 16 x 16

The jamo glyphs are found by decomposing Unifont's 11,172 precomposed syllables.
Every syllable is the OR of one initial, one medial and one final glyph, the set
of each chosen from the other jamo of the syllable by the console's selection
tables (copied below).  Since the OR works pixel by pixel, each of the 256 pixel
places is fitted on its own: every glyph gets the bit that makes the fewest
syllables differ from Unifont there, by a local search from several starts.  Tiny
prices per pixel break the ties (a stroke that two glyphs could draw goes to the
one it belongs to), vowel glyphs stay near their own strokes and final glyphs
below the vowel, and pieces of three pixels or fewer are forbidden and their
places fitted again until no glyph has one.  Glyphs drawn by hand in
font_gen_corrections.txt are held as drawn and the others fitted around them.
Exactness is not the aim where it costs legibility: the consonants over a
horizontal or compound vowel with a final are then raised to end on row 5 and
held, and the rest fitted again around them, so that no bar lies on them.

The generator prints how far the composed syllables are from Unifont's, over
all 11,172 and over the 2,350 of KS X 1001, in how many syllables the strokes
of two jamo touch where Unifont's stand apart, and in how many fewer separate
pieces show than in Unifont's.  With --sheets it also
writes PNG sheets of every glyph and of composed syllables beside Unifont's, to
look at; --before DIR adds sheets of every syllable that differs from the fonts
in DIR, before and after beside Unifont's.  --measure DIR prints the figures of
the fonts in DIR without making any.

With --bound it also prints a floor under the mean, proved by conflicting
syllables, that no decomposition in these tables can beat.

usage: font_gen.py [--unifont FILE] [--corrections FILE] [--out DIR] [--sheets DIR] [--bound]
                   [--measure DIR] [--before DIR [--pick SYLLABLES]]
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

# The console's set-selection tables (console/glyph.cpp; a test holds this copy to them),
# by initial glyph index (0 = none) ...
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
# What the syllables say about each glyph, before any fitting.

def glyph_users(syllables):
    users = {}
    for idx, (_, _, parts) in enumerate(syllables):
        for key in parts:
            users.setdefault(key, []).append(idx)
    return users


def vote_shares(syllables):
    """Per glyph and pixel: the share of the syllables using the glyph that show
    the pixel, as a list of 256 by bit number."""
    counts, totals = {}, {}
    for _, target, parts in syllables:
        lanes = to_lanes(target)
        for key in parts:
            counts[key] = counts.get(key, 0) + lanes
            totals[key] = totals.get(key, 0) + 1
    return {k: [lane(counts[k], b) / totals[k] for b in range(256)] for k in counts}


def contrast_shapes(votes):
    """Per glyph: the pixels its syllables mostly show while the syllables of the
    other jamo of the same kind and set (the same companions, by the selection
    tables) clearly show them less often.  The strokes that every jamo of a set
    shares drop out, so these are a glyph's own strokes, a little thinned."""
    by_set = {}
    for key in votes:
        if key[2]:
            by_set.setdefault(key[:2], []).append(key)
    shapes = {}
    for keys in by_set.values():
        for key in keys:
            others = [k for k in keys if k != key]
            g = 0
            for b in range(256):
                rest = sum(votes[k][b] for k in others) / len(others)
                if votes[key][b] > 0.5 and votes[key][b] - rest > 0.3:
                    g |= 1 << b
            shapes[key] = g
    return shapes


def strong_shape(votes, key, share=0.8):
    g = 0
    for b in range(256):
        if votes[key][b] > share:
            g |= 1 << b
    return g


def shifted(g, dr, dc):
    out = 0
    for r, c in glyph_pixels(g):
        if 0 <= r + dr < 16 and 0 <= c + dc < 16:
            out |= pixel_bit(r + dr, c + dc)
    return out


def vowel_references(votes):
    """The strokes of each vowel, per medial set.  In sets 1 and 3, which follow
    every consonant but ㄱ, what nearly all of a vowel's syllables show is the
    vowel alone (pieces too small to be a stroke are dropped).  Sets 0 and 2
    follow only ㄱ (and ㅋ), so their syllables cannot tell the vowel's strokes
    from the consonant's; they take the shape of sets 1 and 3, each piece moved
    to where their syllables show it best (after ㄱ Unifont sets a vowel's parts
    a pixel or two apart)."""
    ref = {}
    for (kind, s, v) in votes:
        if kind != "medial" or not v:
            continue
        model = 0
        for piece in components(strong_shape(votes, (kind, s | 1, v))):
            if len(piece) > STRAY_SIZE:
                for r, c in piece:
                    model |= pixel_bit(r, c)
        if s in (1, 3):
            ref[(kind, s, v)] = model
            continue
        here = strong_shape(votes, (kind, s, v))
        out = 0
        for piece in components(model):
            mask = 0
            for r, c in piece:
                mask |= pixel_bit(r, c)
            best = None
            for dr in range(-2, 3):
                for dc in range(-2, 3):
                    m = shifted(mask, dr, dc)
                    score = (m & here).bit_count() - 0.1 * (abs(dr) + abs(dc))
                    if best is None or score > best[0]:
                        best = (score, m)
            out |= best[1]
        ref[(kind, s, v)] = out
    return ref


def neighbourhood(g, radius):
    """The pixels within radius (chessboard distance) of a set pixel of g."""
    out = 0
    for r, c in glyph_pixels(g):
        for rr in range(max(0, r - radius), min(16, r + radius + 1)):
            for cc in range(max(0, c - radius), min(16, c + radius + 1)):
                out |= pixel_bit(rr, cc)
    return out


def components(g):
    """The 8-connected pieces of a glyph, as lists of (row, col)."""
    left = set(glyph_pixels(g))
    pieces = []
    while left:
        stack = [left.pop()]
        piece = list(stack)
        while stack:
            r, c = stack.pop()
            for dr in (-1, 0, 1):
                for dc in (-1, 0, 1):
                    q = (r + dr, c + dc)
                    if q in left:
                        left.remove(q)
                        stack.append(q)
                        piece.append(q)
        pieces.append(piece)
    return pieces


# Unifont's syllables have no piece of fewer than four pixels; a jamo glyph with
# one has a stray.
STRAY_SIZE = 3


def strays(g):
    mask = 0
    for piece in components(g):
        if len(piece) <= STRAY_SIZE:
            for r, c in piece:
                mask |= pixel_bit(r, c)
    return mask


# ---------------------------------------------------------------------------
# Fitting.  Per pixel, the composed syllable is the OR of its glyphs, so each of
# the 256 pixel places is a problem of its own: one bit per glyph, chosen so that
# as few syllables as possible differ from Unifont at that place.
#
# Counting is done in 256 lanes of 16 bits of one big int, so that one addition
# counts all places at once.

LANE = 16
_LANE_BYTE = []
for _b in range(256):
    _v = 0
    for _k in range(8):
        if _b >> _k & 1:
            _v |= 1 << (_k * LANE)
    _LANE_BYTE.append(_v)


def to_lanes(mask):
    v = 0
    for k, byte in enumerate(mask.to_bytes(32, "little")):
        if byte:
            v |= _LANE_BYTE[byte] << (k * 8 * LANE)
    return v


def lane(v, bit):
    return (v >> (bit * LANE)) & 0xFFFF


def quick_fit(syllables, rounds=30, seed=0):
    """Coordinate descent over whole glyphs, all places at once: each glyph in
    turn takes the pixels for which more of its syllables (those whose other
    glyphs leave the place clear) want the pixel than refuse it.  Quick, but it
    stops at the first local optimum; it serves as one start for the search."""
    users = glyph_users(syllables)
    keys = sorted(users)
    glyph = {k: 0 for k in keys}
    rng = random.Random(seed)
    for _ in range(rounds):
        changed = 0
        order = keys[:]
        rng.shuffle(order)
        for key in order:
            want = refuse = 0
            for idx in users[key]:
                _, target, parts = syllables[idx]
                others = 0
                for k in parts:
                    if k != key:
                        others |= glyph[k]
                free = FULL & ~others
                want += to_lanes(free & target)
                refuse += to_lanes(free & ~target)
            new = 0
            for b in range(256):
                if lane(want, b) > lane(refuse, b):
                    new |= 1 << b
            if new != glyph[key]:
                glyph[key] = new
                changed += 1
        if not changed:
            break
    return glyph


# Initial set 7 serves every compound vowel with a final, but Unifont sets the
# consonant lower over ㅘ ㅙ ㅚ ㅢ than over ㅝ ㅞ ㅟ; no OR of glyphs can do
# both.  The first fit takes the place over the four vowels of the first group
# (the syllables of the second count for less), so that the consonant keeps one
# clean shape instead of a blur of both places; decompose then raises it to
# end on RAISED_BOTTOM_ROW.  Before that step, any weight up to 1.2 gave the same
# fit (81.6 % exact, mean 3.38 without hand corrections); from about 1.35 the
# consonant moved up to the second group's place and the first group paid
# (79.1 %, mean 4.22).  Letting vowel and final glyphs draw anywhere, and
# keeping stray pixels, brings the mean down to 2.92 at 70.8 % exact, close to
# the floor that --bound proves (2.90), but with blurred strokes.
SECOND_GROUP = set("ㅝㅞㅟ")
SECOND_GROUP_WEIGHT = 0.1

# The price of a pixel, far below one syllable of error so that it only breaks
# ties: cheap on the glyph's reference shape, dear elsewhere, so a pixel that
# several glyphs could draw goes to the one whose stroke it is.
PIXEL_PRICE = 1.0 / 4096


def syllable_weight(cp):
    n = cp - 0xAC00
    V, T = (n % (21 * 28)) // 28, n % 28
    return SECOND_GROUP_WEIGHT if T and MEDIALS[V] in SECOND_GROUP else 1.0


class Problem:
    """The syllables as glyph numbers: parts[s] the glyphs of syllable s,
    users[g] the syllables using glyph g, neighbours[g] the glyphs sharing one
    with g, weight[s] what an error in syllable s counts."""

    def __init__(self, syllables):
        keys = sorted({k for _, _, parts in syllables for k in parts})
        self.keys = keys
        number = {k: i for i, k in enumerate(keys)}
        self.parts = [tuple(number[k] for k in parts) for _, _, parts in syllables]
        self.targets = [t for _, t, _ in syllables]
        self.weight = [syllable_weight(cp) for cp, _, _ in syllables]
        self.users = [[] for _ in keys]
        for s, ps in enumerate(self.parts):
            for g in ps:
                self.users[g].append(s)
        neighbours = [set() for _ in keys]
        for ps in self.parts:
            for g in ps:
                neighbours[g].update(ps)
        self.neighbours = [sorted(n - {g}) for g, n in enumerate(neighbours)]


def solve_place(pb, t, price, allowed, fixed, start, rng):
    """Local search for one place.  t[s]: Unifont's bit for syllable s;
    price[g]: the tie-break price of the pixel in glyph g; allowed[g]: whether g
    may have it; fixed[g]: None, or the bit g must have.  Single flips first, then
    compound moves: flip one glyph, let its neighbours settle greedily, keep the
    result if the whole is better (this moves a pixel from one glyph to the many
    that could draw it instead, and back).  Returns (bits, cost)."""
    users, parts, w = pb.users, pb.parts, pb.weight
    n = len(users)
    x = [0] * n
    for g in range(n):
        x[g] = fixed[g] if fixed[g] is not None else (1 if start[g] and allowed[g] else 0)
    cnt = [0] * len(parts)
    for s, ps in enumerate(parts):
        c = 0
        for g in ps:
            c += x[g]
        cnt[s] = c

    def delta(g):
        d = 0.0
        if x[g]:
            for s in users[g]:
                if cnt[s] == 1:
                    d += w[s] if t[s] else -w[s]
            return d - price[g]
        for s in users[g]:
            if cnt[s] == 0:
                d += -w[s] if t[s] else w[s]
        return d + price[g]

    def flip(g):
        x[g] ^= 1
        step = 1 if x[g] else -1
        for s in users[g]:
            cnt[s] += step

    # The glyphs free to change; of those off the place, only ones with a
    # syllable that shows the pixel can gain from it.
    movable = [g for g in range(n) if fixed[g] is None and allowed[g]]
    for g in range(n):
        if fixed[g] is None and x[g] and not allowed[g]:
            flip(g)
    movable_set = set(movable)

    def settle(cands):
        total = 0.0
        improved = True
        while improved:
            improved = False
            for g in cands:
                d = delta(g)
                if d < -1e-12:
                    flip(g)
                    total += d
                    improved = True
        return total

    settle(movable)
    for _ in range(8):
        better = False
        order = movable[:]
        rng.shuffle(order)
        for a in order:
            d = delta(a)
            before = x[:]
            flip(a)
            d += settle([g for g in pb.neighbours[a] if g in movable_set])
            if d < -1e-12:
                better = True
                settle(movable)
            else:
                for g in range(n):
                    if x[g] != before[g]:
                        flip(g)
        if not better:
            break
    cost = 0.0
    for s in range(len(parts)):
        if (cnt[s] > 0) != bool(t[s]):
            cost += w[s]
    for g in range(n):
        if x[g]:
            cost += price[g]
    return x, cost


def search(pb, prices, zones, fixed, starts, forbidden, places, solution, seed=0):
    """The best of several starts, place by place.  prices: {key: 256 prices};
    zones: {key: mask the glyph must stay in}; fixed: {key: glyph held as it is};
    starts: [{key: glyph}]; forbidden: {key: mask}.  Re-solves the given places
    of solution ({key: glyph}) and returns the new solution."""
    rng = random.Random(seed)
    glyph = dict(solution)
    for b in places:
        t = [tg >> b & 1 for tg in pb.targets]
        price = [prices[k][b] for k in pb.keys]
        allowed = [bool(zones[k] >> b & 1) and not forbidden.get(k, 0) >> b & 1 for k in pb.keys]
        held = [(fixed[k] >> b & 1) if k in fixed else None for k in pb.keys]
        best = None
        for st in starts:
            x, cost = solve_place(pb, t, price, allowed, held, [st.get(k, 0) >> b & 1 for k in pb.keys], rng)
            if best is None or cost < best[1] - 1e-12:
                best = (x, cost)
        mask = 1 << b
        for g, k in enumerate(pb.keys):
            glyph[k] = (glyph[k] | mask) if best[0][g] else (glyph[k] & ~mask)
    return glyph


# A vowel glyph keeps within this many pixels of its strokes, and a final glyph
# to the rows from this one down, so that neither takes over strokes of the others.
ZONE_RADIUS = 1
FINAL_TOP_ROW = 10


def decompose(syllables, corrections, log=sys.stdout):
    """The whole fit: prices and zones from the reference shapes, a fit from
    three starts, then the consonants of initial sets 6 and 7 raised and held and
    everything else fitted again.  corrections: {key: glyph} held as drawn by hand."""
    votes = vote_shares(syllables)
    contrast = contrast_shapes(votes)
    vowel_ref = vowel_references(votes)
    prices, zones = {}, {}
    for key in votes:
        row = []
        ref = vowel_ref.get(key, 0)
        for b in range(256):
            if ref >> b & 1 and key[1] in (0, 2):
                # A vowel stroke of sets 0 and 2 goes to the vowel even where the
                # consonant that always comes with it could draw it.
                row.append(-PIXEL_PRICE / 2)
            else:
                row.append(PIXEL_PRICE * (1.0 - 0.5 * votes[key][b]))
        prices[key] = row
        if key[0] == "medial" and key[1] == 2:
            # Set 2 follows only ㄱ with a final, as initial set 7's ㄱ serves only
            # syllables with set 2: these vowels may draw the ㄱ where Unifont
            # puts it over them (higher over ㅝ ㅞ ㅟ than over ㅘ ㅙ ㅚ ㅢ).
            zones[key] = FULL
        elif key[0] == "medial":
            zones[key] = neighbourhood(ref, ZONE_RADIUS)
        elif key[0] == "final":
            zones[key] = FULL >> (16 * FINAL_TOP_ROW)
        else:
            zones[key] = FULL
    pb = Problem(syllables)
    held = dict(corrections)
    glyph = fit(pb, prices, zones, held, [{}, contrast, quick_fit(syllables)], log)
    # The consonants over a horizontal or compound vowel with a final (sets 6
    # and 7) end on row 5, so that a bar on row 7 (ㅜ ㅠ, ㅝ ㅞ ㅟ) finds a free
    # row under them: Unifont sets some lower over ㅗ ㅛ ㅡ, and all over ㅘ ㅙ ㅚ ㅢ,
    # where the fit put them.  Those that reach lower are raised, but for ㄱ,
    # whose vowels of medial set 2 follow no other consonant and may draw the
    # lower end of its stem, which is cut off; then everything else is fitted
    # again around them.
    for key in pb.keys:
        if key[:2] in (("initial", 6), ("initial", 7)) and key not in corrections and glyph[key]:
            bottom = max(r for r, _ in glyph_pixels(glyph[key]))
            if bottom <= RAISED_BOTTOM_ROW:
                continue
            if key[2] == 1:
                held[key] = glyph[key] & ~(FULL >> (16 * (RAISED_BOTTOM_ROW + 1)))
            else:
                held[key] = shifted(glyph[key], RAISED_BOTTOM_ROW - bottom, 0)
    if len(held) > len(corrections):
        glyph = fit(pb, prices, zones, held, [glyph, {}], log)
    return glyph


# The lowest row of a consonant over a horizontal or compound vowel with a
# final: ㅜ ㅠ ㅝ ㅞ ㅟ draw their bar a row below it, on row 7, and ㅝ ㅞ ㅟ a
# stem on row 8 and a free row over the finals, which begin on row 10.
RAISED_BOTTOM_ROW = 5


def fit(pb, prices, zones, held, starts, log):
    """A search of every place from the starts, then strays removed and their
    places searched again until no glyph has one.  held: {key: glyph} kept as it is."""
    glyph = {k: 0 for k in pb.keys}
    glyph = search(pb, prices, zones, held, starts, {}, range(256), glyph)
    forbidden = {}
    for round_no in range(20):
        places = 0
        found = 0
        for key in pb.keys:
            if key in held:
                continue
            m = strays(glyph[key])
            if m:
                forbidden[key] = forbidden.get(key, 0) | m
                places |= m
                found += 1
        print("cleanup round %d: %d glyphs with strays" % (round_no + 1, found), file=log)
        if not found:
            break
        glyph = search(pb, prices, zones, held, [glyph, {}], forbidden,
                       [b for b in range(256) if places >> b & 1], glyph, seed=round_no + 1)
    return glyph


def lower_bound(syllables, trials=3, seed=0):
    """A floor under the differing pixels of ANY jamo font in these tables.
    At one place, take a syllable B that shows the pixel and, for each glyph g
    of B, a syllable Z_g using g that does not: whatever the bits, one of them
    is wrong (B lacks the pixel, or a Z_g gets it from g).  Such certificates
    that share no syllable each add one; they are packed greedily per place,
    the best of a few orders kept.  Returns the total over all places."""
    pb = Problem(syllables)
    rng = random.Random(seed)
    total = 0
    for b in range(256):
        t = [tg >> b & 1 for tg in pb.targets]
        refusers = [[s for s in pb.users[g] if not t[s]] for g in range(len(pb.keys))]
        shown = [s for s in range(len(t)) if t[s]]
        best = 0
        for _ in range(trials):
            rng.shuffle(shown)
            # Syllables with the fewest refusers to pair with go first.
            shown.sort(key=lambda s: min(len(refusers[g]) for g in pb.parts[s]))
            used, found = set(), 0
            for B in shown:
                if B in used:
                    continue
                mine = set(pb.parts[B])
                pick = []
                for g in pb.parts[B]:
                    if any(g in pb.parts[z] for z in pick):
                        continue
                    free = [z for z in refusers[g] if z not in used]
                    if not free:
                        break
                    # One that refuses for several of B's glyphs at once saves syllables.
                    pick.append(max(free, key=lambda z: (len(mine & set(pb.parts[z])), rng.random())))
                else:
                    used.add(B)
                    used.update(pick)
                    found += 1
            best = max(best, found)
        total += best
    return total


def compose(glyph, parts):
    g = 0
    for k in parts:
        g |= glyph.get(k, 0)
    return g


# ---------------------------------------------------------------------------
# Touching strokes.  Two jamo of a syllable read as one stroke, or as another
# jamo (ㅇ sitting on the bar of ㅝ reads as ㅁ), when their pixels meet.  In
# Unifont's syllables the jamo mostly stand a pixel apart; where they meet
# there, they may meet in ours.

def grown(g):
    """g with every pixel 8-adjacent to one of its pixels."""
    left = (g << 1) & ~_COLUMN_MASK[15] & FULL  # a pixel moved one column left
    right = (g >> 1) & ~_COLUMN_MASK[0]
    wide = g | left | right
    return (wide | (wide << 16) | (wide >> 16)) & FULL


_COLUMN_MASK = [sum(pixel_bit(r, c) for r in range(16)) for c in range(16)]


def masks(pieces):
    out = []
    for piece in pieces:
        m = 0
        for r, c in piece:
            m |= pixel_bit(r, c)
        out.append(m)
    return out


def piece_of(stroke, pieces):
    """The pieces of a Unifont syllable that draw one stroke of ours: those that
    share most pixels with it, or, for a stroke that shares none, the nearest."""
    shared = [(stroke & p).bit_count() for p in pieces]
    most = max(shared, default=0)
    if most:
        return {i for i, n in enumerate(shared) if n == most}
    g = stroke
    while g != FULL:
        g = grown(g)
        near = {i for i, p in enumerate(pieces) if g & p}
        if near:
            return near
    return set()


def touching(glyph, target, parts):
    """The pairs of jamo that meet in our composed syllable where Unifont's keeps
    them apart, as [(part, part)]: a stroke (8-connected piece) of one jamo glyph
    is 8-adjacent to, or overlaps, a stroke of another, and the two are drawn by
    different pieces of Unifont's syllable.  A syllable equal to Unifont's has none."""
    pieces = masks(components(target))
    strokes = [masks(components(glyph.get(k, 0))) for k in parts]
    found = []
    for a in range(len(parts)):
        for b in range(a + 1, len(parts)):
            if any(grown(sa) & sb and not piece_of(sa, pieces) & piece_of(sb, pieces)
                   for sa in strokes[a] for sb in strokes[b]):
                found.append((parts[a], parts[b]))
    return found


def ks_x_1001():
    """The code points of the 2,350 syllables of KS X 1001 (EUC-KR 0xB0A1..0xC8FE)."""
    return {ord(bytes([hi, lo]).decode("euc_kr")) for hi in range(0xB0, 0xC9) for lo in range(0xA1, 0xFF)}


def report(glyph, syllables, out=sys.stdout):
    """Prints how far the composed syllables are from Unifont's, over all of them
    and over the 2,350 of KS X 1001; returns the differing pixels and the
    touching pairs of each syllable."""
    diffs = [(compose(glyph, parts) ^ target).bit_count() for _, target, parts in syllables]
    touches = [touching(glyph, target, parts) for _, target, parts in syllables]
    # Strokes that meet inside one jamo glyph, or several at once, show as a
    # syllable of fewer pieces than Unifont's.
    merged = [len(components(compose(glyph, parts))) < len(components(target)) for _, target, parts in syllables]
    common = ks_x_1001()
    for name, chosen in (("all", range(len(syllables))),
                         ("KS X 1001", [i for i, (cp, _, _) in enumerate(syllables) if cp in common])):
        ds = [diffs[i] for i in chosen]
        worst = max(ds)
        worst_cp = [syllables[i][0] for i in chosen if diffs[i] == worst]
        touched = [syllables[i][0] for i in chosen if touches[i]]
        print("%s, %d syllables: exact %d (%.1f %%), mean %.3f differing pixels, worst %d (%s)" % (
            name, len(ds), ds.count(0), 100.0 * ds.count(0) / len(ds), sum(ds) / len(ds), worst,
            " ".join(chr(c) for c in worst_cp[:10])), file=out)
        print("  strokes that touch where Unifont's stand apart: %d syllables (%s%s)" % (
            len(touched), " ".join(chr(c) for c in touched[:30]), " ..." if len(touched) > 30 else ""),
            file=out)
        fewer = [syllables[i][0] for i in chosen if merged[i]]
        print("  fewer separate pieces than Unifont's: %d syllables (%s%s)" % (
            len(fewer), " ".join(chr(c) for c in fewer[:30]), " ..." if len(fewer) > 30 else ""), file=out)
    hist = {}
    for d in diffs:
        hist[min(d, 10)] = hist.get(min(d, 10), 0) + 1
    print("histogram: " + " ".join("%s%s:%d" % (k, "+" if k == 10 else "", hist[k]) for k in sorted(hist)),
          file=out)
    groups = {}
    for (cp, _, _), d, t in zip(syllables, diffs, touches):
        n = cp - 0xAC00
        V, T = (n % 588) // 28, n % 28
        g = groups.setdefault(MEDIALS[V] + ("+final" if T else ""), [0, 0, 0, 0])
        g[0] += 1
        g[1] += d == 0
        g[2] += d
        g[3] += bool(t)
    print("by vowel (exact/all, mean, touching): " + ", ".join(
        "%s %d/%d %.1f %d" % (k, v[1], v[0], v[2] / v[0], v[3]) for k, v in sorted(groups.items())
        if v[1] < v[0] or v[3]), file=out)
    pairs = {}
    for t in touches:
        for a, b in t:
            pair = "%s %d %s + %s %d %s" % (a[0], a[1], jamo_name(a[0], a[2]), b[0], b[1], jamo_name(b[0], b[2]))
            pairs[pair] = pairs.get(pair, 0) + 1
    print("touching glyph pairs (syllables): " + ", ".join(
        "%s (%d)" % kv for kv in sorted(pairs.items(), key=lambda kv: -kv[1])[:40]), file=out)
    left = sum(strays(g) != 0 for g in glyph.values())
    print("glyphs with a stray piece (<= %d pixels): %d" % (STRAY_SIZE, left), file=out)
    return diffs, touches


# ---------------------------------------------------------------------------
# Output: the font text files.

def jamo_name(kind, g):
    names = {"initial": INITIALS, "medial": MEDIALS, "final": FINALS}[kind]
    return "blank" if g == 0 else names[g - 1]


def set_use(kind, s):
    """Which syllables a set serves, read from the selection tables."""
    def listed(table, names):
        return "".join(names[i - 1] for i in range(1, len(table)) if table[i] == s)

    if kind == "initial":
        bare, full = listed(INITIAL_SET_NO_FINAL, MEDIALS), listed(INITIAL_SET_WITH_FINAL, MEDIALS)
        what = "before " + (bare + " without a final" if bare else full + " with a final")
        return what + (", and with no vowel" if s == 0 else "")
    if kind == "medial":
        bare, full = listed(MEDIAL_SET_NO_FINAL, INITIALS), listed(MEDIAL_SET_WITH_FINAL, INITIALS)
        what = "after " + (bare + " without a final" if bare else full + " with a final")
        return what + (", and with no initial" if s == 0 else "")
    return "after " + listed(FINAL_SET, MEDIALS) + (", and with no vowel" if s == 0 else "")


def write_jamo_font(path, kind, sets, per_set, glyph, title):
    with open(path, "w", encoding="utf-8") as f:
        f.write("# %s\n" % title)
        f.write("# Written by tools/font_gen.py from GNU Unifont; see LICENSE.  One glyph a line,\n")
        f.write("# set/glyph:bits, 16 x 16, 32 bytes in hex, two a row, top row first, bit 7 leftmost.\n")
        for s in range(sets):
            f.write("# set %d: %s\n" % (s, set_use(kind, s)))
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


def jamo_sheet(path, glyph, kind, sets, per_set):
    """Every glyph of one jamo font, a set a row."""
    scale, cell = 4, 16 * 4 + 4
    canvas = Canvas(per_set * cell + 4, sets * cell + 4, (200, 200, 200))
    for s in range(sets):
        for g in range(per_set):
            gl = glyph.get((kind, s, g), 0)
            draw16(canvas, 4 + g * cell, 4 + s * cell, scale,
                   lambda r, c, gl=gl: (0, 0, 0) if bit(gl, r, c) else (255, 255, 255))
    canvas.save(path)


def latin_sheet(path, glyphs):
    """The Latin font, 16 glyphs a row, 0x00..0x7F."""
    scale, cw, ch = 4, 8 * 4 + 4, 16 * 4 + 4
    canvas = Canvas(16 * cw + 4, 8 * ch + 4, (200, 200, 200))
    for b in range(128):
        x, y = 4 + (b % 16) * cw, 4 + (b // 16) * ch
        for r in range(16):
            for c in range(8):
                on = glyphs[b][r] >> (7 - c) & 1
                canvas.rect(x + c * scale, y + r * scale, scale, scale, (0, 0, 0) if on else (255, 255, 255))
    canvas.save(path)


# The sheets of picked syllables: three glyphs a pick, side by side at three
# times their size, and eight picks a row.
PICK_SCALE = 3
PICK_CELL = 16 * PICK_SCALE + 3
PICKS_PER_ROW = 8


def pick_sheet(count, background):
    """A canvas for `count` picks, and each pick's top left corner."""
    width, height = 3 * PICK_CELL + 10, PICK_CELL + 6
    n_rows = (count + PICKS_PER_ROW - 1) // PICKS_PER_ROW
    canvas = Canvas(PICKS_PER_ROW * width + 6, n_rows * height + 6, background)
    corners = [(6 + (i % PICKS_PER_ROW) * width, 6 + (i // PICKS_PER_ROW) * height) for i in range(count)]
    return canvas, corners


def compare_sheet(path, glyph, syllables, picks):
    """Per pick: our composed glyph, Unifont's, and the difference (red: Unifont
    has it, we lack it; blue: we have it, Unifont lacks it)."""
    scale, cell = PICK_SCALE, PICK_CELL
    canvas, corners = pick_sheet(len(picks), (200, 200, 200))
    for idx, (x, y) in zip(picks, corners):
        _, target, parts = syllables[idx]
        ours = compose(glyph, parts)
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

def read_corrections(path):
    """{key: glyph} from the corrections file: blocks of a line "kind set jamo"
    and 16 rows of 16 '#' (pixel) or '.' (none); lines starting "# " outside
    blocks and blank lines are comments."""
    names = {"initial": INITIALS, "medial": MEDIALS, "final": FINALS}
    glyphs = {}
    if not os.path.exists(path):
        return glyphs
    with open(path, encoding="utf-8") as f:
        lines = [ln.rstrip("\n") for ln in f]
    i = 0
    while i < len(lines):
        line = lines[i].strip()
        i += 1
        if not line or line == "#" or line.startswith("# "):
            continue
        kind, s, jamo = line.split()
        key = (kind, int(s), names[kind].index(jamo) + 1)
        g = 0
        for r in range(16):
            row = lines[i + r].strip()
            if len(row) != 16 or set(row) - set("#."):
                sys.exit("%s: line %d: 16 of '#' or '.' expected" % (path, i + r + 1))
            for c, ch in enumerate(row):
                if ch == "#":
                    g |= pixel_bit(r, c)
        i += 16
        glyphs[key] = g
    return glyphs


def read_jamo_fonts(folder):
    """{key: glyph} from initial.hex, medial.hex and final.hex in folder, as
    write_jamo_font writes them."""
    glyph = {}
    for kind, _, _, _ in FONTS:
        with open(os.path.join(folder, kind + ".hex"), encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                place, rest = line.split(":", 1)
                s, g = place.split("/")
                glyph[(kind, int(s), int(g))] = int(rest.split()[0], 16)
    return glyph


def before_after_sheet(path, before, after, syllables, picks):
    """Per pick: ours before, ours after and Unifont's, side by side."""
    scale, cell = PICK_SCALE, PICK_CELL
    canvas, corners = pick_sheet(len(picks), (170, 170, 170))
    for idx, (x, y) in zip(picks, corners):
        _, target, parts = syllables[idx]
        for j, g in enumerate((compose(before, parts), compose(after, parts), target)):
            ink = ((120, 0, 0), (0, 0, 0), (0, 0, 120))[j]
            draw16(canvas, x + j * cell, y, scale,
                   lambda r, c, g=g, ink=ink: ink if bit(g, r, c) else (255, 255, 255))
    canvas.save(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--unifont", default="/usr/share/unifont/unifont.hex")
    ap.add_argument("--corrections", default=os.path.join(HERE, "font_gen_corrections.txt"))
    ap.add_argument("--out", default=os.path.join(HERE, "..", "fonts"))
    ap.add_argument("--sheets", default=None, help="folder for PNG sheets to look at")
    ap.add_argument("--bound", action="store_true",
                    help="also print a floor under the mean that no font in these tables can beat (minutes)")
    ap.add_argument("--measure", metavar="DIR", default=None,
                    help="measure the jamo fonts in DIR (initial.hex, ...) instead of making fonts")
    ap.add_argument("--before", metavar="DIR", default=None,
                    help="with --sheets: also draw the syllables that change, from the fonts in DIR to the new")
    ap.add_argument("--pick", default="",
                    help="with --before: syllables to draw first on the before/after sheets")
    args = ap.parse_args()

    unifont = read_unifont(args.unifont)
    syllables = all_syllables(unifont)
    if args.measure:
        glyph = read_jamo_fonts(args.measure)
    else:
        glyph = decompose(syllables, read_corrections(args.corrections))
    for kind, sets, per_set, _ in FONTS:
        for s in range(sets):
            glyph[(kind, s, 0)] = 0
    diffs, touches = report(glyph, syllables)
    if args.bound:
        floor = lower_bound(syllables)
        print("floor:     %.3f differing pixels (%d) for any font in these tables" % (
            floor / len(syllables), floor))

    latin = latin_glyphs(unifont)
    if not args.measure:
        write_jamo_font(os.path.join(args.out, "initial.hex"), "initial", 8, 20, glyph,
                        "Initial consonants: 8 sets x 20 glyphs, glyph 0 blank, the jamo in Johab order.")
        write_jamo_font(os.path.join(args.out, "medial.hex"), "medial", 4, 22, glyph,
                        "Medial vowels: 4 sets x 22 glyphs, glyph 0 blank, the jamo in Johab order.")
        write_jamo_font(os.path.join(args.out, "final.hex"), "final", 4, 28, glyph,
                        "Final consonants: 4 sets x 28 glyphs, glyph 0 blank, the jamo in Johab order.")
        write_latin_font(os.path.join(args.out, "latin.hex"), latin)

    if args.sheets:
        os.makedirs(args.sheets, exist_ok=True)
        latin_sheet(os.path.join(args.sheets, "latin.png"), latin)
        for kind, sets, per_set, _ in FONTS:
            jamo_sheet(os.path.join(args.sheets, kind + ".png"), glyph, kind, sets, per_set)
        worst = sorted(range(len(diffs)), key=lambda i: -diffs[i])[:48]
        compare_sheet(os.path.join(args.sheets, "worst.png"), glyph, syllables, worst)
        rng = random.Random(1)
        compare_sheet(os.path.join(args.sheets, "sample.png"), glyph, syllables,
                      sorted(rng.sample(range(len(syllables)), 64)))
        touched = [i for i, t in enumerate(touches) if t]
        compare_sheet(os.path.join(args.sheets, "touching.png"), glyph, syllables, touched[:160])
        if args.before:
            before = read_jamo_fonts(args.before)
            first = [ord(ch) - 0xAC00 for ch in args.pick if 0xAC00 <= ord(ch) <= 0xD7A3]
            changed = [i for i, (_, _, parts) in enumerate(syllables)
                       if compose(before, parts) != compose(glyph, parts) and i not in first]
            common = ks_x_1001()
            changed.sort(key=lambda i: syllables[i][0] not in common)
            for n in range(0, 4):
                chunk = (first + changed)[n * 160:(n + 1) * 160]
                if chunk:
                    before_after_sheet(os.path.join(args.sheets, "before_after_%d.png" % (n + 1)),
                                       before, glyph, syllables, chunk)


if __name__ == "__main__":
    main()
