// Invitations to join a friend's match as the platform's overlay hands them to the game:
// the player accepted one outside the game, and the game hears of it on its next frame.
// The desktop has no overlay of its own, so what posts here is the scripted input device
// (a run's "invite NAME" step); the game takes each invitation once, oldest first. As an
// overlay knows its friends' accounts, the stand-in knows those QEL_PLATFORM_FRIENDS names
// ("NAME=PROFILEID,..."): an invitation from one of them carries his account's profile id.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace ZUN {

class InvitationSource {
public:
    // Invitations waiting at most; a further one is refused.
    static constexpr size_t kMaxWaiting = 8;

    struct Invitation {
        std::string inviter; // the friend whose match the invitation is for
        int32_t player = 0;  // the local player (profile index) it was sent to
        // The friend's account on the online service; 0 when the source knows only his name.
        int32_t inviterProfileId = 0;
    };

    // The process's source.
    static InvitationSource& Get();

    // False, and nothing kept, for an empty inviter or with kMaxWaiting invitations waiting.
    bool Post(const std::string& inviter, int32_t player, int32_t inviterProfileId = 0);
    // The profile id QEL_PLATFORM_FRIENDS gives the friend of that name (1 to 2^31 - 1), 0
    // when it names none; a malformed list is told on the error output once and names none.
    static int32_t FriendProfileId(const std::string& name);
    // Reads "NAME=ID,NAME=ID" (names as in an invitation, ids 1 to 2^31 - 1) for that name's
    // id; false with the reason, naming the entry, when the list is malformed.
    static bool ReadFriendProfileId(const std::string& list, const std::string& name, int32_t& o_id,
                                    std::string& o_why);
    // The oldest invitation waiting, taken out; false when none waits.
    bool Take(Invitation& o_invitation);
    size_t GetWaitingCount() const { return m_waiting.size(); }
    void Clear() { m_waiting.clear(); }

private:
    std::deque<Invitation> m_waiting;
};

} // namespace ZUN
