// Joining the match of the friend an invitation names: the friend's name read from the
// invitation's data, his match found among the service's matches and joined, and every way the
// invitation is dropped instead (unreadable, no match after the searches, a failed search).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/InviteModule.h"
#include "game/flow/states/OnlineJoinInviteState.h"
#include "libs/network/match/GS_NetHost.h"
#include "libs/network/match/IServerRecord.h"
#include "libs/network/match/ListedServerRecord.h"
#include "libs/network/match/NetHostListBase.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/SearchManagerBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

namespace online_join_invite_test {

using SessionTest::TableHost;

// A listed match hosted by that player (his account's profile id as the service listed
// it, 0: the listing names none), waiting for players.
TableHost* HostedBy(const char* name, int32_t profileId = 0)
{
    // The table holds text, so the id goes in as decimal digits: 42 becomes "42" and the default
    // becomes "0", the value that names no account. The host is allocated here and released by the
    // search that gets the list it is appended to.
    return new TableHost({{"hostname", name},
                          {"numplayers", "1"},
                          {"gamemode", "openwaiting"},
                          {NET::ListedServerRecord::kOwnerProfileKey, std::to_string(profileId)}});
}

// A match maker that keeps the search's answer for the test to give, and the host joined.
struct MatchMaker : SessionTest::ScriptedMatchMaker {
    // Nothing is answered inside the call, so the state under test stays waiting until the test
    // calls the callback itself. Each new search overwrites the stored callback, which is how the
    // next answer reaches the latest search.
    void SearchSessions(NET::CGS_NetSessionQueryFormat*, int32_t value, NET::CNetSearchCompleteCallback* cb,
                        HostOrder) override
    {
        ++searches;
        listed = value;
        callback = cb;
    }
    // Only the pointer is kept. The host belongs to the search's list, so it may be compared with
    // an entry of the last answer and not with hosts of earlier ones.
    void JoinSession(NET::CGS_NetHost* host) override { joined = host; }
    // The second number is how many results the state asked for, not how many hosts were listed.
    int32_t searches = 0, listed = 0;
    NET::CNetSearchCompleteCallback* callback = nullptr;
    NET::CGS_NetHost* joined = nullptr;
};

// The invitation's side of the profiles: the friend's name as the data, and its answer.
struct Invitation : IInviteProfiles {
    bool HasPlayer(int32_t index) const override { return index == 0; }
    int32_t GetActivePlayerIndex() const override { return 0; }
    void CopyInviteData(uint8_t (&destination)[kInviteDataSize]) const override
    {
        // Filling with a non-zero byte first means that whatever follows the name's end is
        // garbage, so a reader running past the terminator would give a wrong name.
        std::memset(destination, 'x', kInviteDataSize);
        // The extra byte copies the terminating zero. Without this copy the name's room stays full
        // of 'x' and has no end.
        if (!unterminated) std::memcpy(destination, inviter.c_str(), inviter.size() + 1);
        // Lowest byte first: 42 is written as 2A 00 00 00. A zero id is written too, otherwise the
        // fill would be read as an id of 0x78787878.
        for (uint32_t i = 0; i < 4; ++i)
            destination[kInviteProfileOffset + i] = uint8_t(uint32_t(profileId) >> (8 * i));
    }
    // The answer keeps the last call only, and an empty one means that the invitation was neither
    // accepted nor dropped.
    void AcceptInvite() override { answer = "accepted"; }
    void DropInvite() override { answer = "dropped"; }
    bool IsInviteForOtherPlayer() const override { return false; }
    std::string inviter = "Dora";
    int32_t profileId = 0;
    bool unterminated = false;
    std::string answer;
};

// Runs the state against a scripted match maker and scripted profiles. Members are destroyed in
// reverse order, so the state goes before the machine, the owner and the manager it points to, and
// the manager before its match maker.
class JoinInviteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last outcome is static and would otherwise carry over from the test that ran before.
        OnlineJoinInviteState::ForgetLastOutcome();
        manager.SetLoginLevel(3);
        // The state is constructed with the owner only, so the module holding the invitation has
        // to be registered there before Enter.
        owner.RegisterModule(&invite);
        state.SetManager(&manager);
    }
    // The invitation as the profile manager tells it.
    void Receive() { invite.OnProfileEvent(InviteModule::kInviteReceived, 0); }
    // The service lists these hosts for the last search (the search owns them from then).
    void Answer(std::initializer_list<const char*> names) { Answer(std::vector<std::pair<const char*, int32_t>>(), names); }
    // Hosts listed with their accounts' profile ids.
    void Answer(const std::vector<std::pair<const char*, int32_t>>& accounts, std::initializer_list<const char*> names = {})
    {
        // Accounts are appended before plain names, and every host is noted in the same order, so
        // after a single answer an index in the notes equals the index in the listing.
        auto* list = new NET::CNetHostListBase;
        for (const auto& [name, id] : accounts) {
            hosts.push_back(HostedBy(name, id));
            list->Append(hosts.back());
        }
        for (const char* name : names) {
            hosts.push_back(HostedBy(name));
            list->Append(hosts.back());
        }
        // The first argument tells whether the search failed; an empty list with false is a search
        // that succeeded and found nothing.
        mm.callback->OnSearchComplete(false, int32_t(list->GetCount()), list);
        // The state acts on the answer in its update. If it searches again there, a new callback
        // is stored, and that lets a loop call this helper once per search.
        state.Update();
    }

    MatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    Invitation profiles;
    InviteModule invite{nullptr, &profiles, &manager};
    CMacroController owner;
    RecordingFlow machine;
    OnlineJoinInviteState state{&machine, "JoinInvite", &owner};
    // The hosts of every answer, in their order; only the last answer's are still alive.
    std::vector<TableHost*> hosts;
};

} // namespace online_join_invite_test

using namespace online_join_invite_test;

TEST(OnlineJoinInviteNames, TheFriendsNameIsReadUpToItsEndAndBadDataIsRefusedWithAReason)
{
    struct Case {
        std::string bytes; // what the data holds, the rest zero
        bool fill;         // every byte set: no end within the data
        // Null marks data that must be refused, and only then is the reason looked at, as a
        // fragment of the full text.
        const char16_t* name;
        const char* why;
        uint32_t profileId = 0; // written after the name's room
    };
    // The limit is 64 characters: 64 are accepted and 65 refused.
    const std::string longest(OnlineJoinInviteState::kMaxInviterLength, 'n');
    // Widening byte by byte is right only because the name is plain ASCII. The string must live as
    // long as the table, which keeps a pointer into it.
    const std::u16string longestName(longest.begin(), longest.end());
    // Byte positions count from 0: the tab in "Do\tra" is byte 2, and the first non-ASCII byte
    // after "D" is byte 1. The id's limit is the largest signed 32-bit value, so 0x7FFFFFFF passes
    // and one more, 2147483648, is refused.
    const Case cases[] = {
        {"Dora", false, u"Dora", ""},
        {longest, false, longestName.c_str(), ""},
        {longest + "n", false, nullptr, "more than 64"},
        {"", false, nullptr, "names no friend"},
        {"Do\tra", false, nullptr, "byte 2"},
        {"D\xC3\xB6ra", false, nullptr, "byte 1"},
        {"", true, nullptr, "not ended within the 1024 bytes"},
        {"Dora", false, u"Dora", "", 42},
        {"Dora", false, u"Dora", "", 0x7FFFFFFF},
        {"Dora", false, nullptr, "profile id 2147483648 is past", 0x80000000u},
    };
    for (const Case& c : cases) {
        // The zeros end the name, since only the characters themselves are copied in below.
        uint8_t data[IInviteProfiles::kInviteDataSize] = {};
        if (c.fill) std::memset(data, 'a', sizeof data);
        std::memcpy(data, c.bytes.data(), c.bytes.size());
        if (c.profileId)
            for (uint32_t i = 0; i < 4; ++i)
                data[IInviteProfiles::kInviteProfileOffset + i] = uint8_t(c.profileId >> (8 * i));
        // Starting from stale values shows that the outputs are really written: the name must be
        // replaced or cleared, and the id must turn from -1 into the one read, 0 when there is
        // none.
        std::u16string name = u"left over";
        int32_t profileId = -1;
        std::string why;
        const bool read = OnlineJoinInviteState::ReadInviter(data, sizeof data, name, profileId, why);
        EXPECT_EQ(read, c.name != nullptr) << c.bytes;
        if (c.name) {
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(uint32_t(profileId), c.profileId) << c.bytes;
        } else {
            EXPECT_TRUE(name.empty()) << c.bytes;
            EXPECT_NE(why.find(c.why), std::string::npos) << c.bytes << ": " << why;
        }
    }
    std::u16string name;
    int32_t profileId = 0;
    std::string why;
    EXPECT_FALSE(OnlineJoinInviteState::ReadInviter(nullptr, 0, name, profileId, why));
    EXPECT_EQ(why, "no invitation data");
    // Three bytes hold a whole name but end before the id's place, which counts as an id of 0 and
    // not as unreadable data.
    const uint8_t shortData[] = {'D', 'o', 0};
    EXPECT_TRUE(OnlineJoinInviteState::ReadInviter(shortData, sizeof shortData, name, profileId, why));
    EXPECT_EQ(profileId, 0) << "data ending before the id names none";
}

TEST_F(JoinInviteTest, TheFriendsMatchAmongTheListedOnesIsJoinedAndTheInvitationAccepted)
{
    Receive();
    state.Enter();
    // Entering is enough to start the search; no update has run yet.
    ASSERT_EQ(mm.searches, 1);
    EXPECT_EQ(mm.listed, OnlineJoinInviteState::kSearchResults);
    EXPECT_TRUE(machine.labels.empty()) << "nothing before the service answered";
    Answer({"Carl", "Dora", "Dorathea"});
    // "Dorathea" begins with "Dora", so this also shows that the whole name is compared.
    ASSERT_EQ(mm.joined, hosts[1]) << "the match whose host is the friend himself";
    EXPECT_EQ(manager.GetLobbyRoute(), OnlineJoinInviteState::kLobbyRouteInvited);
    EXPECT_EQ(profiles.answer, "accepted");
    EXPECT_EQ(machine.labels, (std::vector<std::string>{"GOTO_LOBBY"}));
    EXPECT_EQ(OnlineJoinInviteState::GetLastOutcome(), "joined the match of Dora");
    // The result is an index into the listing, still held after the join. Part of a name finds
    // nothing, and neither does an empty one without an id.
    EXPECT_EQ(OnlineJoinInviteState::FindHostedBy(*manager.GetSearchManager(), u"Carl"), 0);
    EXPECT_EQ(OnlineJoinInviteState::FindHostedBy(*manager.GetSearchManager(), u"Dor"), -1);
    EXPECT_EQ(OnlineJoinInviteState::FindHostedBy(*manager.GetSearchManager(), u""), -1);
}

TEST_F(JoinInviteTest, AnInvitationWithTheFriendsProfileIdJoinsTheListingOfThatAccountWhateverItsName)
{
    profiles.profileId = 42;
    Receive();
    state.Enter();
    // Another account's match under the friend's name is not his; his own under a new nick is.
    Answer({{"Dora", 7}, {"Dorothy", 42}, {"Carl", 9}});
    ASSERT_EQ(mm.joined, hosts[1]) << "the listing of the friend's account";
    EXPECT_EQ(machine.labels, (std::vector<std::string>{"GOTO_LOBBY"}));
    const ONLINE::SearchManagerBase& search = *manager.GetSearchManager();
    // With an id given the name plays no part: 7 finds index 0, 9 finds index 2 even with an empty
    // name, and 8 finds nothing although "Dora" is listed.
    EXPECT_EQ(OnlineJoinInviteState::FindHostedBy(search, u"Dora", 7), 0);
    EXPECT_EQ(OnlineJoinInviteState::FindHostedBy(search, u"", 9), 2);
    EXPECT_EQ(OnlineJoinInviteState::FindHostedBy(search, u"Dora", 8), -1) << "the name alone is not enough";

    // No listing of the account: the name's match is never taken instead.
    machine.labels.clear();
    mm.joined = nullptr;
    Receive();
    state.Enter();
    // The invitation still carries id 42, so each of these answers holds only a namesake and the
    // searches run out.
    for (int32_t i = 0; i < OnlineJoinInviteState::kSearches; ++i) Answer({{"Dora", 7}});
    EXPECT_EQ(mm.joined, nullptr);
    EXPECT_EQ(machine.labels, (std::vector<std::string>{"NO_INVITE_MATCH"}));
}

TEST_F(JoinInviteTest, AFriendWithoutAMatchIsSearchedForAFewTimesThenTheInvitationIsDropped)
{
    Receive();
    state.Enter();
    // Counting from 1 leaves one search unanswered: with 5 searches, four answers without the
    // friend raise the count from 1 to 5.
    for (int32_t i = 1; i < OnlineJoinInviteState::kSearches; ++i) {
        Answer({"Carl"});
        EXPECT_EQ(mm.searches, i + 1) << "searched again";
        EXPECT_TRUE(machine.labels.empty());
    }
    // His match listed at the last search is still joined.
    Answer({"Carl", "Dora"});
    // The notes grow with every answer, so the friend is the last entry here and not the one at
    // index 1.
    EXPECT_EQ(mm.joined, hosts.back());
    EXPECT_EQ(machine.labels, (std::vector<std::string>{"GOTO_LOBBY"}));

    machine.labels.clear();
    mm.joined = nullptr;
    Receive();
    state.Enter();
    // Entering again starts the count afresh, so it takes the full number of empty answers before
    // the invitation is dropped.
    for (int32_t i = 0; i < OnlineJoinInviteState::kSearches; ++i) Answer({});
    EXPECT_EQ(mm.joined, nullptr);
    EXPECT_EQ(profiles.answer, "dropped");
    EXPECT_EQ(machine.labels, (std::vector<std::string>{"NO_INVITE_MATCH"}));
    EXPECT_EQ(OnlineJoinInviteState::GetLastOutcome(), "no match hosted by Dora in 5 searches");
}

TEST_F(JoinInviteTest, EachWayTheInvitationCannotBeTakenDropsItAndLeadsToTheMainPage)
{
    struct Case {
        const char* what;
        bool unterminated;
        int32_t loginLevel;
        bool searchFails;
        // The expected start of the outcome; the rest of the text may say more.
        const char* outcome;
    };
    for (const Case& c : {Case{"unreadable", true, 3, false, "unreadable invitation: the friend's name is not ended"},
                          Case{"logged out", false, 0, false, "no online service"},
                          Case{"search failed", false, 3, true, "the match search failed"}}) {
        machine.labels.clear();
        profiles.answer.clear();
        profiles.unterminated = c.unterminated;
        manager.SetLoginLevel(c.loginLevel);
        // The match maker's count runs on through all cases, so each case compares with the value
        // before its own Enter.
        const int32_t searched = mm.searches;
        Receive();
        state.Enter();
        if (c.searchFails) {
            // A failed search brings no list. Here the drop needs an update, while the two other
            // cases are settled within Enter.
            mm.callback->OnSearchComplete(true, 0, nullptr);
            state.Update();
        } else {
            EXPECT_EQ(mm.searches, searched) << c.what << ": no search asked";
        }
        EXPECT_EQ(profiles.answer, "dropped") << c.what;
        EXPECT_EQ(machine.labels, (std::vector<std::string>{"NO_INVITE_MATCH"})) << c.what;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(OnlineJoinInviteState::GetLastOutcome().rfind(c.outcome, 0), 0u)
            << c.what << ": " << OnlineJoinInviteState::GetLastOutcome();
        EXPECT_EQ(mm.joined, nullptr);
    }
}

TEST_F(JoinInviteTest, AMatchStillUnderWayIsLeftBeforeTheSearch)
{
    mm.state = 5;
    Receive();
    state.Enter();
    // Enter and this update both see the match still running, yet it is left only once.
    state.Update();
    EXPECT_EQ(mm.searches, 0) << "no search while the match maker runs a match";
    EXPECT_EQ(mm.leaves, 1) << "the match under way is left once";
    // The scripted match maker doesn't change its state on its own, so the test ends the match by
    // hand, and the next update starts the search.
    mm.state = 0;
    state.Update();
    ASSERT_EQ(mm.searches, 1);
    Answer({"Dora"});
    EXPECT_EQ(machine.labels, (std::vector<std::string>{"GOTO_LOBBY"}));
}
