"""Icon files: 32-bit entries with alpha, PNG-compressed from 32 pixels up; and reading them back
for the contact sheet."""

import struct

PNG_FROM = 32
PNG_MAGIC = b"\x89PNG\r\n\x1a\n"


def bmp_entry(width, height, bgra):
    """A DIB icon image: header, bottom-up BGRA rows, then the AND mask (set where transparent)."""
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = [bgra[y * width * 4:(y + 1) * width * 4] for y in range(height)]
    pixels = b"".join(reversed(rows))
    mask_stride = ((width + 31) // 32) * 4
    mask_rows = []
    for y in range(height):
        bits = bytearray(mask_stride)
        for x in range(width):
            if bgra[(y * width + x) * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask_rows.append(bytes(bits))
    return header + pixels + b"".join(reversed(mask_rows))


def ico_bytes(images):
    """images: list of (width, height, data) where data is a PNG or a DIB entry."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    blobs = []
    for width, height, data in images:
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        blobs.append(data)
    return out + b"".join(blobs)


def read_ico(path):
    """Returns [(width, height, data)] in file order."""
    with open(path, "rb") as f:
        raw = f.read()
    _, kind, count = struct.unpack_from("<HHH", raw, 0)
    if kind != 1:
        raise ValueError(path + ": not an icon file")
    result = []
    for i in range(count):
        w, h, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", raw, 6 + 16 * i)
        result.append((w or 256, h or 256, raw[offset:offset + size]))
    return result
