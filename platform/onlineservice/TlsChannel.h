// One encrypted connection over a non-blocking TCP socket, at either end: the service's
// side answers a game's handshake, a game's side checks the service's certificate against
// the host name it asked for. Reads and writes never block; what the channel waits for
// (the socket readable or writable) is told, so that a poll loop can wait for it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/onlineservice/TlsContext.h"

struct ssl_st;

namespace OnlineService {

class TlsChannel {
public:
    // What a read or a write came to: bytes moved (Transfer's count), nothing for now, the
    // peer's orderly end, or a failure (Error says why).
    enum class Outcome { Moved, Again, Closed, Failed };

    TlsChannel() = default;
    ~TlsChannel();
    TlsChannel(const TlsChannel&) = delete;
    TlsChannel& operator=(const TlsChannel&) = delete;

    // The service's end of a connection just accepted.
    bool StartServer(const TlsContext& context, int fd, std::string& error);
    // A game's end: the certificate must name hostName (a DNS name, or a dotted IPv4 address
    // that the certificate lists as an address) and chain to the context's authorities.
    bool StartClient(const TlsContext& context, int fd, const std::string& hostName, std::string& error);
    // Runs a game's handshake to its end, waiting on the socket at most timeoutMs in all.
    bool Handshake(int timeoutMs, std::string& error);

    Outcome Read(uint8_t* into, size_t size, size_t& moved);
    Outcome Write(const uint8_t* from, size_t size, size_t& moved);
    // The last Again waits for the socket to take bytes (else for bytes to arrive).
    bool WantsWrite() const { return m_wantsWrite; }
    // Decrypted bytes held inside the channel: the socket may show nothing more to read.
    bool Pending() const;
    const std::string& Error() const { return m_error; }

private:
    // The connection state for the socket, of the context's side.
    bool Attach(const TlsContext& context, int fd, std::string& error);
    Outcome Settle(int result, size_t& moved, const char* what);

    ssl_st* m_ssl = nullptr;
    int m_fd = -1;
    bool m_wantsWrite = false;
    std::string m_error;
};

} // namespace OnlineService
