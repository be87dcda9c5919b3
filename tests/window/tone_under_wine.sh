#!/bin/sh
# The Windows window's tone under wine, through ALSA's file device (wine's audio driver
# plays into it as into a sound card): the 한/영 key at a prompt sounds the editor's mode
# tone, 3000 Hz for 27 ms into Korean and 2000 Hz back, each a square wave of its own.
# Where ALSA has no device at all, the game says so in one line and plays on to the
# farewell.
# Usage: tone_under_wine.sh QUADH_EXE DATA_DIR
set -u
work=$(mktemp -d -t quadh-tone.XXXXXX) || exit 1
here=$(dirname "$0")
. "$here/x_session.sh"
. "$here/wine_session.sh"
[ -f "$1" ] || skip "no Windows build at $(dirname "$1")"
command -v python3 >/dev/null 2>&1 || skip "no python3 to read the sound file"
exe=$(absolute "$1") data=$2
logs="quadh.out"
trap 'stop_wine; cleanup' EXIT

start_x_server 1500x1100
start_wine
mkdir "$work/game" "$work/home"
cp "$data/pl.dat" "$data/game.dat" "$work/game/"

# ALSA reads ~/.asoundrc: the game's home is made to have one, naming its sound device.
sound_device() {
    printf '%s\n' "$1" >"$work/home/.asoundrc"
    wineserver -k 2>/dev/null; wineserver -w # wine's audio driver reads it anew
}

sound_device "pcm.!default { type file slave.pcm \"null\" file \"$work/tone.wav\" format \"wav\" }"
HOME=$work/home start_windows_game "$work/game" "$work/quadh.out" "$exe"
press space space space space          # to the front menu's prompt
press Hangul                           # into Korean: 3000 Hz
press Hangul                           # back: 2000 Hz
cat >"$work/tones.py" <<'PYTHON'
import struct, sys, wave
sound = wave.open(sys.argv[1])
assert sound.getsampwidth() == 2, "16-bit samples expected"
rate, channels = sound.getframerate(), sound.getnchannels()
frames = sound.getnframes()
samples = struct.unpack("<%dh" % (frames * channels), sound.readframes(frames))[::channels]
# Each tone: a run of sound between stretches of silence of 10 ms or more.
runs, start, quiet = [], None, 0
for i, value in enumerate(samples + (0,) * rate):
    if value != 0:
        if start is None:
            start = i
        quiet = 0
    elif start is not None:
        quiet += 1
        if quiet >= rate // 100:
            runs.append(samples[start:i - quiet + 1])
            start, quiet = None, 0
for run in runs:
    crossings = sum(1 for a, b in zip(run, run[1:]) if (a < 0) != (b < 0))
    seconds = len(run) / rate
    print(round(crossings / 2 / seconds, -2), round(seconds * 1000))
PYTHON
# The sound reaches the file as the device plays it: read until both tones are there.
tries=0
until python3 "$work/tones.py" "$work/tone.wav" >"$work/tones" 2>&1 && [ "$(wc -l <"$work/tones")" -ge 2 ]; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || break
    sleep 0.1
done
[ "$(cat "$work/tones")" = "$(printf '3000.0 27\n2000.0 27')" ] ||
    fail "the tones (Hz, ms) were: $(cat "$work/tones" | tr '\n' ' '), expected 3000 27, 2000 27"
kill "$game" 2>/dev/null
wait "$game" 2>/dev/null
game=

sound_device 'pcm.!default { type hw card 99 }'
HOME=$work/home start_windows_game "$work/game" "$work/quadh.out" "$exe"
press space space space space
press Hangul Hangul
press 3 Return space                   # the farewell and its key
wait_for_game_end
[ "$game_status" -eq 0 ] || fail "without a sound device: exit status $game_status, expected 0"
[ "$(grep -c 'no sound device' "$work/quadh.out")" -eq 1 ] ||
    fail "without a sound device the game did not say so in one line"
echo "passed: the mode tones are 3000 and 2000 Hz for 27 ms; without a sound device one line, and play goes on"
