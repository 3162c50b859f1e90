// A network manager with live links, for the manager's fuzz target and the test that
// captures its seeds: the manager under test ("B2") is linked directly to two machines
// ("A1", "D4") and through the mesh to a third ("C3"); a fourth machine ("E5") stands ready
// to say hello. Datagrams travel through memory, on a hand-driven clock with a fixed seed,
// so that a datagram captured from one run means the same to the manager in the next.
//
// Input format (seeds and fuzz inputs alike): records of a flags byte, a 16-bit length (low
// byte first) and that many bytes of datagram. Flags: bits 0-1 the sender (A1, D4, E5, or a
// machine nobody knows), bit 2 the clock moves on 100 ms first, bit 3 the manager sends
// what it has queued after taking the datagram.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "libs/genericlib/Functor.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/transport/ChannelDescriptor.h"
#include "libs/network/transport/DatagramChecksum.h"
#include "libs/network/transport/DatagramPort.h"
#include "libs/network/transport/TransportRandom.h"
#include "libs/network/transport/UGNetworkManager.h"

namespace NetFuzz {

// Every channel kind: unreliable (appendix and not), ordered, immediate, reliable, sequential.
inline std::vector<NET::ChannelDescriptor> RigChannels()
{
    using namespace NET;
    return {{0, kChannelUnreliable, 1, kModeNormal, 1}, {1, kChannelOrdered, 1, kModeNeverDropped, 0},
            {2, kChannelUnreliable, 1, kModeNormal, 0}, {3, kChannelUnreliable, 0, kModeImmediate, 0},
            {4, kChannelOrdered, 1, kModeNeverDropped, 0}, {5, kChannelReliable, 1, kModeNormal, 0},
            {6, kChannelSequential, 1, kModeNormal, 0}};
}

class MemoryWire;

// A manager's door onto the wire: what is sent to its address waits in its inbox.
class MemoryPort : public NET::DatagramPort {
public:
    MemoryPort(MemoryWire& wire, const NET::UGNetAddress& self) : m_wire(wire), m_self(self) {}
    int32_t Receive(void* buffer, uint32_t size, NET::UGNetAddress& from, uint32_t& length) override
    {
        length = 0;
        if (inbox.empty()) return 0;
        const Datagram& d = inbox.front();
        length = uint32_t(d.bytes.size() < size ? d.bytes.size() : size);
        for (uint32_t i = 0; i < length; ++i) static_cast<uint8_t*>(buffer)[i] = d.bytes[i];
        from = d.from;
        inbox.pop_front();
        return 0;
    }
    int32_t Send(const void* data, uint32_t length, const NET::UGNetAddress& to) override;
    const NET::UGNetAddress& Address() const { return m_self; }

    struct Datagram {
        NET::UGNetAddress from;
        std::vector<uint8_t> bytes;
    };
    std::deque<Datagram> inbox;

private:
    MemoryWire& m_wire;
    NET::UGNetAddress m_self;
};

class MemoryWire {
public:
    // Datagrams are kept for `watched` as well as delivered, with who sent them.
    struct Captured {
        int sender;
        std::vector<uint8_t> bytes;
    };

    void Attach(MemoryPort* port) { m_ports.push_back(port); }
    void Watch(const MemoryPort* watched, std::vector<const MemoryPort*> senders)
    {
        m_watched = watched;
        m_senders = std::move(senders);
    }
    void Deliver(const NET::UGNetAddress& from, const NET::UGNetAddress& to, const uint8_t* bytes, uint32_t length)
    {
        if (closed) return;
        for (MemoryPort* p : m_ports) {
            if (p->Address().GetIp() != to.GetIp() || p->Address().GetPort() != to.GetPort()) continue;
            p->inbox.push_back({from, std::vector<uint8_t>(bytes, bytes + length)});
            if (p == m_watched && capturing) {
                for (size_t i = 0; i < m_senders.size(); ++i)
                    if (m_senders[i]->Address().GetPort() == from.GetPort()) captured.push_back({int(i), p->inbox.back().bytes});
            }
        }
    }
    bool capturing = false;
    // Set while the machines go: their goodbyes go nowhere.
    bool closed = false;
    std::vector<Captured> captured;

private:
    std::vector<MemoryPort*> m_ports;
    const MemoryPort* m_watched = nullptr;
    std::vector<const MemoryPort*> m_senders;
};

inline int32_t MemoryPort::Send(const void* data, uint32_t length, const NET::UGNetAddress& to)
{
    m_wire.Deliver(m_self, to, static_cast<const uint8_t*>(data), length);
    return int32_t(length);
}

// One machine: a manager whose owner accepts every connection, records what it receives
// and routes by a table.
struct RigMachine {
    NET::UGNetworkManager manager;
    uint64_t id;
    std::unique_ptr<MemoryPort> port;
    std::map<uint64_t, uint64_t> routes;
    std::map<uint32_t, uint32_t> dataByChannel;
    std::map<uint64_t, uint32_t> dataBySender;
    uint32_t connected = 0;
    uint32_t disconnected = 0;

    NET::ConnectionResponse OnRequest(uint64_t, NET::EConnectionResult r, NET::BitStream*, NET::BitStream**) { return r; }
    void OnResult(uint64_t, NET::BitStream*, NET::ConnectionResponse response, bool)
    {
        if (response == NET::kConnectionAccepted) ++connected;
    }
    bool OnDisconnection(uint64_t, NET::EDisconnectionReason)
    {
        ++disconnected;
        return true;
    }
    void OnData(uint64_t sender, uint32_t channel, NET::BitStream* s)
    {
        ++dataByChannel[channel];
        ++dataBySender[sender];
        // What the owner reads: every byte of the message.
        uint32_t sum = 0;
        for (uint32_t i = 0; i < s->GetByteLength(); ++i) sum += s->GetData()[i];
        checksum += sum;
    }
    void OnRoute(uint64_t destination, uint64_t, uint64_t, NET::RouteInfo* route)
    {
        auto it = routes.find(destination);
        if (it == routes.end()) return;
        route->m_uiNextHop = it->second;
        route->m_iCost = 150;
    }
    uint64_t checksum = 0;

    ZUN::GRetFunctorC<RigMachine, NET::ConnectionResponse, uint64_t, NET::EConnectionResult, NET::BitStream*, NET::BitStream**>
        fRequest{this, &RigMachine::OnRequest};
    ZUN::GRetFunctorC<RigMachine, void, uint64_t, NET::BitStream*, NET::ConnectionResponse, bool> fResult{this, &RigMachine::OnResult};
    ZUN::GRetFunctorC<RigMachine, bool, uint64_t, NET::EDisconnectionReason> fDisconnection{this, &RigMachine::OnDisconnection};
    ZUN::GRetFunctorC<RigMachine, void, uint64_t, uint32_t, NET::BitStream*> fData{this, &RigMachine::OnData};
    ZUN::GRetFunctorC<RigMachine, void, uint64_t, uint64_t, uint64_t, NET::RouteInfo*> fRoute{this, &RigMachine::OnRoute};

    RigMachine(MemoryWire& wire, uint64_t peerId, uint32_t maxConnections) : id(peerId)
    {
        NET::NetworkCallbacks c;
        c.m_pConnectionRequest = &fRequest;
        c.m_pConnectionResult = &fResult;
        c.m_pDisconnection = &fDisconnection;
        c.m_pDataReceived = &fData;
        c.m_pRouteRequest = &fRoute;
        manager.Initialise(&c, RigChannels(), nullptr);
        manager.SetBindIp(0x7F000001);
        manager.Open(maxConnections, 0, peerId);
        port = std::make_unique<MemoryPort>(wire, manager.GetLocalAddress());
        wire.Attach(port.get());
        manager.SetDatagramPort(port.get());
    }
    ~RigMachine()
    {
        manager.Shutdown(0);
        manager.SetDatagramPort(nullptr);
    }
    NET::UGNetAddress Address() const
    {
        NET::UGNetAddress a = manager.GetLocalAddress();
        a.SetPeerId(id);
        return a;
    }
};

class ManagerRig {
public:
    enum Sender { kFromA = 0, kFromD = 1, kFromE = 2, kFromStranger = 3 };

    ManagerRig() : m_clock(5000000)
    {
        NET::TransportRandom::Seed(48);
        b = std::make_unique<RigMachine>(m_wire, 0xB2, 6);
        a = std::make_unique<RigMachine>(m_wire, 0xA1, 4);
        d = std::make_unique<RigMachine>(m_wire, 0xD4, 4);
        e = std::make_unique<RigMachine>(m_wire, 0xE5, 4);
        m_stranger.SetIp(0x7F000001);
        m_stranger.SetPort(9);
        a->manager.Connect(b->Address(), nullptr, NET::UGNetworkManager::kConnectDirect);
        d->manager.Connect(b->Address(), nullptr, NET::UGNetworkManager::kConnectDirect);
        for (int i = 0; i < 8; ++i) Frame();
        // C3 is reached through the mesh: from B2 by way of A1, from D4 by way of B2.
        NET::UGNetAddress c;
        c.SetPeerId(0xC3);
        b->manager.Connect(c, nullptr, NET::UGNetworkManager::kConnectRelayed);
        d->manager.Connect(c, nullptr, NET::UGNetworkManager::kConnectRelayed);
        b->routes = {{0xC3, 0xA1}, {0xA1, 0xA1}, {0xD4, 0xD4}};
        d->routes = {{0xC3, 0xB2}};
        ready = b->manager.GetConnectionState(0xA1, nullptr) == NET::AbstractNetConnection::kConnected &&
                b->manager.GetConnectionState(0xD4, nullptr) == NET::AbstractNetConnection::kConnected;
        m_wire.Watch(b->port.get(), {a->port.get(), d->port.get(), e->port.get()});
    }
    ~ManagerRig()
    {
        m_wire.closed = true;
        for (std::unique_ptr<RigMachine>* m : {&e, &d, &a, &b}) m->reset();
    }
    ManagerRig(const ManagerRig&) = delete;
    ManagerRig& operator=(const ManagerRig&) = delete;

    // One frame of every machine.
    void Frame(uint32_t ms = 50)
    {
        for (RigMachine* m : {b.get(), a.get(), d.get(), e.get()}) m->manager.Update();
        for (RigMachine* m : {b.get(), a.get(), d.get(), e.get()}) m->manager.Flush();
        m_clock.AdvanceMs(ms);
    }

    // Runs one input against the manager under test alone.
    void Run(const uint8_t* data, size_t size)
    {
        size_t at = 0;
        while (at + 3 <= size) {
            const uint8_t flags = data[at];
            size_t n = size_t(data[at + 1]) | size_t(data[at + 2]) << 8;
            at += 3;
            if (n > size - at) n = size - at;
            if (n > 2400) n = 2400;
            std::vector<uint8_t> datagram(data + at, data + at + n);
            at += n;
            // The checksum made right, so that what lies behind it is reached.
            if (datagram.size() >= 8) {
                const uint32_t c = NET::DatagramChecksum(datagram.data(), datagram.size() - 4);
                for (int i = 0; i < 4; ++i) datagram[datagram.size() - 4 + size_t(i)] = uint8_t(c >> (8 * i));
            }
            if (flags & 4) m_clock.AdvanceMs(100);
            b->port->inbox.push_back({SenderAddress(flags & 3), std::move(datagram)});
            b->manager.Update();
            if (flags & 8) b->manager.Flush();
            // What the others are sent is not read in a fuzz run.
            for (RigMachine* m : {a.get(), d.get(), e.get()}) m->port->inbox.clear();
        }
        b->manager.Flush();
    }

    // Records datagrams reaching the manager under test, and writes them as one input.
    void StartCapture()
    {
        m_wire.captured.clear();
        m_wire.capturing = true;
    }
    std::vector<uint8_t> StopCapture()
    {
        m_wire.capturing = false;
        std::vector<uint8_t> out;
        for (const MemoryWire::Captured& c : m_wire.captured) {
            out.push_back(uint8_t(c.sender | 4 | 8));
            out.push_back(uint8_t(c.bytes.size()));
            out.push_back(uint8_t(c.bytes.size() >> 8));
            out.insert(out.end(), c.bytes.begin(), c.bytes.end());
        }
        return out;
    }

    std::unique_ptr<RigMachine> b, a, d, e;
    bool ready = false;

private:
    NET::UGNetAddress SenderAddress(int sender) const
    {
        switch (sender) {
        case kFromA: return a->manager.GetLocalAddress();
        case kFromD: return d->manager.GetLocalAddress();
        case kFromE: return e->manager.GetLocalAddress();
        default: return m_stranger;
        }
    }

    ScopedManualClock m_clock;
    MemoryWire m_wire;
    NET::UGNetAddress m_stranger;
};

} // namespace NetFuzz
