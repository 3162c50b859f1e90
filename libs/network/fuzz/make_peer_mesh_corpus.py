#!/usr/bin/env python3
# Writes the seed corpus of the peer mesh's fuzz target (see PeerMeshFuzz.cpp for the input
# form): graph messages from the machines they belong to and from others, negotiations in
# each order, frames and connection results between them. Run once; the bytes are kept in
# corpus/peer_mesh.
import os, struct

HERE = os.path.dirname(os.path.abspath(__file__))
HOST, MEMBER, STRANGER = 0, 1, 2

def msg(sender, body, reply=False):
    return bytes([(sender & 3) | (4 if reply else 0), len(body)]) + body

def frame(): return bytes([4 << 5])
def result(machine, accepted): return bytes([(5 << 5) | machine | (4 if accepted else 0)])
def resolved(machine): return bytes([(6 << 5) | machine])
def failed(machine): return bytes([(7 << 5) | machine])

def conn(i, a, b): return bytes([i]) + struct.pack("<QQ", a, b)
def node(i): return bytes([34]) + struct.pack("<Q", i)
def refresh(pid, entries): 
    b = bytes([36]) + struct.pack("<Qiiii", pid, 100, 200, 3, 4) + bytes([len(entries)])
    for n, lat in entries: b += struct.pack("<Qffi", n, lat, 0.5, 10)
    return b
def edges(ids, pairs):
    return bytes([37, len(ids), len(pairs)]) + b"".join(struct.pack("<Q", i) for i in ids) + b"".join(bytes(p) for p in pairs)
def negotiate(t, cookie=0, addr=None):
    rec = bytes(8) + struct.pack("<Q", 0)
    rec += struct.pack("<H", 2) + (struct.pack(">H", addr[1]) + struct.pack(">I", addr[0]) if addr else bytes(6)) + bytes(8)
    return bytes([43, t]) + struct.pack("<I", cookie) + bytes([1 if addr else 0]) + rec

seeds = {
    "join": bytes([0b010]) + msg(HOST, edges([0xA1, 0xC3, 0xD4], [(0, 1), (1, 0), (0, 2), (2, 0)]), True) + frame() + frame()
            + result(MEMBER, True) + frame(),
    "graph_outside_reply": bytes([0]) + msg(HOST, edges([0xA1, 0xC3], [(0, 1)])),
    "announce_and_link": bytes([0]) + msg(HOST, node(0xC3)) + msg(MEMBER, conn(32, 0xC3, 0xA1)) + msg(HOST, conn(33, 0xA1, 0xC3))
            + msg(STRANGER, conn(32, 0xA1, 0xC3)),
    "refresh": bytes([0]) + msg(HOST, node(0xC3)) + msg(MEMBER, conn(32, 0xC3, 0xA1))
            + msg(HOST, refresh(0xA1, [(0xB2, 30.0), (0xC3, 40.0)])) + msg(MEMBER, refresh(0xA1, [(0xC3, 1.0)])),
    "responder_turns": bytes([0b010]) + msg(HOST, node(0xC3)) + msg(HOST, node(0xEE)) + msg(STRANGER, negotiate(0, 7))
            + msg(MEMBER, negotiate(0, 5)) + frame() + frame() + frame() + resolved(MEMBER) + result(MEMBER, True) + frame()
            + frame(),
    "request_with_address": bytes([0]) + msg(HOST, node(0xC3)) + msg(MEMBER, negotiate(0, 0, (0x7F000001, 5000))) + frame(),
    "initiator_retry_abort": bytes([0b100]) + msg(HOST, edges([0xA1, 0xC3], []), True) + frame() + msg(MEMBER, negotiate(1))
            + frame() + failed(MEMBER) + msg(MEMBER, negotiate(2, 9)) + frame() + msg(MEMBER, negotiate(3)) + frame(),
    "host_local": bytes([1]) + result(MEMBER, True) + result(STRANGER, True) + msg(MEMBER, conn(32, 0xC3, 0xEE)) + frame(),
    "malformed": bytes([0]) + msg(HOST, bytes([37, 3, 1]) + struct.pack("<Q", 5), True) + msg(HOST, bytes([43, 9, 0]))
            + msg(MEMBER, bytes([36, 1])) + msg(HOST, bytes([34, 0, 0, 0, 0, 0, 0, 0, 0])),
}
d = os.path.join(HERE, "corpus", "peer_mesh")
os.makedirs(d, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)
