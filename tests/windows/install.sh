#!/bin/sh
# The Windows release under wine: the zip holds the programs, the data and the README; the
# installer, run silently, puts them in the folder asked for and a Start-menu entry in
# place; the uninstaller, run silently (and with _?= so that it is done before it returns),
# takes them away again and leaves the player folder %APPDATA%\quadh and its save.
# Usage: install.sh BUILD_DIR PACKAGE_NAME SCENARIO FIXTURES_DIR DATA_DIR
set -u
build=$1 package=$2 scenario=$3 fixtures=$4 data=$5
work=$(mktemp -d -t quadh-windows-install.XXXXXX) || exit 2
trap 'rm -rf "$work"' EXIT INT TERM
failed=0
fail() {
    echo "$1" >&2
    failed=1
}

(cd "$build" && cpack -G "ZIP;NSIS" -B "$work/packages" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    exit 1
}
zip=$work/packages/$package.zip
installer=$work/packages/$package.exe

# Whatever the build holds of the launcher and the window module, the zip holds too.
expected="README.txt earlier.sha256 game.dat pl.dat quadh.exe"
for optional in quadh-play.exe quadh-window.dll; do
    [ -f "$build/$optional" ] && expected="$expected $optional"
done
expected=$(printf '%s\n' $expected | sort | tr '\n' ' ')
listed=$(unzip -Z1 "$zip" | sed -n "s|^$package/||p" | grep -v '^$' | sort | tr '\n' ' ')
[ "$listed" = "$expected" ] || fail "the zip holds: $listed; expected: $expected"

target=$work/installed
windows_target=$(winepath -w "$target" 2>/dev/null)
wine "$installer" /S "/D=$windows_target" || fail "the silent install failed: status $?"
for file in $expected Uninstall.exe; do
    [ -f "$target/$file" ] || fail "not installed: $file"
done
for file in pl.dat game.dat earlier.sha256; do
    cmp -s "$target/$file" "$data/$file" || fail "the installed $file is not the game's"
done
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
entry=$(find "$start_menu" -name '최강 쿼드홀.lnk' | head -n 1)
[ -n "$entry" ] || fail "no Start-menu entry 최강 쿼드홀"

# The installed program plays a scenario as the build's does.
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$target/quadh.exe" >"$work/installed-quadh"
chmod +x "$work/installed-quadh"
sh "$(dirname "$0")/../scenarios/run_scenario.sh" "$work/installed-quadh" "$scenario" "$fixtures" ||
    fail "the installed quadh.exe does not play $(basename "$scenario") as its golden says"

appdata=$(winepath -u "$(wine cmd.exe /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
mkdir -p "$appdata/quadh"
printf 'a save' >"$appdata/quadh/quadh.sav"
wine "$target/Uninstall.exe" /S "_?=$windows_target" || fail "the silent uninstall failed: status $?"
for file in $expected; do
    [ ! -e "$target/$file" ] || fail "left after the uninstall: $file"
done
[ -z "$(find "$start_menu" -name '최강 쿼드홀.lnk')" ] || fail "the Start-menu entry is left after the uninstall"
[ "$(cat "$appdata/quadh/quadh.sav" 2>/dev/null)" = "a save" ] || fail "the uninstall took the player's save"
rm -rf "$appdata/quadh"
exit $failed
