#!/usr/bin/env python3
"""Writes the seed corpus of sake_search_reply: records replies of the local online service."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "sake_search_reply")


def text(s):
    b = s.encode()
    return struct.pack("<H", len(b)) + b


def field(name, kind, value):
    out = text(name) + struct.pack("<B", kind)
    if kind in (2, 6):
        out += struct.pack("<i", value)
    elif kind in (7, 9):
        out += struct.pack("<q", value)
    elif kind == 3:
        out += struct.pack("<f", value)
    else:
        out += text(value)
    return out


def records_reply(request, result, records):
    body = struct.pack("<BIiI", 82, request, result, len(records))
    for r in records:
        body += struct.pack("<I", len(r)) + b"".join(field(*f) for f in r)
    return struct.pack("<I", len(body)) + body


def main():
    os.makedirs(OUT, exist_ok=True)
    photo = [("recordid", 2, 12), ("ownerid", 2, 7), ("STAT_NICK", 4, "Ari"), ("STAT_CREATION", 7, 951827696),
             ("STAT_IMAGE_THUMB.size", 2, 1000)]
    seeds = {
        "empty.bin": records_reply(1, 0, []),
        "one-photo.bin": records_reply(2, 0, [photo]),
        "reordered-and-missing.bin": records_reply(3, 0, [list(reversed(photo)), [("STAT_NICK", 5, "\u00c5sa")]]),
        "refused.bin": records_reply(4, 23, []),
        "bad-type.bin": records_reply(5, 0, [[("recordid", 8, "x")]]),
        "cut.bin": records_reply(6, 0, [photo])[:-3],
        "float-and-bool.bin": records_reply(7, 0, [[("STAT_NICK", 3, 1.5), ("recordid", 6, 1)]]),
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
