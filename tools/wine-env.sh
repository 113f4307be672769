# Sourced by the project's scripts: the build folder, the project's own Wine prefix (quiet,
# initialised once), and the extra drives the tests use.
PV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export PV_BUILD=${PV_BUILD:-$PV_ROOT/build}
export WINEPREFIX=${PV_WINEPREFIX:-$PV_BUILD/wine}
export WINEDEBUG=-all
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=C.UTF-8
export LC_ALL=C.UTF-8

# Folders that the tests map as extra drives P to S, each with a label and a serial (hex).
PV_TEST_DRIVES="p:BACKUP:00001234 q:BACKUP:00005678 r::0000abcd s:DATA:0badf00d t:SMALL:00000512"
# U: is P: itself under another letter (the same folder, label and serial), as a USB drive that
# Windows gave another letter.
PV_TEST_ALIASES="u:p"

# T: is a real, nearly full disk for the full-disk tests: a 512 KB tmpfs over its folder, mounted
# for one test run. Mounting needs root (as in CI) or sudo without a password; when neither
# works this says so loudly, and those tests report themselves as skipped.
pv_mount_small_drive() {
    local dir=$WINEPREFIX/../testdrives/t sudo= error
    mkdir -p "$dir"
    if ! mountpoint -q "$dir"; then
        if [ "$(id -u)" != 0 ]; then
            if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
                sudo="sudo -n"
            else
                pv_small_drive_warning "mounting a tmpfs needs root or sudo without a password"
                return 1
            fi
        fi
        if ! error=$($sudo mount -t tmpfs -o size=512k,mode=1777 tmpfs "$dir" 2>&1); then
            pv_small_drive_warning "mount failed: $error"
            return 1
        fi
    fi
    printf '%s' SMALL >"$dir/.windows-label"
    printf '%s' 00000512 >"$dir/.windows-serial"
}

pv_small_drive_warning() {
    {
        echo "************************************************************************"
        echo "T: (the small full disk) is NOT mounted: $1."
        echo "The full-disk tests cannot run and are reported as skipped."
        echo "************************************************************************"
    } >&2
}

pv_unmount_small_drive() {
    local dir=$WINEPREFIX/../testdrives/t sudo=
    mountpoint -q "$dir" 2>/dev/null || return 0
    [ "$(id -u)" = 0 ] || sudo="sudo -n"
    $sudo umount "$dir" 2>/dev/null || $sudo umount -l "$dir" 2>/dev/null || true
}

# S:\twovolumes\box\dest is a small tmpfs mounted for one test run (root or sudo without a
# password, as for T:): a test that puts box in place of its side S:\twovolumes\side after the
# comparison gets a side whose folder "dest" has become another volume, so that a planned move into
# it crosses file systems. Without it those tests report themselves as skipped.
pv_mount_inner_volume() {
    local dir=$WINEPREFIX/../testdrives/s/twovolumes/box/dest sudo=
    mkdir -p "$dir" "$WINEPREFIX/../testdrives/s/twovolumes/side"
    mountpoint -q "$dir" && return 0
    if [ "$(id -u)" != 0 ]; then
        command -v sudo >/dev/null && sudo -n true 2>/dev/null || return 1
        sudo="sudo -n"
    fi
    $sudo mount -t tmpfs -o size=4m,mode=1777 tmpfs "$dir" 2>/dev/null
}

pv_unmount_inner_volume() {
    local dir=$WINEPREFIX/../testdrives/s/twovolumes/box/dest sudo=
    mountpoint -q "$dir" 2>/dev/null || return 0
    [ "$(id -u)" = 0 ] || sudo="sudo -n"
    $sudo umount "$dir" 2>/dev/null || $sudo umount -l "$dir" 2>/dev/null || true
}

# V: is a real FAT volume, which keeps last-write times in 2-second steps: a FAT image made anew
# for each test run and mounted through FUSE (fusefat) over its folder, label FATSTICK. Without
# /dev/fuse or fusefat this says so loudly, V: stays a plain folder without that label, and the
# tests that need FAT report themselves as skipped.
pv_mount_fat_drive() {
    local base=$WINEPREFIX/../testdrives dir image error
    dir=$base/v image=$base/fat.img
    mkdir -p "$dir"
    pv_unmount_fat_drive
    rm -f "$dir/.windows-label" "$dir/.windows-serial"
    if [ ! -c /dev/fuse ] || ! command -v fusefat >/dev/null || ! command -v mkfs.vfat >/dev/null; then
        pv_fat_drive_warning "it needs /dev/fuse, fusefat and mkfs.vfat (tools/bootstrap.sh installs the two)"
        return 1
    fi
    rm -f "$image"
    # No volume label in the image: fusefat would list its entry as a file.
    if ! error=$(truncate -s 64M "$image" 2>&1 && mkfs.vfat -F 32 "$image" 2>&1 >/dev/null) ||
        ! error=$(fusefat -o rw+ "$image" "$dir" 2>&1 >/dev/null); then
        pv_fat_drive_warning "making or mounting the FAT image failed: $error"
        return 1
    fi
    printf '%s' FATSTICK >"$dir/.windows-label"
    printf '%s' 0000fa72 >"$dir/.windows-serial"
}

pv_fat_drive_warning() {
    {
        echo "************************************************************************"
        echo "V: (the FAT drive) is NOT mounted: $1."
        echo "The tests of FAT's 2-second times cannot run and are reported as skipped."
        echo "************************************************************************"
    } >&2
}

pv_unmount_fat_drive() {
    local dir=$WINEPREFIX/../testdrives/v
    mountpoint -q "$dir" 2>/dev/null || return 0
    fusermount -u "$dir" 2>/dev/null || fusermount -uz "$dir" 2>/dev/null || umount -l "$dir" 2>/dev/null || true
}

pv_map_test_drives() {
    local base=$WINEPREFIX/../testdrives drive
    for drive in $PV_TEST_DRIVES; do
        local letter=${drive%%:*} rest=${drive#*:}
        local label=${rest%%:*} serial=${rest#*:}
        mkdir -p "$base/$letter"
        printf '%s' "$label" >"$base/$letter/.windows-label"
        printf '%s' "$serial" >"$base/$letter/.windows-serial"
        ln -sfn "$(cd "$base/$letter" && pwd)" "$WINEPREFIX/dosdevices/$letter:"
    done
    for drive in $PV_TEST_ALIASES; do
        ln -sfn "$(cd "$base/${drive#*:}" && pwd)" "$WINEPREFIX/dosdevices/${drive%%:*}:"
    done
    mkdir -p "$base/v"
    ln -sfn "$(cd "$base/v" && pwd)" "$WINEPREFIX/dosdevices/v:"
}

# S:\links holds real folder links, as a user's tree may: "inner\loop" points back to its own
# parent, "elsewhere" to a folder outside S:\links. S:\linkdelete is made anew for every run and
# is spent by the test that deletes a tree with links in it: "tree\out" points to "outside",
# "tree\sub\loop" back to "tree".
pv_make_link_fixture() {
    local s=$WINEPREFIX/../testdrives/s
    mkdir -p "$s/links/inner" "$s/elsewhere"
    printf 'inside' >"$s/links/inner/file.txt"
    printf 'outside' >"$s/elsewhere/kept.txt"
    ln -sfn .. "$s/links/inner/loop"
    ln -sfn ../elsewhere "$s/links/elsewhere"
    rm -rf "$s/linkdelete"
    mkdir -p "$s/linkdelete/tree/sub" "$s/linkdelete/outside"
    printf 'precious' >"$s/linkdelete/outside/keep.txt"
    printf 'a' >"$s/linkdelete/tree/a.txt"
    printf 'b' >"$s/linkdelete/tree/sub/b.txt"
    ln -sfn ../outside "$s/linkdelete/tree/out"
    ln -sfn .. "$s/linkdelete/tree/sub/loop"
    # S:\versionlink\side keeps versions, and its "PairVane Versions" holds a folder link named
    # like a dated folder that points at a dated folder of S:\versionlink\elsewhere (which the
    # test that spends it makes): pruning the side must never reach through it.
    local versions="$s/versionlink/side/PairVane Versions"
    rm -rf "$s/versionlink"
    mkdir -p "$versions"
    ln -sfn "../../elsewhere/PairVane Versions/2001-01-01 000000" "$versions/2001-01-01 000000"
    # S:\versionslink\side's "PairVane Versions" is a link to "outside", which holds an old
    # dated folder and a file of the user's: nothing is kept or pruned through it.
    rm -rf "$s/versionslink"
    mkdir -p "$s/versionslink/side" "$s/versionslink/outside/2001-01-01 000000/PairVane Versions"
    printf 'old' >"$s/versionslink/side/a.txt" && touch -d '2020-01-01 12:00:00Z' "$s/versionslink/side/a.txt"
    printf 'gone' >"$s/versionslink/side/gone.txt"
    printf 'the user' >"$s/versionslink/outside/mine.txt"
    printf 'PairVane made this folder to keep versions: 2001-01-01 000000\r\n' \
        >"$s/versionslink/outside/2001-01-01 000000/PairVane Versions/PairVane made this folder.txt"
    ln -sfn ../outside "$s/versionslink/side/PairVane Versions"
    # S:\linkwrite: in each pair (one per test that spends one) the right side holds "b", a folder
    # link to the pair's "outside"; the left has a real folder "b" (with the file that the right
    # keeps in "a"). Nothing may be written into "outside".
    local pair
    rm -rf "$s/linkwrite"
    for pair in right both pvsync; do
        local p=$s/linkwrite/$pair
        mkdir -p "$p/L/b" "$p/R/a" "$p/outside"
        printf 'precious' >"$p/outside/keep.txt"
        printf 'moved' >"$p/L/b/x.bin" && touch -d '2021-01-01 12:00:00Z' "$p/L/b/x.bin"
        cp -p "$p/L/b/x.bin" "$p/R/a/x.bin"
        printf 'new' >"$p/L/b/new.txt"
        ln -sfn ../outside "$p/R/b"
    done
}

# S:\names holds names that a Windows program cannot make, as a case-sensitive folder or a share
# served from another system can: in each of its pairs L and R (one per test that spends one),
# "Report.txt" and "report.txt" side by side, and "twin." and "twin " beside "twin", a folder
# "dd." and a folder pair "Docs"/"docs"; and S:\names\controls with names holding control
# characters. Made anew for every run.
pv_make_name_fixture() {
    local names=$WINEPREFIX/../testdrives/s/names pair
    rm -rf "$names"
    for pair in both left right pvsync; do
        local l=$names/$pair/L r=$names/$pair/R
        mkdir -p "$l/dd." "$l/Docs" "$l/docs" "$r"
        printf '2020' >"$l/Report.txt" && touch -d '2020-01-01 12:00:00Z' "$l/Report.txt"
        printf 'newest' >"$l/report.txt" && touch -d '2024-01-01 12:00:00Z' "$l/report.txt"
        printf 'plain' >"$l/twin" && touch -d '2020-01-01 12:00:00Z' "$l/twin"
        printf 'dot' >"$l/twin." && touch -d '2024-01-01 12:00:00Z' "$l/twin."
        printf 'space' >"$l/twin " && touch -d '2024-01-01 12:00:00Z' "$l/twin "
        printf 'in dd.' >"$l/dd./x.txt"
        printf 'upper' >"$l/Docs/a.txt"
        printf 'lower' >"$l/docs/b.txt"
        printf 'ok' >"$l/ok.txt" && touch -d '2024-01-01 12:00:00Z' "$l/ok.txt"
        printf 'right 2021' >"$r/Report.txt" && touch -d '2021-01-01 12:00:00Z' "$r/Report.txt"
        printf 'old twin' >"$r/twin" && touch -d '2019-01-01 12:00:00Z' "$r/twin"
        printf 'right only' >"$r/only.txt" && touch -d '2019-01-01 12:00:00Z' "$r/only.txt"
    done
    # Names holding an escape sequence, a line break and a mark that turns the text around.
    mkdir -p "$names/controls"
    printf 'x' >"$names/controls/$(printf 'bell\033[31mred')"
    printf 'y' >"$names/controls/$(printf 'two\nlines')"
    printf 'z' >"$names/controls/$(printf 'turn\342\200\256txt.exe')"
}

# Makes the prefix on first use.
pv_wine_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        echo "wine: creating the prefix $WINEPREFIX (once, about half a minute)" >&2
        wineboot -i </dev/null >/dev/null 2>&1 || true
        wineserver -w </dev/null >/dev/null 2>&1 || true
    fi
}

# Makes the prefix on first use and starts Wine's services with their output away from any pipe,
# so that a test runner reading a test's output never waits on a service holding it open.
pv_wine_ready() {
    pv_wine_prefix
    local need_restart=0 drive
    for drive in $PV_TEST_DRIVES $PV_TEST_ALIASES v:; do
        [ -L "$WINEPREFIX/dosdevices/${drive%%:*}:" ] || need_restart=1
    done
    if [ $need_restart = 1 ]; then
        wineserver -k </dev/null >/dev/null 2>&1 || true
        wineserver -w </dev/null >/dev/null 2>&1 || true
        pv_map_test_drives
    fi
    pv_make_link_fixture
    pv_make_name_fixture
    wineserver -p </dev/null >/dev/null 2>&1 || true
    wineboot </dev/null >/dev/null 2>&1 || true
    pv_wine_crash_report
}

# A program that crashes gets its backtrace printed by winedbg --auto on its standard error, and
# then ends. Without this Wine's crash dialog waits on the display for a click that never comes,
# and the crash looks like a hang.
pv_wine_crash_report() {
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        </dev/null >/dev/null 2>&1 || true
}

# Window-manager hand-off: Xvfb has none, and Wine waits about 2 s for one whenever a shown
# top-level window closes. Tests turn it off; running the program turns it back on so that a real
# desktop frames the window.
pv_wine_managed() {
    if [ "$1" = no ]; then
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1 || true
    else
        wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f </dev/null >/dev/null 2>&1 || true
    fi
}
