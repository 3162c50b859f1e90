/*
 * Turns one typed line into a send and a log entry. SendChat works on a copy, lets ParseCommand
 * strip it and pick the audience, and then chooses the chat log call that matches the answer. The
 * recipient id travels through the caller's variable, which is written only when a name matches.
 */
#include "libs/onlinelib/ChatHelper.h"

#include <string_view>
#include <vector>

#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"

namespace ONLINE {

namespace {
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string Trimmed(std::u16string_view text)
{
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return std::u16string(text.substr(first, last - first));
}
} // namespace

int32_t ChatHelper::ParseCommand(std::u16string& text, uint64_t& recipient) const
{
    text = Trimmed(text);
    // The trim above has removed any trailing space, so a bare "/msg" fails this test and goes out
    // as ordinary chat.
    if (std::u16string_view(text).substr(0, 5) != kPrivatePrefix) return kToEveryone;
    text = Trimmed(std::u16string_view(text).substr(4));
    // For "/msg Ann hi" the text is now "Ann hi", the name is "Ann" and "hi" remains to be sent.
    const std::u16string name = text.substr(0, text.find(u' '));
    if (!m_pSession) return kToEveryone;
    std::vector<uint64_t> ids;
    m_pSession->GetPlayers().GetIds(ids);
    for (uint64_t id : ids) {
        const PlayerData* record = m_pSession->GetPlayers().Find(id);
        if (!record || record->m_sName != name) continue;
        recipient = id;
        text = Trimmed(std::u16string_view(text).substr(name.size()));
        return kToOnePlayer;
    }
    return kNotSent;
}

int32_t ChatHelper::SendChat(const std::u16string& text, uint64_t& recipient)
{
    std::u16string line = text;
    const int32_t result = ParseCommand(line, recipient);
    // ParseCommand answers kToEveryone without a session, so this check has to come before that
    // answer is used.
    if (!m_pSession) return kNotSent;
    SessionChatLog& log = m_pSession->GetChatLog();
    const uint64_t local = m_pSession->GetLocalPlayerId();
    const uint32_t now = m_pSession->GetNetTime();
    if (result == kToEveryone) {
        // The line is logged only if the send call accepts it.
        if (log.SendChat(line)) log.AddLine(line, local, now, false);
    } else if (result == kToOnePlayer) {
        if (log.SendChatTo(line, recipient)) log.AddLine(u"'" + line + u"'", local, now, false);
    } else if (PlixTextsManager* texts = GetPlixTextsManager()) {
        TextLib::TextEntry entry(kNotFoundText, 0);
        if (const char16_t* notice = texts->GetText(entry)) log.AddLine(notice, local, now, true);
    }
    m_pSession->Notify(OnlineSessionBase::kEventLogLine, 0);
    return result;
}

} // namespace ONLINE
