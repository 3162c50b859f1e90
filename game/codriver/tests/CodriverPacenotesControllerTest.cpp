// The pace-note calls: which point is called where, with the timing offset, after a jump
// or a restart; what the file reader keeps; "TIME" points running the standing checks.
#include "game/codriver/CodriverPacenotesController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodriverTestSupport.h"
#include "game/codriver/CodriverRaceController.h"
#include "game/codriver/CodriverSplitTimeController.h"
#include "game/codriver/PacenoteTiming.h"
#include "libs/gamelib/RaceDistanceOverride.h"
#include "libs/gamelib/RaceStandings.h"

namespace {

using Controller = CodriverPacenotesController;

// Writes small pace-note files into a temporary installation and checks what a
// CodriverPacenotesController makes of them. In the driving tests the file is written first, the
// controller is built on its path, ResetAt places the car, and Step then feeds it one car state
// after another. Calls come back as queued notifications, which Drive empties and turns back into
// words. The controller remembers how far it has called, so a second Drive on the same object
// carries on from the first. The reader and the timing arithmetic are also called directly,
// without a car.
class Pacenotes : public CodriverTest::Installation {
protected:
    // Points at the distances, each with one note word ("N<distance>" or the given word).
    void WriteStage(const std::vector<std::pair<int, std::string>>& points)
    {
        std::string body = "<Stage><PacenotesList>";
        for (const auto& [d, word] : points)
            body += "<Pacenotes distance=\"" + std::to_string(d) + "\"><Note type=\"" + word + "\"/></Pacenotes>";
        Write("Tracks/Stage/Pacenotes.xml", body + "</PacenotesList></Stage>");
    }
    // Gives a state that passes the conditions for a call, with physics on and a speed well above
    // the 0.1 limit, so that only the distance decides. Tests of the other conditions change one
    // field of it.
    static Controller::CarState At(float d)
    {
        Controller::CarState car;
        car.StageDistance = d;
        car.PhysicsActive = true;
        car.Speed = 20.0f;
        return car;
    }
    // The first note word of each call made while driving to the distances in turn.
    static std::vector<std::string> Drive(Controller& c, const std::vector<float>& distances)
    {
        std::vector<std::string> calls;
        for (float d : distances) {
            c.Step(At(d));
            // Emptied after each step, so a call is credited to the distance that caused it and
            // none is left over for the next Drive.
            while (CodriverNotification* n = c.TakeNotification()) {
                const auto* p = static_cast<CodriverPacenotesNotification*>(n);
                calls.push_back(Word(c, p->Notes[0].Id));
            }
        }
        return calls;
    }
    // A notification carries only the id of a word, so the text is found by hashing the first word
    // of each loaded point and comparing. A "?" in a failed comparison means the id matches no
    // point's first word.
    static std::string Word(const Controller& c, const ZUN::CObjectId& id)
    {
        for (size_t i = 0; i < c.GetAudioNotes().Count(); ++i)
            if (ZUN::CObjectId(c.GetAudioNotes()[i].Note(0)) == id) return c.GetAudioNotes()[i].Note(0);
        return "?";
    }
};

TEST_F(Pacenotes, EachPointIsCalledOnceWhenTheCarReachesIt)
{
    WriteStage({{100, "L4"}, {200, "R3"}, {300, "Hairpin"}});
    const struct {
        std::vector<float> drive;
        std::vector<std::string> calls;
    } cases[] = {
        {{50, 150, 250, 1000, 1000, 1200}, {"L4", "R3", "Hairpin"}},
        {{90, 250}, {"R3"}},              // a jump over a point calls only the furthest reached
        {{99.9f, 100}, {"L4"}},           // from the point's own distance on
        {{150, 120, 150}, {"L4"}},        // driving back and forth does not call again
    };
    for (const auto& t : cases) {
        // A new controller for each case, because the point last called is kept between steps and
        // would silence the points of the next case.
        Controller c(nullptr, "Tracks\\Stage\\Pacenotes.xml", nullptr, nullptr);
        c.ResetAt(0.0f);
        EXPECT_EQ(Drive(c, t.drive), t.calls) << t.drive.size() << " steps";
    }
}

TEST_F(Pacenotes, ARestartInMidStageLeavesThePointsBehindSilent)
{
    WriteStage({{100, "L4"}, {200, "R3"}, {300, "Hairpin"}});
    // The controller is not handed this object, yet is expected to point to it after a reset with
    // points behind the car. Declared first, it is destroyed after the controller.
    RaceDistanceOverride distances;
    Controller c(nullptr, "Tracks\\Stage\\Pacenotes.xml", nullptr, nullptr);
    c.ResetAt(250.0f);
    // Points 0 (at 100) and 1 (at 200) lie behind 250, so 1 counts as already called and 2 (at
    // 300) comes next. Steps at 255 and 290 stay silent and 310 calls "Hairpin".
    EXPECT_EQ(c.GetLastCalled(), 1);
    EXPECT_EQ(c.GetNextIndex(), 2u);
    EXPECT_EQ(c.GetDistanceOverride(), &distances);
    EXPECT_EQ(Drive(c, {255, 290, 310}), (std::vector<std::string>{"Hairpin"}));

    // A reset also moves backwards: no point lies behind 50, so the index returns to -1 and "L4"
    // can be called at 120.
    c.ResetAt(50.0f);
    EXPECT_EQ(c.GetLastCalled(), -1);
    EXPECT_EQ(c.GetDistanceOverride(), nullptr) << "nothing behind the car: no override kept";
    EXPECT_EQ(Drive(c, {120}), (std::vector<std::string>{"L4"}));
}

TEST_F(Pacenotes, NoCallDrivingTheWrongWayStandingStillOrWithoutPhysics)
{
    WriteStage({{100, "L4"}});
    Controller c(nullptr, "Tracks\\Stage\\Pacenotes.xml", nullptr, nullptr);
    c.ResetAt(0.0f);
    // Each of the three blocked steps breaks one condition and starts from a fresh state, so no
    // condition hides another.
    Controller::CarState car = At(150.0f);
    car.WrongWayCounter = 4;
    c.Step(car);
    car = At(150.0f);
    car.Speed = 0.09f;
    c.Step(car);
    car = At(150.0f);
    car.PhysicsActive = false;
    c.Step(car);
    EXPECT_FALSE(c.HasNotification());
    // The values just inside the limits: a counter of 3 and a speed of 0.1 pass, where 4 and 0.09
    // did not. The call also shows that the blocked steps did not use up the point.
    car = At(150.0f);
    car.WrongWayCounter = 3;
    car.Speed = 0.1f;
    c.Step(car);
    EXPECT_TRUE(c.HasNotification());
}

TEST_F(Pacenotes, AnEarlyOffsetIsEasedInAfterTheStart)
{
    // The arguments are the car's distance, the distance it started from and the offset. With -50,
    // 10 past the start gives only -0.2, while 50 past it and beyond gives the whole -50.
    EXPECT_FLOAT_EQ(PacenoteTiming::EffectiveOffset(510.0f, 500.0f, -50.0f), -0.2f);
    EXPECT_FLOAT_EQ(PacenoteTiming::EffectiveOffset(550.0f, 500.0f, -50.0f), -50.0f);
    EXPECT_FLOAT_EQ(PacenoteTiming::EffectiveOffset(600.0f, 500.0f, -50.0f), -50.0f);
    EXPECT_FLOAT_EQ(PacenoteTiming::EffectiveOffset(510.0f, 500.0f, 30.0f), 30.0f) << "late calls apply at once";
    // The offset is subtracted from the distance, 510 - (-0.2) = 510.2, so a negative offset
    // brings calls forward.
    EXPECT_FLOAT_EQ(PacenoteTiming::Position(510.0f, 500.0f, -50.0f), 510.2f);

    WriteStage({{100, "L4"}, {200, "R3"}});
    Controller c(nullptr, "Tracks\\Stage\\Pacenotes.xml", nullptr, nullptr);
    c.ResetAt(0.0f);
    c.SetTimingOffset(-50.0f);
    EXPECT_EQ(Drive(c, {40}), std::vector<std::string>{}) << "at 40 the offset is only -0.8";
    // 60 + 50 = 110 has passed the point at 100; before, 40 + 0.8 = 40.8 had not. At 155 the
    // position is 205, past the point at 200.
    EXPECT_EQ(Drive(c, {60}), (std::vector<std::string>{"L4"})) << "at 60 the call comes 50 early";
    EXPECT_EQ(Drive(c, {155}), (std::vector<std::string>{"R3"}));
}

TEST_F(Pacenotes, TheReaderKeepsEightWordsOfSevenAndSkipsWhatItDoesNotKnow)
{
    std::string nine;
    // One word more than a point holds, and each nine letters long, so both limits are exceeded:
    // "Word8Long" is dropped and "Word0Long" is cut to "Word0Lo".
    for (int i = 0; i < 9; ++i) nine += "<Note type=\"Word" + std::to_string(i) + "Long\"/>";
    Write("Pacenotes.xml", "<Stage><Unknown><Pacenotes distance=\"5\"/></Unknown>"
                           "<PACENOTESLIST><Pacenotes distance=\"10\">" + nine + "</Pacenotes>"
                           "<Pacenotes><Note type=\"NoDistance\"/></Pacenotes><Pacenotes distance=\"\"/>"
                           "<Other distance=\"15\"/><pacenotes distance=\"20.5\"><note type=\"TIME\"/><Flag/></pacenotes>"
                           "</PACENOTESLIST><CurveFlagList><Flag type=\"" + std::string(300, 'x') + "\" distance=\"7\"/>"
                           "<Any type=\"Left\"/></CurveFlagList></Stage>");
    ZUN::CGrowableArray<Controller::AudioPacenoteDescriptor> notes;
    ZUN::CGrowableArray<CXR_PaceNoteIcon> icons;
    ASSERT_TRUE(Controller::ReadFile("Pacenotes.xml", notes, icons));
    // Only the points at 10 and 20.5 remain. Element names match in any case, but a point under an
    // unknown parent, one without a distance and an element of another name are left out.
    ASSERT_EQ(notes.Count(), 2u);
    EXPECT_FLOAT_EQ(notes[0].Distance, 10.0f);
    EXPECT_EQ(notes[0].NumOfNotes, 8);
    EXPECT_STREQ(notes[0].Note(0), "Word0Lo");
    EXPECT_STREQ(notes[0].Note(7), "Word7Lo");
    EXPECT_FLOAT_EQ(notes[1].Distance, 20.5f);
    EXPECT_EQ(notes[1].NumOfNotes, 1);
    EXPECT_STREQ(notes[1].Note(0), "TIME");
    ASSERT_EQ(icons.Count(), 2u);
    // An icon's type is cut to 255 characters.
    EXPECT_EQ(std::string(icons[0].PaceNoteType), std::string(255, 'x'));
    EXPECT_FLOAT_EQ(icons[0].Distance, 7.0f);
    EXPECT_STREQ(icons[1].PaceNoteType, "Left");
    // Unlike a point, an icon without a distance is kept, at 0, and its element name does not
    // matter.
    EXPECT_FLOAT_EQ(icons[1].Distance, 0.0f);

    EXPECT_FALSE(Controller::ReadFile("Missing.xml", notes, icons));
    // A failed read also clears the list, so the two points read before do not survive it.
    EXPECT_EQ(notes.Count(), 0u);
    EXPECT_FALSE(Controller::ReadFile("", notes, icons));
}

TEST_F(Pacenotes, TimePointsRunTheSplitCheckOrArmTheRallyCheckOnTheLastStage)
{
    // Split lines every 100 m; the "TIME" points lie just past them.
    WriteStage({{105, "TIME"}, {150, "TIME"}, {205, "TIME"}, {305, "TIME"}});
    Write("Data/SplitTimes.xml", "<SplitTimeList><SplitTime messageGroupId=\"SPLIT\"/></SplitTimeList>");
    Write("Data/CodriverRallyChampionship.xml",
          "<CodriverRallyChampionship><Node messageGroupId=\"RALLY\"/></CodriverRallyChampionship>");
    RaceStandings standings;
    standings.Entries.resize(2);
    for (int i = 0; i < 4; ++i) {
        standings.Entries[0].SplitTimes[i] = 10.0f * float(i + 1);
        standings.Entries[1].SplitTimes[i] = 11.0f * float(i + 1);
    }
    for (bool last : {false, true}) {
        SCOPED_TRACE(last ? "last stage of the rally" : "another stage");
        standings.LastStageOfRally = last;
        // Built anew for each pass, so no split or armed flag carries over. The order matters: the
        // controllers hold pointers to the stage's play component, and the last one to the two
        // before it, so each outlives its users.
        CodriverTest::StraightStage stage;
        CodriverSplitTimeController split(nullptr, &stage.play, "Data/SplitTimes.xml");
        CodriverRaceController race(nullptr, &stage.play, "Data/CodriverRallyChampionship.xml");
        Controller c(&stage.play, "Tracks\\Stage\\Pacenotes.xml", &race, &split);
        c.ResetAt(stage.play.GetStageDistance());
        std::vector<int> splits, armed;
        for (float d : {110.0f, 160.0f, 210.0f, 310.0f}) {
            // The play component has to cross the split line before the step, since the split
            // check started by the "TIME" point depends on the sector the car is in.
            stage.DriveTo(d);
            c.Step(At(stage.play.GetStageDistance()));
            EXPECT_FALSE(c.HasNotification()) << "a TIME point is not spoken";
            // Read between the step that may set the flag and the race controller's update,
            // because by the next step it is expected to be 0 again.
            armed.push_back(race.m_bEnableUpdate ? 1 : 0);
            race.Update();
            // 0 stands for no new split in this step; the number of the last split alone could not
            // tell a new one from an old one.
            splits.push_back(split.HasNotification() ? split.GetLastSplit() : 0);
            // Taken at once, so that a split reported here is not counted again at the next
            // distance.
            split.TakeNotification();
            if (race.HasNotification()) {
                EXPECT_EQ(static_cast<CodriverRaceNotification*>(race.TakeNotification())->MessageGroupId,
                          ZUN::CObjectId("RALLY"));
            }
        }
        // Every "TIME" point counts as passed, including the one that found no new split and the
        // one that armed the rally check.
        EXPECT_EQ(c.GetTimeNotesPassed(), 4);
        // Elsewhere the point at 150 shares the first sector: its split check finds no new
        // split. On the last stage the first point armed the rally check instead.
        EXPECT_EQ(splits, last ? (std::vector<int>{0, 1, 2, 3}) : (std::vector<int>{1, 0, 2, 3}));
        EXPECT_EQ(armed, last ? (std::vector<int>{1, 0, 0, 0}) : (std::vector<int>{0, 0, 0, 0}));
    }
}

} // namespace
