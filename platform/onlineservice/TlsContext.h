// What one end of the service's encrypted connections holds for all of them: the service's
// certificate and private key, or the certificate authority a game trusts to vouch for the
// service it logs in to. Passwords and session ids cross the network only inside these.
#pragma once
#include <string>

struct ssl_ctx_st;

namespace OnlineService {

class TlsContext {
public:
    TlsContext() = default;
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    // The service's end: its certificate chain (PEM, its own certificate first) and the key
    // that matches it; false with the file and the reason when either cannot be used.
    bool LoadServer(const std::string& certificateFile, const std::string& keyFile, std::string& error);
    // A game's end: the authorities (PEM) whose signature on the service's certificate it
    // accepts; a connection then refuses every other certificate.
    bool LoadClient(const std::string& authorityFile, std::string& error);
    bool IsLoaded() const { return m_context != nullptr; }
    bool IsServer() const { return m_server; }
    ssl_ctx_st* Handle() const { return m_context; }

private:
    ssl_ctx_st* m_context = nullptr;
    bool m_server = false;
};

// The reason OpenSSL left for the calling thread's last failure (its error queue emptied),
// or fallback when it left none.
std::string TlsErrorText(const char* fallback);

} // namespace OnlineService
