// The kit's one connection to the online service: requests out, replies and unasked
// notices in, every wait bounded. Plain TCP to this machine's loopback, or TLS to a service
// anywhere whose certificate names the host the game was told (ServiceEndpoint).
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/onlinekit/KitReply.h"
#include "platform/onlinekit/ServiceEndpoint.h"
#include "platform/onlineservice/ServiceFrame.h"
#include "platform/onlineservice/TlsChannel.h"
#include "platform/onlineservice/TlsContext.h"

namespace OnlineKit {

class ServiceConnection {
public:
    ServiceConnection() = default;
    ~ServiceConnection();
    ServiceConnection(const ServiceConnection&) = delete;
    ServiceConnection& operator=(const ServiceConnection&) = delete;

    // Plain TCP to a loopback address.
    bool Connect(uint32_t address, uint16_t port, int timeoutMs, std::string& error);
    // The endpoint's host resolved now, then TLS when it names an authority (the service's
    // certificate checked against the host as written), plain TCP to loopback otherwise.
    bool Connect(const ServiceEndpoint& endpoint, int timeoutMs, std::string& error);
    bool IsEncrypted() const { return m_tls != nullptr; }
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // The address (host order) later connections are made from; 0, the system's choice.
    void SetLocalAddress(uint32_t address) { m_localAddress = address; }
    // This end's address of the open connection (host order), 0 when none: the machine's own
    // address on the way to the service.
    uint32_t LocalAddress() const;

    // A fresh request id (never 0: 0 marks what the service sends unasked).
    uint32_t NextRequestId();
    // Sends a finished frame whole; false (and the connection closed) when it cannot.
    bool Send(const std::vector<uint8_t>& frame, std::string& error);
    // Reads what has arrived, waiting at most timeoutMs for the first bytes. Replies are
    // queued, those the service sent just before it closed the connection too; a damaged
    // reply closes the connection and says why.
    bool Receive(int timeoutMs, std::string& error);
    // Takes the next reply queued for this request, or an unasked notice for id 0.
    bool Take(uint32_t requestId, KitReply& out);
    // Waits (at most timeoutMs in all) until a reply of the request with this kind is
    // queued; the replies before it stay queued.
    bool WaitFor(uint32_t requestId, OnlineService::FrameKind kind, int timeoutMs, std::string& error);

    // Keeps a copy of every byte sent and received (recorded sessions seed the fuzz
    // targets); null stops recording.
    void Record(std::vector<uint8_t>* sent, std::vector<uint8_t>* received)
    {
        m_sentLog = sent;
        m_receivedLog = received;
    }

private:
    bool Open(uint32_t address, uint16_t port, int timeoutMs, std::string& error);

    std::vector<uint8_t>* m_sentLog = nullptr;
    std::vector<uint8_t>* m_receivedLog = nullptr;
    int m_fd = -1;
    uint32_t m_localAddress = 0;
    uint32_t m_nextId = 1;
    OnlineService::FrameAssembler m_input;
    std::deque<KitReply> m_replies;
    // The authorities of the last TLS connection, loaded once for all its logins.
    OnlineService::TlsContext m_authority;
    std::string m_authorityFile;
    std::unique_ptr<OnlineService::TlsChannel> m_tls;
};

} // namespace OnlineKit
