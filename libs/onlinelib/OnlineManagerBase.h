// The online manager as the session sees it: the match maker it owns, its state, the
// errors reported to it and the events it sends to the online pages. The manager's own
// steps (creating and joining matches, the frame step) come with the online game.
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"

namespace NET {
class BitStream;
class INetMatchMaker;
}

namespace ONLINE {

class OnlineManagerBase : public IObject {
public:
    explicit OnlineManagerBase(NET::INetMatchMaker* matchMaker = nullptr) : m_pMatchMaker(matchMaker) {}

    NET::INetMatchMaker* GetMatchMaker() const { return m_pMatchMaker; }
    void SetMatchMaker(NET::INetMatchMaker* matchMaker) { m_pMatchMaker = matchMaker; }

    int32_t GetState() const { return m_iState; }
    void SetState(int32_t state) { m_iState = state; }
    // An error of the match, kept for the pages (the first one of a match stands until
    // cleared).
    virtual void ReportError(int32_t code, int32_t subcode);
    void ClearError() { m_iErrorCode = m_iErrorSubcode = 0; }
    int32_t GetErrorCode() const { return m_iErrorCode; }
    int32_t GetErrorSubcode() const { return m_iErrorSubcode; }
    uint32_t GetErrorCount() const { return m_uiErrors; }
    // The manager's own events to its observers (1 lobby hosted, 2 lobby joined, 5 leaving).
    void SendEvent(int32_t event) { Notify(event, 0); }

    // The host's welcome block as the joining machine's match maker stored it (its reply id
    // first); none when no reply came.
    virtual NET::BitStream* GetJoinReply();
    virtual void ReleaseJoinReply();

    // The manager's seeded generator, for the draws every machine may be asked to repeat
    // (a tied vote): 15 bits, 0 to 32767.
    void SetRandomSeed(uint32_t seed) { m_uiRandom = seed; }
    uint32_t NextRandom15()
    {
        m_uiRandom = m_uiRandom * 1103515245u + 12345u;
        return (m_uiRandom >> 16) & 0x7FFFu;
    }

private:
    uint32_t m_uiRandom = 1;
    NET::INetMatchMaker* m_pMatchMaker;
    int32_t m_iState = 0;
    int32_t m_iErrorCode = 0;
    int32_t m_iErrorSubcode = 0;
    uint32_t m_uiErrors = 0;
};

} // namespace ONLINE
