// The pace notes trackgen makes from a centre line: the call for each bend of a small
// hand-made line (its words, where it stands ahead of the bend), the linked bends in one call,
// the split point, the crest and the finish, and the file the co-driver reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "libs/collisionlib/TrackCentreLine.h"
#include "tools/trackgen/PacenoteMaker.h"
#include "tools/trackgen/TrackScene.h"

namespace {

using CollisionLib::TrackCentreLine;

// On tarmac (grip 1 g, braking 7 m/s², top speed 57 m/s, 0.8 s a word, words ending 2 s
// before the bend):
//   a hairpin right (radius 10) 400 m up: 57 m/s there, two words: 57 x 3.6 = 205.2 m ahead;
//   a left four (100 m, 45°) after 300 m of straight, and 10 m after it a short left three
//     (60 m, 25°) linked into it: one call of four words, 57 x 5.2 = 296.4 m ahead of the four;
//   a split at 1,000 m: its "TIME" 15 m past it (past the car's grid place behind the line);
//   a right six (200 m, 90°) after 500 m, the climb of 5 % turning to a fall of 3 % where it
//     begins: the crest's top 20 m into it, its call joining the six's: 57 x 3.6 = 205.2 m ahead;
//   the finish at the line's end, 300 m after the six: 57 x 2.8 = 159.6 m ahead.
constexpr const char* kLine = "straight 400\n"
                              "arc 10 180\n"
                              "straight 300\n"
                              "arc 100 -45\n"
                              "straight 10\n"
                              "arc 60 -25\n"
                              "climb 5\n"
                              "straight 500\n"
                              "climb -3\n"
                              "arc 200 90\n"
                              "climb 0\n"
                              "straight 300\n"
                              "split 1000\n";

constexpr float kPi = 3.14159265f;

TEST(PacenoteMaker, EachBendOfAHandMadeLineIsCalledAheadWithItsWords)
{
    TrackCentreLine line;
    std::string error;
    ASSERT_TRUE(line.Parse(kLine, &error)) << error;
    PacenoteMaker notes;
    notes.Make(line, 0.0f, line.Length());

    const float hairpin = 400.0f, four = hairpin + 10.0f * kPi + 300.0f;
    const float six = four + 100.0f * kPi / 4.0f + 10.0f + 60.0f * 25.0f * kPi / 180.0f + 500.0f;
    const float finish = six + 200.0f * kPi / 2.0f + 300.0f;
    struct Expected {
        float distance;
        std::vector<std::string> notes;
    };
    const std::vector<Expected> expected = {
        {hairpin - 205.2f, {"HairR", "Caution"}},
        {four - 296.4f, {"L4", "Into", "L3", "Short"}},
        {1015.0f, {"TIME"}},
        {six - 205.2f, {"R6", "Crest"}},
        {finish - 159.6f, {"Finish"}},
    };
    const auto& calls = notes.Calls();
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(calls[i].distance, expected[i].distance, 0.15f);
        EXPECT_EQ(calls[i].notes, expected[i].notes);
    }
    // Every spoken call's words end two seconds before what it announces, at its speed.
    for (const auto& c : calls) {
        if (c.notes[0] == "TIME") continue;
        const float seconds = (c.bendAt - c.distance) / c.speed - float(c.notes.size()) * PacenoteMaker::kNoteSeconds;
        EXPECT_NEAR(seconds, PacenoteMaker::kLeadSeconds, 0.01f) << c.notes[0];
    }
    // The HUD's icons at the bends themselves.
    ASSERT_EQ(notes.Icons().size(), 4u);
    EXPECT_EQ(notes.Icons()[0].type, "Right1");
    EXPECT_NEAR(notes.Icons()[0].distance, hairpin, 0.05f);
    EXPECT_EQ(notes.Icons()[1].type, "Left4");
    EXPECT_EQ(notes.Icons()[2].type, "Left3");
    EXPECT_EQ(notes.Icons()[3].type, "Right6");
}

TEST(PacenoteMaker, SeverityRunsFromHairpinsToKinksAndEveryWordFitsTheCodriver)
{
    struct Case {
        float radius;
        const char* severity;
    };
    for (const Case c : {Case{10, "Hair"}, Case{20, "1"}, Case{40, "2"}, Case{60, "3"}, Case{100, "4"}, Case{150, "5"},
                         Case{250, "6"}, Case{350, "Flat"}, Case{500, ""}})
        EXPECT_EQ(PacenoteMaker::Severity(c.radius), c.severity) << c.radius;
    for (const std::string& w : PacenoteMaker::AllWords()) EXPECT_LE(w.size(), 7u) << w;
}

TEST(PacenoteMaker, CallsCloseTogetherNeverOverlapAndKeepAtMostEightWords)
{
    // A slalom of tight bends 45 m apart: too far to link, too close for each its own lead.
    std::string text = "straight 300\n";
    for (int i = 0; i < 12; ++i) text += std::string("arc 30 ") + (i % 2 ? "-60" : "60") + "\nstraight 45\n";
    TrackCentreLine line;
    std::string error;
    ASSERT_TRUE(line.Parse(text, &error)) << error;
    PacenoteMaker notes;
    notes.Make(line, 0.0f, line.Length());
    const auto& calls = notes.Calls();
    ASSERT_GE(calls.size(), 3u);
    size_t words = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_LE(calls[i].notes.size(), PacenoteMaker::kMaxNotes);
        words += calls[i].notes.size();
        if (i == 0) continue;
        const auto& prev = calls[i - 1];
        EXPECT_GE(calls[i].distance + 0.05f, prev.distance + prev.speed * float(prev.notes.size()) * PacenoteMaker::kNoteSeconds)
            << "call " << i << " starts while call " << i - 1 << " is spoken";
    }
    // No call waits so long for the one before that its words end past its bend, at the
    // speed the line gives there: one that would joins the call before it.
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].bendAt < 0.0f) continue;
        const float end = calls[i].distance + calls[i].speed * float(calls[i].notes.size()) * PacenoteMaker::kNoteSeconds;
        EXPECT_LE(end, calls[i].bendAt + 0.05f) << "call " << i << " ends past its bend";
    }
    // Every bend is announced: its severity word in some call.
    size_t bends = 0;
    for (const auto& c : calls)
        for (const std::string& n : c.notes) bends += n == "L2" || n == "R2";
    EXPECT_EQ(bends, 12u);
    EXPECT_GT(words, 12u);
}

TEST(PacenoteMaker, TheFileHoldsTheCallsAndIconsTheCodriverReads)
{
    TrackCentreLine line;
    std::string error;
    ASSERT_TRUE(line.Parse("straight 200\narc 60 90\nstraight 200\n", &error)) << error;
    PacenoteMaker notes;
    notes.Make(line, 0.0f, line.Length());
    const std::string xml = notes.Xml("Tiny.track.txt");
    // The three: 200 - 57 x 2.8 = 40.4; the finish 159.6 m before the end at 494.2.
    EXPECT_NE(xml.find("<PacenotesList>\n    <Pacenotes distance=\"40.4\"><Note type=\"R3\"/></Pacenotes>\n"), std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<Pacenotes distance=\"334.6\"><Note type=\"Finish\"/></Pacenotes>\n  </PacenotesList>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<CurveFlagList>\n    <CurveFlag type=\"Right3\" distance=\"200\"/>\n  </CurveFlagList>"),
              std::string::npos)
        << xml;    // Counted from a start line 30 m along: every distance 30 m less (the race's stage
    // distance begins at the start).
    const std::string fromStart = notes.Xml("Tiny.track.txt", 30.0f);
    EXPECT_NE(fromStart.find("<Pacenotes distance=\"10.4\"><Note type=\"R3\"/>"), std::string::npos) << fromStart;
    EXPECT_NE(fromStart.find("<Pacenotes distance=\"304.6\"><Note type=\"Finish\"/>"), std::string::npos) << fromStart;
    EXPECT_NE(fromStart.find("<CurveFlag type=\"Right3\" distance=\"170\"/>"), std::string::npos) << fromStart;
}

// The sample's rally stages, as the build makes their notes: each of its length and surfaces,
// climbing and falling, every bend called once in a call of at most 8 words, no call
// starting while the one before is spoken, a "TIME" past each split and the finish last.
TEST(PacenoteMaker, TheSampleRallyStagesAreCalledWholeFromTheirLines)
{
    struct Stage {
        const char* name;
        float shortest, longest; // start line to finish, metres
        std::vector<std::string> surfaces;
    };
    for (const Stage& stage : {Stage{"HillStage", 8000, 15000, {"TARMAC"}}, Stage{"ForestStage", 10000, 20000, {"GRAVEL", "MUD", "SNOW"}},
                               Stage{"MixedStage", 4000, 6000, {"TARMAC", "GRAVEL"}}}) {
        SCOPED_TRACE(stage.name);
        std::ifstream in(std::string(QEL_SAMPLE_DIR) + "/installation/files/Data/Tracks/" + stage.name + "/" + stage.name +
                         ".track.txt");
        std::stringstream text;
        text << in.rdbuf();
        TrackCentreLine line;
        TrackScene dressed;
        std::string error;
        ASSERT_TRUE(line.Parse(text.str(), &error)) << error;
        ASSERT_TRUE(dressed.ParseDress(text.str(), &error)) << error;
        EXPECT_TRUE(line.Notes);
        EXPECT_TRUE(line.Hilly());
        const float start = dressed.GetDress().Start, finish = dressed.GetDress().Finish;
        EXPECT_GE(finish - start, stage.shortest);
        EXPECT_LE(finish - start, stage.longest);
        // A run-out past the finish long enough to stop in from top speed.
        EXPECT_GE(line.Length() - finish, 200.0f);
        std::vector<std::string> surfaces;
        for (const auto& f : line.FramesEvery(50.0f))
            if (std::find(surfaces.begin(), surfaces.end(), f.surface) == surfaces.end()) surfaces.push_back(f.surface);
        EXPECT_EQ(surfaces, stage.surfaces);

        PacenoteMaker notes;
        notes.Make(line, start, finish);
        const auto& calls = notes.Calls();
        ASSERT_FALSE(calls.empty());
        size_t bends = 0, times = 0;
        const PacenoteMaker::Call* prev = nullptr;
        for (const auto& c : calls) {
            EXPECT_LE(c.notes.size(), PacenoteMaker::kMaxNotes);
            EXPECT_GE(c.distance, start);
            if (c.notes[0] == "TIME") {
                ++times;
                continue;
            }
            for (const std::string& n : c.notes)
                bends += n.size() == 2 || n.rfind("Hair", 0) == 0 || n.rfind("Flat", 0) == 0;
            if (prev)
                EXPECT_GE(c.distance + 0.05f, prev->distance + prev->speed * float(prev->notes.size()) * PacenoteMaker::kNoteSeconds)
                    << "at " << c.distance;
            // Its words end before what it announces, at the speed the line gives there.
            if (c.bendAt >= 0.0f)
                EXPECT_LE(c.distance + c.speed * float(c.notes.size()) * PacenoteMaker::kNoteSeconds, c.bendAt + 0.05f)
                    << "the call at " << c.distance << " ends past its bend at " << c.bendAt;
            prev = &c;
        }
        EXPECT_EQ(bends, notes.Icons().size());
        EXPECT_GE(bends, size_t((finish - start) / 500.0f)) << "a bend every 500 m at least";
        EXPECT_EQ(times, line.Splits.size());
        ASSERT_NE(prev, nullptr);
        EXPECT_EQ(prev->notes.back(), "Finish");
    }
}

} // namespace
