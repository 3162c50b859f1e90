// The session's chat log: the last 40 lines of the lobby chat and of the match log, oldest
// first, for the chat page and the lobby's chat model. It also sends the local player's
// chat lines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/network/base/SharedHandle.h"

namespace NET {
class INetMatchMaker;
}

namespace ONLINE {

// One line, shared with the pages that show it.
struct ChatLine {
    uint64_t m_uiSenderId = 0;
    std::u16string m_sText;
    // Network-clock milliseconds.
    uint32_t m_uiTime = 0;
    // A match-log line, not chat.
    bool m_bLog = false;
    // The sender's name when the line was made; empty for an unknown player.
    std::u16string m_sSenderName;
};

class SessionChatLog {
public:
    static constexpr size_t kMaxLines = 40;
    // The longest text a chat line carries, in UTF-16 units.
    static constexpr size_t kMaxTextUnits = 248;

    SessionChatLog() = default;
    ~SessionChatLog() { Clear(); }
    SessionChatLog(const SessionChatLog&) = delete;
    SessionChatLog& operator=(const SessionChatLog&) = delete;

    void Bind(NET::INetMatchMaker* matchMaker);
    // Adds a line from a player the match maker knows and this machine has neither muted nor
    // blocked; the oldest line goes when 40 are held. False when the line is dropped.
    bool AddLine(const std::u16string& text, uint64_t senderId, uint32_t time, bool log);
    void Clear() { m_aLines.clear(); }
    size_t GetCount() const { return m_aLines.size(); }
    // 0 is the oldest.
    const SharedHandle<ChatLine>& GetLine(size_t index) const { return m_aLines[index]; }
    // The newest line; an empty handle when there is none.
    SharedHandle<ChatLine> GetLastLine() const;

    // A chat line to every player, or to one player; an invalid text is not sent. The
    // sender's own line is added by the page that sent it.
    bool SendChat(const std::u16string& text);
    bool SendChatTo(const std::u16string& text, uint64_t playerId);

    // A text of more than 248 units is refused; each surrogate unit becomes "$".
    static bool ValidateText(std::u16string& text);

private:
    bool Send(const std::u16string& text, uint64_t playerId, bool toAll);

    std::vector<SharedHandle<ChatLine>> m_aLines;
    NET::INetMatchMaker* m_pMatchMaker = nullptr;
};

} // namespace ONLINE
