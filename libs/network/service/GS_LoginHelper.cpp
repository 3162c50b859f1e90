// The login job's steps and the kit's login handlers.
#include "libs/network/service/GS_LoginHelper.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/engine/SecureWipe.h"
#include "platform/onlinekit/OnlineKit.h"

namespace GameSpy {

namespace {

// A steady clock, so setting the calendar time neither shortens nor stretches the login's
// deadline.
uint32_t TickSeconds()
{
    return uint32_t(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// Each asynchronous request carries the calendar second it was made in.
uint32_t RequestTag()
{
    return uint32_t(std::time(nullptr));
}

// The presence server, three NAT-negotiation servers and the master server: all on this
// machine.
constexpr const char* kServiceHosts[5] = {"localhost", "localhost", "localhost", "localhost", "localhost"};

} // namespace

// Only state 0 may start: a login that ended, in 9 (logged in) or 11 (failed), needs Reset()
// first.
int32_t CGS_LoginHelper::Start()
{
    if (m_state.load() != 0) {
        m_data.RecordError(1, 11);
        return 2;
    }
    // The deadline and the cleared failure go in before the state, because state 1 is what lets
    // Think() begin on the service thread.
    m_deadline = TickSeconds() + kLoginSeconds;
    m_failedAt = 0;
    m_state = 1;
    return 1;
}

// The failure noted last is left alone, so DescribeFailure() still answers after a reset, until
// the next Start().
void CGS_LoginHelper::Reset()
{
    m_state = 0;
    m_deadline = 0;
}

// State 8 still counts as running: the failure shows as 2 only once Think() has dropped the
// presence connection and reached 11.
int32_t CGS_LoginHelper::GetDoneState() const
{
    const int32_t s = m_state.load();
    if (s == 0 || s == 9) return 0;
    return s == 11 ? 2 : 1;
}

// The order matters: NoteFailure() reads back the pair just recorded and needs the state the login
// stopped in, which the last line overwrites with 8.
void CGS_LoginHelper::Fail(int32_t category, int32_t code)
{
    m_data.RecordError(category, code);
    NoteFailure(m_state.load());
    m_state = 8;
}

void CGS_LoginHelper::NoteFailure(int32_t state)
{
    const SGS_Error e = m_data.LastError();
    m_failedCategory = e.category;
    m_failedCode = e.code;
    // Written last, since DescribeFailure() takes a non-zero value here as the sign that the pair
    // is in place.
    m_failedAt = state;
}

const char* CGS_LoginHelper::StepName(int32_t state)
{
    switch (state) {
    case 1: return "the service's availability";
    case 2: return "the service's host names";
    case 3:
    case 4: return "the presence login";
    case 5:
    case 6:
    case 7: return "the authentication certificate";
    default: return "the login";
    }
}

// Pairs without wording come out as numbers, so (1, 5) reads "error (1, 5)". In category 3 each
// code but 1 reads as a lost connection.
std::string CGS_LoginHelper::ReasonOf(int32_t category, int32_t code)
{
    if (category == 1) {
        switch (code) {
        case 0: return "the service is down or cannot be reached";
        case 1: return "the service is temporarily unavailable";
        case 2: return "no account has that nick";
        case 3: return "wrong password";
        case 4: return "wrong e-mail address";
        case 8: return "the service refused the certificate";
        case 9: return "a service host name does not resolve";
        case 10: return "the service refused the account";
        case 11: return "the service did not answer in time";
        default: break;
        }
    } else if (category == 3) {
        return code == 1 ? "the account logged in elsewhere" : "the connection to the service was lost";
    }
    return "error (" + std::to_string(category) + ", " + std::to_string(code) + ")";
}

std::string CGS_LoginHelper::DescribeFailure() const
{
    const int32_t at = m_failedAt.load();
    if (at == 0) return std::string();
    return std::string(StepName(at)) + ": " + ReasonOf(m_failedCategory.load(), m_failedCode.load());
}

// The single codes have to be tested before the range that contains them. So 0x103 gives (1, 4),
// 0x105 falls through to (1, 10), and 0x200 or more gives (0, 0). Only the pair is recorded here;
// the state stays as it is.
void CGS_LoginHelper::OnPresenceError(SGS_ServiceData& data, int32_t code)
{
    if (code == 6)
        data.RecordError(3, 1);
    else if (code < 0x100)
        data.RecordError(3, 5);
    else if (code == 0x102)
        data.RecordError(1, 2);
    else if (code == 0x103)
        data.RecordError(1, 4);
    else if (code == 0x104)
        data.RecordError(1, 3);
    else if (code < 0x200)
        data.RecordError(1, 10);
    else
        data.RecordError(0, 0);
}

// Runs one step per call. A login of kind 1 goes 1, 2, 3, 4, 10, 9; kind 3 goes 1, 2, 3, 4, 5, 7,
// 6, 10, 9. States 4 and 7 have no case because the kit's reply handlers move them on. Any failure
// goes through 8 to 11.
void CGS_LoginHelper::Think()
{
    switch (m_state.load()) {
    case 1: {
        m_data.serviceAvailable = false;
        m_kit.AvailabilityStart(m_data.gameName);
        // The kit answers within its own bound, so this wait never holds the thread long.
        int answer = OnlineKit::kAvailabilityWaiting;
        // The deadline test at the end of Think() is not reached while this loop waits.
        while ((answer = m_kit.AvailabilityThink()) == OnlineKit::kAvailabilityWaiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        if (answer == OnlineKit::kAvailable) {
            m_data.serviceAvailable = true;
            m_state = 2;
        } else if (answer == OnlineKit::kUnavailable) {
            Fail(1, 0);
        } else if (answer == OnlineKit::kTemporarilyUnavailable) {
            Fail(1, 1);
        } else {
            Fail(1, 11);
        }
        break;
    }
    case 2: {
        std::string dotted;
        // Only whether each name resolves counts; the address text is overwritten by the next one
        // and not kept.
        for (const char* host : kServiceHosts)
            if (!OnlineKit::ResolveHostName(host, dotted)) {
                Fail(1, 9);
                return;
            }
        m_state = 3;
        break;
    }
    case 3: {
        const int32_t kind = m_data.loginKind.load();
        if (kind != 1 && kind != 3) {
            Fail(1, 11);
            break;
        }
        m_data.profileId = 0;
        // Set before connecting, so that an error raised during the connect is already recorded
        // when OnPresenceConnected() looks for it.
        m_kit.SetPresenceErrorHandler([this](int32_t code) { OnPresenceError(m_data, code); });
        const int started = m_kit.PresenceConnect(
            m_data.nick, m_data.email, m_data.password,
            [this](int32_t result, int32_t profileId, uint32_t tag) { OnPresenceConnected(result, profileId, tag); },
            RequestTag());
        // The password has gone to the kit (which wiped its frame); the record keeps none.
        ZUN::SecureWipe(m_data.password, sizeof m_data.password);
        if (started != 0) {
            Fail(1, 11);
            break;
        }
        // Set once the request is accepted, not when the login succeeds, so a failure while
        // waiting in state 4 still disconnects in state 8. A refused request leaves it false.
        m_data.presenceConnected = true;
        m_state = 4;
        break;
    }
    case 5: {
        const int started = m_kit.AuthenticationLogin(
            [this](int32_t transfer, int32_t login, const uint8_t* certificate, const uint8_t* privateData,
                   uint32_t tag) { OnAuthLogin(transfer, login, certificate, privateData, tag); },
            RequestTag());
        if (started != 0)
            Fail(1, 11);
        else
            m_state = 7;
        break;
    }
    case 6:
        // Record storage comes with its own issue; the full login goes on without it.
        m_state = 10;
        break;
    case 8:
        // Fail() only sets the state, even when called from a reply handler; the disconnect itself
        // happens here, on the following step.
        if (m_data.presenceConnected) m_kit.PresenceDisconnect();
        m_data.presenceConnected = false;
        m_state = 11;
        break;
    case 10:
        m_state = 9;
        break;
    default:
        break;
    }
    const int32_t s = m_state.load();
    const uint32_t deadline = m_deadline.load();
    // States from 8 up are left out, so a login that failed or finished is not failed again. The
    // comparison is strict: started at second 100, the deadline is 140 and the login fails from
    // 141 on.
    if (s >= 1 && s <= 7 && deadline != 0 && deadline < TickSeconds()) Fail(1, 11);
}

void CGS_LoginHelper::OnPresenceConnected(int32_t result, int32_t profileId, uint32_t tag)
{
    if (result != 0) {
        // The error handler may already have named what was wrong.
        if (m_data.errorCategory.load() != 1) m_data.RecordError(1, 11);
        NoteFailure(4);
        m_state = 8;
        return;
    }
    if (m_state.load() != 4) {
        // A success that arrives outside state 4 fails the login only if its request was made in
        // this same second; one with another tag is ignored.
        if (tag == RequestTag()) Fail(1, 11);
        return;
    }
    m_data.profileId = uint64_t(int64_t(profileId));
    const std::string& ticket = m_kit.LoginTicket();
    if (ticket.size() != 24) {
        Fail(1, 11);
        return;
    }
    // Copies the 24 characters and their terminator; the length test above guarantees that 25
    // bytes can be read.
    std::memcpy(m_data.loginTicket, ticket.c_str(), 25);
    m_data.hasTicket = true;
    // Kind 1 needs no certificate and goes straight to the end; the other kind goes on to request
    // one.
    m_state = m_data.loginKind.load() == 1 ? 10 : 5;
}

void CGS_LoginHelper::OnAuthLogin(int32_t transferResult, int32_t loginResult, const uint8_t* certificate,
                                  const uint8_t* privateData, uint32_t tag)
{
    // Both pointers are tested along with the results because both blocks are copied below.
    const bool ok = transferResult == 0 && loginResult == 0 && certificate && privateData;
    if (!ok) {
        Fail(1, 8);
        return;
    }
    if (m_state.load() != 7) {
        if (tag == RequestTag()) Fail(1, 8);
        return;
    }
    // The lengths come from the record's own arrays, so the kit's blocks must be at least that
    // large. The flag is raised after both copies.
    std::memcpy(m_data.loginCertificate, certificate, sizeof m_data.loginCertificate);
    std::memcpy(m_data.loginPrivateData, privateData, sizeof m_data.loginPrivateData);
    m_data.hasCertificate = true;
    m_state = 6;
}

} // namespace GameSpy
