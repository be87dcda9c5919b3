#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into corpus/<target>/ (run from anywhere;
the data files are taken from data/). The seeds are committed; this shows how they were
made and makes them again: python3 fuzz/seeds.py"""
import os

here = os.path.dirname(os.path.abspath(__file__))
top = os.path.dirname(here)


def write(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def johab(text):
    """Modern syllables and ASCII as Johab bytes."""
    initial = [2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20]
    medial = [3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29]
    final = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26,
             27, 28, 29]
    out = bytearray()
    for ch in text:
        c = ord(ch)
        if c < 0x80:
            out.append(c)
        else:
            s = c - 0xAC00
            code = 0x8000 | initial[s // 588] << 10 | medial[s // 28 % 21] << 5 | final[s % 28]
            out += bytes([code >> 8, code & 0xFF])
    return bytes(out)


def save_line(numbers):
    line = b""
    for k, n in enumerate(numbers):
        line += (b"-" if n < 0 else b" ") + str(abs(n)).encode() + b" "
        if k + 1 < len(numbers):
            line += b" " * (14 - len(line) % 14)
    return line + b"\r\n"


# items: the selector byte (0 pl.dat, 1 game.dat, 2 quadh.sav), then the file.
for name, selector in (("pl.dat", 0), ("game.dat", 1)):
    with open(os.path.join(top, "data", name), "rb") as f:
        write("items", name, bytes([selector]) + f.read())
save = b"".join(save_line([i % 7, i % 3, i, 0]) for i in range(16))
save += save_line([500, 120, 300, 0, 6000]) + save_line([3, 0, 17, 5, 2])
write("items", "quadh.sav", b"\x02" + save)
write("items", "forms", b"\x00" + b'"  A, B  ",  x  ,7.5,6.5,abc,1E2,-2.5D1,+3,\r\n\r\n\x1aafter')
write("items", "overflow", b"\x02" + b"1,2\n3 4\r\n" + b"32767.5 " + b"\"q\"" + b"\x00 -32768")

# text: mode (bit 0 print_text, bit 1 stray window), column and row (16 bits, low byte
# first), colours (foreground low, background high), the text.
def text_seed(mode, column, row, colours, text):
    return bytes([mode, column & 0xFF, (column >> 8) & 0xFF, row & 0xFF, (row >> 8) & 0xFF, colours]) + text


write("text", "hangul", text_seed(0, 10, 10, 0x8F, johab("자료를 읽습니다. ABC 뷁") + b"\x88"))
write("text", "edge", text_seed(0, 79, 30, 0x1E, johab("한") + b"\x00\x1f\x7f\xff"))
write("text", "breaks", text_seed(1, 1, 29, 0x8F, b"A\\nB\\n" + johab("가") + b"\\n\\n\x88\\n" + b"C"))
write("text", "offscreen", text_seed(3, -5, 31, 0x70, b"\\n" + johab("글") * 50))


# paint: width (bit 0: 16), colours (foreground low, background high), x and y (16 bits, low
# byte first), the bitmap.
def paint_seed(width, colours, x, y, bits):
    return bytes([width, colours, x & 0xFF, (x >> 8) & 0xFF, y & 0xFF, (y >> 8) & 0xFF]) + bits


write("paint", "syllable", paint_seed(1, 0x1F, 320, 240, bytes(range(0, 256, 8))))
write("paint", "latin", paint_seed(0, 0x70, 3, 17, bytes([0x80, 0x01, 0xC3, 0x3C, 0xFF, 0x00, 0xAA, 0x55] * 2)))
write("paint", "clipped", paint_seed(1, 0x4E, -5 & 0xFFFF, 470, bytes([0xFF, 0x0F] * 16)))


# read_line: per call max_length - 3, column, row, colours, an initial-text selector (0:
# empty), then keys of three bytes each (see fuzz_host.cpp).
def key(kind, byte=0, shift=0, caps=False, step=1):
    return bytes([kind, byte, shift | (4 if caps else 0) | step << 3])


def letters(word, shift=0, caps=False):
    return b"".join(key(1, ord(c) - ord("a"), shift, caps) for c in word)


enter = key(0xF8)
mode_key = key(6, shift=2)
backspace = key(5)
write("read_line", "english", bytes([2, 10, 20, 0x8F, 0]) + letters("abcd") + key(4, ord("1")) + enter)
write("read_line", "korean", bytes([37, 1, 5, 0x8F, 0]) + mode_key + letters("efrkdhkrksk") +
      backspace * 4 + key(1, 17, shift=1) + key(4, ord("7")) + key(7, 0x48) + enter +
      bytes([8, 3, 6, 0x1E, 1]) + letters("rr") + key(1, 10, caps=True) + key(0, step=25) + enter)
write("read_line", "limits", bytes([0, 1, 1, 0x70, 3 | 5 << 2]) + b"ab\x88\x61\x90" + letters("rk") +
      backspace * 3 + mode_key + key(4, 0x85) + enter)

# key_script: bit 0 of the first byte allows shot:, the rest is the script.
write("key_script", "tokens", b"\x01" + b'''# every kind of token
Space "1" Enter "Hello, World!" r 7 . A ? "" # comment
Backspace Tab Esc Up Down Left Right Home End PgUp PgDn Ins Del F1 F12
LShift+K RShift+1 Ctrl+H Ctrl+Up Alt+X LShift+Space CapsLock wait:0.25 wait:3 shot:title-1
''')
write("key_script", "faults", b"\x00" + b'Enter\n"1"Enter\nshot:x\n')

# game: byte 0 picks the hostile file (bits 0-1) and what stands there (bits 2-4), bit 5
# plants stale temporaries; two bytes of length, the file, then keys (one byte each, kind
# 4, and Enter).
def game_keys(text):
    return b"".join(key(0xF8) if c == "\n" else key(4, ord(c)) for c in text)


def game_input(file, kind, content=b"", stale=False):
    return bytes([file | kind << 2 | (0x20 if stale else 0), len(content) & 255, len(content) >> 8]) + content


titles = "    "  # the two loading screens and the two titles
new_game = titles + "1\n1\n "
with open(os.path.join(top, "tests", "scenarios", "save-and-resume.sav"), "rb") as f:
    a_save = f.read()
with open(os.path.join(top, "data", "game.dat"), "rb") as f:
    catalogue = f.read()
write("game", "new-save-resume", game_input(2, 0) + game_keys(new_game + "7\n8\n2\n3\n\n3\n "))
write("game", "buy-operate-save", game_input(0, 4) + game_keys(" "))
write("game", "resume-scout", game_input(2, 0, a_save, True) + game_keys(titles + "2\n5\n1\n \n6\n1\n \n3\n\n7\n8\n3\n "))
write("game", "buy-and-save", game_input(1, 0, catalogue[:2000]) + game_keys(new_game + "2\n1\n3\n 1\n 7\n8\n3\n "))
write("game", "save-folder", game_input(2, 5) + game_keys(titles + "2\n "))
write("game", "pl-fifo", game_input(0, 6) + game_keys("  "))
write("game", "zero-link", game_input(1, 7) + game_keys("  "))

# johab: the first byte picks from_utf8, to_utf8, datconv to-johab or datconv to-utf8.
with open(os.path.join(top, "data", "pl.txt"), "rb") as f:
    write("johab", "datconv-to-johab", b"\x02" + f.read()[:1500])
write("johab", "datconv-to-utf8", b"\x03" + catalogue[:1500])
write("johab", "utf8", b"\x00" + "최강 쿼드홀 ㄱㅏ\u3000abc".encode())
write("johab", "johab", b"\x01" + bytes([0x88, 0x61, 0x41, 0x84, 0x41, 0xFF]))

# trace: the state's numbers, then the line's bytes.
write("trace", "state", bytes(range(256)) * 2 + b"abc")
write("trace", "text", bytes(200) + bytes([0x88, 0x61, 0x22, 0x5C, 0x0A, 0x80]))

# command_line: arguments split at NUL bytes.
for i, arguments in enumerate([["--headless", "--keys", "a.keys", "--trace", "-", "--shots", "pics"],
                               ["--record", "r.keys", "--scale", "3", "--fullscreen"], ["--scale", "99999"],
                               ["--help"], ["--bogus\x1b[2J"]]):
    write("command_line", "args%d" % i, b"\x00".join(a.encode() for a in arguments))
