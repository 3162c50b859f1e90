// The game-flow state that takes the player into the match a friend invited him to: the
// invitation names the friend, whose hosted match is looked up among the online service's
// matches (by his account's profile id, which the service itself lists, when the invitation
// carries it) and joined; the lobby's loading page then follows ("GOTO_LOBBY"). An invitation
// that cannot be read, a friend who hosts no match or a lookup the service fails drops the
// invitation and leads back to the online main page ("NO_INVITE_MATCH").
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fsm/DefaultState.h"
#include "libs/genericlib/IObject.h"

namespace ONLINE {
class CXR_OnlineManager;
class SearchManagerBase;
}

inline constexpr ZUN::TypeDescriptor kOnlineJoinInviteStateTypeDescriptor{"OnlineJoinInviteState",
                                                                          &kDefaultStateTypeDescriptor};

class OnlineJoinInviteState : public DefaultState, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOnlineJoinInviteStateTypeDescriptor;
    // The lobby route of a match joined through an invitation: the lobby's ways back and the
    // join's refusals lead to the online main page.
    static constexpr int32_t kLobbyRouteInvited = 6;
    // Searches asked before the friend counts as hosting no match: a match he has just made
    // may reach the service's list a moment after the invitation.
    static constexpr int32_t kSearches = 5;
    // Matches each search lists at most.
    static constexpr int32_t kSearchResults = 100;
    // Longest friend's name an invitation carries (the service's nick limit).
    static constexpr size_t kMaxInviterLength = 64;

    OnlineJoinInviteState(IFSMTransitionHandler* handler, const char* name, CMacroController* owner);
    ~OnlineJoinInviteState() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The friend's name in an invitation's data: its bytes up to the first zero within the
    // name's room, printable ASCII, 1 to kMaxInviterLength of them; and his profile id after
    // it (0 when the data stops short of it). False with the reason otherwise.
    static bool ReadInviter(const uint8_t* data, size_t size, std::u16string& o_name, int32_t& o_profileId,
                            std::string& o_why);
    // The index among the search's results of the match the inviter hosts; -1 when he hosts
    // none of them. With a profile id (above 0) only the listing the service gave that account
    // is his, whatever its name; without one, the listing under his name (the service lists
    // each match under its account's nick).
    static int32_t FindHostedBy(const ONLINE::SearchManagerBase& search, std::u16string_view inviter,
                                int32_t profileId = 0);

    // The manager used (none: the process's at each step).
    void SetManager(ONLINE::CXR_OnlineManager* manager) { m_pManager = manager; }
    // How the last invitation taken by this state ended, for the run's report: "joined the
    // match of NAME", "no match hosted by NAME", "the match search failed", "unreadable
    // invitation: REASON" or "no online service"; "" before the first.
    static const std::string& GetLastOutcome();
    static void ForgetLastOutcome();

    // The search's end (event 6: 0 results, 1 failed).
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

protected:
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;

private:
    enum class Step { kIdle, kLeavingMatch, kSearching, kFound, kFailed };
    ONLINE::CXR_OnlineManager* Manager() const;
    void StartSearch();
    void StopObserving();
    // The invitation dropped and the flow back to the main page, with the reason told.
    void GiveUp(const std::string& outcome);

    ONLINE::CXR_OnlineManager* m_pManager = nullptr;
    ONLINE::SearchManagerBase* m_pObserved = nullptr;
    Step m_step = Step::kIdle;
    int32_t m_iSearches = 0;
    std::u16string m_sInviter;
    int32_t m_iInviterProfileId = 0;
};
