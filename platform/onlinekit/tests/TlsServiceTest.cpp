// The service over TLS, as games on other machines reach it: a login by the name or the
// address its certificate carries, plain bytes never served, a certificate from an
// authority the game does not trust or for another name refused before any password is
// sent, and a service reachable off this machine only with a certificate. The certificates
// are made in the build (MakeTestCertificates.sh).
#include <gtest/gtest.h>

#include <string>

#include "platform/onlinekit/ServiceConnection.h"
#include "platform/onlinekit/tests/ServiceTestSupport.h"
#include "platform/onlineservice/OnlineService.h"

using namespace OnlineKit;
using OnlineService::FrameKind;
using OnlineService::FrameWriter;

namespace tlstest {

constexpr int kTlsWaitMs = 5000;
const std::string kCertificates = QEL_TEST_CERTIFICATES;

std::string Certificate(const char* name)
{
    return kCertificates + "/" + name + ".pem";
}

OnlineService::OnlineService::Settings Encrypted(const char* certificate)
{
    OnlineService::OnlineService::Settings settings;
    settings.certificateFile = Certificate(certificate);
    settings.keyFile = kCertificates + "/" + certificate + "-key.pem";
    return settings;
}

ServiceEndpoint At(const std::string& host, uint16_t port, const char* authority = "ca")
{
    ServiceEndpoint endpoint;
    endpoint.host = host;
    endpoint.port = port;
    endpoint.authorityFile = Certificate(authority);
    return endpoint;
}

KitReply Ask(ServiceConnection& c, FrameWriter frame, uint32_t id, FrameKind answer)
{
    std::string error;
    KitReply reply;
    reply.result = -12345;
    EXPECT_TRUE(c.Send(frame.Finish(), error)) << error;
    EXPECT_TRUE(c.WaitFor(id, answer, kTlsWaitMs, error)) << error;
    EXPECT_TRUE(c.Take(id, reply));
    return reply;
}

} // namespace tlstest

using tlstest::Ask;
using tlstest::kTlsWaitMs;
using tlstest::At;
using tlstest::Certificate;
using tlstest::Encrypted;
using tlstest::kCertificates;

class TlsService : public kittest::ServiceWithAccounts {
protected:
    void SetUp() override { StartService("tls-", Encrypted("service")); }
    void TearDown() override { m_service.Stop(); }
};

TEST_F(TlsService, LogsInByTheCertificatesNameOrAddress)
{
    ASSERT_TRUE(m_service.IsEncrypted());
    for (const char* host : {"localhost", "127.0.0.1"}) {
        ServiceConnection c;
        std::string error;
        ASSERT_TRUE(c.Connect(At(host, m_service.Port()), kTlsWaitMs, error)) << host << ": " << error;
        EXPECT_TRUE(c.IsEncrypted());
        uint32_t id = c.NextRequestId();
        const KitReply login = Ask(
            c, FrameWriter(FrameKind::PresenceConnect, id).Text("host").Text("host@example.org").Text("hostpw"), id,
            FrameKind::ConnectReply);
        EXPECT_EQ(login.result, 0) << host;
        EXPECT_EQ(login.profileId, m_hostId) << host;
        // A long answer crosses in many TLS records: the host list's end names the address
        // the service saw this connection come from.
        id = c.NextRequestId();
        const KitReply end = Ask(c, FrameWriter(FrameKind::ListUpdate, id).U32(0).Text(""), id, FrameKind::UpdateComplete);
        EXPECT_EQ(end.publicAddress, 0x0100007Fu) << host; // 127.0.0.1, network order
    }
}

TEST_F(TlsService, PlainBytesAreNotServed)
{
    ServiceConnection plain;
    std::string error;
    ASSERT_TRUE(plain.Connect(0x7F000001, m_service.Port(), kTlsWaitMs, error)) << error;
    const uint32_t id = plain.NextRequestId();
    ASSERT_TRUE(plain.Send(
        FrameWriter(FrameKind::PresenceConnect, id).Text("host").Text("host@example.org").Text("hostpw").Finish(), error));
    // The service takes the login for a broken handshake and closes the connection.
    EXPECT_FALSE(plain.WaitFor(id, FrameKind::ConnectReply, kTlsWaitMs, error));
    EXPECT_NE(error.find("closed"), std::string::npos) << error;
}

TEST(TlsCertificates, AnUntrustedOrMisnamedServiceIsRefused)
{
    struct Case {
        const char* certificate; // the service's
        const char* host;        // the name the game asks for
        const char* authority;   // what the game trusts
        const char* reason;
    } cases[] = {
        {"stranger", "localhost", "ca", "unable to get local issuer certificate"},
        {"elsewhere", "localhost", "ca", "hostname mismatch"},
        {"service", "127.0.0.1", "stranger-ca", "unable to get local issuer certificate"},
    };
    for (const Case& c : cases) {
        OnlineService::OnlineService service;
        OnlineService::OnlineService::Settings settings = Encrypted(c.certificate);
        settings.databasePath = QelTest::TempFolder() + "tls-refused-" + c.certificate + ".db";
        std::string error;
        ASSERT_TRUE(service.Start(settings, error)) << error;
        ServiceConnection connection;
        EXPECT_FALSE(connection.Connect(At(c.host, service.Port(), c.authority), kTlsWaitMs, error)) << c.certificate;
        EXPECT_FALSE(connection.IsOpen());
        EXPECT_NE(error.find("certificate was refused"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        service.Stop();
    }
}

TEST(TlsCertificates, OffThisMachineOnlyWithACertificate)
{
    OnlineService::OnlineService::Settings settings;
    settings.databasePath = QelTest::TempFolder() + "tls-every-address.db";
    settings.listenAddress = 0;
    std::string error;
    {
        OnlineService::OnlineService service;
        EXPECT_FALSE(service.Start(settings, error));
        EXPECT_NE(error.find("needs a TLS certificate"), std::string::npos) << error;
    }
    settings.certificateFile = Certificate("service");
    settings.keyFile = kCertificates + "/elsewhere-key.pem";
    {
        OnlineService::OnlineService service;
        EXPECT_FALSE(service.Start(settings, error));
        EXPECT_NE(error.find("TLS key \"" + kCertificates + "/elsewhere-key.pem\""), std::string::npos) << error;
    }
    settings.keyFile = kCertificates + "/service-key.pem";
    OnlineService::OnlineService service;
    ASSERT_TRUE(service.Start(settings, error)) << error;
    ServiceConnection c;
    EXPECT_TRUE(c.Connect(At("127.0.0.1", service.Port()), kTlsWaitMs, error)) << error;
    // Plain TCP is for loopback only, even to a name.
    ServiceEndpoint plain;
    plain.host = "10.77.0.1";
    plain.port = service.Port();
    ServiceConnection refused;
    EXPECT_FALSE(refused.Connect(plain, kTlsWaitMs, error));
    EXPECT_NE(error.find("only with TLS"), std::string::npos) << error;
}
