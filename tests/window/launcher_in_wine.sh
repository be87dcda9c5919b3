#!/bin/sh
# The Windows launcher under wine: it plays in %APPDATA%\quadh, whatever folder it is
# started from, never in the install folder, and brings the shipped data into it:
# - the first start makes the folder and copies pl.dat and game.dat, and the game played
#   there saves there;
# - later, a copy that is still what an earlier version shipped (its sum in the install
#   folder's earlier.sha256) is replaced, unless the player made it read-only.
# Usage: launcher_in_wine.sh LAUNCHER_EXE WINDOW_DLL DATA_DIR EXPECTED_SAVE
set -u
work=$(mktemp -d -t quadh-launcher.XXXXXX) || exit 1
here=$(dirname "$0")
. "$here/x_session.sh"
. "$here/wine_session.sh"
[ -f "$1" ] || skip "no Windows build at $(dirname "$1")"
launcher=$(absolute "$1") module=$(absolute "$2") data=$3 expected_save=$4
logs="quadh.out"
trap 'stop_wine; cleanup' EXIT

start_x_server 1500x1100
start_wine
install=$work/install
mkdir "$install" "$work/elsewhere"
cp "$launcher" "$install/quadh-play.exe"
cp "$module" "$install/quadh-window.dll"
cp "$data/pl.dat" "$data/game.dat" "$install/"
printf 'an earlier pl.dat\n' >"$work/earlier-pl.dat"
printf 'an earlier game.dat\n' >"$work/earlier-game.dat"
{
    echo "# earlier versions"
    echo "$(sha256sum <"$work/earlier-pl.dat" | cut -d' ' -f1)  pl.dat"
    echo "$(sha256sum <"$work/earlier-game.dat" | cut -d' ' -f1)  game.dat"
} >"$install/earlier.sha256"
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
player=$(winepath -u "$appdata" 2>/dev/null)/quadh
[ -n "$appdata" ] || fail "wine names no %APPDATA%"
[ ! -e "$player" ] || fail "the player folder $player is there before the first start"

start_windows_game "$work/elsewhere" "$work/quadh.out" "$install/quadh-play.exe"
for file in pl.dat game.dat; do
    cmp -s "$player/$file" "$install/$file" || fail "the first start did not copy $file into $player"
done
press space space space space          # two loading screens, two title screens
press 1 Return 1 Return space          # a new game in the first arcade
press 7 Return                         # save
press 8 Return
press 3 Return space                   # the farewell
wait_for_game_end
[ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
cmp -s "$player/quadh.sav" "$expected_save" || fail "the save in the player folder is not the expected one"
[ ! -e "$install/quadh.sav" ] && [ ! -e "$work/elsewhere/quadh.sav" ] ||
    fail "a save was written outside the player folder"

cp "$work/earlier-pl.dat" "$player/pl.dat"
cp "$work/earlier-game.dat" "$player/game.dat"
chmod a-w "$player/game.dat" # read-only to Windows
start_windows_game "$work/elsewhere" "$work/quadh.out" "$install/quadh-play.exe"
cmp -s "$player/pl.dat" "$install/pl.dat" || fail "a pl.dat that an earlier version shipped was not replaced"
cmp -s "$player/game.dat" "$work/earlier-game.dat" || fail "a game.dat the player made read-only was replaced"
kill "$game" 2>/dev/null
wait "$game" 2>/dev/null
game=
echo "passed: the launcher plays in %APPDATA%\\quadh, copies the data there, replaces only what an earlier version shipped and the player left writable"
