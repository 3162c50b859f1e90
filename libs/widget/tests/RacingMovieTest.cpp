// The racing HUD widgets on a race overprint movie: standings lines filled, coloured and
// played in sequence, the split time shown again when it binds, the split-time bar's parts
// bound and placed, and the speed read-out's pictures.
#include <gtest/gtest.h>

#include <string>

#include "libs/genericlib/IObject.h"
#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/BookMark.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/racing/PaceNote.h"
#include "libs/widget/racing/PilotEvent.h"
#include "libs/widget/racing/Speed.h"
#include "libs/widget/racing/SplitTime.h"
#include "libs/widget/racing/SplitTimeBar.h"
#include "libs/widget/racing/Standings.h"
#include "libs/widget/tests/RacingTestSupport.h"

namespace {

using namespace Widgets::Racing;

// Each test binds a racing widget to a freshly built overprint movie, drives the widget directly
// and checks both its own state and the clip it is bound to. A widget finds its clips by instance
// name when screen.Open hands it to the player's view, so names and most settings are given before
// that call. The standings tests share a fixture, while the others build a screen and a widget in
// their own bodies. The screen is declared ahead of the widget each time, so the widget is
// destroyed first. Label sequences are fed by hand through OnLabel and Update, with no need to run
// the clips.
struct EventRecorder : IObject {
    std::vector<int32_t> events;
    // Keeps only the event number, in order of arrival, so a test can compare the whole list and
    // would notice a second notification as well as a missing one.
    void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
};

using RacingTest::Literal;

// The standings list bound to the overprint, with two driver names and a default text.
struct StandingsOnScreen : ::testing::Test {
    RacingTest::Overprint screen;
    // Twelve lines, the number the movie places in each of its two sets, so every GetLine(i) and
    // GetOwnLine(i) has a clip to bind to.
    Standings table{uint8_t(RacingTest::kLines)};
    // A record's nameIndex picks from this array: 0 gives ANNA, 1 gives BRUNO, and an index
    // outside 0 to 1 shows the default text.
    TextLib::TextEntry names[2];

    // The name has to equal the instance name placed at the movie's top level, and has to be set
    // before Open, because the lines are expected to be bound when the test body starts.
    void SetUp() override
    {
        table.SetName("MOV_standings");
        names[0].SetText(u"ANNA");
        names[1].SetText(u"BRUNO");
        table.SetNameList(names, 2);
        TextLib::TextEntry unknown;
        unknown.SetText(u"UNKNOWN");
        table.SetDefaultText(unknown);
        table.GetLine(0).GetDefaultFormatter().SetColour(7, 0xFF112233u);
        screen.Open({&table});
    }
    // Number, position and time are fixed at 12, 3 and 61.5, so tests can expect "12" and "3"
    // without repeating them. The image colour is filled in even when hotSeat is false, so the
    // flag alone has to decide whether the marker shows.
    static PilotEvent::Record Record(uint32_t key, int32_t name, bool hotSeat)
    {
        PilotEvent::Record r;
        r.participantKey = key;
        r.nameIndex = name;
        r.number = 12;
        r.position = 3;
        r.time = 61.5f;
        r.hasImageColour = hotSeat ? 1 : 0;
        r.imageColour = 0xFFFF0000u;
        return r;
    }
};

TEST_F(StandingsOnScreen, EveryLineBindsItsOwnParts)
{
    ASSERT_TRUE(table.IsBound());
    for (int i = 0; i < RacingTest::kLines; ++i) {
        // Both sets are walked: twelve lines and twelve own lines with five parts each. They are
        // all instances of one sprite and so repeat the same part names.
        for (PilotEvent* line : {&table.GetLine(i), &table.GetOwnLine(i)}) {
            ASSERT_TRUE(line->IsBound()) << i;
            for (Widgets::Widget* part : {static_cast<Widgets::Widget*>(&line->GetNameLabel()),
                                          static_cast<Widgets::Widget*>(&line->GetNumberLabel()),
                                          static_cast<Widgets::Widget*>(&line->GetPositionLabel()),
                                          static_cast<Widgets::Widget*>(&line->GetHotSeatImage()),
                                          static_cast<Widgets::Widget*>(&line->GetTime().GetTimeLabel())}) {
                ASSERT_TRUE(part->IsBound()) << i << " " << part->GetName();
                // Since part names repeat in every line, being bound is not enough: the part must
                // sit inside this line's clip. Four parts are direct children. The time text is
                // one level deeper, as TXT_time inside MOV_diff_time, so its grandparent is the
                // line.
                EXPECT_EQ(part->GetObject()->GetParent() == line->GetObject() ||
                              part->GetObject()->GetParent()->GetParent() == line->GetObject(),
                          true)
                    << i << " " << part->GetName();
            }
        }
    }
}

TEST_F(StandingsOnScreen, ALineShowsTheRecordInTheDriversColourOrItsOwn)
{
    // Key 7 selects the colour set in SetUp and name index 1 selects BRUNO. The two lookups are
    // independent, as the second record shows: key 99 has no colour, yet index 0 still gives ANNA.
    table.ShowRow(Record(7, 1, true), 0);
    PilotEvent& line = table.GetLine(0);
    EXPECT_TRUE(line.IsVisible());
    EXPECT_FALSE(table.GetOwnLine(0).IsVisible());
    EXPECT_EQ(Literal(line.GetNameLabel().GetText()), "BRUNO");
    EXPECT_EQ(Literal(line.GetNumberLabel().GetText()), "12");
    EXPECT_EQ(Literal(line.GetPositionLabel().GetText()), "3");
    EXPECT_TRUE(line.GetNameLabel().IsColorOverridden());
    EXPECT_TRUE(line.GetTime().IsColorOverridden());
    EXPECT_TRUE(line.GetHotSeatImage().IsVisible());
    // An unknown driver: every text back to its own colours. A clear hot-seat flag hides
    // the marker the line showed before.
    table.ShowRow(Record(99, 0, false), 0);
    EXPECT_EQ(Literal(line.GetNameLabel().GetText()), "ANNA");
    // A default-constructed transform serves as the reference for "no colour override". All four
    // channels of both the multiply and the add part must match it, so a remnant of the earlier
    // driver's colour in any channel is noticed.
    const Widgets::WidgetColorTransform identity;
    for (Widgets::Widget* w : {static_cast<Widgets::Widget*>(&line.GetNameLabel()),
                               static_cast<Widgets::Widget*>(&line.GetNumberLabel()),
                               static_cast<Widgets::Widget*>(&line.GetPositionLabel()),
                               static_cast<Widgets::Widget*>(&line.GetTime())})
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(w->GetColorTransform().mul[i], identity.mul[i]) << w->GetName();
            EXPECT_EQ(w->GetColorTransform().add[i], identity.add[i]) << w->GetName();
        }
    EXPECT_FALSE(line.GetHotSeatImage().IsVisible());
    // The widget's flag and the placed object's flag are checked separately: the first shows the
    // decision, the second that it reached the movie.
    EXPECT_FALSE(line.GetHotSeatImage().GetObject()->IsVisible());
}

TEST_F(StandingsOnScreen, ANameIndexOutsideTheListShowsTheDefaultText)
{
    // Covers both sides of a list of two: 2 is the first index past the end, -1 lies below the
    // start and 1000 is far outside.
    for (int32_t index : {2, -1, 1000}) {
        table.ShowRow(Record(5, index, false), 1);
        EXPECT_EQ(Literal(table.GetLine(1).GetNameLabel().GetText()), "UNKNOWN") << index;
    }
}

TEST_F(StandingsOnScreen, ThePlayersRecordsGoToTheOwnLinesAndHideTheOtherLine)
{
    table.ShowRow(Record(5, 0, false), 4);
    EXPECT_TRUE(table.GetLine(4).IsVisible());
    // kPlayerKey is what sends a record to the own line. Row 4 already shows another driver, so
    // the update has to swap the two clips that share the row.
    table.UpdateRow(Record(PilotEvent::kPlayerKey, 0, false), 4);
    EXPECT_TRUE(table.GetOwnLine(4).IsVisible());
    EXPECT_FALSE(table.GetLine(4).IsVisible());
}

// Filling a line restarts its clip: a line is filled again only when its record or time form
// changed, or it was hidden since; the same record leaves the line and its clip as they are.
// The standings controllers give rows: each reaches the movie's line of its index, the
// player's on the own line; a row given again changes its line in place, and the table
// taken down plays its clip off to "FRM_hidden".
TEST_F(StandingsOnScreen, TheControllersRowsShowOnTheMoviesLines)
{
    Standings::Row leader;
    leader.rosterIndex = 1;
    leader.position = 1;
    leader.time = 61.5f;
    leader.hasColour = false;
    Standings::Row player;
    player.isPlayer = true;
    player.rosterIndex = 0;
    player.position = 4;
    player.time = 2.25f;
    player.showGap = true;
    // hasColour is left at its default for the player, whereas the leader clears it. The hot-seat
    // expectations further down depend on that difference.
    player.colour = 0xFF0000FFu;

    const uint32_t playedBefore = table.GetPlayedCount();
    EXPECT_TRUE(table.ShowRow(0, leader));
    EXPECT_EQ(table.GetPlayedCount(), playedBefore + 1) << "the first line starts the table's clip";
    EXPECT_TRUE(table.ShowRow(3, player));
    PilotEvent& first = table.GetLine(0);
    PilotEvent& own = table.GetOwnLine(3);
    EXPECT_TRUE(first.IsVisible());
    EXPECT_TRUE(first.GetObject()->IsVisible());
    EXPECT_EQ(Literal(first.GetNameLabel().GetText()), "BRUNO");
    EXPECT_EQ(Literal(first.GetPositionLabel().GetText()), "1");
    EXPECT_FALSE(first.GetHotSeatImage().IsVisible());
    EXPECT_TRUE(own.IsVisible());
    EXPECT_FALSE(table.GetLine(3).IsVisible());
    EXPECT_EQ(Literal(own.GetNameLabel().GetText()), "ANNA");
    EXPECT_EQ(Literal(own.GetPositionLabel().GetText()), "4");
    EXPECT_TRUE(own.GetTime().IsShowingGap());
    EXPECT_TRUE(own.GetHotSeatImage().IsVisible()) << "the row's colour marks the hot-seat line";
    // Labels count from one while rows count from zero: row 3 queues FRM_4 and waits for
    // FRM_3_end, the end of row 2. Row 0 has no line before it, so it was played at once and is
    // not in the queue.
    EXPECT_EQ(table.GetPendingCount(), 1u) << "line 3 waits for the end of line 2";

    player.position = 2;
    const uint32_t played = table.GetPlayedCount();
    // ShowRow returns true when it brings a row in and false when the row is already on show. In
    // the second case the text changes, but nothing is played or queued.
    EXPECT_FALSE(table.ShowRow(3, player));
    EXPECT_EQ(Literal(own.GetPositionLabel().GetText()), "2");
    EXPECT_EQ(table.GetPlayedCount(), played) << "a row shown already changes in place";
    EXPECT_EQ(table.GetPendingCount(), 1u);

    table.HideTable();
    EXPECT_FALSE(table.IsTableShown());
    EXPECT_STREQ(table.GetLastPlayedLabel(), "FRM_hidden");
}

TEST_F(StandingsOnScreen, ALineIsFilledAgainOnlyWhenWhatItShowsChanged)
{
    PilotEvent& line = table.GetLine(2);
    CXR_ZBookMark* clip = line.GetObject()->GetBookMark();
    ASSERT_NE(clip, nullptr);
    // Whether the update queued a restart of the line's clip.
    const auto fill = [&](const PilotEvent::Record& record) {
        // One player update and draw lets the actions queued by the previous fill run. Without it
        // an old restart would still be pending and would be counted again below.
        screen.Step();
        line.GetNumberLabel().GetText().SetNumber(99); // marks what a fill would overwrite
        line.GetNumberLabel().RefreshText();
        table.UpdateRow(record, 2);
        int restarts = 0;
        // Walks the movie's pending actions and counts the plays aimed at this line's clip. The
        // target check is needed because the same list can hold actions for other clips.
        for (CXR_ZAction* a = line.GetObject()->GetMovie()->GetPendingActions(); a; a = a->GetNext())
            if (a->GetTarget() == clip && dynamic_cast<CXR_ZActionPlay*>(a)) ++restarts;
        // Exactly one restart counts as a fill, so a line restarted twice by one update would fail
        // the test just as one not restarted at all.
        return restarts == 1;
    };
    PilotEvent::Record record = Record(5, 0, false);
    EXPECT_TRUE(fill(record)) << "the first record";
    EXPECT_FALSE(fill(record)) << "the same record";
    // The 99 written before the update is still there, so the repeated record did not rewrite the
    // texts. A real fill would have put back the record's 12.
    EXPECT_EQ(Literal(line.GetNumberLabel().GetText()), "99");
    // The changes are applied in turn to one record and one table and are never undone, so each is
    // measured against the state the one before left. The time step is small, 61.5 to about
    // 61.501, yet must count as a change. The lambdas capture nothing, as they are stored as plain
    // function pointers, and so receive the table as an argument.
    struct Change {
        const char* what;
        void (*apply)(PilotEvent::Record&, Standings&);
    } changes[] = {
        {"the time", [](PilotEvent::Record& r, Standings&) { r.time += 0.001f; }},
        {"the name", [](PilotEvent::Record& r, Standings&) { r.nameIndex = 1; }},
        {"the position", [](PilotEvent::Record& r, Standings&) { r.position = 4; }},
        {"a gap instead of a time", [](PilotEvent::Record& r, Standings&) { r.isGap = 1; }},
        {"the hot-seat colour", [](PilotEvent::Record& r, Standings&) { r.hasImageColour = 1; }},
        {"the gap's form", [](PilotEvent::Record&, Standings& t) { t.SetGapLongForm(false); }},
        {"the names", [](PilotEvent::Record&, Standings& t) { t.SetNameList(nullptr, 0); }},
        {"the line hidden", [](PilotEvent::Record&, Standings& t) { t.ClearRows(); }},
        {"the line hidden by the player's own", [](PilotEvent::Record& r, Standings& t) {
             // Works on a copy, so the caller's record stays the same. The next fill then passes a
             // record equal to the last one shown on this line, and must still refill it because
             // the player's own line has hidden it meanwhile.
             PilotEvent::Record own = r;
             own.participantKey = PilotEvent::kPlayerKey;
             t.UpdateRow(own, 2);
         }},
    };
    // For each change the first fill must overwrite the 99 with 12 and leave the line visible. A
    // second fill with nothing altered must do nothing, which shows that the new state was
    // remembered.
    for (const Change& c : changes) {
        c.apply(record, table);
        EXPECT_TRUE(fill(record)) << c.what;
        EXPECT_EQ(Literal(line.GetNumberLabel().GetText()), "12") << c.what;
        EXPECT_TRUE(line.IsVisible()) << c.what;
        EXPECT_FALSE(fill(record)) << c.what << ", then the same again";
    }
}

TEST_F(StandingsOnScreen, ALineWaitsForTheEndLabelOfTheLineBefore)
{
    const uint32_t played = table.GetPlayedCount();
    table.ShowRow(Record(5, 0, false), 2);
    ASSERT_EQ(table.GetPendingCount(), 1u);
    EXPECT_STREQ(table.GetPendingLabel(0), "FRM_3");
    // A time step of zero is enough, because the wait depends on the labels received and not on
    // elapsed time.
    table.Update(0.0f);
    EXPECT_EQ(table.GetPendingCount(), 1u) << "line 1 has not ended";
    table.OnLabel("FRM_1_end");
    table.Update(0.0f);
    EXPECT_EQ(table.GetPendingCount(), 1u) << "the end of another line";
    // OnLabel only notes that the label was seen; the queue is looked at in Update. The played
    // count therefore stays the same until the next call, and then FRM_3 leaves the queue.
    table.OnLabel("FRM_2_end");
    EXPECT_EQ(table.GetPlayedCount(), played) << "only at the next update";
    table.Update(0.0f);
    EXPECT_EQ(table.GetPendingCount(), 0u);
    EXPECT_STREQ(table.GetLastPlayedLabel(), "FRM_3");
    // Line 3's previous line has ended already: its label plays at once.
    table.OnLabel("FRM_3_end");
    table.ShowRow(Record(5, 0, false), 3);
    EXPECT_EQ(table.GetPendingCount(), 0u);
    EXPECT_STREQ(table.GetLastPlayedLabel(), "FRM_4");
}

TEST_F(StandingsOnScreen, LinesFromTenWaitForTheirWholeNumbersEndLabel)
{
    // Row 10 queues FRM_11 behind FRM_10_end, and row 11 queues FRM_12 behind FRM_11_end. These
    // are the rows whose awaited label has a two-digit number.
    table.ShowRow(Record(5, 0, false), 10);
    table.ShowRow(Record(6, 1, false), 11);
    ASSERT_EQ(table.GetPendingCount(), 2u);
    EXPECT_STREQ(table.GetPendingLabel(0), "FRM_11");
    EXPECT_STREQ(table.GetPendingLabel(1), "FRM_12");
    // A comparison on the last digit alone would take FRM_0_end for FRM_10_end and release row 10
    // too early, so both entries must still be waiting.
    table.OnLabel("FRM_0_end");
    table.Update(0.0f);
    EXPECT_EQ(table.GetPendingCount(), 2u);
    table.OnLabel("FRM_10_end");
    table.Update(0.0f);
    ASSERT_EQ(table.GetPendingCount(), 1u);
    EXPECT_STREQ(table.GetLastPlayedLabel(), "FRM_11");
    // The remaining entry moves up to index 0 once the one ahead of it has played. It needs its
    // own end label, so one label releases one line.
    EXPECT_STREQ(table.GetPendingLabel(0), "FRM_12");
    table.OnLabel("FRM_11_end");
    table.Update(0.0f);
    EXPECT_EQ(table.GetPendingCount(), 0u);
    EXPECT_STREQ(table.GetLastPlayedLabel(), "FRM_12");
}

TEST_F(StandingsOnScreen, TheHiddenLabelTellsTheObserversAndClearsTheLines)
{
    EventRecorder observer;
    table.AddObserver(&observer);
    table.ShowRow(Record(5, 0, false), 0);
    table.ShowRow(Record(5, 0, false), 5);
    // Leaves something in each store the hidden label has to empty: a seen label here, and FRM_6
    // in the queue from row 5.
    table.OnLabel("FRM_3_end");
    // The mixed case is deliberate: the label must match without regard to case. It sends event 0
    // once, empties the queue and the seen labels, and hides the lines.
    table.OnLabel("frm_HIDDEN");
    EXPECT_EQ(observer.events, (std::vector<int32_t>{0}));
    EXPECT_EQ(table.GetPendingCount(), 0u);
    EXPECT_EQ(table.GetSeenCount(), 0u);
    EXPECT_FALSE(table.GetLine(0).IsVisible());
    EXPECT_FALSE(table.GetLine(5).IsVisible());
    // The observer is a local and the table a fixture member that outlives the test body, so the
    // observer is taken off before it goes out of scope.
    table.RemoveObserver(&observer);
}

TEST(SplitTimeOnScreen, TheLastValueIsShownAgainWhenTheTimeLabelBinds)
{
    {
        RacingTest::Overprint screen;
        SplitTime split("MOV_split");
        // The value is given before the movie is open, when there is no label to write to. It has
        // to be kept and written on binding: -2.25 gives the sign "-" and the whole seconds "02",
        // with the sign held apart from the digits.
        split.SetGap(-2.25f);
        screen.Open({&split});
        ASSERT_TRUE(split.GetTimeLabel().IsBound());
        const TextLib::TextEntry& text = split.GetTimeLabel().GetText();
        EXPECT_TRUE(text.HasId(ZUN::CObjectId("TIME_GAP_FORMAT_1"))) << "a gap in the long form";
        EXPECT_EQ(ZUN::Utf16ToLatin1(text.FindParam(u"sign")->text.c_str()), "-");
        EXPECT_EQ(ZUN::Utf16ToLatin1(text.FindParam(u"ss")->text.c_str()), "02");
    }
    {
        RacingTest::Overprint screen;
        SplitTime split("MOV_split");
        split.SetGap(-2.25f);
        // The later call replaces the gap, so binding shows 75.5 in a time format and nothing of
        // the gap remains.
        split.SetTime(75.5f);
        screen.Open({&split});
        EXPECT_TRUE(split.GetTimeLabel().GetText().HasId(ZUN::CObjectId("TIME_FORMAT_2"))) << "a time again";
    }
    {
        RacingTest::Overprint screen;
        SplitTime split("MOV_split");
        split.SetLapTextNames("SPLIT_LAP", "SPLIT_LAPS");
        // Three laps select the second of the two names, the plural one, and the count goes into
        // the "laps" parameter.
        split.SetLaps(3);
        screen.Open({&split});
        EXPECT_TRUE(split.GetTimeLabel().GetText().HasId(ZUN::CObjectId("SPLIT_LAPS")));
        EXPECT_EQ(ZUN::Utf16ToLatin1(split.GetTimeLabel().GetText().FindParam(u"laps")->text.c_str()), "3");
    }
}

TEST(SplitTimeOnScreen, ALapTextWithASignPlaceholderShowsPlus)
{
    RacingTest::Overprint screen;
    SplitTime split("MOV_split");
    split.SetLapTextNames("SPLIT_LAP", "SPLIT_LAPS");
    screen.Open({&split});
    ASSERT_TRUE(split.GetTimeLabel().IsBound());
    TextDictionaryBuilder texts;
    texts.Add("SPLIT_LAP", u"%%laps%% LAP");
    // Only the plural text has a sign placeholder. The test uses this difference to show that the
    // sign parameter follows the text chosen.
    texts.Add("SPLIT_LAPS", u"%%sign%%%%laps%% LAPS");
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(texts.Build(&image, &error)) << error;
    // The movie's own dictionary (none on disk) is replaced by these texts.
    TextDictionarySet& set = screen.player.GetTextDictionarySet();
    const char* name = screen.movie->GetTextDictionaryName().c_str();
    // The old dictionary is unloaded first and the new one is added under the same name, since the
    // movie looks its dictionary up by that name. The assertion on GetTextDictionary confirms that
    // the movie finds it.
    set.UnloadDictionary(name);
    ASSERT_TRUE(set.AddDictionaryImage(name, image.data(), image.size())) << name;
    ASSERT_NE(screen.movie->GetTextDictionary(), nullptr);
    // The sign shown is the reverse of the one given: -2 laps reads as "+" with the count 2. The
    // label is already bound, so the text changes at once.
    EXPECT_TRUE(split.SetLaps(-2));
    const TextLib::TextEntry& text = split.GetTimeLabel().GetText();
    EXPECT_EQ(RacingTest::Param(text, u"sign"), "+");
    EXPECT_EQ(RacingTest::Param(text, u"laps"), "2");
    EXPECT_TRUE(split.SetLaps(1));
    EXPECT_TRUE(split.GetTimeLabel().GetText().HasId(ZUN::CObjectId("SPLIT_LAP")));
    EXPECT_EQ(RacingTest::Param(split.GetTimeLabel().GetText(), u"sign"), "<none>") << "no sign in the singular text";
}

TEST(SplitTimeBarOnScreen, PartsBindInPlaceAndMarkersMoveBetweenTheEnds)
{
    RacingTest::Overprint screen;
    SplitTimeBar bar("MOV_split_bar");
    // Three sectors out of the five the movie has pictures for, and marker 15 for the player,
    // which leaves markers 0 to 14 for the opponents.
    bar.SetSectors(3);
    bar.Setup(15);
    screen.Open({&bar});
    ASSERT_TRUE(bar.IsBound());
    // kUnseen stands for an end that has not been bound yet. Both ends must be known first,
    // because every step and offset below is computed from their distance.
    ASSERT_NE(bar.GetBarEnd(), SplitTimeBar::kUnseen);
    ASSERT_NE(bar.GetBarStart(), SplitTimeBar::kUnseen);
    EXPECT_LT(bar.GetBarEnd(), bar.GetBarStart());
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(bar.GetSectorBar(i)->IsBound()) << i;
        ASSERT_TRUE(bar.GetGradientBar(i)->IsBound()) << i;
        EXPECT_FLOAT_EQ(bar.GetSectorBar(i)->GetFractionY(), 0.0f);
        // Compares addresses, not values: the placed picture must point at the transform the bar
        // itself holds, so that later fills show without binding again.
        EXPECT_EQ(bar.GetSectorBar(i)->GetObject()->GetTransformOverride(), &bar.GetSectorTransform(i));
    }
    // Separators between sectors stand at equal steps down from the bar's end.
    const float step = (bar.GetBarEnd() - bar.GetBarStart()) / 3.0f;
    // Three sectors need two separators. With the ends at -400 and 100 the step is -500 / 3, about
    // -166.7, so the separators stand at about -233.3 and -66.7.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(bar.GetSeparator(i)->IsBound());
        EXPECT_FLOAT_EQ(bar.GetSeparator(i)->GetObject()->GetLocalMatrix()(3, 1), bar.GetBarEnd() - step * float(i + 1));
    }
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(bar.GetMarker(i)->image.IsBound()) << i;
        ASSERT_TRUE(bar.GetMarker(i)->label.IsBound()) << i;
        EXPECT_EQ(bar.GetMarker(i)->label.GetObject()->GetParent(), bar.GetMarker(i)->image.GetObject()) << i;
    }
    bar.SetPlayerMarkerName("MOV_your_pos_SP");
    EXPECT_STREQ(bar.GetMarker(15)->image.GetName(), "MOV_your_pos_SP");

    bar.MoveMarker(4, 1, 0.5f);
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(bar.GetMarker(4)->image.IsTransformOverridden());
    // The offset is sector plus fraction, in steps, with the sign turned: 1.5 times 166.7, about
    // 250 in the units of the bar's ends. Sectors count from zero, so with three of them 2 is the
    // last and the next call with 3 must leave the marker where it is.
    EXPECT_FLOAT_EQ(bar.GetMarker(4)->image.GetTransform()(3, 1), -(step * 0.5f + step));
    bar.MoveMarker(4, 3, 0.5f); // past the last sector: stays
    EXPECT_FLOAT_EQ(bar.GetMarker(4)->image.GetTransform()(3, 1), -(step * 0.5f + step));
    (void)x;
    (void)y;

    bar.SetSectorProgress(1, 0.5f);
    // The fraction is scaled by 5 / sectors, so that three of the five bar pictures can fill the
    // whole length: half a sector gives about 0.83 and a full one about 1.67.
    EXPECT_FLOAT_EQ(bar.GetSectorBar(1)->GetFractionY(), 0.5f * 5.0f / 3.0f);
    bar.CompleteSector(0, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(bar.GetSectorBar(0)->GetFractionY(), 5.0f / 3.0f);
    EXPECT_TRUE(bar.GetSectorBar(0)->IsColorOverridden());
    bar.CompleteSector(3, 0xFF00FF00u);
    EXPECT_FALSE(bar.GetSectorBar(3)->IsColorOverridden()) << "not a sector of this stage";
    // The marker is made visible first, so that Reset has something to hide. Reset must also take
    // its offset from about 250 back to 0.
    bar.SetMarkerVisible(4, true);
    bar.Reset(0xFF0000FFu);
    EXPECT_FLOAT_EQ(bar.GetSectorBar(0)->GetFractionY(), 0.0f);
    EXPECT_FALSE(bar.GetMarker(4)->image.IsVisible());
    EXPECT_FLOAT_EQ(bar.GetMarker(4)->image.GetTransform()(3, 1), 0.0f);

    // The split-time controller's operations draw on the movie too: a sector's fill and
    // colour on its bar, a bar on its marker.
    bar.FillSector(1, 0.25f);
    EXPECT_FLOAT_EQ(bar.GetSectorBar(1)->GetFractionY(), 0.25f * 5.0f / 3.0f);
    EXPECT_FLOAT_EQ(bar.GetGradientBar(1)->GetFractionY(), 0.25f * 5.0f / 3.0f);
    bar.ColourSector(0, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(bar.GetSectorBar(0)->GetFractionY(), 5.0f / 3.0f);
    EXPECT_TRUE(bar.GetSectorBar(0)->IsColorOverridden());
    // Bars and markers are numbered differently. The player's bar uses the player's marker and
    // comes before bar 4 here, so bar 4 is the fourth opponent and lands on marker 3. Its offset
    // is 2.5 steps, about 416.7.
    bar.PlaceBar(4, 2, 0.5f);
    EXPECT_TRUE(bar.GetMarker(3)->image.IsVisible());
    EXPECT_FLOAT_EQ(bar.GetMarker(3)->image.GetTransform()(3, 1), -(step * 0.5f + 2.0f * step));
    bar.SetBarColour(4, 0xFF123456u);
    EXPECT_TRUE(bar.GetMarker(3)->image.IsColorOverridden());
    bar.HideBar(4);
    EXPECT_FALSE(bar.GetMarker(3)->image.IsVisible());
    // Placed again after HideBar, so that ResetSectors meets a visible, displaced marker and both
    // its hiding and its return to 0 can be seen.
    bar.PlaceBar(4, 2, 0.5f);
    bar.ResetSectors(0xFF0000FFu);
    EXPECT_FLOAT_EQ(bar.GetSectorBar(0)->GetFractionY(), 0.0f);
    EXPECT_FALSE(bar.GetMarker(3)->image.IsVisible());
    EXPECT_FLOAT_EQ(bar.GetMarker(3)->image.GetTransform()(3, 1), 0.0f);
}

// The player's bar is drawn on the player's marker wherever the set-up put it, the other
// bars on the opponents' markers in their order, whichever bar the player's is.
TEST(SplitTimeBarOnScreen, EachBarIsDrawnOnTheMarkerOfTheCarItStandsFor)
{
    // playerMarker goes to Setup and playerBar to SetPlayerBar. The player's bar takes the
    // player's clip and the rest take the opponents' clips in order: with player bar 2, bars 0, 1
    // and 3 get opponents 00, 01 and 02. A marker value of 16 leaves the player without a marker,
    // so that bar has a null clip while the others keep their order.
    const struct {
        uint32_t playerMarker;
        int playerBar;
        const char* shown[4]; // the clip bars 0 to 3 are drawn on
    } cases[] = {
        {0, 0, {"MOV_your_pos_SP", "MOV_opponent_00", "MOV_opponent_01", "MOV_opponent_02"}},
        {2, 0, {"MOV_your_pos_SP", "MOV_opponent_00", "MOV_opponent_01", "MOV_opponent_02"}},
        {2, 2, {"MOV_opponent_00", "MOV_opponent_01", "MOV_your_pos_SP", "MOV_opponent_02"}},
        {1, 3, {"MOV_opponent_00", "MOV_opponent_01", "MOV_opponent_02", "MOV_your_pos_SP"}},
        {16, 1, {"MOV_opponent_00", nullptr, "MOV_opponent_01", "MOV_opponent_02"}},
    };
    for (const auto& c : cases) {
        RacingTest::Overprint screen;
        SplitTimeBar bar("MOV_split_bar");
        bar.SetSectors(4);
        bar.Setup(c.playerMarker);
        bar.SetPlayerMarkerName("MOV_your_pos_SP");
        screen.Open({&bar});
        ASSERT_NE(bar.GetBarEnd(), SplitTimeBar::kUnseen);
        ASSERT_NE(bar.GetBarStart(), SplitTimeBar::kUnseen);
        bar.SetPlayerBar(c.playerBar);
        bar.ResetSectors(0u);
        const float step = (bar.GetBarEnd() - bar.GetBarStart()) / 4.0f;
        // Each bar gets its own sector and so its own offset: with four sectors the step is -125,
        // giving 62.5, 187.5, 312.5 and 437.5. Two bars swapped between markers would therefore
        // show in the positions as well as in the names.
        for (int i = 0; i < 4; ++i) bar.PlaceBar(i, i, 0.5f);
        for (int i = 0; i < 4; ++i) {
            const int marker = bar.MarkerOfBar(i);
            if (!c.shown[i]) {
                EXPECT_EQ(marker, -1) << "the player's bar without a marker of its own";
                continue;
            }
            ASSERT_GE(marker, 0) << c.playerMarker << " bar " << i;
            const Widgets::Image& image = bar.GetMarker(marker)->image;
            ASSERT_TRUE(image.IsBound()) << c.playerMarker << " bar " << i;
            EXPECT_STREQ(image.GetObject()->GetInstanceName(), c.shown[i]) << c.playerMarker << " bar " << i;
            EXPECT_TRUE(image.IsVisible()) << c.shown[i];
            EXPECT_FLOAT_EQ(image.GetTransform()(3, 1), -(step * 0.5f + float(i) * step)) << c.shown[i];
        }
        // Markers no bar stands for stay hidden.
        int shown = 0;
        for (int m = 0; m < SplitTimeBar::kMarkers; ++m) shown += bar.GetMarker(m)->image.IsVisible() ? 1 : 0;
        // The null entry, where there is one, is at index 1, so testing that entry tells whether
        // three or four markers should be visible. Placing a bar that has no marker must not make
        // another one appear.
        EXPECT_EQ(shown, c.shown[1] ? 4 : 3) << c.playerMarker;
    }
}

TEST(PaceNoteOnScreen, AShownSignIsRefreshedForAFewFramesThenLeftAlone)
{
    RacingTest::Overprint screen;
    PaceNote note("MOV_arrows");
    const ZUN::CObjectId icons[3] = {ZUN::CObjectId("ICON_NONE"), ZUN::CObjectId("ICON_LEFT"), ZUN::CObjectId("ICON_RIGHT")};
    note.SetTextureList(icons, 3);
    screen.Open({&note});
    for (int i = 0; i < PaceNote::kSlots; ++i) {
        ASSERT_TRUE(note.GetSlotWidget(i).IsBound()) << i;
        ASSERT_TRUE(note.GetSign(i).IsBound()) << i;
        EXPECT_EQ(note.GetSign(i).GetObject()->GetParent(), note.GetSlotWidget(i).GetObject()) << i;
    }
    // Armed from the start: the first frames refresh the signs, then the refresh ends.
    for (int f = 0; f < 5 && note.IsRefreshArmed(); ++f) note.Update(0.02f);
    // The loop before this stops after five frames at the latest, so a refresh that never ended
    // would fail here instead of hanging the test. The count must be back at 0 for the sequence
    // below to start from 3.
    ASSERT_FALSE(note.IsRefreshArmed());
    ASSERT_EQ(note.GetRefreshCount(), 0);
    note.ShowSign(0, 2);
    EXPECT_TRUE(note.GetSlotWidget(0).GetObject()->IsVisible());
    // Three bound signs count three a frame: past eight after three frames.
    std::vector<int32_t> counts;
    for (int f = 0; f < 4; ++f) {
        note.Update(0.02f);
        counts.push_back(note.GetRefreshCount());
    }
    // The count reaches 9 on the third frame and is cleared on the fourth, which is also when the
    // refresh disarms itself. Another update then leaves it at 0 until a new sign is shown.
    EXPECT_EQ(counts, (std::vector<int32_t>{3, 6, 9, 0}));
    EXPECT_FALSE(note.IsRefreshArmed());
    note.Update(0.02f);
    EXPECT_EQ(note.GetRefreshCount(), 0);
    note.ShowSign(1, 1);
    note.Update(0.02f);
    EXPECT_EQ(note.GetRefreshCount(), 3) << "armed again";
    note.ResetSlots();
    for (int i = 0; i < PaceNote::kSlots; ++i) EXPECT_FALSE(note.GetSlotWidget(i).GetObject()->IsVisible()) << i;
}

// The strip's controller speaks in icons and slots: an icon brought in shows its sign in its
// slot's clip, a slot done with or a cleared strip hides its clips again.
TEST(PaceNoteOnScreen, AnIconBroughtInShowsItsSignAndAStoppedOrClearedSlotHidesIt)
{
    RacingTest::Overprint screen;
    PaceNote note("MOV_arrows");
    const ZUN::CObjectId icons[3] = {ZUN::CObjectId("ICON_NONE"), ZUN::CObjectId("ICON_LEFT"), ZUN::CObjectId("ICON_RIGHT")};
    note.SetTextureList(icons, 3);
    screen.Open({&note});
    ASSERT_TRUE(note.GetSlotWidget(1).IsBound());
    note.ShowIcon(1, 2);
    EXPECT_TRUE(note.GetSlotWidget(1).GetObject()->IsVisible()) << "the icon's slot shows";
    // The slot comes first and the icon second: icon 2 is an index into the texture list, so slot
    // 1 must carry icons[2].
    EXPECT_TRUE(note.GetSign(1).GetTextureId().IsEqual(icons[2])) << "with the icon's picture";
    EXPECT_FALSE(note.GetSlotWidget(0).GetObject()->IsVisible()) << "the other slots stay hidden";
    note.AnimateSlot(1);
    EXPECT_TRUE(note.GetSlotWidget(1).GetObject()->IsVisible()) << "going out, the sign still shows";
    note.StopSlot(1);
    EXPECT_FALSE(note.GetSlotWidget(1).GetObject()->IsVisible()) << "a stopped slot hides";
    // Slot 1 is already hidden by StopSlot, so the two other slots are shown to give HideSlots
    // something to clear. All three must be hidden afterwards.
    note.ShowIcon(0, 1);
    note.ShowIcon(2, 2);
    note.HideSlots();
    for (int i = 0; i < PaceNote::kSlots; ++i) EXPECT_FALSE(note.GetSlotWidget(i).GetObject()->IsVisible()) << i;
}

TEST(SpeedOnScreen, TheUnitPicturesBindBesideTheReadOut)
{
    RacingTest::Overprint screen;
    Speed speed("TXT_speed");
    // The unit is chosen before there are any pictures to switch, so it has to be applied when
    // they bind. The pictures are placed next to TXT_speed at the movie's top level, not inside
    // it, so they are looked up among its siblings.
    speed.SetUnit(Speed::kMph, 3);
    screen.Open({&speed});
    ASSERT_TRUE(speed.IsBound());
    ASSERT_TRUE(speed.GetKmhImage().IsBound());
    ASSERT_TRUE(speed.GetMphImage().IsBound());
    EXPECT_FALSE(speed.GetKmhImage().GetObject()->IsVisible());
    EXPECT_TRUE(speed.GetMphImage().GetObject()->IsVisible());
}

} // namespace
