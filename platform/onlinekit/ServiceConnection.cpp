// The kit's TCP connection to the online service, TLS off this machine.
#include "platform/onlinekit/ServiceConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace OnlineKit {

namespace {

// Carries request frames to the online service and gathers its replies over one non-blocking IPv4
// socket, with a TLS channel on top when the endpoint names an authority. Both Connect overloads
// drop the old connection and its queued replies, then leave the TCP part to Open. Send writes a
// frame whole; Receive feeds arriving bytes to m_input and queues the finished replies in
// m_replies, where WaitFor looks for them and Take removes them. Deadlines run on the steady
// clock, so setting the wall clock neither stretches nor cuts them.
int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

ServiceConnection::~ServiceConnection()
{
    Close();
}

// May be called repeatedly: m_fd goes back to -1, so a descriptor is closed once. m_replies is
// left alone, so replies already read can still be taken after the connection has ended.
void ServiceConnection::Close()
{
    // The channel was started on m_fd, so it goes before the descriptor, whose number the system
    // may hand out again once closed.
    m_tls.reset();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    // A half-received frame must not be joined to the first bytes of the next connection.
    m_input = OnlineService::FrameAssembler();
}

bool ServiceConnection::Connect(uint32_t address, uint16_t port, int timeoutMs, std::string& error)
{
    Close();
    m_replies.clear();
    if ((address >> 24) != 127) {
        error = "the online service must be on this machine";
        return false;
    }
    return Open(address, port, timeoutMs, error);
}

bool ServiceConnection::Connect(const ServiceEndpoint& endpoint, int timeoutMs, std::string& error)
{
    Close();
    m_replies.clear();
    // Fixed before the host is resolved, so time spent on resolving and connecting comes off the
    // handshake: of 5000 ms with 1200 used, 3800 are left.
    const int64_t deadline = NowMs() + timeoutMs;
    uint32_t address = 0;
    if (!ResolveServiceHost(endpoint.host, address, error)) return false;
    if (!endpoint.IsEncrypted()) {
        // ReadServiceEndpoint lets a host name through without knowing its address, so the
        // loopback rule is applied here to what the name resolved to.
        if ((address >> 24) != 127) {
            error = "online service " + endpoint.Text() +
                    ": off this machine only with TLS (QEL_ONLINE_SERVICE_CA naming its certificate authority)";
            return false;
        }
        return Open(address, endpoint.port, timeoutMs, error);
    }
    if (!m_authority.IsLoaded() || m_authorityFile != endpoint.authorityFile) {
        if (!m_authority.LoadClient(endpoint.authorityFile, error)) return false;
        // Stored only after the load worked, so a new path that fails is tried again at the next
        // call.
        m_authorityFile = endpoint.authorityFile;
    }
    if (!Open(address, endpoint.port, timeoutMs, error)) return false;
    m_tls = std::make_unique<OnlineService::TlsChannel>();
    const int64_t left = deadline - NowMs();
    // The host goes in as written, not as the resolved address, because that is the name the
    // certificate has to carry.
    if (!m_tls->StartClient(m_authority, m_fd, endpoint.host, error) ||
        !m_tls->Handshake(int(left > 0 ? left : 0), error)) {
        error = "online service " + endpoint.Text() + ": " + error;
        Close();
        return false;
    }
    return true;
}

bool ServiceConnection::Open(uint32_t address, uint16_t port, int timeoutMs, std::string& error)
{
    // Non-blocking from the start: connect returns at once and poll bounds the wait, and Send and
    // Receive count on EAGAIN where a blocking socket would hang.
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    if (m_localAddress != 0) {
        sockaddr_in from{};
        // The port stays 0, so only the address is fixed and the system picks a free port.
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(m_localAddress);
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
            error = std::string("bind: ") + std::strerror(errno);
            Close();
            return false;
        }
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    to.sin_port = htons(port);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (errno != EINPROGRESS) {
            error = "online service at port " + std::to_string(port) + ": " + std::strerror(errno);
            Close();
            return false;
        }
        pollfd p{m_fd, POLLOUT, 0};
        int soError = 0;
        socklen_t length = sizeof soError;
        // Writable means only that the attempt has ended; SO_ERROR tells how. When poll runs out
        // of time soError is still 0, which selects the "no answer in time" text.
        if (::poll(&p, 1, timeoutMs) != 1 || ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0 ||
            soError != 0) {
            error = "online service at port " + std::to_string(port) + ": " +
                    (soError ? std::strerror(soError) : "no answer in time");
            Close();
            return false;
        }
    }
    // Small frames leave at once instead of waiting for earlier data to be acknowledged. The
    // connection works without the option, so the result is not checked.
    const int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return true;
}

uint32_t ServiceConnection::LocalAddress() const
{
    if (m_fd < 0) return 0;
    sockaddr_in self{};
    socklen_t length = sizeof self;
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&self), &length) != 0 || self.sin_family != AF_INET) return 0;
    return ntohl(self.sin_addr.s_addr);
}

uint32_t ServiceConnection::NextRequestId()
{
    const uint32_t id = m_nextId++;
    // After 4294967295 the counter wraps to 0, the id of unasked notices, so it moves on to 1.
    if (m_nextId == 0) m_nextId = 1;
    return id;
}

bool ServiceConnection::Send(const std::vector<uint8_t>& frame, std::string& error)
{
    if (m_fd < 0) {
        error = "not connected to the online service";
        return false;
    }
    size_t sent = 0;
    // The five seconds cover the whole frame, not each partial write.
    const int64_t deadline = NowMs() + 5000;
    while (sent < frame.size()) {
        ssize_t n = 0;
        short waitFor = POLLOUT;
        if (m_tls) {
            size_t moved = 0;
            switch (m_tls->Write(frame.data() + sent, frame.size() - sent, moved)) {
            case OnlineService::TlsChannel::Outcome::Moved: n = ssize_t(moved); break;
            case OnlineService::TlsChannel::Outcome::Again:
                // TLS outcomes are put in the terms of send, a count or -1 with errno, so that one
                // path below serves both kinds of connection.
                errno = EAGAIN;
                n = -1;
                // TLS may have to read before it can write on. Waiting for POLLOUT then would
                // return at once and spin.
                waitFor = m_tls->WantsWrite() ? POLLOUT : POLLIN;
                break;
            default: errno = EPIPE; n = -1; break;
            }
        } else {
            // Without MSG_NOSIGNAL, writing to a connection the peer has closed raises SIGPIPE,
            // which by default ends the process.
            n = ::send(m_fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        }
        if (n > 0) {
            if (m_sentLog) m_sentLog->insert(m_sentLog->end(), frame.data() + sent, frame.data() + sent + n);
            sent += size_t(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            const int64_t left = deadline - NowMs();
            pollfd p{m_fd, waitFor, 0};
            // A poll that times out returns 0 and also continues; the write is tried once more,
            // and then no time is left.
            if (left > 0 && ::poll(&p, 1, int(left)) >= 0) continue;
        }
        // Part of the frame may be out already, so a later frame on this connection would be read
        // as its remainder.
        error = "sending to the online service failed";
        Close();
        return false;
    }
    return true;
}

bool ServiceConnection::Receive(int timeoutMs, std::string& error)
{
    if (m_fd < 0) {
        error = "not connected to the online service";
        return false;
    }
    // What the channel holds decrypted already shows on no socket.
    if (!m_tls || !m_tls->Pending()) {
        pollfd p{m_fd, short(m_tls && m_tls->WantsWrite() ? POLLOUT : POLLIN), 0};
        const int ready = ::poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
        // Nothing arriving in time is no failure, so true does not promise a reply; callers look
        // in the queue.
        if (ready <= 0) return true;
    }
    uint8_t buffer[16384];
    bool closed = false;
    for (;;) {
        ssize_t n = 0;
        if (m_tls) {
            size_t moved = 0;
            switch (m_tls->Read(buffer, sizeof buffer, moved)) {
            case OnlineService::TlsChannel::Outcome::Moved: n = ssize_t(moved); break;
            case OnlineService::TlsChannel::Outcome::Again: errno = EAGAIN; n = -1; break;
            // Any other TLS outcome is turned into 0, which is what recv returns when the peer has
            // closed.
            default: n = 0; break;
            }
        } else {
            n = ::recv(m_fd, buffer, sizeof buffer, 0);
        }
        if (n > 0) {
            if (m_receivedLog) m_receivedLog->insert(m_receivedLog->end(), buffer, buffer + n);
            m_input.Feed(buffer, size_t(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
        // What the service sent before it closed the connection is still its answer.
        closed = true;
        break;
    }
    OnlineService::Frame frame;
    while (m_input.Next(frame)) {
        KitReply reply;
        if (!ReadKitReply(frame, reply, error)) {
            Close();
            return false;
        }
        m_replies.push_back(std::move(reply));
    }
    if (m_input.Damaged()) {
        error = m_input.Error();
        Close();
        return false;
    }
    if (closed) {
        error = "the online service closed the connection";
        Close();
        return false;
    }
    return true;
}

bool ServiceConnection::Take(uint32_t requestId, KitReply& out)
{
    // Searched from the front, so replies to one request come out in the order they arrived.
    for (auto it = m_replies.begin(); it != m_replies.end(); ++it)
        if (it->requestId == requestId) {
            out = std::move(*it);
            m_replies.erase(it);
            return true;
        }
    return false;
}

bool ServiceConnection::WaitFor(uint32_t requestId, OnlineService::FrameKind kind, int timeoutMs, std::string& error)
{
    auto queued = [&] {
        // Both id and kind must match, so an earlier reply of another kind does not end the wait.
        for (const KitReply& r : m_replies)
            if (r.requestId == requestId && r.kind == kind) return true;
        return false;
    };
    const int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        // The queue is checked before the clock, so a reply already there is found even with a
        // timeout of 0.
        if (queued()) return true;
        const int64_t left = deadline - NowMs();
        if (left <= 0) {
            error = "no answer from the online service in " + std::to_string(timeoutMs) + " ms";
            return false;
        }
        // A reply that came in just before the connection ended is still the answer.
        if (!Receive(int(left), error)) return queued();
    }
}

} // namespace OnlineKit
