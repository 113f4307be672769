#!/usr/bin/env bash
# The PDF export read back by real PDF tools: a progress bar and a colour display exported by a
# Windows program under Wine pass qpdf's check, give their texts back through pdftotext, are one
# Letter page in landscape, and, rendered coarsely with pdftoppm, show their picture where the
# BMP export of the same control shows it; the bar's page is under 100 KB and, rendered at the
# display's resolution, matches the BMP of the same size pixel by pixel. A control saved as its
# menu saves it carries the chosen name as its title, and a text with a character above 255
# passes the checks too.
set -euo pipefail
samples=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

"$root/tools/wine-run" "$samples" "Z:${out//\//\\}" || fail "the exports reported a failure"

for name in bar display; do
    qpdf --check "$out/$name.pdf" >"$out/$name.check" 2>&1 || { cat "$out/$name.check" >&2; fail "qpdf --check $name.pdf"; }
    grep -q "No syntax or stream encoding errors" "$out/$name.check" || { cat "$out/$name.check" >&2; fail "qpdf found errors in $name.pdf"; }
    info=$(pdfinfo "$out/$name.pdf" 2>&1)
    grep -Eq '^Pages: +1$' <<<"$info" || fail "$name.pdf is not one page: $info"
    grep -Eq '^Page size: +792 x 612 pts' <<<"$info" || fail "$name.pdf is not Letter landscape: $info"
    pdftoppm -r 18 -singlefile "$out/$name.pdf" "$out/$name" 2>"$out/$name.render" || fail "pdftoppm $name.pdf"
    [ ! -s "$out/$name.render" ] || { cat "$out/$name.render" >&2; fail "pdftoppm complained about $name.pdf"; }
done
# Saved under a temporary name, titled by the chosen one; a character above 255 narrowed to "("
# is escaped like the one it became.
named="$out/Chosen name.v1.pdf"
qpdf --check "$named" >"$out/named.check" 2>&1 || { cat "$out/named.check" >&2; fail "qpdf --check $named"; }
grep -q "No syntax or stream encoding errors" "$out/named.check" || { cat "$out/named.check" >&2; fail "qpdf found errors in $named"; }
title=$(pdfinfo "$named" | sed -n 's/^Title: *//p')
[ "$title" = "Chosen name" ] || fail "the saved PDF's title is '$title', not the chosen name"
# A drawn control's page stays small: the bar's shading is a few hundred filled shapes.
size=$(stat -c %s "$out/bar.pdf")
[ "$size" -lt 102400 ] || fail "bar.pdf is $size bytes, not under 100 KB"
dpi=$(tr -d '\r\n' <"$out/dpi.txt")
pdftoppm -r "$dpi" -singlefile "$out/bar.pdf" "$out/bar-page" 2>"$out/bar-page.render" || fail "pdftoppm -r $dpi bar.pdf"

# The page's text on one line (pdftotext ends the page with a form feed).
text() { pdftotext "$1" - | tr '\n\f' '  ' | tr -s ' ' | sed 's/^ //; s/ $//'; }
[ "$(text "$out/bar.pdf")" = "Copying 40%" ] || fail "bar.pdf text: $(text "$out/bar.pdf")"
[ "$(text "$out/display.pdf")" = "Comparing files" ] || fail "display.pdf text: $(text "$out/display.pdf")"
[ "$(text "$named")" = '( (a) \ b' ] || fail "the named PDF's text: $(text "$named")"

python3 - "$out" <<'PY'
import struct, sys
out = sys.argv[1]

def read_bmp(path):
    data = open(path, 'rb').read()
    offset, = struct.unpack_from('<I', data, 10)
    w, h, = struct.unpack_from('<ii', data, 18)
    rows = []
    for y in range(h):
        start = offset + (h - 1 - y) * w * 4
        rows.append([(data[start + 4 * x + 2], data[start + 4 * x + 1], data[start + 4 * x]) for x in range(w)])
    return w, h, rows

def read_ppm(path):
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    w, h = int(fields[1]), int(fields[2])
    rows = [[tuple(data[pos + 3 * (y * w + x): pos + 3 * (y * w + x) + 3]) for x in range(w)] for y in range(h)]
    return w, h, rows

def green(c):
    r, g, b = c
    return g > r + 20 and g > b + 20

def near(c, want, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(c, want))

errors = []
# The printable area of the page: 1 cm in from each edge of the 27.94 x 21.59 cm page.
def area(w, h):
    mx, my = w / 27.94, h / 21.59
    return mx, my, w - mx, h - my

# Progress bar: the green bar covers the same share of the width in both pictures.
bw, bh, bmp = read_bmp(out + '/bar.bmp')
row = bmp[bh // 4]
bmp_share = sum(1 for c in row if green(c)) / bw
pw, ph, page = read_ppm(out + '/bar.ppm')
left, top, right, bottom = area(pw, ph)
y = int(top + (bottom - top) / 4)
inside = [page[y][x] for x in range(int(left) + 1, int(right) - 1)]
pdf_share = sum(1 for c in inside if green(c)) / len(inside)
if abs(bmp_share - 0.4) > 0.03 or abs(pdf_share - bmp_share) > 0.04:
    errors.append('bar: green share %.3f in the BMP, %.3f on the page' % (bmp_share, pdf_share))
if not green(page[y][int(left) + 2]) or green(page[y][int(right) - 2]):
    errors.append('bar: the band is not where the BMP has it')
if not near(page[y][1], (255, 255, 255), 10) or not near(page[2][pw // 2], (255, 255, 255), 10):
    errors.append('bar: the margins are not white')

# Progress bar at the display's resolution: wherever the BMP of the same size shows an even
# colour (not at the edges of the band, the bar and the letters, which the renderer smooths), the
# page shows that colour within a few steps of 255.
bw, bh, bmp = read_bmp(out + '/bar-page.bmp')
pw, ph, page = read_ppm(out + '/bar-page.ppm')
left, top, right, bottom = area(pw, ph)
sx, sy = (right - left) / bw, (bottom - top) / bh
compared = wrong = 0
worst = (0, None)
near_by = [(dx, dy) for dy in range(-2, 3) for dx in range(-2, 3)]
for y in range(2, bh - 2, 2):
    for x in range(2, bw - 2, 2):
        c = bmp[y][x]
        if any(not near(bmp[y + dy][x + dx], c, 6) for dx, dy in near_by):
            continue
        p = page[int(top + (y + 0.5) * sy)][int(left + (x + 0.5) * sx)]
        compared += 1
        difference = max(abs(a - b) for a, b in zip(p, c))
        if difference > 6:
            wrong += 1
            if difference > worst[0]:
                worst = (difference, (x, y, c, p))
if compared < bw * bh / 4 * 0.9:
    errors.append('bar page: only %d of %d pixels have even neighbours' % (compared, bw * bh // 4))
if wrong:
    errors.append('bar page: %d of %d pixels differ from the BMP by more than 6, worst %d at %s'
                  % (wrong, compared, worst[0], worst[1]))

# Colour display: its background fills the printable area as it fills the bitmap.
dw, dh, bmp = read_bmp(out + '/display.bmp')
orange = (255, 200, 120)
if not near(bmp[2][2], orange) or not near(bmp[dh - 3][dw - 3], orange):
    errors.append('display: the BMP corners are %s %s' % (bmp[2][2], bmp[dh - 3][dw - 3]))
pw, ph, page = read_ppm(out + '/display.ppm')
left, top, right, bottom = area(pw, ph)
for x, y in ((left + 2, top + 2), (right - 3, bottom - 3), (left + 2, bottom - 3), (right - 3, top + 2)):
    if not near(page[int(y)][int(x)], orange):
        errors.append('display: the page at %d,%d is %s' % (x, y, page[int(y)][int(x)]))
for x, y in ((1, 1), (pw - 2, ph - 2)):
    if not near(page[y][x], (255, 255, 255), 10):
        errors.append('display: the margin at %d,%d is %s' % (x, y, page[y][x]))
if errors:
    print('\n'.join(errors), file=sys.stderr)
    sys.exit(1)
PY
echo "PDF tools: both exports check, read back and render in place"
