// The PC profile manager: profile 0 signed in from the start, the online account present only
// with all three launcher fields, the listener entries and the controllers.
#include "libs/savesystem/WINPC_AchievementWrapper.h"
#include "libs/savesystem/PCProfileMng.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/savesystem/PCProfile.h"
#include "libs/savesystem/PlatformTask.h"
#include "platform/engine/SignInSource.h"

namespace {

// Stands in for a real listener: it keeps the event numbers it is told, in order, drops the data
// argument, and returns a preset answer, so tests can check delivery and the combined result
// separately.
struct CountingListener : CXR_ProfileNotify {
    bool answer = false;
    std::vector<uint32_t> events;
    bool OnProfileEvent(uint32_t event, intptr_t) override
    {
        events.push_back(event);
        return answer;
    }
};

} // namespace

// This test works on the process-wide manager, so it needs none to exist at its start and deletes
// its own at the end.
TEST(ProfileManager, ProfileZeroIsSignedInWithoutAnOnlineAccountAtStart)
{
    ASSERT_EQ(GetProfileManager(), nullptr);
    CXR_ProfileMng* manager = CXR_PCProfileMng::GetOrCreate(3712, 13677);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GetProfileManager(), manager);
    // The ids of a second call are ignored: the manager still reports 3712 and 13677 below, not 1
    // and 2.
    EXPECT_EQ(CXR_PCProfileMng::GetOrCreate(1, 2), manager); // made once
    EXPECT_EQ(manager->GetTitleId1(), 3712);
    EXPECT_EQ(manager->GetTitleId2(), 13677);
    for (int32_t i = 0; i < CXR_ProfileMng::kProfileCount; ++i) {
        ASSERT_NE(manager->GetProfile(i), nullptr);
        EXPECT_EQ(manager->GetProfile(i)->GetIndex(), i);
        EXPECT_EQ(manager->IsSignedIn(i), i == 0) << i;
    }
    const CXR_Profile* first = manager->GetProfile(0);
    EXPECT_EQ(first->GetLocalUserId(), 1u);
    EXPECT_EQ(first->GetOnlineUserId(), 0u);
    EXPECT_EQ(first->GetState(), CXR_Profile::kStateSignedIn);
    EXPECT_EQ(manager->GetCurrentProfileIndex(), 0);
    // Indexes just outside the range, on either side, give null rather than the nearest profile.
    EXPECT_EQ(manager->GetProfile(4), nullptr);
    EXPECT_EQ(manager->GetProfile(-1), nullptr);
    // Without an account the texts are empty strings rather than null, so callers can use them
    // without a check.
    EXPECT_STREQ(manager->GetOnlineNick(), "");
    EXPECT_STREQ(manager->GetOnlineEmail(), "");
    EXPECT_STREQ(manager->GetOnlinePassword(), "");
    // Deletion must also clear the process-wide pointer. A manager made later would otherwise not
    // become the one that serves the process.
    delete manager;
    EXPECT_EQ(GetProfileManager(), nullptr);
}

TEST(ProfileManager, AnOnlineAccountNeedsAllThreeLauncherFields)
{
    struct Case {
        const char* nick;
        const char* email;
        const char* password;
        bool online;
    };
    const Case cases[] = {
        {"driver", "driver@example.org", "fastpw", true},
        {"driver", "", "fastpw", false},
        {"", "driver@example.org", "fastpw", false},
        {"driver", "driver@example.org", "", false},
        {"", "", "", false},
    };
    CXR_PCProfileMng manager;
    manager.Initialize(3712, 13677);
    CXR_PCProfile* first = manager.GetFirstProfile();
    // All rows reuse one profile, so each also shows that the previous account is replaced. After
    // the first row the online id is 2; the second row, with no email, must bring it back to 0.
    for (const Case& c : cases) {
        first->SetAccount(c.nick, c.email, c.password);
        SCOPED_TRACE(std::string(c.nick) + "/" + c.email);
        EXPECT_EQ(first->HasOnlineAccount(), c.online);
        // The state is a set of bits: an account adds its bit to the signed-in one and does not
        // replace it.
        EXPECT_EQ(first->GetState(), c.online ? (CXR_Profile::kStateSignedIn | CXR_Profile::kStateOnlineAccount)
                                              : CXR_Profile::kStateSignedIn);
        EXPECT_EQ(first->GetOnlineUserId(), c.online ? 2u : 0u);
        EXPECT_EQ(first->GetLocalUserId(), 1u);
        // The texts are kept even when they make no account: the second row still returns "driver"
        // as the nick while the profile is offline.
        EXPECT_STREQ(manager.GetOnlineNick(), c.nick);
        EXPECT_STREQ(manager.GetOnlineEmail(), c.email);
        EXPECT_STREQ(manager.GetOnlinePassword(), c.password);
    }
    // Absent texts count as empty.
    first->SetAccount(nullptr, "driver@example.org", "fastpw");
    // The email and password are filled here, so the null nick alone keeps the account offline.
    EXPECT_FALSE(first->HasOnlineAccount());
}

TEST(ProfileManager, AccountTextsAreCutToTheRoomOfTheProfile)
{
    CXR_PCProfileMng manager;
    manager.Initialize(3712, 13677);
    const std::string longText(100, 'x');
    manager.GetFirstProfile()->SetAccount(longText.c_str(), longText.c_str(), longText.c_str());
    // Of 100 characters the nick keeps 31, and the email and password 63 each. The results are
    // read as C strings, so a cut text must still end in a terminator.
    EXPECT_EQ(std::string(manager.GetOnlineNick()), std::string(31, 'x'));
    EXPECT_EQ(std::string(manager.GetOnlineEmail()), std::string(63, 'x'));
    EXPECT_EQ(std::string(manager.GetOnlinePassword()), std::string(63, 'x'));
}

TEST(ProfileManager, AManagerNotYetInitialisedHasNoCurrentProfile)
{
    // Construction alone makes no profiles; that is left to Initialize. Until then the getters
    // must still answer, with null, false, -1 or an empty text.
    CXR_PCProfileMng manager;
    EXPECT_EQ(manager.GetProfile(0), nullptr);
    EXPECT_FALSE(manager.IsSignedIn(0));
    EXPECT_EQ(manager.GetCurrentProfileIndex(), -1);
    EXPECT_STREQ(manager.GetOnlineNick(), "");
    EXPECT_STREQ(manager.GetOnlinePassword(), "");
}

TEST(ProfileManager, OnlyTheFirstManagerServesTheProcess)
{
    CXR_PCProfileMng first;
    {
        // The second manager lives and dies while the first is registered. Neither its constructor
        // nor its destructor may touch the process-wide pointer, which is checked inside the block
        // and again after it.
        CXR_PCProfileMng second;
        EXPECT_EQ(GetProfileManager(), &first);
    }
    EXPECT_EQ(GetProfileManager(), &first);
}

TEST(ProfileManager, FiveListenersAreHeardAndASixthIsNotRegistered)
{
    CXR_PCProfileMng manager;
    manager.Initialize(3712, 13677);
    CountingListener listeners[6];
    // Two groups of listeners fill the five entries: 0 to 3 share the mask 0x10000008, and 4 has
    // 0x20, so an event for one group must not reach the other.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(manager.AddListener(&listeners[i], i < 4 ? 0x10000008u : 0x20u));
    EXPECT_FALSE(manager.AddListener(&listeners[5], 0xFFFFFFFFu));
    EXPECT_EQ(manager.GetListenerCount(), 5);
    // The table is full at this point, so a listener already present has to be recognised before a
    // free entry is looked for; otherwise this call would fail like the sixth one.
    EXPECT_TRUE(manager.AddListener(&listeners[0], 0x10000008u)); // already there: no second entry
    EXPECT_EQ(manager.GetListenerCount(), 5);

    // Only listeners whose mask shares a bit hear the event; their answers are or-ed.
    EXPECT_FALSE(manager.Notify(0x8, 7));
    listeners[2].answer = true;
    EXPECT_TRUE(manager.Notify(0x10000000, 7));
    // Listener 3 also has two events although listener 2 answered true before it: a true answer
    // does not stop the event from going on to the others.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(listeners[i].events.size(), 2u) << i;
    // Listener 4 shares no bit with 0x8 or 0x10000000. Listener 5 asked for all bits but got no
    // entry, so it hears nothing.
    EXPECT_TRUE(listeners[4].events.empty());
    EXPECT_TRUE(listeners[5].events.empty());

    // A freed entry takes the next listener.
    manager.RemoveListener(&listeners[1]);
    EXPECT_EQ(manager.GetListenerCount(), 4);
    EXPECT_TRUE(manager.AddListener(&listeners[5], 0x20u));
    manager.Notify(0x20, 0);
    EXPECT_EQ(listeners[5].events.size(), 1u);
    EXPECT_EQ(listeners[4].events.size(), 1u);
    EXPECT_EQ(listeners[1].events.size(), 2u);
}

TEST(ProfileManager, EveryControllerPlaysAsProfileZeroAndTakingOneClearsThePending)
{
    CXR_PCProfileMng manager;
    manager.Initialize(3712, 13677);
    EXPECT_EQ(manager.GetPendingController(), CXR_ProfileMng::kNoController);
    EXPECT_EQ(manager.GetActiveController(), CXR_ProfileMng::kNoController);
    // The controller number is not used as a profile index: even 255, far past the last profile,
    // gives 0.
    for (int32_t controller : {0, 1, 2, 3, 255}) EXPECT_EQ(manager.GetProfileIndex(controller), 0) << controller;
    manager.SetPendingController(2);
    EXPECT_EQ(manager.GetPendingController(), 2);
    // Taking controller 1 clears the pending 2, although the numbers differ.
    manager.SetActiveController(1);
    EXPECT_EQ(manager.GetActiveController(), 1);
    EXPECT_EQ(manager.GetPendingController(), CXR_ProfileMng::kNoController);
    EXPECT_EQ(manager.GetCurrentProfileIndex(), 0);
    manager.ClearActiveController();
    EXPECT_EQ(manager.GetActiveController(), CXR_ProfileMng::kNoController);
}

TEST(PCAchievements, AlwaysReadyNothingUnlockedAndACommitEmptiesTheList)
{
    WINPC_AchievementWrapper achievements;
    EXPECT_TRUE(achievements.Initialize());
    EXPECT_TRUE(achievements.Synchronize());
    EXPECT_EQ(achievements.GetStatus(), IAchievementWrapper::kStatusReady);
    // One wrapper serves all rounds, so the count of 1 after each add also shows that the previous
    // commit left nothing pending.
    for (int32_t number : {3, 9, 12}) {
        achievements.AddUnlocked(number);
        ASSERT_EQ(achievements.GetPending().Count(), 1u);
        EXPECT_EQ(achievements.GetPending()[0], number);
        // Adding a number only queues it; the wrapper does not report it as unlocked.
        EXPECT_FALSE(achievements.IsUnlocked(number));
        EXPECT_TRUE(achievements.Commit());
        EXPECT_EQ(achievements.GetPending().Count(), 0u) << number;
    }
}

TEST(PCAchievements, TheNumbersCommittedAreKeptInTheirOrderAndOnlyOnceEach)
{
    WINPC_AchievementWrapper achievements;
    achievements.AddUnlocked(7);
    EXPECT_EQ(achievements.GetCommitted().Count(), 0u) << "an added number waits for the commit";
    // A negative number is not filtered out; it is queued and committed like the others.
    achievements.AddUnlocked(-1);
    EXPECT_TRUE(achievements.Commit());
    // The pending list is already empty, so this commit must not append 7 and -1 again. The final
    // count of 3 depends on it.
    EXPECT_TRUE(achievements.Commit()) << "a commit with nothing added";
    achievements.AddUnlocked(2);
    EXPECT_TRUE(achievements.Commit());
    const ZUN::CGrowableArray<int32_t>& committed = achievements.GetCommitted();
    ASSERT_EQ(committed.Count(), 3u);
    EXPECT_EQ(committed[0], 7);
    EXPECT_EQ(committed[1], -1);
    EXPECT_EQ(committed[2], 2);
}

TEST(ProfileManager, TheCurrentPadsProfileIsMinusOneUntilAPadIsBound)
{
    CXR_PCProfileMng manager;
    manager.Initialize(1, 2);
    // Unlike GetCurrentProfileIndex, which is 0 as soon as the manager is initialised, this getter
    // needs an active controller before it gives a profile.
    EXPECT_EQ(manager.GetCurrentPadProfile(), -1);
    manager.SetActiveController(2);
    EXPECT_EQ(manager.GetCurrentPadProfile(), 0);
    manager.ClearActiveController();
    EXPECT_EQ(manager.GetCurrentPadProfile(), -1);
}

namespace {

// Answers from a script, one per call; writes down what happened to it.
struct ScriptedTask : PlatformTask {
    std::vector<int> answers;
    // Not owned. The log must outlive the task, because the destructor still writes to it.
    std::vector<std::string>* log;
    ScriptedTask(std::vector<int> a, std::vector<std::string>* l) : answers(std::move(a)), log(l) {}
    ~ScriptedTask() override { log->push_back("gone " + std::to_string(GetTaskId())); }
    // Start and Update draw from the same script, so the first answer goes to Start. Once the
    // script is used up the answer is kTaskDone, so a task cannot run on for ever.
    int Next(const char* what)
    {
        log->push_back(std::string(what) + " " + std::to_string(GetTaskId()));
        const int answer = answers.empty() ? PlatformTask::kTaskDone : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return answer;
    }
    int Start() override { return Next("start"); }
    int Update() override { return Next("update"); }
    // Uses up no answer; it only leaves its mark in the log.
    void Cancel() override { log->push_back("cancel " + std::to_string(GetTaskId())); }
};

} // namespace

TEST(ProfileManager, PlatformTasksRunOneAtATimeInArrivalOrder)
{
    // Declared outside the manager's block, since tasks write their last lines while the manager
    // is being destroyed.
    std::vector<std::string> log;
    {
        CXR_PCProfileMng manager;
        manager.Initialize(3712, 13677);
        EXPECT_EQ(manager.QueueTask(std::make_unique<ScriptedTask>(std::vector<int>{1, 1, 0}, &log)), 1);
        EXPECT_EQ(manager.QueueTask(std::make_unique<ScriptedTask>(std::vector<int>{2}, &log)), 2);
        EXPECT_EQ(manager.QueueTask(std::make_unique<ScriptedTask>(std::vector<int>{1}, &log)), 3);
        // Six frames cover the six calls: task 1 answers 1, 1, 0 over a start and two updates;
        // task 2 ends at its start with 2; task 3 starts with 1 and is done at its first update,
        // its script being empty.
        for (int frame = 0; frame < 6; ++frame) manager.Update();
        EXPECT_EQ(log, (std::vector<std::string>{"start 1", "update 1", "update 1", "gone 1", "start 2", "gone 2",
                                                 "start 3", "update 3", "gone 3"}));
        log.clear();
        manager.QueueTask(std::make_unique<ScriptedTask>(std::vector<int>{1, 1, 1}, &log));
        manager.QueueTask(std::make_unique<ScriptedTask>(std::vector<int>{}, &log));
        // One frame only starts task 4. Task 5 keeps waiting, and the count of 1 leaves out the
        // running task. Ids continue from the earlier tasks and do not begin again at 1.
        manager.Update();
        EXPECT_EQ(manager.GetQueuedTaskCount(), 1u);
    }
    // Task 5 was never started, so it is destroyed without a cancel.
    EXPECT_EQ(log, (std::vector<std::string>{"start 4", "cancel 4", "gone 4", "gone 5"}))
        << "going away cancels the running task and drops the queued one";
}

TEST(ProfileManager, NotificationsAreToldOnceAndTheirRecordsComeBack)
{
    CXR_PCProfileMng manager;
    manager.Initialize(3712, 13677);
    CountingListener listener;
    ASSERT_TRUE(manager.AddListener(&listener, 0x6));
    for (int32_t i = 0; i < CXR_ProfileMng::kNotificationCount; ++i) {
        CXR_ProfileMng::Notification* record = manager.AllocNotification();
        ASSERT_NE(record, nullptr) << i;
        // Only the first record's event, 0x4, shares a bit with the listener's mask 0x6; 0x10 does
        // not. A full table therefore yields one heard event, yet all its records must be freed.
        record->event = i == 0 ? 0x4 : 0x10;
        record->data = std::make_unique<uint8_t[]>(8);
        record->dataSize = 8;
    }
    EXPECT_EQ(manager.GetNotificationsInUse(), CXR_ProfileMng::kNotificationCount);
    CXR_ProfileMng::Notification* more = manager.AllocNotification();
    ASSERT_NE(more, nullptr) << "a full table is told first, then a record is free";
    EXPECT_EQ(listener.events, (std::vector<uint32_t>{0x4})) << "only events the mask shares a bit with";
    EXPECT_EQ(manager.GetNotificationsInUse(), 1);
    // The table was full of records with a size of 8, so a record handed out again must have been
    // reset.
    EXPECT_EQ(more->dataSize, 0u);
    more->event = 0x2;
    manager.Update();
    EXPECT_EQ(listener.events, (std::vector<uint32_t>{0x4, 0x2}));
    EXPECT_EQ(manager.GetNotificationsInUse(), 0);
}

TEST(ProfileManager, StorageFlagAndInvitesOnThePC)
{
    CXR_PCProfileMng manager;
    // The flag is 0 until Initialize sets it, so the 1 below does not come from the constructor.
    EXPECT_EQ(manager.GetStorageFlag(), 0);
    manager.Initialize(3712, 13677);
    EXPECT_EQ(manager.GetStorageFlag(), 1) << "set by the initialisation";
    manager.SetStorageFlag(0);
    EXPECT_EQ(manager.GetStorageFlag(), 0);
    EXPECT_FALSE(manager.HasPendingInvite());
    EXPECT_EQ(manager.GetInviteController(), -1);
    for (int32_t controller : {0, 3, 7, 255}) EXPECT_EQ(manager.GetProfileIndex(controller), 0) << controller;
    manager.SetPendingController(2);
    manager.SetActiveController(1);
    EXPECT_EQ(manager.GetPendingController(), CXR_ProfileMng::kNoController);
}

// The platform's sign-in changes reach the listeners on the manager's next frame, once each:
// the player who plays (every controller is profile 0 here) as the active profile's change,
// the other local players as another profile's sign-in.
TEST(ProfileManager, SignInChangesAreToldOnTheNextFrameAsTheActiveOrAnotherProfiles)
{
    struct Case {
        const char* name;
        std::vector<int32_t> players; // the changes posted, in order
        // A player posted twice is expected twice: changes are passed on one by one, not merged.
        std::vector<uint32_t> heard;  // what a listener of both events hears, in order
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"the player who plays", {0}, {CXR_ProfileMng::kEventActiveProfileChanged}},
        {"another player", {2}, {CXR_ProfileMng::kEventProfileSignedIn}},
        {"both, in order",
         {3, 0, 0},
         {CXR_ProfileMng::kEventProfileSignedIn, CXR_ProfileMng::kEventActiveProfileChanged,
          CXR_ProfileMng::kEventActiveProfileChanged}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXR_PCProfileMng manager;
        manager.Initialize(3712, 13677);
        // Controller 1 is bound, yet player 0 counts as the one who plays, because the comparison
        // goes through the controller's profile, which is 0, and not through its number.
        manager.SetActiveController(1);
        ZUN::SignInSource source;
        manager.SetSignInSource(&source);
        CountingListener listener;
        // The mask has to share a bit with both kinds of event, or a missing one would go
        // unnoticed.
        ASSERT_TRUE(manager.AddListener(&listener, 0x10000009u));
        for (int32_t player : c.players) ASSERT_TRUE(source.Post(player));
        EXPECT_TRUE(listener.events.empty()) << "nothing is told before the manager's frame";
        // A single frame takes every waiting change from the source, tells it and frees its
        // record, which the two counts of 0 below confirm.
        manager.Update();
        EXPECT_EQ(listener.events, c.heard);
        EXPECT_EQ(source.GetWaitingCount(), 0u);
        EXPECT_EQ(manager.GetNotificationsInUse(), 0);
        manager.Update();
        EXPECT_EQ(listener.events, c.heard) << "each change is told once";
    }
}
