// The login job of the online service: availability, the service's host names, the
// presence login and its ticket, and for a full login the authentication certificate.
// Started on the main thread, stepped on the service thread only.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "libs/network/service/GS_ServiceData.h"

namespace OnlineKit {
class OnlineKit;
}

namespace GameSpy {

class CGS_LoginHelper {
public:
    // How long a login may take, in whole seconds, before it fails with (1, 11).
    static constexpr uint32_t kLoginSeconds = 40;

    CGS_LoginHelper(SGS_ServiceData& data, OnlineKit::OnlineKit& kit) : m_data(data), m_kit(kit) {}

    // 1 started; 2 when a login is running or ended unreset (and (1, 11) recorded).
    int32_t Start();
    void Think();
    void Reset();
    // 0 nothing running (idle or logged in), 1 running, 2 failed.
    int32_t GetDoneState() const;
    int32_t GetState() const { return m_state.load(); }
    // The kit's presence errors turned into the error pair.
    static void OnPresenceError(SGS_ServiceData& data, int32_t code);
    // Where the last failed login stopped and why, as a player reads it ("the presence
    // login: wrong password"); empty when none failed since the last start.
    std::string DescribeFailure() const;
    // The step of a login job's state, and the reason of an error pair it left.
    static const char* StepName(int32_t state);
    static std::string ReasonOf(int32_t category, int32_t code);

private:
    void OnPresenceConnected(int32_t result, int32_t profileId, uint32_t tag);
    void OnAuthLogin(int32_t transferResult, int32_t loginResult, const uint8_t* certificate,
                     const uint8_t* privateData, uint32_t tag);
    void Fail(int32_t category, int32_t code);
    // Remembers where the login stopped and the pair the record holds now.
    void NoteFailure(int32_t state);

    SGS_ServiceData& m_data;
    OnlineKit::OnlineKit& m_kit;
    std::atomic<int32_t> m_state{0};
    // The state the last failure happened in (0: none) and the pair it left.
    std::atomic<int32_t> m_failedAt{0};
    std::atomic<int32_t> m_failedCategory{0};
    std::atomic<int32_t> m_failedCode{0};
    std::atomic<uint32_t> m_deadline{0};
};

} // namespace GameSpy
