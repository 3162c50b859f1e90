/*
 * Keeps a bounded list of chat lines and sends the local player's texts through the match maker.
 * The two directions are separate: Send adds nothing to the list, and AddLine sends nothing. Both
 * look players up by id in the match maker's current list, so Bind has to come first; without a
 * match maker both return false.
 */
#include "libs/onlinelib/SessionChatLog.h"

#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/onlinelib/SessionMessages.h"

namespace ONLINE {

namespace {


NET::CGS_NetPlayer* FindPlayer(NET::INetMatchMaker* mm, uint64_t id)
{
    if (!mm) return nullptr;
    std::vector<NET::CGS_NetPlayer*> players;
    mm->GetPlayers(players);
    for (NET::CGS_NetPlayer* p : players)
        if (p && p->GetId() == id) return p;
    return nullptr;
}

} // namespace

void SessionChatLog::Bind(NET::INetMatchMaker* matchMaker)
{
    m_pMatchMaker = matchMaker;
    // AddLine erases before it appends, so the list never outgrows this reservation.
    m_aLines.reserve(kMaxLines);
}

bool SessionChatLog::AddLine(const std::u16string& text, uint64_t senderId, uint32_t time, bool log)
{
    const NET::CGS_NetPlayer* sender = FindPlayer(m_pMatchMaker, senderId);
    if (!sender || sender->IsMutedByLocal() || sender->MutesLocal()) return false;
    SharedHandle<ChatLine> line = SharedHandle<ChatLine>::Make();
    if (!line) return false;
    line->m_uiSenderId = senderId;
    line->m_sText = text;
    line->m_uiTime = time;
    line->m_bLog = log;
    // The name is copied into the line, so it can still be shown after the player has gone.
    line->m_sSenderName = sender->GetName();
    if (m_aLines.size() >= kMaxLines) m_aLines.erase(m_aLines.begin());
    m_aLines.push_back(std::move(line));
    return true;
}

SharedHandle<ChatLine> SessionChatLog::GetLastLine() const
{
    return m_aLines.empty() ? SharedHandle<ChatLine>() : m_aLines.back();
}

bool SessionChatLog::ValidateText(std::u16string& text)
{
    if (text.size() > kMaxTextUnits) return false;
    // A character outside the basic plane takes two surrogate units and so becomes "$$"; the
    // length does not change.
    for (char16_t& unit : text)
        if (unit >= 0xD800 && unit <= 0xDFFF) unit = u'$';
    return true;
}

bool SessionChatLog::SendChat(const std::u16string& text) { return Send(text, 0, true); }

bool SessionChatLog::SendChatTo(const std::u16string& text, uint64_t playerId) { return Send(text, playerId, false); }

bool SessionChatLog::Send(const std::u16string& text, uint64_t playerId, bool toAll)
{
    if (!m_pMatchMaker) return false;
    MsgChat message;
    message.m_sText = text;
    // Works on the message's copy, so the caller's text keeps its surrogates.
    if (!ValidateText(message.m_sText)) return false;
    message.m_uiTime = uint32_t(m_pMatchMaker->GetNetTime());
    // Six bytes come before the text: the id, four of time and the unit count. A text of 10 units
    // needs 26.
    NET::BitStream stream(uint32_t(6 + 2 * message.m_sText.size()));
    message.Write(stream);
    if (toAll) return m_pMatchMaker->SendToAll(stream, kSessionChannel, kSessionSendOption, kSessionSendOption);
    NET::CGS_NetPlayer* to = FindPlayer(m_pMatchMaker, playerId);
    return to && m_pMatchMaker->SendToPlayer(to, stream, kSessionChannel, kSessionSendOption, kSessionSendOption);
}

} // namespace ONLINE
