#!/usr/bin/env python3
"""The font generator draws each jamo for the syllable shapes that the composer's
set-selection tables give it, so its copy of those tables must be the composer's.
Compares the five tables of tools/font_gen.py with those of console/glyph.cpp.

    font_gen_tables_test.py TOP   (TOP: the project's top folder)
"""
import os
import re
import sys

TABLES = {
    "medial_set_no_final": "MEDIAL_SET_NO_FINAL",
    "medial_set_with_final": "MEDIAL_SET_WITH_FINAL",
    "initial_set_no_final": "INITIAL_SET_NO_FINAL",
    "initial_set_with_final": "INITIAL_SET_WITH_FINAL",
    "final_set": "FINAL_SET",
}


def composer_tables(source):
    """The tables as glyph.cpp defines them: const uint8_t NAME[SIZE] = { ... };"""
    tables = {}
    for name, body in re.findall(r"const uint8_t (\w+)\[[^\]]*\]\s*=\s*\{([^}]*)\}", source):
        tables[name] = [int(v, 0) for v in re.findall(r"0x[0-9A-Fa-f]+|\d+", body)]
    return tables


def main():
    top = sys.argv[1]
    sys.dont_write_bytecode = True  # nothing written into the source tree
    sys.path.insert(0, os.path.join(top, "tools"))
    import font_gen

    with open(os.path.join(top, "console", "glyph.cpp"), encoding="utf-8") as f:
        composer = composer_tables(f.read())
    faults = []
    for cpp_name, py_name in TABLES.items():
        if cpp_name not in composer:
            faults.append(f"console/glyph.cpp defines no table {cpp_name}")
            continue
        ours, theirs = composer[cpp_name], list(getattr(font_gen, py_name))
        if ours != theirs:
            faults.append(f"{py_name} in tools/font_gen.py is {theirs},\n"
                          f"  {cpp_name} in console/glyph.cpp is {ours}")
    for fault in faults:
        print(fault)
    if not faults:
        print(f"the {len(TABLES)} set-selection tables agree")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
