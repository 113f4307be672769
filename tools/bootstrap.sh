#!/usr/bin/env bash
# Makes a fresh Debian machine ready to build and test PairVane:
# MinGW-w64 (i686, posix threads), Wine with its 32-bit half, Xvfb, fonts with
# Arial metrics, CMake, the tools the resource generator uses, a print queue for the
# printing tests, and the help file compiler.
# Quick and silent when everything is already there.
set -euo pipefail

need_pkgs=(
  mingw-w64 g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  wine wine32:i386 wine64
  xvfb xauth x11-utils
  fonts-liberation
  cmake make googletest
  python3 python3-cairo imagemagick
  qpdf poppler-utils
  # The test print queue (tools/print-queue): CUPS with a virtual PDF printer and the 32-bit
  # CUPS library that Wine's printing uses; pdftotext (poppler-utils) reads the pages back.
  cups printer-driver-cups-pdf libcups2:i386
  # The installer (installer/PairVane.nsi).
  nsis
  # The help file compiler (chmcmd) and its reader (chmls).
  fp-utils-3.2.2
  # The FAT test drive V: (tools/wine-env.sh): a FAT image mounted through FUSE.
  fusefat dosfstools
)

missing=()
for p in "${need_pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ -x /usr/bin/i686-w64-mingw32-g++-posix ] || missing+=(g++-mingw-w64-i686-posix)

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
  command -v sudo >/dev/null || { echo "bootstrap: missing packages (${missing[*]}) and not root; install them as root" >&2; exit 1; }
else
  SUDO=
fi

echo "bootstrap: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
log=$(mktemp)
if ! $SUDO apt-get update >"$log" 2>&1; then
  cat "$log" >&2; echo "bootstrap: apt-get update failed" >&2; exit 1
fi
if ! $SUDO apt-get install -y --no-install-recommends "${missing[@]}" </dev/null >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "bootstrap: could not install: ${missing[*]}" >&2
  exit 1
fi
rm -f "$log"
[ -x /usr/bin/i686-w64-mingw32-g++-posix ] || { echo "bootstrap: i686-w64-mingw32-g++-posix is still missing" >&2; exit 1; }
command -v wine >/dev/null || { echo "bootstrap: wine is still missing" >&2; exit 1; }
echo "bootstrap: done" >&2
