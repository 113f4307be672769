#!/usr/bin/env bash
# The installer in a fresh Wine prefix of its own: a silent install puts every file, shortcut and
# key in place; "open" on a .pvn through the shell starts PairVane with that file; a second
# install over the first works; the silent uninstall leaves nothing of it behind and keeps the
# user's .pvn files.
#   InstallerTest.sh BUILD VERSION
set -uo pipefail
build=$1
version=$2
setup=$build/PairVane-$version-setup.exe
export WINEPREFIX=$build/wine-setup-test
export WINEDEBUG=-all WINEARCH=win64 LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }
# A registry value's data as reg.exe prints it (empty when the key or value is missing).
# The 32-bit view, the one the installer writes (its uninstall key is not shared with 64-bit).
regvalue() {
    local name=(/ve)
    [ -n "${2:-}" ] && name=(/v "$2")
    wine reg query "$1" "${name[@]}" /reg:32 </dev/null 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *[^ ].*REG_[A-Z_]* *//p' | head -1
}
nokey() { ! wine reg query "$1" /reg:32 </dev/null >/dev/null 2>&1; }
# Wine's services inherit the first program's output: start them with theirs away from any pipe.
start_wine() { wineboot -i </dev/null >/dev/null 2>&1; wineserver -p </dev/null >/dev/null 2>&1; }
stop_wine() { wineserver -k </dev/null >/dev/null 2>&1; wineserver -w </dev/null >/dev/null 2>&1; }

[ -f "$setup" ] || { echo "FAILED: no installer at $setup"; exit 1; }
stop_wine
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
start_wine
trap stop_wine EXIT

drive_c=$WINEPREFIX/drive_c
dir="$drive_c/Program Files (x86)/PairVane"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/PairVane"
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\PairVane'
documents="$drive_c/users/$(id -un)/Documents"
mkdir -p "$documents"

wine "$setup" /S </dev/null >/dev/null 2>&1
wineserver -w </dev/null >/dev/null 2>&1; start_wine
check "PairVane.exe installed" test -f "$dir/PairVane.exe"
check "uninstaller installed" test -f "$dir/Uninstall.exe"
[ -f "$build/pvsync.exe" ] && check "pvsync.exe installed" test -f "$dir/pvsync.exe"
[ -f "$build/pvlist.exe" ] && check "pvlist.exe installed" test -f "$dir/pvlist.exe"
[ -f "$build/vantry.chm" ] && check "vantry.chm installed" test -f "$dir/vantry.chm"
[ -f "$build/vantry.chm" ] && check "help shortcut" test -f "$menu/PairVane Help.lnk"
check "program shortcut" test -f "$menu/PairVane.lnk"
check "installed program is the built one" cmp -s "$dir/PairVane.exe" "$build/PairVane.exe"

check ".pvn names the ProgID" test "$(regvalue 'HKLM\Software\Classes\.pvn')" = "PairVane.Settings"
check "ProgID description" test "$(regvalue 'HKLM\Software\Classes\PairVane.Settings')" = "PairVane settings"
check "ProgID icon" test "$(regvalue 'HKLM\Software\Classes\PairVane.Settings\DefaultIcon')" = 'C:\Program Files (x86)\PairVane\PairVane.exe,0'
check "open command" test "$(regvalue 'HKLM\Software\Classes\PairVane.Settings\shell\open\command')" = '"C:\Program Files (x86)\PairVane\PairVane.exe" "%1"'
check "uninstall entry name" test "$(regvalue "$uninstall" DisplayName)" = "PairVane"
check "uninstall entry version" test "$(regvalue "$uninstall" DisplayVersion)" = "$version"
check "uninstall entry publisher" test "$(regvalue "$uninstall" Publisher)" = "The PairVane project"
check "uninstall entry icon" test "$(regvalue "$uninstall" DisplayIcon)" = 'C:\Program Files (x86)\PairVane\PairVane.exe,0'
check "uninstall entry command" test "$(regvalue "$uninstall" UninstallString)" = '"C:\Program Files (x86)\PairVane\Uninstall.exe"'
size=$(regvalue "$uninstall" EstimatedSize)
check "uninstall entry size ($size)" test -n "$size" -a "$size" != "0x0"

# A double-clicked settings file: the shell's "open", through the association.
caption=$(wine "$build/ShellOpen.exe" 'C:\users\'"$(id -un)"'\Documents\Nightly Backup.pvn' </dev/null 2>/dev/null | tr -d '\r')
check "shell open shows the file in the title (got '$caption')" test "$caption" = "Nightly Backup"
wineserver -w </dev/null >/dev/null 2>&1; start_wine

# An install over the first one upgrades in place.
printf 'kept' >"$dir/My own.pvn"
wine "$setup" /S </dev/null >/dev/null 2>&1
wineserver -w </dev/null >/dev/null 2>&1; start_wine
check "second install keeps the program" test -f "$dir/PairVane.exe"
check "second install keeps one entry" test "$(regvalue "$uninstall" DisplayName)" = "PairVane"

# The silent uninstall (it runs from a copy of itself; the wait is for every process to end).
wine "$dir/Uninstall.exe" /S </dev/null >/dev/null 2>&1
wineserver -w </dev/null >/dev/null 2>&1; start_wine
check "program removed" test ! -e "$dir/PairVane.exe"
check "pvsync removed" test ! -e "$dir/pvsync.exe"
check "pvlist removed" test ! -e "$dir/pvlist.exe"
check "help removed" test ! -e "$dir/vantry.chm"
check "uninstaller removed" test ! -e "$dir/Uninstall.exe"
check "shortcuts removed" test ! -e "$menu"
check "association removed" nokey 'HKLM\Software\Classes\.pvn'
check "ProgID removed" nokey 'HKLM\Software\Classes\PairVane.Settings'
check "uninstall entry removed" nokey "$uninstall"
check "the user's .pvn in the program folder kept" test "$(cat "$dir/My own.pvn" 2>/dev/null)" = kept
check "the user's .pvn in Documents kept" test -s "$documents/Nightly Backup.pvn"
left=$(cd "$dir" 2>/dev/null && ls -A | grep -v '^My own.pvn$')
check "nothing else left in the program folder" test -z "$left"

[ $failures -eq 0 ] && echo "installer: all checks passed" || echo "installer: $failures checks failed"
[ $failures -eq 0 ]
