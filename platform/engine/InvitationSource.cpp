// The stand-in platform's invitations and its friends' accounts.
#include "platform/engine/InvitationSource.h"

#include <cstdio>
#include <cstdlib>

namespace ZUN {

// Goes through the whole list even after a match, so a malformed entry anywhere fails the call and
// leaves o_id at 0. Of a name given twice the last id wins: "A=1,A=2" gives 2 for A. An empty list
// succeeds with 0.
bool InvitationSource::ReadFriendProfileId(const std::string& list, const std::string& name, int32_t& o_id,
                                           std::string& o_why)
{
    o_id = 0;
    int32_t found = 0;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string entry = list.substr(start, end - start);
        const size_t equals = entry.find('=');
        const std::string number = equals == std::string::npos ? "" : entry.substr(equals + 1);
        // Ten digits are enough for 2147483647 and cannot overflow the 64-bit parse; a longer
        // number, even one padded with zeros, becomes id 0 and is refused below.
        bool digits = !number.empty() && number.size() <= 10;
        for (char c : number) digits = digits && c >= '0' && c <= '9';
        const unsigned long long id = digits ? std::strtoull(number.c_str(), nullptr, 10) : 0;
        // An empty entry in the middle, as in "A=1,,B=2", has no '=' and is refused, while a comma
        // at the very end starts no further entry.
        if (equals == 0 || equals == std::string::npos || id == 0 || id > 0x7FFFFFFFull) {
            o_why = "QEL_PLATFORM_FRIENDS entry \"" + entry + "\": expected NAME=ID, ID from 1 to 2147483647";
            return false;
        }
        if (entry.compare(0, equals, name) == 0 && equals == name.size()) found = int32_t(id);
        start = end + 1;
    }
    o_id = found;
    return true;
}

int32_t InvitationSource::FriendProfileId(const std::string& name)
{
    const char* list = std::getenv("QEL_PLATFORM_FRIENDS");
    if (!list || !*list) return 0;
    int32_t id = 0;
    std::string why;
    if (!ReadFriendProfileId(list, name, id, why)) {
        static bool s_told = false;
        if (!s_told) std::fprintf(stderr, "%s\n", why.c_str());
        s_told = true;
        return 0;
    }
    return id;
}

InvitationSource& InvitationSource::Get()
{
    static InvitationSource s_source;
    return s_source;
}

bool InvitationSource::Post(const std::string& inviter, int32_t player, int32_t inviterProfileId)
{
    if (inviter.empty() || m_waiting.size() >= kMaxWaiting) return false;
    m_waiting.push_back({inviter, player, inviterProfileId});
    return true;
}

bool InvitationSource::Take(Invitation& o_invitation)
{
    if (m_waiting.empty()) return false;
    // Moved out before pop_front, which destroys the element.
    o_invitation = std::move(m_waiting.front());
    m_waiting.pop_front();
    return true;
}

} // namespace ZUN
