// An encrypted connection over OpenSSL on a non-blocking socket.
#include "platform/onlineservice/TlsChannel.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace OnlineService {

namespace {

// OpenSSL writes to the socket with write(), which raises SIGPIPE once the peer has gone:
// while a channel writes, the signal is held back for this thread and one it raised is
// taken, so that a client that leaves ends its connection and not the process.
class QuietPipe {
public:
    QuietPipe()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_before);
    }
    ~QuietPipe()
    {
        if (!m_wasPending) {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                const timespec none{0, 0};
                sigtimedwait(&m_pipe, nullptr, &none);
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    QuietPipe(const QuietPipe&) = delete;
    QuietPipe& operator=(const QuietPipe&) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_before;
    bool m_wasPending = false;
};

} // namespace

TlsChannel::~TlsChannel()
{
    if (!m_ssl) return;
    const QuietPipe quiet;
    // The closing record, once, without waiting for the peer's: the socket closes next.
    if (SSL_is_init_finished(m_ssl)) {
        ERR_clear_error();
        SSL_shutdown(m_ssl);
        ERR_clear_error();
    }
    SSL_free(m_ssl);
}

bool TlsChannel::Attach(const TlsContext& context, int fd, std::string& error)
{
    ERR_clear_error();
    m_ssl = SSL_new(context.Handle());
    if (!m_ssl || SSL_set_fd(m_ssl, fd) != 1) {
        error = "TLS: " + TlsErrorText("no connection state");
        return false;
    }
    m_fd = fd;
    return true;
}

bool TlsChannel::StartServer(const TlsContext& context, int fd, std::string& error)
{
    if (!context.IsLoaded() || !context.IsServer()) {
        error = "TLS: the service has no certificate";
        return false;
    }
    if (!Attach(context, fd, error)) return false;
    SSL_set_accept_state(m_ssl);
    return true;
}

bool TlsChannel::StartClient(const TlsContext& context, int fd, const std::string& hostName, std::string& error)
{
    if (!context.IsLoaded() || context.IsServer()) {
        error = "TLS: no authority to check the service's certificate with";
        return false;
    }
    if (!Attach(context, fd, error)) return false;
    in_addr literal{};
    const bool isAddress = ::inet_pton(AF_INET, hostName.c_str(), &literal) == 1;
    // The name the game was told to reach is the one the certificate must carry: an address
    // matches the certificate's address entries only, a name its DNS entries (no wildcard
    // across dots, no partial label).
    X509_VERIFY_PARAM* check = SSL_get0_param(m_ssl);
    X509_VERIFY_PARAM_set_hostflags(check, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    const bool named = isAddress ? X509_VERIFY_PARAM_set1_ip_asc(check, hostName.c_str()) == 1
                                 : SSL_set1_host(m_ssl, hostName.c_str()) == 1 &&
                                       SSL_set_tlsext_host_name(m_ssl, hostName.c_str()) == 1;
    if (hostName.empty() || !named) {
        error = "TLS: the service's name \"" + hostName + "\" cannot be checked: " + TlsErrorText("refused");
        return false;
    }
    SSL_set_connect_state(m_ssl);
    return true;
}

bool TlsChannel::Handshake(int timeoutMs, std::string& error)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const QuietPipe quiet;
    for (;;) {
        ERR_clear_error();
        const int result = SSL_do_handshake(m_ssl);
        if (result == 1) return true;
        const int why = SSL_get_error(m_ssl, result);
        if (why != SSL_ERROR_WANT_READ && why != SSL_ERROR_WANT_WRITE) {
            const long verified = SSL_get_verify_result(m_ssl);
            if (verified != X509_V_OK)
                error = std::string("the online service's certificate was refused: ") +
                        X509_verify_cert_error_string(verified);
            else
                error = "TLS handshake with the online service failed: " +
                        TlsErrorText(why == SSL_ERROR_SYSCALL || why == SSL_ERROR_ZERO_RETURN
                                         ? "the connection ended"
                                         : "refused");
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{m_fd, short(why == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
        if (left <= 0 || ::poll(&p, 1, int(left)) == 0) {
            error = "TLS handshake with the online service: no answer in " + std::to_string(timeoutMs) + " ms";
            return false;
        }
    }
}

bool TlsChannel::Pending() const
{
    return m_ssl && SSL_pending(m_ssl) > 0;
}

TlsChannel::Outcome TlsChannel::Settle(int result, size_t& moved, const char* what)
{
    m_wantsWrite = false;
    if (result > 0) {
        moved = size_t(result);
        return Outcome::Moved;
    }
    moved = 0;
    switch (SSL_get_error(m_ssl, result)) {
    case SSL_ERROR_WANT_READ: return Outcome::Again;
    case SSL_ERROR_WANT_WRITE: m_wantsWrite = true; return Outcome::Again;
    case SSL_ERROR_ZERO_RETURN: return Outcome::Closed;
    case SSL_ERROR_SYSCALL:
        if (ERR_peek_error() == 0) {
            if (errno == EAGAIN || errno == EINTR) return Outcome::Again;
            // The peer went without its closing message: an end all the same.
            if (result == 0 || errno == ECONNRESET || errno == EPIPE) return Outcome::Closed;
        }
        [[fallthrough]];
    default:
        m_error = std::string("TLS ") + what + ": " + TlsErrorText(std::strerror(errno));
        return Outcome::Failed;
    }
}

TlsChannel::Outcome TlsChannel::Read(uint8_t* into, size_t size, size_t& moved)
{
    const QuietPipe quiet; // a read may write: the handshake's answers
    ERR_clear_error();
    errno = 0;
    return Settle(SSL_read(m_ssl, into, int(size > 0x40000000 ? 0x40000000 : size)), moved, "read");
}

TlsChannel::Outcome TlsChannel::Write(const uint8_t* from, size_t size, size_t& moved)
{
    if (size == 0) {
        moved = 0;
        return Outcome::Moved;
    }
    const QuietPipe quiet;
    ERR_clear_error();
    errno = 0;
    return Settle(SSL_write(m_ssl, from, int(size > 0x40000000 ? 0x40000000 : size)), moved, "write");
}

} // namespace OnlineService
