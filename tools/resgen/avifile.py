"""AVI files for the system animation control: one video stream of 8-bit palette frames, each
frame complete (RLE8 or uncompressed), no sound; and reading them back for the contact sheet."""

import struct

BI_RGB = 0
BI_RLE8 = 1
AVIF_HASINDEX = 0x10
AVIIF_KEYFRAME = 0x10


def chunk(fourcc, data):
    pad = b"\0" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad


def riff_list(kind, fourcc, parts):
    body = fourcc + b"".join(parts)
    return kind + struct.pack("<I", len(body)) + body


def rle8_row(row):
    """Encodes one row: runs as (count, index), stretches of differing bytes in absolute mode."""
    out = bytearray()
    i, n = 0, len(row)
    while i < n:
        run = 1
        while i + run < n and run < 255 and row[i + run] == row[i]:
            run += 1
        if run >= 2:
            out += bytes((run, row[i]))
            i += run
            continue
        # A literal stretch until the next run of three equal bytes.
        j = i
        while j < n and j - i < 255:
            if j + 2 < n and row[j] == row[j + 1] == row[j + 2]:
                break
            j += 1
        lit = row[i:j]
        if len(lit) < 3:
            for v in lit:
                out += bytes((1, v))
        else:
            out += bytes((0, len(lit))) + bytes(lit)
            if len(lit) % 2:
                out += b"\0"
        i = j
    return bytes(out)


def rle8(rows_bottom_up):
    out = bytearray()
    for k, row in enumerate(rows_bottom_up):
        out += rle8_row(row)
        if k < len(rows_bottom_up) - 1:
            out += b"\0\0"
    out += b"\0\1"
    return bytes(out)


def write_avi(width, height, palette, frames, ms_per_frame, compress=True):
    """frames: lists of rows (top first) of palette indices; palette: up to 256 (r, g, b)."""
    pal = list(palette) + [(0, 0, 0)] * (256 - len(palette))
    stride = (width + 3) & ~3
    encoded = []
    for rows in frames:
        bottom_up = [bytes(r) for r in reversed(rows)]
        if compress:
            encoded.append(rle8(bottom_up))
        else:
            encoded.append(b"".join(r + b"\0" * (stride - width) for r in bottom_up))
    ckid = b"00dc" if compress else b"00db"
    biggest = max(len(e) for e in encoded)
    bih = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, BI_RLE8 if compress else BI_RGB,
                      stride * height, 0, 0, 256, 256)
    strf = bih + b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in pal)
    rate = 1000
    strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"mrle" if compress else b"DIB ", 0, 0, 0, 0,
                       ms_per_frame, rate, 0, len(frames), biggest, 0xFFFFFFFF, 0, 0, 0, width, height)
    avih = struct.pack("<IIIIIIIIII4I", ms_per_frame * 1000, biggest * 1000 // ms_per_frame, 0,
                       AVIF_HASINDEX, len(frames), 0, 1, biggest, width, height, 0, 0, 0, 0)
    hdrl = riff_list(b"LIST", b"hdrl", [chunk(b"avih", avih),
                                        riff_list(b"LIST", b"strl", [chunk(b"strh", strh),
                                                                      chunk(b"strf", strf)])])
    movi_parts = []
    index = bytearray()
    offset = 4  # offsets count from the 'movi' type code
    for data in encoded:
        c = chunk(ckid, data)
        index += struct.pack("<4sIII", ckid, AVIIF_KEYFRAME, offset, len(data))
        movi_parts.append(c)
        offset += len(c)
    movi = riff_list(b"LIST", b"movi", movi_parts)
    return riff_list(b"RIFF", b"AVI ", [hdrl, movi, chunk(b"idx1", bytes(index))])


def decode_rle8(data, width, height):
    rows = [bytearray(width) for _ in range(height)]
    x = y = 0
    i = 0
    while i + 1 < len(data):
        a, b = data[i], data[i + 1]
        i += 2
        if a > 0:
            for _ in range(a):
                if x < width and y < height:
                    rows[y][x] = b
                x += 1
        elif b == 0:
            x, y = 0, y + 1
        elif b == 1:
            break
        elif b == 2:
            x += data[i]
            y += data[i + 1]
            i += 2
        else:
            for k in range(b):
                if x < width and y < height:
                    rows[y][x] = data[i + k]
                x += 1
            i += b + (b % 2)
    return list(reversed(rows))


def read_frames(path):
    """Returns (width, height, [cairo surfaces]) of an AVI written by write_avi."""
    import cairo
    with open(path, "rb") as f:
        raw = f.read()
    strf = raw.index(b"strf") + 8
    _, width, height, _, bits, comp = struct.unpack_from("<IiiHHI", raw, strf)
    pal = [struct.unpack_from("<BBBB", raw, strf + 40 + 4 * k)[:3] for k in range(256)]
    stride = (width + 3) & ~3
    surfaces = []
    pos = raw.index(b"movi") + 4
    idx = raw.index(b"idx1", pos)
    while pos < idx:
        ckid = raw[pos:pos + 4]
        size = struct.unpack_from("<I", raw, pos + 4)[0]
        data = raw[pos + 8:pos + 8 + size]
        pos += 8 + size + (size % 2)
        if ckid[2:] not in (b"dc", b"db"):
            continue
        if comp == BI_RLE8:
            rows = decode_rle8(data, width, height)
        else:
            rows = [data[(height - 1 - y) * stride:(height - 1 - y) * stride + width] for y in range(height)]
        s = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
        buf = s.get_data()
        sst = s.get_stride()
        for y, row in enumerate(rows):
            line = bytearray()
            for v in row:
                b, g, r = pal[v]
                line += bytes((b, g, r, 255))
            buf[y * sst:y * sst + width * 4] = bytes(line)
        s.mark_dirty()
        surfaces.append(s)
    return width, height, surfaces
