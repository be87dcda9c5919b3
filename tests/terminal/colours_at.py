#!/usr/bin/env python3
"""Reads a pane as `tmux capture-pane -e -p` writes it (the text with SGR sequences, whose
pen carries on from line to line) and prints, for each cell named on the command line as
COLUMN,ROW (1-based, as the game's screens place their texts), the SGR numbers of its
foreground and background: "93/46". A cell past a line's last character is "-"."""
import re
import sys
import unicodedata

SGR = re.compile(r"\x1b\[([0-9;]*)m")


def cells(text):
    """Yields (row, column, foreground, background) for each cell, both counts from 1."""
    foreground, background = 39, 49
    for row, line in enumerate(text.split("\n"), start=1):
        column = 1
        at = 0
        while at < len(line):
            sgr = SGR.match(line, at)
            if sgr:
                for number in (int(n) if n else 0 for n in sgr.group(1).split(";")):
                    if number == 0:
                        foreground, background = 39, 49
                    elif 30 <= number <= 39 or 90 <= number <= 97:
                        foreground = number
                    elif 40 <= number <= 49 or 100 <= number <= 107:
                        background = number
                at = sgr.end()
                continue
            width = 2 if unicodedata.east_asian_width(line[at]) in "WF" else 1
            for _ in range(width):
                yield row, column, foreground, background
                column += 1
            at += 1


def main():
    pane = {(row, column): f"{fg}/{bg}" for row, column, fg, bg in cells(sys.stdin.read())}
    wanted = [tuple(int(n) for n in arg.split(",")) for arg in sys.argv[1:]]
    print(" ".join(pane.get((row, column), "-") for column, row in wanted))


main()
