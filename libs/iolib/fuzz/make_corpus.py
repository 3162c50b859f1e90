#!/usr/bin/env python3
# Writes the seed corpora of the file layer's fuzz targets: small valid archives and
# packages and damaged variants of them. Run once; the bytes are kept in corpus/.
import os, struct, zlib

HERE = os.path.dirname(os.path.abspath(__file__))

def scramble(name):
    b = name.encode() + b"\0"
    return bytes(c ^ ((i * 0x5B) & 0xFF) for i, c in enumerate(b))

def mix(entries):
    data = b""
    recs = []
    for name, stored, size, comp, ext in entries:
        off = 16 + len(data)
        data += stored
        s = scramble(name)
        recs.append(struct.pack("<I", len(s)) + s + struct.pack("<IIIBBII", off, len(stored), size, comp, ext, 0, 0))
    table = b"".join(recs)
    return struct.pack("<IiII", 1, len(entries), 16 + len(data), 0) + data + table

def raw(b):
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    return c.compress(b) + c.flush()

def pak(members):
    head = b""
    for name, body in members:
        n = name.encode() + b"\0"
        head += struct.pack("<IIIII", 20 + len(n), 0, len(body), 0, 0) + n
    return struct.pack("<II", 0, len(members)) + head + b"".join(b for _, b in members)

def put(folder, name, data):
    d = os.path.join(HERE, "corpus", folder)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)

text = b"<DB><Track Id='1'/></DB>" * 40
good = mix([("Data\\DB\\DB_Tracks.xml", text, len(text), 0, 0),
            ("Data\\packed.bin", raw(text * 3), len(text) * 3, 1, 0),
            ("Data\\beside.xml", b"", 10, 0, 1)])
for folder in ("mix_table", "mix_entry"):
    put(folder, "valid", good)
    put(folder, "empty", mix([]))
    bad_version = bytearray(good); bad_version[0] = 2; put(folder, "version2", bytes(bad_version))
    put(folder, "truncated_table", good[:-30])
    huge = bytearray(good); huge[4:8] = struct.pack("<I", 0x7FFFFFFF); put(folder, "count_past_end", bytes(huge))
    off = bytearray(good); off[8:12] = struct.pack("<I", len(good)); put(folder, "table_offset_at_end", bytes(off))
    t = struct.unpack("<I", good[8:12])[0]
    longname = bytearray(good); longname[t:t + 4] = struct.pack("<I", 5000); put(folder, "name_too_long", bytes(longname))
put("mix_entry", "short_deflate", mix([("a", raw(text)[:20], len(text), 1, 0)]))
put("mix_entry", "garbage_deflate", mix([("a", b"\xff" * 64, 4000, 1, 0)]))
put("mix_entry", "size_past_stream", mix([("a", raw(b"abc"), 5000, 1, 0)]))
put("mix_entry", "data_past_end", mix([("a", b"xyz", 3, 0, 0)])[:-26 - 2] + struct.pack("<IIIBBII", 9999, 3, 3, 0, 0, 0, 0))

members = [("Menu\\a.mwf", b"movie" * 20), ("Menu\\a.lib", b"L" * 70000), ("Menu\\empty", b"")]
p = pak(members)
put("ram_pak", "valid", p)
put("ram_pak", "cut_short", p[:-100])
bad = bytearray(p); bad[4:8] = struct.pack("<I", 0x0FFFFFFF); put("ram_pak", "count_huge", bytes(bad))
bad = bytearray(p); bad[8:12] = struct.pack("<I", 3); put("ram_pak", "record_too_small", bytes(bad))
bad = bytearray(p); bad[16:20] = struct.pack("<I", 0x7FFFFFFF); put("ram_pak", "member_too_big", bytes(bad))
put("ram_pak", "header_only", p[:8])
