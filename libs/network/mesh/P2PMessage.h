// The messages machines of a match send each other about the match graph: connections
// made and lost, machines joined, each machine's figures, and the host's whole graph for a
// newcomer. The first byte is the id; readers start after it.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/network/mesh/MeshRecords.h"
#include "libs/network/transport/UGNetAddress.h"

namespace NET {

class BitStream;

class P2PMessage {
public:
    enum Id : uint8_t {
        kNewConn = 32,
        kDelConn = 33,
        kNewNode = 34,
        kGraphRefresh = 36,
        kEdgeList = 37,
        kNegotiateResponse = 43,
    };
    virtual ~P2PMessage() = default;
    virtual void Write(BitStream& stream) const = 0;
    // False for a message that runs short or does not hold together; the message is then
    // left as it was.
    virtual bool Read(BitStream& stream) = 0;
};

// A connection between two machines, made (32) or lost (33).
class MsgConnection : public P2PMessage {
public:
    uint64_t m_uiFirst = 0;
    uint64_t m_uiSecond = 0;
    void Write(BitStream& stream) const override;
    // Ends must be non-zero and distinct.
    bool Read(BitStream& stream) override;

protected:
    explicit MsgConnection(uint8_t id) : m_uiId(id) {}

private:
    uint8_t m_uiId;
};

class MsgNewConn : public MsgConnection {
public:
    MsgNewConn() : MsgConnection(kNewConn) {}
    MsgNewConn(uint64_t first, uint64_t second) : MsgNewConn()
    {
        m_uiFirst = first;
        m_uiSecond = second;
    }
};

class MsgDelConn : public MsgConnection {
public:
    MsgDelConn() : MsgConnection(kDelConn) {}
    MsgDelConn(uint64_t first, uint64_t second) : MsgDelConn()
    {
        m_uiFirst = first;
        m_uiSecond = second;
    }
};

class MsgNewNode : public P2PMessage {
public:
    MsgNewNode() = default;
    explicit MsgNewNode(uint64_t id) : m_uiPeerId(id) {}
    uint64_t m_uiPeerId = 0;
    void Write(BitStream& stream) const override;
    // The id must be non-zero.
    bool Read(BitStream& stream) override;
};

class MsgGraphRefresh : public P2PMessage {
public:
    struct Entry {
        uint64_t m_uiNeighbour = 0;
        EdgeStats m_oStats;
    };
    // The count travels in one byte.
    static constexpr size_t kMaxEntries = 255;
    NodeStats m_oNode;
    std::vector<Entry> m_aEntries;
    // Entries beyond 255 are not sent.
    void Write(BitStream& stream) const override;
    bool Read(BitStream& stream) override;
};

class MsgEdgeList : public P2PMessage {
public:
    struct Pair {
        uint8_t m_uiA = 0;
        uint8_t m_uiB = 0;
    };
    static constexpr size_t kMaxCount = 255;
    std::vector<uint64_t> m_aNodes;
    std::vector<Pair> m_aPairs;
    // Callers keep to 255 nodes and pairs (a match has far fewer); more are not sent.
    void Write(BitStream& stream) const override;
    // Refused whole: counts beyond the bytes, an index not below the node count, a zero or
    // repeated id, a pair joining a node to itself.
    bool Read(BitStream& stream) override;
};

// One step of two members' negotiation of a direct link, relayed between them by the mesh.
class MsgNegotiateResponse : public P2PMessage {
public:
    enum Type : int32_t { kRequest = 0, kAccept = 1, kRetry = 2, kAbort = 3 };
    // The address record: 8 bytes of no meaning, the peer id, the IPv4 socket address.
    static constexpr uint32_t kAddressSize = 32;

    int32_t m_iType = kRequest;
    // The NAT negotiation's cookie.
    uint32_t m_uiCookie = 0;
    // Whether the address is one at which the sender can be reached directly.
    bool m_bHasAddress = false;
    UGNetAddress m_oAddress;

    void Write(BitStream& stream) const override;
    // Refused: a type beyond abort; an address flagged as reachable that is not an IPv4
    // address with a non-zero address and port.
    bool Read(BitStream& stream) override;
};

} // namespace NET
