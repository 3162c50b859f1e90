#!/usr/bin/env python3
# Writes the seed corpora of the transport's fuzz targets: datagrams as a peer sends them
# (control packets, acknowledgements, packets with ids, appendix payloads, fragments) and
# damaged variants. Run once; the bytes are kept in corpus/. The targets put the checksum
# right themselves.
import os, struct

HERE = os.path.dirname(os.path.abspath(__file__))

def header(size, channel, seq, hop=3, relay=0, dest=0, src=0, frag=0, typ=0):
    bits = (format(size & 0xFF, "08b") + format(size >> 8, "02b") + format(channel, "03b") +
            format(seq & 0xFF, "08b") + format(seq >> 8, "03b") + format(hop, "02b") +
            f"{relay}{dest}{src}{frag}" + format(typ, "02b"))
    return bytes(int(bits[i:i + 8], 2) for i in range(0, 32, 8))

def packet(payload, channel, seq, src=None, dest=None, frag=None, relay=0, typ=0, inline=True):
    h = header(len(payload), channel, seq, relay=relay, dest=int(dest is not None),
               src=int(src is not None), frag=int(frag is not None), typ=typ)
    if src is not None: h += struct.pack("<Q", src)
    if dest is not None: h += struct.pack("<Q", dest)
    if frag is not None: h += bytes(frag)  # (count, index)
    return h + payload if inline else h

def datagram(main, appendix=b"", token=0):
    # Head: main length, magic, the link's token (a hello carries its offer: high half only).
    return struct.pack("<HHQ", len(main), 0x5547, token) + main + appendix + b"\0\0\0\0"

def fragments(message, channel, first):
    count = (len(message) + 945) // 946
    return [packet(message[i * 946:(i + 1) * 946], channel, (first + i) % 2048, frag=(count, i)) for i in range(count)]

def stream(*datagrams):
    return b"".join(struct.pack("<H", len(d)) + d for d in datagrams)

def put(folder, name, data):
    d = os.path.join(HERE, "corpus", folder)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)

hello = packet(bytes([0, 0]) + struct.pack("<Q", 0x1122334455667788), 7, 0x123, typ=2)
ping = packet(bytes([3, 0, 0]) + struct.pack("<II", 1000, 12)[:8], 7, 5, typ=3)
data = packet(b"payload", 2, 40) + packet(b"x" * 100, 4, 0, src=9, relay=1) + packet(b"", 1, 3, typ=1)
appendix = packet(b"A" * 20, 0, 7, inline=False) + packet(b"B" * 30, 0, 8, inline=False)

put("datagram_parse", "hello", datagram(hello, token=0x1234567800000000))
put("datagram_parse", "ping", datagram(ping, token=0x12345678ABCDEF01))
put("datagram_parse", "data_and_ack", datagram(data))
put("datagram_parse", "appendix", datagram(data + appendix, b"A" * 20 + b"B" * 30))
put("datagram_parse", "forwarded", datagram(packet(b"f" * 50, 2, 9, src=1, dest=2)))
put("datagram_parse", "relay_both_ids", datagram(packet(b"", 2, 9, src=1, dest=2, relay=1)))
put("datagram_parse", "payload_past_main", datagram(header(200, 2, 1) + b"short", b"tail"))
put("datagram_parse", "appendix_short", datagram(appendix, b"A" * 20))
put("datagram_parse", "foreign", b"\x05\x00\x00\x00hello world")
put("datagram_parse", "short_head", struct.pack("<HH", 4, 0x5547) + b"\x01\x02\x03\x04\0\0\0\0")

big = bytes((i * 131 + (i >> 8)) & 0xFF for i in range(2500))
f = fragments(big, 1, 2046)
put("channel_reassembly", "reliable_reversed", stream(*(datagram(x) for x in reversed(f))))
o = fragments(big, 4, 1)
put("channel_reassembly", "ordered_waiting", stream(datagram(packet(b"m4", 4, 4)), datagram(o[2]),
    datagram(packet(b"m0", 4, 0)), datagram(o[0]), datagram(o[1])))
put("channel_reassembly", "duplicates", stream(datagram(f[0]), datagram(f[0]), datagram(f[2]), datagram(f[2]), datagram(f[1])))
bad = bytearray(f[1]); bad[4 + 0] = 5  # another fragment count (byte 4 of the packet: its fragment count)
put("channel_reassembly", "disagreeing_count", stream(datagram(f[0]), datagram(bytes(bad)), datagram(f[1]), datagram(f[2])))
put("channel_reassembly", "small_messages", stream(datagram(packet(b"a", 1, 2047) + packet(b"b", 1, 0) + packet(b"c", 4, 1) + packet(b"d", 4, 0))))
