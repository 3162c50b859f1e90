// The local driver's crashes reach every player's match log as an accident (88, 7), at most
// one in ten seconds of the match maker's clock, and only hard contacts count.
#include "game/online/race/OLEventDetector.h"

#include <gtest/gtest.h>

#include <vector>

#include "OnlineRaceRecords.h"
#include "libs/collisionlib/CollisionReport.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/VData.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

namespace ol_event_detector_test {

// Every byte differs, so a wrong byte order or a dropped byte in the sent id shows up.
constexpr uint64_t kLocal = 0x0102030405060708ull;

// The member order matters: the manager takes the match maker's address and the session the
// manager's, so each must be built after the one it points to and destroyed before it.
struct Lobby {
    Lobby()
    {
        mm.state = ONLINE::OnlineSessionBase::kMMLobby;
        mm.AddPlayer(kLocal, true, true);
        mm.AddPlayer(0x99);
    }
    // The accident reports sent so far.
    std::vector<std::vector<uint8_t>> Reports() const
    {
        std::vector<std::vector<uint8_t>> out;
        // Other messages may be sent too, so the first byte selects the reports. The empty check
        // must come first, or reading that byte would run past the end.
        for (const auto& s : mm.sent)
            if (!s.bytes.empty() && s.bytes[0] == 88) out.push_back(s.bytes);
        return out;
    }
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::OnlineManagerBase manager{&mm};
    ONLINE::OnlineSessionBase session{&manager};
};

// Sets the impulse alone; the rest of the report keeps its defaults.
Physics::CollisionReport Contact(float strength)
{
    Physics::CollisionReport report;
    report.impulse = strength;
    return report;
}

TEST(OLEventDetector, AHardCrashIsReportedToEveryoneAsTheLocalPlayersAccident)
{
    Lobby lobby;
    OLEventDetector detector(&lobby.session);
    lobby.mm.netTime = 20000;
    // The limit is exclusive: 5000 is ignored and 5001 counts. The ignored contact does not start
    // the ten-second wait either, since the next one is reported at the same clock value.
    detector.OnCollision(Contact(5000.0f));
    EXPECT_TRUE(lobby.Reports().empty()) << "5000 is not a crash";
    detector.OnCollision(Contact(5001.0f));
    const auto reports = lobby.Reports();
    ASSERT_EQ(reports.size(), 1u);
    // Eleven bytes are needed: the message type, the log entry, its argument and eight bytes of
    // player id.
    ASSERT_GE(reports[0].size(), 11u);
    EXPECT_EQ(reports[0][1], OLEventDetector::kLogAccident);
    EXPECT_EQ(reports[0][2], 0);
    uint64_t id = 0;
    // The id travels lowest byte first: byte 3 holds 0x08 and is not shifted, byte 10 holds 0x01
    // and is shifted by 56. The cast must come before the shift, because an int is too narrow for
    // it.
    for (int i = 0; i < 8; ++i) id |= uint64_t(reports[0][3 + i]) << (8 * i);
    EXPECT_EQ(id, kLocal);
    EXPECT_EQ(lobby.mm.sent.back().to, 0u) << "to every player";
}

TEST(OLEventDetector, CrashesWithinTenSecondsOfTheLastReportAreNotReportedAgainWhicheverWayTheClockMoved)
{
    struct Step {
        uint32_t clock;
        bool reported;
    };
    // The distance is measured from the last report, not the last crash: 30001 is one tick after
    // the silent crash at 30000 but 10001 after the report at 20000. Exactly 10000 is still too
    // soon. Going back, 19999 is 10002 away and reported, while 15000 is 4999 from that and
    // silent.
    const Step steps[] = {
        {20000, true},  {29000, false}, // nine seconds apart: one report
        {30000, false}, {30001, true},  // more than ten seconds after the last report
        {19999, true},                  // the clock went back by more than ten seconds
        {15000, false},
    };
    Lobby lobby;
    OLEventDetector detector(&lobby.session);
    size_t expected = 0;
    for (const Step& s : steps) {
        lobby.mm.netTime = s.clock;
        detector.OnCollision(Contact(8000.0f));
        expected += s.reported ? 1 : 0;
        EXPECT_EQ(lobby.Reports().size(), expected) << s.clock;
    }
}

TEST(OLEventDetector, WithoutACurrentRaceAttachingListensToNothing)
{
    Lobby lobby;
    OLEventDetector detector(&lobby.session);
    // CurrentRace is global, so this guards against a race left behind by another test.
    ASSERT_EQ(CurrentRace.Get(), nullptr);
    detector.AttachToRace();
    EXPECT_FALSE(detector.IsAttached());
    OLEventDetector alone(nullptr);
    alone.OnCollision(Contact(9000.0f)); // no session: nothing to tell
    EXPECT_TRUE(lobby.Reports().empty());
}

// A race that steps nothing and has no driver: only its observers matter here.
struct QuietRace : CAbsRace {
    void StepVehicle(int) override {}
};

TEST(OLEventDetector, AttachedItListensToTheRaceUntilTheRaceEnds)
{
    Lobby lobby;
    QuietRace race;
    // The global points at a local object, so it must be cleared before this function returns.
    CurrentRace = &race;
    {
        OLEventDetector detector(&lobby.session);
        detector.AttachToRace();
        EXPECT_TRUE(detector.IsAttached());
        EXPECT_EQ(race.GetObserverCount(), 1u);
        // The detector removes itself from inside the race's notification, so the observer list
        // has to stand a removal while it is being told.
        race.Notify(200, 0);
        EXPECT_FALSE(detector.IsAttached());
        EXPECT_EQ(race.GetObserverCount(), 0u);
        // Attaching again after the race's end works, and leaves the destructor something to
        // detach when the scope closes.
        detector.AttachToRace();
    }
    EXPECT_EQ(race.GetObserverCount(), 0u) << "a detector that goes leaves the race";
    CurrentRace = nullptr;
}

TEST(OLEventDetector, TheLocalDriverFastestAtASplitIsLoggedAloneOrAheadOfOthersWithATime)
{
    struct Case {
        const char* what;
        // A zero must be skipped and not compared, or a driver who has not passed the split would
        // seem faster than 40.0.
        float local, second, third; // times at split 2 (0: none)
        int entry;                  // the log entry sent, 0 for none
    };
    const Case cases[] = {
        {"first there", 40.0f, 0.0f, 0.0f, OLEventDetector::kLogFastestSplit},
        {"ahead of one who passed it", 40.0f, 41.0f, 0.0f, OLEventDetector::kLogFastestSplitBeaten},
        {"ahead of two", 40.0f, 42.0f, 41.0f, OLEventDetector::kLogFastestSplitBeaten},
        {"behind another", 40.0f, 0.0f, 39.5f, 0},
    };
    for (const Case& c : cases) {
        Lobby lobby;
        OnlineRecordsTest::OnlineField field(3, 0);
        field.Record(0).splitTimes[2] = c.local;
        field.Record(1).splitTimes[2] = c.second;
        field.Record(2).splitTimes[2] = c.third;
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) field.Record(i).splitTimes[s] = 10.0f * float(s + 1);
        // Declared after the field, so the detector is destroyed first and can still leave a
        // living race.
        OLEventDetector detector(&lobby.session);
        detector.AttachToRace();
        ASSERT_TRUE(detector.IsAttached()) << c.what;
        RacePartialEvent e{field.race.GetVData(0), 2};
        // The event travels as an address in an integer, so it must live until Notify returns. It
        // names driver and split; the times come from the race's records, which are therefore
        // filled in first.
        field.race.Notify(RaceEvent_PartialTime, uintptr_t(&e));
        const auto reports = lobby.Reports();
        if (c.entry == 0) {
            EXPECT_TRUE(reports.empty()) << c.what;
            // Without a report there is no entry 0 to look at below.
            continue;
        }
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_EQ(reports[0][1], c.entry) << c.what;
        EXPECT_EQ(reports[0][2], 3) << c.what << ": the split's number from 1";
    }
}

TEST(OLEventDetector, AnotherDriversSplitTimeIsNotLogged)
{
    Lobby lobby;
    OnlineRecordsTest::OnlineField field(2, 0);
    field.Record(1).splitTimes[0] = 20.0f;
    OLEventDetector detector(&lobby.session);
    detector.AttachToRace();
    // Driver 1 holds the one time set at this split and would be fastest, yet nothing is sent
    // because the event is not the local driver's.
    RacePartialEvent e{field.race.GetVData(1), 0};
    field.race.Notify(RaceEvent_PartialTime, uintptr_t(&e));
    EXPECT_TRUE(lobby.Reports().empty());
    // The local driver's own split, with the time the race recorded, is.
    field.Record(0).splitTimes[0] = 19.0f;
    RacePartialEvent own{field.race.GetVData(0), 0};
    // 19.0 beats the 20.0 already recorded, so the entry is the one for being ahead of others, and
    // split index 0 is logged as 1.
    field.race.Notify(RaceEvent_PartialTime, uintptr_t(&own));
    ASSERT_EQ(lobby.Reports().size(), 1u);
    EXPECT_EQ(lobby.Reports()[0][1], OLEventDetector::kLogFastestSplitBeaten);
    EXPECT_EQ(lobby.Reports()[0][2], 1);
}

} // namespace ol_event_detector_test
