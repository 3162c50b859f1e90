// The kit's connection against a service that answers a request and closes the connection
// at once: the answer still reaches the waiting caller, and the connection is then closed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/onlinekit/ServiceConnection.h"
#include "platform/onlineservice/ServiceFrame.h"

using OnlineService::FrameKind;
using OnlineService::FrameWriter;

namespace {

// A one-client service on a free loopback port: it takes what the client sends, sends the
// given frame and closes.
class AnswerAndClose {
public:
    explicit AnswerAndClose(std::vector<uint8_t> answer) : m_answer(std::move(answer))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
            ::listen(m_listener, 1) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            return;
        m_port = ntohs(at.sin_port);
        m_thread = std::thread([this] {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0) return;
            // The request is read first: a close over unread bytes would reset the line.
            uint8_t request[512];
            (void)::recv(client, request, sizeof request, 0);
            (void)::send(client, m_answer.data(), m_answer.size(), MSG_NOSIGNAL);
            ::close(client);
        });
    }
    // Returns once the answer is sent and the line closed.
    void WaitClosed()
    {
        if (m_thread.joinable()) m_thread.join();
    }
    ~AnswerAndClose()
    {
        if (m_listener >= 0) ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable()) m_thread.join();
        if (m_listener >= 0) ::close(m_listener);
    }
    uint16_t Port() const { return m_port; }

private:
    std::vector<uint8_t> m_answer;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
};

} // namespace

TEST(ServiceConnection, AnAnswerSentJustBeforeTheServiceClosesIsStillTheAnswer)
{
    ::OnlineKit::ServiceConnection c;
    const uint32_t id = c.NextRequestId();
    AnswerAndClose service(FrameWriter(FrameKind::RecordReply, id).I32(0).I32(7).I32(0).Finish());
    ASSERT_NE(service.Port(), 0);
    std::string error;
    ASSERT_TRUE(c.Connect(0x7F000001, service.Port(), 5000, error)) << error;
    ASSERT_TRUE(c.Send(FrameWriter(FrameKind::RecordLimit, id).Text("Photos").Finish(), error)) << error;
    // The answer and the close are both waiting before the connection reads either (waited
    // for, not slept for: a busy machine's service thread may not have sent them in 200 ms).
    service.WaitClosed();
    ASSERT_TRUE(c.WaitFor(id, FrameKind::RecordReply, 5000, error)) << error;
    ::OnlineKit::KitReply reply;
    ASSERT_TRUE(c.Take(id, reply));
    EXPECT_EQ(reply.result, 0);
    EXPECT_FALSE(c.IsOpen());
    EXPECT_FALSE(c.Receive(0, error));
}
