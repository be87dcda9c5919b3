#!/usr/bin/env python3
"""The whole game's cost: a year of play from a key script in the headless run, timed as
whole runs (each from fresh data files), with the trace off and on, beside the floor of
any scripted run: the same program with a script of no keys (start, first screen, exit),
the three taken in turns; a key's cost is the best year's time beyond the best floor.
Where the time goes comes from perf's CPU-clock samples of the program (not of the shell
that starts it) over as many runs, gathered into the program's parts by function; without
perf, that figure says so.

    bench/game_figures.py QUADH FIXTURES KEYS [RUNS]

QUADH the program, FIXTURES a folder with pl.dat and game.dat, KEYS the key script,
RUNS the runs of each kind (default 30). Prints "figure:" lines."""
import os
import re
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def keys_in(script):
    """The key presses a key script makes: each character of a quoted text, each other
    token but CapsLock, wait: and shot:."""
    count = 0
    for line in script.splitlines():
        for quoted, token in re.findall(r'"([^"]*)"|(#.*|\S+)', line):
            if token.startswith("#"):
                break
            if not token:
                count += len(quoted)
            elif token == "CapsLock" or token.startswith(("wait:", "shot:")):
                continue
            else:
                count += 1
    return count


def fresh_folder(fixtures):
    folder = tempfile.mkdtemp(prefix="quadh-game.")
    for name in ("pl.dat", "game.dat"):
        shutil.copy(os.path.join(fixtures, name), folder)
    return folder


def command(quadh, keys, trace, folder):
    args = [quadh, "--headless", "--keys", keys]
    if trace:
        args += ["--trace", os.path.join(folder, "trace.jsonl")]
    return args


def timed_run(quadh, fixtures, keys, trace):
    """One run from fresh data files: wall, user and system seconds."""
    folder = fresh_folder(fixtures)
    try:
        start = time.perf_counter()
        process = subprocess.Popen(command(quadh, keys, trace, folder), cwd=folder,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        return wall, usage.ru_utime, usage.ru_stime
    finally:
        shutil.rmtree(folder)


def timings(quadh, fixtures, kinds, runs):
    """For each kind (keys, trace), taken in turns run by run so that a slow spell of the
    machine falls on all alike: the median and best wall seconds and the program's share of
    the CPU time (the rest is the kernel's)."""
    results = {kind: [] for kind in kinds}
    for _ in range(runs):
        for kind in kinds:
            results[kind].append(timed_run(quadh, fixtures, *kind))
    figures = {}
    for kind, found in results.items():
        walls = [r[0] for r in found]
        user = sum(r[1] for r in found)
        system = sum(r[2] for r in found)
        figures[kind] = (statistics.median(walls), min(walls), user / max(user + system, 1e-9))
    return figures


# The parts of the program, by the functions perf finds the samples in (first match wins).
PARTS = [
    ("start-up (the dynamic loader)", lambda dso, sym: dso.startswith("ld-linux")),
    ("the kernel (exec, files, trace writes, fsync)", lambda dso, sym: dso.startswith("[kernel")),
    ("fills (raster_fill and memset)", lambda dso, sym: sym.startswith(("raster_fill", "__memset", "memset", "clear_screen", "draw_border"))),
    ("text (composing, painting)", lambda dso, sym: sym.startswith(
        ("draw_text_run", "compose_syllable", "syllable_parts", "raster_paint", "paint_", "draw_glyph"))),
    ("the trace", lambda dso, sym: re.match(r"(trace_|state_json|json_string|write_event|append_number|append_list)", sym)),
    ("other libraries", lambda dso, sym: dso != "quadh"),
    ("the game and the rest of the program", lambda dso, sym: True),
]


def where_it_goes(quadh, fixtures, keys, trace, runs):
    """Shares of perf's CPU-clock samples by part, or None without perf."""
    if shutil.which("perf") is None:
        return None
    folder = fresh_folder(fixtures)
    try:
        loop = shlex.join(command(quadh, keys, trace, folder))
        script = f"for i in $(seq {runs}); do rm -f quadh.sav; {loop} >/dev/null 2>&1; done"
        data = os.path.join(folder, "perf.data")
        for event in ("cpu-clock", "cpu-clock:u"):
            recorded = subprocess.run(["perf", "record", "-q", "-e", event, "-F", "20000", "-o", data, "--",
                                       "sh", "-c", script], cwd=folder, capture_output=True)
            if recorded.returncode == 0:
                break
        else:
            return None
        report = subprocess.run(["perf", "report", "-i", data, "--comms", "quadh", "--stdio", "--no-children", "--sort", "dso,sym",
                                 "--percent-limit", "0", "-F", "overhead,dso,sym", "--field-separator", "\t"],
                                cwd=folder, capture_output=True, text=True)
        shares = {name: 0.0 for name, _ in PARTS}
        for line in report.stdout.splitlines():
            fields = line.split("\t")
            if line.startswith("#") or len(fields) < 3 or not fields[0].strip().endswith("%"):
                continue
            share = float(fields[0].strip().rstrip("%"))
            # The symbol comes as "[.] name" (the program's) or "[k] name" (the kernel's).
            marker, _, sym = fields[2].strip().partition(" ")
            dso = "[kernel]" if marker == "[k]" else fields[1].strip()
            sym = sym.strip()
            for name, belongs in PARTS:
                if belongs(dso, sym):
                    shares[name] += share
                    break
        total = sum(shares.values())
        if total == 0:
            return None
        return {name: share * 100 / total for name, share in shares.items()}, event
    finally:
        shutil.rmtree(folder)


def main():
    quadh, fixtures, keys = (os.path.abspath(path) for path in sys.argv[1:4])
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 30
    with open(keys, encoding="utf-8") as f:
        key_count = keys_in(f.read())
    empty = os.path.join(tempfile.mkdtemp(prefix="quadh-keys."), "none.keys")
    with open(empty, "w") as f:
        f.write("# no keys\n")

    kinds = [(empty, False), (keys, False), (keys, True)]
    figures = timings(quadh, fixtures, kinds, runs)
    floor, floor_best, _ = figures[kinds[0]]
    print(f"figure: a scripted run with no keys (start, first screen, exit; the floor of any run): "
          f"{floor * 1000:.1f} ms median, {floor_best * 1000:.1f} ms best of {runs}")
    for kind in kinds[1:]:
        median, best, user_share = figures[kind]
        per_key = (best - floor_best) / key_count * 1e6
        print(f"figure: a year of play, {key_count} keys, trace {'on' if kind[1] else 'off'}: {median * 1000:.1f} ms "
              f"median, {best * 1000:.1f} ms best ({best / floor_best:.2f}x the best run with no keys): "
              f"{per_key:.0f} us a key beyond that floor; {user_share * 100:.0f} % of the CPU time in the program, "
              f"{(1 - user_share) * 100:.0f} % in the kernel")
    for trace in (False, True):
        found = where_it_goes(quadh, fixtures, keys, trace, runs)
        label = f"trace {'on' if trace else 'off'}"
        if found is None:
            print(f"figure: where a year of play goes, {label}: not measured (no perf, or perf may not sample here)")
            continue
        shares, event = found
        parts = ", ".join(f"{name} {share:.0f} %" for name, share in shares.items())
        print(f"figure: where a year of play goes, {label} (perf {event} samples over {runs} runs): {parts}")
    shutil.rmtree(os.path.dirname(empty))


if __name__ == "__main__":
    main()
