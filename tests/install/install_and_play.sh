#!/bin/sh
# The game as a player gets it: installed with cmake --install into a fresh prefix, or
# packaged by cpack and unpacked with dpkg-deb. Either way the layout must be complete,
# and the installed launcher, started with a fresh player folder, must seed that folder
# from the installed data and play a short script to the farewell, exactly as the same
# script plays from the source tree; later it keeps the player's own data files and
# replaces those an earlier version left unchanged. The package is also checked by the validators
# (lintian, desktop-file-validate, appstreamcli) where they are installed.
#
# Usage: install_and_play.sh prefix|package BUILD_DIR SOURCE_DIR
set -u
if [ $# -ne 3 ]; then
    echo "usage: install_and_play.sh prefix|package BUILD_DIR SOURCE_DIR" >&2
    exit 2
fi
mode=$1
build=$(cd "$2" && pwd)
source=$(cd "$3" && pwd)
scenario="$source/tests/scenarios/start-and-farewell"

work=$(mktemp -d -t quadh-install.XXXXXX) || exit 2
trap 'rm -rf "$work"' EXIT INT TERM
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

case $mode in
prefix)
    root="$work/prefix"
    if ! cmake --install "$build" --prefix "$root" >"$work/install.log" 2>&1; then
        cat "$work/install.log" >&2
        exit 1
    fi
    programs="$root/bin"
    modules="$root/lib/games/quadh"
    share="$root/share"
    ;;
package)
    if ! command -v dpkg-deb >/dev/null 2>&1; then
        echo "SKIP: no dpkg-deb here" >&2
        exit 77
    fi
    if ! cpack -G DEB -B "$work/cpack" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
        cat "$work/cpack.log" >&2
        exit 1
    fi
    deb=$(ls "$work"/cpack/quadh_*.deb)
    root="$work/root"
    dpkg-deb -x "$deb" "$root" || exit 1
    programs="$root/usr/games"
    modules="$root/usr/lib/games/quadh"
    share="$root/usr/share"

    [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package's section is not games"
    depends=$(dpkg-deb -f "$deb" Depends)
    # The pictures are written over zlib alone: libpng is only the tests' reader.
    for library in libc6 libsdl2-2.0-0 zlib1g libstdc++6; do
        case "$depends" in
            *"$library "* | *"$library," | *"$library") ;;
            *) fail "the package does not depend on $library: $depends" ;;
        esac
    done
    [ ! -e "$root/usr/bin" ] || fail "the package has /usr/bin; its programs belong in /usr/games"
    ;;
*)
    echo "install_and_play.sh: the mode is prefix or package, not $mode" >&2
    exit 2
    ;;
esac

# The layout.
for file in "$programs/quadh" "$programs/quadh-play" "$programs/quadh-datconv"; do
    [ -x "$file" ] || fail "no program $file"
done
# The window is a module of its own, which the program looks for beside it or at
# ../lib/games/quadh: without it no window opens.
[ -f "$modules/quadh-window.so" ] || fail "no window module $modules/quadh-window.so"
[ -f "$modules/quadh-terminal.so" ] || fail "no terminal module $modules/quadh-terminal.so"
for file in quadh/pl.dat quadh/game.dat quadh/earlier.sha256 applications/quadh.desktop man/man6/quadh.6.gz \
    man/man6/quadh-play.6.gz man/man6/quadh-datconv.6.gz doc/quadh/copyright doc/quadh/changelog.gz; do
    [ -f "$share/$file" ] || fail "no $share/$file"
done
metainfo=$(ls "$share"/metainfo/*.metainfo.xml 2>/dev/null)
[ -n "$metainfo" ] || fail "no AppStream metadata in $share/metainfo"
cmp -s "$share/quadh/pl.dat" "$source/data/pl.dat" || fail "the installed pl.dat is not data/pl.dat"
cmp -s "$share/quadh/game.dat" "$source/data/game.dat" || fail "the installed game.dat is not data/game.dat"
for size in 16 22 24 32 48 64 128 256; do
    icon="$share/icons/hicolor/${size}x$size/apps/quadh.png"
    case "$(file -b "$icon" 2>&1)" in
        "PNG image data, $size x $size,"*) ;;
        *) fail "$icon is not a $size x $size PNG: $(file -b "$icon" 2>&1)" ;;
    esac
done

# The installed program finds its window module: with no desktop to reach, that is what
# it says, not that the module is missing.
mkdir -p "$work/no-desktop"
(cd "$work/no-desktop" && unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER &&
    timeout 10 "$programs/quadh" </dev/null >/dev/null 2>"$work/no-desktop.err")
status=$?
[ "$status" -eq 1 ] || fail "with no desktop the installed game ended with status $status, not 1"
if grep -q "window module" "$work/no-desktop.err"; then
    fail "the installed game did not find its window module: $(cat "$work/no-desktop.err")"
fi
grep -q "no X or Wayland desktop could be reached" "$work/no-desktop.err" ||
    fail "with no desktop the installed game's report: $(cat "$work/no-desktop.err")"

# The installed launcher finds the terminal module too (quadh-play --terminal is how the
# game is played in a terminal, and with a terminal screen reader): started with no
# terminal, that is what the module says.
(cd "$work/no-desktop" && unset DISPLAY WAYLAND_DISPLAY &&
    LC_ALL=C.UTF-8 XDG_DATA_HOME="$work/terminal-home" timeout 10 "$programs/quadh-play" --terminal </dev/null >/dev/null 2>"$work/terminal.err")
status=$?
[ "$status" -eq 1 ] || fail "quadh-play --terminal with no terminal ended with status $status, not 1"
grep -q -- "--terminal needs a terminal" "$work/terminal.err" ||
    fail "quadh-play --terminal with no terminal said: $(cat "$work/terminal.err")"

# The launcher, started through a link from elsewhere as a menu or a PATH entry may do,
# in a player folder that does not exist yet.
mkdir -p "$work/links" "$work/home"
ln -s "$programs/quadh-play" "$work/links/quadh-play"
folder="$work/home/quadh"
(cd / && XDG_DATA_HOME="$work/home" "$work/links/quadh-play" --headless \
    --keys "$scenario.keys" --trace "$work/trace.jsonl")
status=$?
[ "$status" -eq 0 ] || fail "the installed game ended with status $status, not 0"
cmp -s "$work/trace.jsonl" "$scenario.jsonl" ||
    fail "the installed game's trace differs from $scenario.jsonl"
for file in pl.dat game.dat; do
    cmp -s "$folder/$file" "$share/quadh/$file" || fail "the player folder did not get the installed $file"
done

# The menu entry starts the launcher by its full path, so that it plays with root's PATH,
# which has no games folder. A package's entry names the path it is unpacked to by dpkg.
exec_line=$(sed -n 's/^Exec=//p' "$share/applications/quadh.desktop")
case $mode in
prefix) entry_launcher="$programs/quadh-play" ;;
package) entry_launcher=/usr/games/quadh-play ;;
esac
[ "$exec_line" = "$entry_launcher" ] || fail "the menu entry's Exec is $exec_line, not $entry_launcher"
[ "$mode" = prefix ] || exec_line="$root$exec_line"
(cd / && env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME="$work/root-home" \
    "$exec_line" --headless --keys "$scenario.keys" --trace "$work/menu-trace.jsonl")
status=$?
[ "$status" -eq 0 ] || fail "the menu entry's launcher ended with status $status, not 0"
cmp -s "$work/menu-trace.jsonl" "$scenario.jsonl" || fail "the menu entry's game's trace differs from $scenario.jsonl"

# The launcher's own work, and none of the game's: a key script without a key.
: >"$work/no.keys"
# A player's own copy is never replaced.
printf 'x' >>"$folder/game.dat"
cp "$folder/game.dat" "$work/own-game.dat"
XDG_DATA_HOME="$work/home" "$programs/quadh-play" --headless --keys "$work/no.keys" >/dev/null 2>&1
cmp -s "$folder/game.dat" "$work/own-game.dat" || fail "the launcher replaced the player's game.dat"

# A copy that an earlier version put there and nobody has changed gives way to this
# version's, through no half-written file.
cp "$source/tests/install/earlier-pl.dat" "$folder/pl.dat"
XDG_DATA_HOME="$work/home" "$programs/quadh-play" --headless --keys "$work/no.keys" >/dev/null 2>&1
cmp -s "$folder/pl.dat" "$share/quadh/pl.dat" || fail "the launcher kept the pl.dat of an earlier version"
cmp -s "$folder/game.dat" "$work/own-game.dat" || fail "the launcher replaced the player's game.dat"
left=$(ls -A "$folder" | grep '^\.' || true)
[ -z "$left" ] || fail "the launcher left in the player folder: $left"

# What is not a regular file the launcher neither reads nor replaces: the game reports it.
rm "$folder/pl.dat"
mkfifo "$folder/pl.dat"
XDG_DATA_HOME="$work/home" timeout 10 "$programs/quadh-play" --headless --keys "$scenario.keys" \
    --trace /dev/null 2>"$work/fifo.err"
status=$?
[ "$status" -eq 1 ] || fail "with a FIFO as pl.dat the launcher and game ended with status $status, not 1"
[ -p "$folder/pl.dat" ] || fail "the launcher replaced the FIFO in the place of pl.dat"
grep -q "pl.dat" "$work/fifo.err" || fail "the game's report names no pl.dat: $(cat "$work/fifo.err")"

# With the installed data gone, the launcher says so instead of starting a game that
# cannot read its files (with no desktop, on standard error alone).
mv "$share/quadh/pl.dat" "$work/pl.dat.aside"
if env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/other" "$programs/quadh-play" --headless --keys "$work/no.keys" >/dev/null \
    2>"$work/missing.err"; then
    fail "the launcher started with the installed pl.dat missing"
fi
grep -q "pl.dat is missing" "$work/missing.err" || fail "the launcher's report: $(cat "$work/missing.err")"
mv "$work/pl.dat.aside" "$share/quadh/pl.dat"

# The validators, on what is shipped.
if [ "$mode" = package ]; then
    checked=""
    if command -v desktop-file-validate >/dev/null 2>&1; then
        desktop-file-validate "$share/applications/quadh.desktop" || fail "desktop-file-validate"
        checked="$checked desktop-file-validate"
    fi
    if command -v appstreamcli >/dev/null 2>&1; then
        # The whole tree: the metadata, and the menu entry it names as its launcher.
        appstreamcli validate-tree --no-net --pedantic "$root" || fail "appstreamcli validate-tree"
        checked="$checked appstreamcli"
    fi
    if command -v lintian >/dev/null 2>&1; then
        lintian --info --pedantic --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1
        status=$?
        # Root is warned against, not refused; the machines that run the tests are root.
        grep -v "^running with root privileges" "$work/lintian.log"
        [ "$status" -eq 0 ] || fail "lintian found errors or warnings"
        checked="$checked lintian"
    fi
    echo "validated with:${checked:- nothing (none of the validators is installed)}"
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed ($mode) and played to the farewell"
