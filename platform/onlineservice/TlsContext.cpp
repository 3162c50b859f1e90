// The shared TLS settings of the service's and the games' ends, over OpenSSL.
#include "platform/onlineservice/TlsContext.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace OnlineService {

std::string TlsErrorText(const char* fallback)
{
    std::string text;
    while (const unsigned long code = ERR_get_error()) {
        char line[256];
        ERR_error_string_n(code, line, sizeof line);
        if (!text.empty()) text += "; ";
        text += line;
    }
    return text.empty() ? std::string(fallback) : text;
}

TlsContext::~TlsContext()
{
    if (m_context) SSL_CTX_free(m_context);
}

namespace {

// TLS 1.2 at least: older versions have known breaks, and every peer here is our own.
SSL_CTX* NewContext(bool server, std::string& error)
{
    ERR_clear_error();
    SSL_CTX* context = SSL_CTX_new(server ? TLS_server_method() : TLS_client_method());
    if (!context) {
        error = "TLS: " + TlsErrorText("no context");
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    // The service's loop writes from a queue that moves as it is sent, a piece at a time.
    SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // A peer that goes without its closing record has ended all the same: every frame
    // carries its own length, so a cut one is seen without TLS's word.
    SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    return context;
}

} // namespace

bool TlsContext::LoadServer(const std::string& certificateFile, const std::string& keyFile, std::string& error)
{
    SSL_CTX* context = NewContext(true, error);
    if (!context) return false;
    if (SSL_CTX_use_certificate_chain_file(context, certificateFile.c_str()) != 1) {
        error = "TLS certificate \"" + certificateFile + "\": " + TlsErrorText("cannot be read");
    } else if (SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        error = "TLS key \"" + keyFile + "\": " + TlsErrorText("cannot be read") + " (certificate \"" +
                certificateFile + "\")";
    } else if (SSL_CTX_check_private_key(context) != 1) {
        error = "TLS key \"" + keyFile + "\": " + TlsErrorText("does not match the certificate") + " (certificate \"" +
                certificateFile + "\")";
    } else {
        // No session tickets: a resumed session would skip nothing worth its keys' lifetime here.
        SSL_CTX_set_options(context, SSL_OP_NO_TICKET);
        if (m_context) SSL_CTX_free(m_context);
        m_context = context;
        m_server = true;
        return true;
    }
    SSL_CTX_free(context);
    return false;
}

bool TlsContext::LoadClient(const std::string& authorityFile, std::string& error)
{
    SSL_CTX* context = NewContext(false, error);
    if (!context) return false;
    if (SSL_CTX_load_verify_locations(context, authorityFile.c_str(), nullptr) != 1) {
        error = "TLS authority \"" + authorityFile + "\": " + TlsErrorText("cannot be read");
        SSL_CTX_free(context);
        return false;
    }
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    if (m_context) SSL_CTX_free(m_context);
    m_context = context;
    m_server = false;
    return true;
}

} // namespace OnlineService
