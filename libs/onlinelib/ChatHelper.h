// What the chat pages send: a typed line goes to every player of the match, or, written as
// "/msg NAME text", to that player alone; either way it joins this machine's chat log as
// the local player's line. The session holds one for its whole life.
#pragma once
#include <cstdint>
#include <string>

#include "libs/genericlib/IObject.h"

namespace ONLINE {

class OnlineSessionBase;

class ChatHelper : public IObject {
public:
    // Answers of ParseCommand and SendChat.
    enum EResult : int32_t {
        kToEveryone = 0,
        kToOnePlayer = 1,
        kNotSent = 2,
    };
    static constexpr const char16_t* kPrivatePrefix = u"/msg ";
    static constexpr const char* kNotFoundText = "OL_CHAT_NOT_FOUND";

    explicit ChatHelper(OnlineSessionBase* session) : m_pSession(session) {}

    // The text is trimmed; a private line loses its command and the name, and the named
    // player's id is given. A name no player of the match has exactly (letter case
    // included) answers kNotSent.
    int32_t ParseCommand(std::u16string& text, uint64_t& recipient) const;
    // Sends the line (a copy of the text is parsed) and logs it; an unknown recipient gets a
    // notice in the log instead and nothing is sent. Observers of the session hear event 34.
    // Without a session: kNotSent and nothing else.
    int32_t SendChat(const std::u16string& text, uint64_t& recipient);

private:
    OnlineSessionBase* m_pSession;
};

} // namespace ONLINE
