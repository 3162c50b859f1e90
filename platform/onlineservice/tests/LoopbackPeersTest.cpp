// The owner of a loopback connection's other end, from the system's socket table: found by
// both ends, nothing taken from a line out of form, and the real table naming this process's
// own user for a connection it makes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/onlineservice/LoopbackPeers.h"

using OnlineService::LoopbackPeers;

namespace {

// The heading and lines as the system prints them (addresses in memory order: 127.0.0.2 is
// 0200007F on this little-endian machine).
constexpr const char* kTable =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1095 1 0\n"
    "   1: 0200007F:A001 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1000        0 2001 1 0\n"
    "   2: 0300007F:A001 0100007F:1F90 01 00000000:00000000 00:00000000 00000000 65534        0 2002 1 0\n"
    "   3: 0200007F:A002 0100007F:1F90 01 00000000:00000000 00:00000000 00000000 4294967295 0 2003 1 0\n"
    "   4: 0200007F:A003 0100007F:1F90 01 00000000:00000000 00:00000000 00000000 4294967296 0 2004 1 0\n"
    "   5: 0200007F:A004 0100007F:1F90 01 00000000:00000000 00:00000000 00000000 12x 0 2005 1 0\n"
    "   6: 0200007F:A005 0100007F\n"
    "   7  0200007F:A006 0100007F:1F90 01 00000000:00000000 00:00000000 00000000 7 0 2007 1 0\n"
    "   8: 00200007F:A007 0100007F:1F90 01 00000000:00000000 00:00000000 00000000 8 0 2008 1 0\n"
    "   9: 0200007F:A008 0100007F:1F90 01 00000000:00000000 00:00000000 00000000 9";

} // namespace

TEST(LoopbackPeers, TheOwnerIsTheLineOfBothEndsAndALineOutOfFormGivesNone)
{
    const LoopbackPeers::Endpoint service{0x7F000001u, 0x1F90};
    struct Case {
        uint32_t address;
        uint16_t port;
        bool found;
        uint32_t uid;
    } cases[] = {
        {0x7F000002u, 0xA001, true, 1000},       // its own line
        {0x7F000003u, 0xA001, true, 65534},      // the same port from another address
        {0x7F000002u, 0xA002, true, 4294967295u}, // the largest user id
        {0x7F000004u, 0xA001, false, 0},         // no such socket
        {0x7F000002u, 0xA003, false, 0},         // a user id too large
        {0x7F000002u, 0xA004, false, 0},         // a user id that is no number
        {0x7F000002u, 0xA005, false, 0},         // a line cut short
        {0x7F000002u, 0xA006, false, 0},         // a slot without its colon
        {0x7F000002u, 0xA007, false, 0},         // an address of nine digits
        {0x7F000002u, 0xA008, true, 9},          // the last line, without its end
    };
    for (const Case& c : cases) {
        uint32_t uid = 12345;
        EXPECT_EQ(LoopbackPeers::FindOwner(kTable, {c.address, c.port}, service, uid), c.found)
            << std::hex << c.address << ":" << c.port;
        if (c.found) EXPECT_EQ(uid, c.uid) << std::hex << c.address << ":" << c.port;
    }
    // The other end must be the service's: the listening line's own end is not a peer.
    uint32_t uid = 0;
    EXPECT_FALSE(LoopbackPeers::FindOwner(kTable, {0x7F000002u, 0xA001}, {0x7F000001u, 0x1F91}, uid));
    // The heading alone, or nothing, holds no socket.
    EXPECT_FALSE(LoopbackPeers::FindOwner("  sl  local_address rem_address\n", {0x7F000002u, 0xA001}, service, uid));
    EXPECT_FALSE(LoopbackPeers::FindOwner("", {0x7F000002u, 0xA001}, service, uid));
}

TEST(LoopbackPeers, TheSystemsTableNamesThisUserForAConnectionFromASecondLoopbackAddress)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof at;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length), 0);
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F000002u);
    ASSERT_EQ(::bind(client, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    length = sizeof from;
    ASSERT_EQ(::getsockname(client, reinterpret_cast<sockaddr*>(&from), &length), 0);
    uint32_t uid = 12345;
    EXPECT_TRUE(LoopbackPeers::FindOwner(LoopbackPeers::ReadTable(), {0x7F000002u, ntohs(from.sin_port)},
                                         {0x7F000001u, ntohs(at.sin_port)}, uid));
    EXPECT_EQ(uid, ::geteuid());
    ::close(client);
    ::close(listener);
}
