// The racing HUD widgets without a movie: needle turns, read-out texts, lap counts, time-gap
// texts, the split-time bar's set-up, the driver colours and the timed queues.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "libs/text/TextEntry.h"
#include "libs/widget/QueueMovie.h"
#include "libs/widget/TimeGapText.h"
#include "libs/widget/TimedPriorityQueue.h"
#include "libs/widget/racing/Gear.h"
#include "libs/widget/racing/Needle.h"
#include "libs/widget/racing/PaceNote.h"
#include "libs/widget/racing/PilotEvent.h"
#include "libs/widget/racing/Rewind.h"
#include "libs/widget/racing/Speed.h"
#include "libs/widget/racing/SplitTime.h"
#include "libs/widget/racing/SplitTimeBar.h"
#include "libs/widget/racing/Standings.h"
#include "libs/widget/tests/RacingTestSupport.h"
#include "platform/engine/String.h"

namespace {

using namespace Widgets;
using namespace Widgets::Racing;

using RacingTest::Literal;
using RacingTest::Param;

// The angle is min + value * (max - min) with no clamp. Over a span of 240 degrees, 0.5 gives -120
// + 120 = 0 and 1.5 gives -120 + 360 = 240.
TEST(Needle, TheTurnGoesFromTheMinimumToTheMaximumAngleAndPastIt)
{
    Needle needle;
    needle.SetMinAngle(-120.0f);
    needle.SetMaxAngle(120.0f);
    needle.SetOffset(-72.5f, -0.5f);
    needle.SetPivot(3.0f, 4.0f);
    const struct {
        float value;
        float degrees;
    } cases[] = {{0.0f, -120.0f}, {0.5f, 0.0f}, {1.0f, 120.0f}, {1.5f, 240.0f}};
    for (const auto& c : cases) {
        needle.SetValue(c.value);
        EXPECT_FLOAT_EQ(needle.GetAngle(), c.degrees) << c.value;
        const float radians = c.degrees * 0.01745329f;
        const ZUN::GMatrix& m = needle.GetNeedleTransform();
        EXPECT_NEAR(m(0, 0), std::cos(radians), 1e-5f) << c.value;
        // The sine is compared by size alone, so this fixes how far the needle turns, not which
        // way counts as positive.
        EXPECT_NEAR(std::fabs(m(0, 1)), std::fabs(std::sin(radians)), 1e-5f) << c.value;
    }
    // Pointing straight up at half way: the base placement, then the pivot's translation.
    needle.SetValue(0.5f);
    const ZUN::GMatrix& m = needle.GetNeedleTransform();
    EXPECT_NEAR(m(0, 0), 1.0f, 1e-6f);
    EXPECT_NEAR(m(0, 1), 0.0f, 1e-6f);
    // Row 3 holds the translation. Half way is an unturned needle, so offset and pivot simply add:
    // -72.5 + 3 = -69.5 and -0.5 + 4 = 3.5.
    EXPECT_FLOAT_EQ(m(3, 0), -72.5f + 3.0f);
    EXPECT_FLOAT_EQ(m(3, 1), -0.5f + 4.0f);
    EXPECT_FLOAT_EQ(needle.GetValue(), 0.5f);
}

// Two ways to give one set-up: needle a uses SetCentre and SetPivotOffset, b uses SetPivot and
// SetOffset, and both must end in equal matrices.
TEST(Needle, TheCentreAndPivotOffsetAreThePivotAndTheOffset)
{
    Needle a, b;
    a.SetCentre(3.0f, 4.0f);
    a.SetPivotOffset(-25.5f, -1.0f);
    b.SetPivot(3.0f, 4.0f);
    b.SetOffset(-25.5f, -1.0f);
    for (Needle* n : {&a, &b}) {
        n->SetAngles(-120.0f, 120.0f);
        n->SetValue(0.3f);
    }
    EXPECT_TRUE(a.GetNeedleTransform().Equals(b.GetNeedleTransform()));
    EXPECT_FLOAT_EQ(a.GetPivot().x, 3.0f);
    EXPECT_FLOAT_EQ(a.GetBaseTransform()(3, 1), -1.0f);
    SplitTime split;
    EXPECT_TRUE(split.IsLongForm());
    split.SetShowSign(false);
    EXPECT_FALSE(split.IsLongForm());
}

TEST(Speed, TheUnitShowsOnlyItsPictureAndTheValuePaddedToTheDigits)
{
    Speed speed;
    speed.SetUnit(Speed::kMph, 3);
    EXPECT_FALSE(speed.GetKmhImage().IsVisible());
    EXPECT_TRUE(speed.GetMphImage().IsVisible());
    EXPECT_EQ(Literal(speed.GetText()), "000");
    speed.SetSpeed(42);
    EXPECT_EQ(Literal(speed.GetText()), "042");
    // Changing the unit puts the read-out back to zero: 42 was showing, and the text is now 0, so
    // a caller has to set the speed again afterwards. Zero digits still leaves one figure.
    speed.SetUnit(Speed::kKmh, 0);
    EXPECT_TRUE(speed.GetKmhImage().IsVisible());
    EXPECT_FALSE(speed.GetMphImage().IsVisible());
    EXPECT_EQ(Literal(speed.GetText()), "0");
    speed.SetUnit(7, 2);
    EXPECT_FALSE(speed.GetKmhImage().IsVisible() || speed.GetMphImage().IsVisible()) << "an unknown unit shows neither";
}

// The constructor's flag decides the character set alone. The text for gear -1 is R either way, as
// the gauge without reverse shows below; what differs is whether its set holds that letter.
TEST(Gear, OnlyAGaugeWithReverseCanDrawR)
{
    EXPECT_NE(std::u16string_view(Gear(true).GetCharacterSet()).find(u'R'), std::u16string_view::npos);
    EXPECT_EQ(std::u16string_view(Gear(false).GetCharacterSet()).find(u'R'), std::u16string_view::npos);
    Gear gear(false);
    EXPECT_EQ(gear.GetGear(), Gear::kNoGear);
    const struct {
        int32_t gear;
        const char* text;
    } cases[] = {{-1, "R"}, {0, "N"}, {3, "3"}};
    for (const auto& c : cases) {
        gear.SetGear(c.gear);
        EXPECT_STREQ(gear.GetGearText(), c.text);
        EXPECT_EQ(Literal(gear.GetText()), c.text);
    }
}

// SetLaps returns true when it writes the label. Lap counts, gaps and times share that label, so
// GetLaps gives kShowingTime as soon as one of the other two replaces the count.
TEST(SplitTime, LapCountsUseTheSingularOrPluralTextWithTheCount)
{
    SplitTime split;
    split.SetLapTextNames("SPLIT_LAP", "SPLIT_LAPS");
    EXPECT_EQ(split.GetLaps(), SplitTime::kShowingTime);
    // A negative count is written by its size: -2 picks the plural name, fills the parameter with
    // 2 and is read back as 2.
    EXPECT_TRUE(split.SetLaps(-2));
    EXPECT_TRUE(split.GetTimeLabel().GetText().HasId(ZUN::CObjectId("SPLIT_LAPS")));
    EXPECT_EQ(Param(split.GetTimeLabel().GetText(), u"laps"), "2");
    EXPECT_EQ(split.GetLaps(), 2);
    EXPECT_TRUE(split.SetLaps(1));
    EXPECT_TRUE(split.GetTimeLabel().GetText().HasId(ZUN::CObjectId("SPLIT_LAP")));
    EXPECT_EQ(Param(split.GetTimeLabel().GetText(), u"laps"), "1");
    // The reset clears the kept sign: the same count is written again.
    EXPECT_TRUE(split.SetLaps(1));
    // A gap or a time ends the lap count.
    EXPECT_TRUE(split.SetGap(-1.5f));
    EXPECT_EQ(split.GetLaps(), SplitTime::kShowingTime);
    EXPECT_TRUE(split.IsShowingGap());
    // The gap is kept and compared, so a repeat leaves the label alone and reports false, unlike
    // SetLaps above, which writes a repeated count again.
    EXPECT_FALSE(split.SetGap(-1.5f)) << "nothing changed";
    EXPECT_TRUE(split.SetTime(1.5f));
    EXPECT_FALSE(split.IsShowingGap());
}

// The numbers are minutes, seconds, milliseconds and decimals; the first bool makes the gap
// negative. One entry is carried through the calls, so later expectations depend on what earlier
// ones left in it.
TEST(TimeGapText, TheGapFromItsPartsWritesOnlyTheFlaggedPartsOnTheSameFormat)
{
    TextLib::TextEntry e;
    FormatTimeGap(e, 0, 2, 240, 2, false, false, kGapSign);
    // A new format is written whole whatever the flags.
    EXPECT_TRUE(e.HasId(ZUN::CObjectId("TIME_GAP_FORMAT_2")));
    EXPECT_EQ(Param(e, u"mm"), "0");
    EXPECT_EQ(Param(e, u"ss"), "2");
    // Milliseconds are cut to the decimals asked for: 240 at two places is 240 / 10 = 24.
    EXPECT_EQ(Param(e, u"ms"), "24");
    EXPECT_EQ(Param(e, u"sign"), "+");
    FormatTimeGap(e, 0, 7, 500, 2, true, false, kGapSign);
    EXPECT_EQ(Param(e, u"ss"), "2") << "seconds not flagged";
    EXPECT_EQ(Param(e, u"sign"), "-");
    // The seconds flag brings the decimals along: ss becomes 7 and ms, at one place, 500 / 100 =
    // 5.
    FormatTimeGap(e, 0, 7, 500, 1, true, false, kGapSeconds);
    EXPECT_EQ(Param(e, u"ss"), "7");
    EXPECT_EQ(Param(e, u"ms"), "5");
    // Minutes switch to the long format; seconds after minutes take two digits.
    FormatTimeGap(e, 3, 7, 5, 3, false, false, kGapSign);
    EXPECT_TRUE(e.HasId(ZUN::CObjectId("TIME_GAP_FORMAT_1")));
    EXPECT_EQ(Param(e, u"mm"), "3");
    EXPECT_EQ(Param(e, u"ss"), "07");
    EXPECT_EQ(Param(e, u"ms"), "005");
    // The size is split and the sign kept apart: 65.25 s is 1 min, 5 s and 250 ms. The minutes
    // take two digits here, unlike the plain 3 above.
    FormatTimeGapFromSeconds(e, -65.25f, 2, true);
    EXPECT_EQ(Param(e, u"mm"), "01");
    EXPECT_EQ(Param(e, u"ss"), "05");
    EXPECT_EQ(Param(e, u"ms"), "25");
    EXPECT_EQ(Param(e, u"sign"), "-");
    // Past a hundred minutes the read-out stands at its largest value.
    FormatTimeDifference(e, 7000.0f, -10.0f, 3, false);
    EXPECT_EQ(Param(e, u"mm"), "99");
    EXPECT_EQ(Param(e, u"ss"), "59");
    EXPECT_EQ(Param(e, u"ms"), "999");
}

// The metric flag picks both the conversion and the row of the text entry: row 1 for metres and
// kilometres, row 0 for yards and miles.
TEST(TimeGapText, DistancesInMetresOrYardsAndWholeKilometresOrMiles)
{
    const struct {
        float metres;
        bool metric;
        bool whole;
        const char* shown;
        uint16_t row;
    } cases[] = {{1000.0f, true, false, "1000.00", 1},   {1000.0f, false, false, "1093.61", 0},
                 {12345.0f, true, true, "12", 1},        {12345.0f, false, true, "7", 0},
                 {-2500.0f, true, true, "-2", 1},        {1e30f, true, true, "2147483520", 1}};
    // Whole distances are cut toward zero, not rounded: 12345 m is 12.345 km or 7.67 miles, shown
    // as 12 and 7, and -2500 m gives -2. The 1e30 case is held inside int32: 2147483520 is 2^31 -
    // 128, the largest float below 2^31.
    for (const auto& c : cases) {
        TextLib::TextEntry e;
        if (c.whole) FormatLongDistanceText(e, c.metres, c.metric, "STAGE_LENGTH");
        else FormatDistanceText(e, c.metres, c.metric, "STAGE_LENGTH");
        EXPECT_TRUE(e.HasId(ZUN::CObjectId("STAGE_LENGTH")));
        EXPECT_EQ(e.GetRow(), c.row) << c.metres;
        EXPECT_EQ(Param(e, u"distance"), c.shown) << c.metres;
    }
    TextLib::TextEntry race;
    FormatRaceTime(race, 65.25f);
    EXPECT_TRUE(race.HasId(ZUN::CObjectId("TIME_FORMAT_3")));
    EXPECT_EQ(Param(race, u"ss"), "05");
}

// The scale is 5 / sectors, so fewer sectors are stretched to fill the room of five: three give
// 1.667. Separators stand between neighbours, hence one fewer than the sectors.
TEST(SplitTimeBar, SetUpShowsTheSectorsOfTheCountWithTheirTransforms)
{
    const struct {
        uint32_t sectors;
        float scale;
        int bars;
        int ticks;
    } cases[] = {{5, 1.0f, 5, 4}, {3, 5.0f / 3.0f, 3, 2}, {1, 5.0f, 1, 0},
                 // No sectors at all: drawn as one sector rather than divided by zero.
                 {0, 5.0f, 1, 0}};
    for (const auto& c : cases) {
        SplitTimeBar bar("BAR");
        bar.SetSectors(c.sectors);
        bar.Setup(3);
        EXPECT_FLOAT_EQ(bar.GetSectorScale(), c.scale) << c.sectors;
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(bar.GetSectorBar(j)->IsVisible(), j < c.bars) << c.sectors << " " << j;
            EXPECT_EQ(bar.GetGradientBar(j)->IsVisible(), j < c.bars) << c.sectors << " " << j;
            EXPECT_STREQ(bar.GetSectorBar(j)->GetName(), ("IMG_bar_0" + std::to_string(j)).c_str());
            EXPECT_STREQ(bar.GetGradientBar(j)->GetName(), ("IMG_gradientbar_0" + std::to_string(j)).c_str());
            EXPECT_EQ(bar.GetSectorBar(j)->GetStretchDirections(), ClippedImage::kVertical);
            EXPECT_FALSE(bar.GetSectorBar(j)->IsDirectionY());
            EXPECT_TRUE(bar.GetSectorBar(j)->IsKeepingTextureCoordinates());
            const ZUN::GMatrix& m = bar.GetSectorTransform(j);
            // A sector of 90 units grows by scale * 90 - 90, and bar j is moved by j times that.
            // Three sectors grow by 150 - 90 = 60, which puts bar 2 at -120; five grow by 0 and
            // stay put. Hidden bars get their transform too.
            EXPECT_FLOAT_EQ(m(3, 1), -(c.scale * 90.0f - 90.0f) * float(j)) << c.sectors << " " << j;
            EXPECT_FLOAT_EQ(m(3, 0), 0.0f);
            EXPECT_FLOAT_EQ(m(0, 0), 1.0f);
        }
        for (int j = 0; j < 4; ++j) EXPECT_EQ(bar.GetSeparator(j)->IsVisible(), j < c.ticks) << c.sectors << " " << j;
        EXPECT_FALSE(bar.GetPlainWidget().IsVisible());
    }
    SplitTimeBar one;
    one.SetSectors(1);
    one.Setup(0);
    EXPECT_FLOAT_EQ(one.GetSectorTransform(2)(3, 1), -720.0f) << "-360 a sector";
}

// Opponent numbers run on without a gap across the player's slot: with the player in 5, marker 4
// is MOV_opponent_04 and marker 6 is MOV_opponent_05. A player index of 16 or 40 matches no slot,
// so all sixteen markers are named.
TEST(SplitTimeBar, MarkersSkipThePlayersSlotWhichStaysUnnamedAndVisible)
{
    const struct {
        uint32_t player;
        int unnamed;
    } cases[] = {{0, 0}, {5, 5}, {16, -1}, {40, -1}};
    for (const auto& c : cases) {
        SplitTimeBar bar("BAR");
        for (int run = 0; run < 2; ++run) { // a second set-up renames the same markers
            bar.Setup(c.player);
            int k = 0;
            for (int j = 0; j < 16; ++j) {
                SplitTimeBar::Marker* m = bar.GetMarker(j);
                ASSERT_NE(m, nullptr);
                EXPECT_STREQ(m->label.GetName(), "TXT_pos");
                if (j == c.unnamed) {
                    EXPECT_STREQ(m->image.GetName(), "") << c.player;
                    EXPECT_TRUE(m->image.IsVisible());
                    // Skipping here leaves k alone, so the next opponent takes the number this
                    // slot would have had.
                    continue;
                }
                char name[32];
                std::snprintf(name, sizeof name, "MOV_opponent_%02d", k++);
                EXPECT_STREQ(m->image.GetName(), name) << c.player << " " << j;
                EXPECT_FALSE(m->image.IsVisible());
            }
            EXPECT_EQ(k, c.unnamed < 0 ? 16 : 15);
        }
    }
}

// Nothing here supplies the ends of the bar. Until they are known, SetMarkerPosition and
// MoveMarker both leave the marker's transform alone, so it keeps its own place.
TEST(SplitTimeBar, MarkerPositionsWaitForBothBarEnds)
{
    SplitTimeBar bar("BAR");
    bar.SetSectors(2);
    bar.Setup(1);
    bar.SetMarkerPosition(0, -50.0f);
    EXPECT_FALSE(bar.GetMarker(0)->image.IsTransformOverridden()) << "ends not seen";
    bar.MoveMarker(0, 1, 0.5f);
    EXPECT_FALSE(bar.GetMarker(0)->image.IsTransformOverridden());
}

// Setting key 10 a second time replaces its colour and adds no entry, so the count is 3. The
// misses lie between the keys (15), above them (31) and below them (0), where a search could
// settle on a neighbour.
TEST(PilotEvent, TheDefaultFormatterFindsExactKeysInAnyOrderOfSetting)
{
    PilotEvent::DefaultFormatter f;
    f.SetColour(30, 0xFF0000FFu);
    f.SetColour(10, 0xFF00FF00u);
    f.SetColour(20, 0xFFFF0000u);
    f.SetColour(10, 0xFF123456u);
    EXPECT_EQ(f.GetCount(), 3u);
    const struct {
        uint32_t key;
        uint8_t found;
        uint32_t colour;
    } cases[] = {{10, 1, 0xFF123456u}, {20, 1, 0xFFFF0000u}, {30, 1, 0xFF0000FFu}, {15, 0, 0}, {31, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        uint32_t colour = 0;
        // 9 is neither answer, so the check proves that Format writes the found mark on a miss as
        // well.
        uint8_t found = 9;
        f.Format(&colour, c.key, &found);
        EXPECT_EQ(found, c.found) << c.key;
        EXPECT_EQ(colour, c.colour) << c.key;
    }
}

// The record asks for an image colour, so a line that did act on it would have something to do;
// unbound, Show returns 0.
TEST(PilotEvent, AnUnboundLineIgnoresItsRecord)
{
    PilotEvent line("MOV_row00");
    PilotEvent::Record r;
    r.hasImageColour = 1;
    EXPECT_EQ(line.Show(r), 0);
    EXPECT_TRUE(line.GetHotSeatImage().IsVisible()) << "untouched";
}

// An index has two lines, a plain one and an own one, under separate names. A row count of zero is
// valid.
TEST(Standings, LinesAreNamedByIndexHiddenAndZeroRowsMakeNone)
{
    Standings none(uint8_t(0));
    EXPECT_EQ(none.GetLineCount(), 0);
    Standings table(uint8_t(12));
    ASSERT_EQ(table.GetLineCount(), 12);
    for (int i = 0; i < 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "MOV_row%02d", i);
        EXPECT_STREQ(table.GetLine(i).GetName(), name);
        std::snprintf(name, sizeof name, "MOV_row_your%02d", i);
        EXPECT_STREQ(table.GetOwnLine(i).GetName(), name);
        EXPECT_FALSE(table.GetLine(i).IsVisible());
        EXPECT_FALSE(table.GetOwnLine(i).IsVisible());
    }
    PilotEvent::Record r;
    table.ShowRow(r, 3);
    EXPECT_FALSE(table.GetLine(3).IsVisible()) << "only while bound";
}

// Slots count from 0 in code and from 1 in the names: slot 0 is MOV_01 with the sign IMG_sign_01.
// ShowSign takes the slot, then an index into the texture list.
TEST(PaceNote, SignsPickTheirTextureAndShowOrHideTheirSlot)
{
    PaceNote note("MOV_arrows");
    for (int i = 0; i < PaceNote::kSlots; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "MOV_%02d", i + 1);
        EXPECT_STREQ(note.GetSlotName(i), name);
        std::snprintf(name, sizeof name, "IMG_sign_%02d", i + 1);
        EXPECT_STREQ(note.GetSign(i).GetName(), name);
        EXPECT_FALSE(note.GetSlotWidget(i).IsVisible());
    }
    EXPECT_STREQ(note.GetSlotName(3), "");
    const ZUN::CObjectId icons[4] = {ZUN::CObjectId("ICON_NONE"), ZUN::CObjectId("ICON_LEFT"), ZUN::CObjectId("ICON_RIGHT"),
                                     ZUN::CObjectId("ICON_CREST")};
    note.SetTextureList(icons, 4);
    note.ShowSign(1, 2);
    EXPECT_TRUE(note.GetSlotWidget(1).IsVisible());
    EXPECT_EQ(note.GetSign(1).GetTextureIndex(), 2);
    EXPECT_TRUE(note.GetSign(1).GetTextureId().IsEqual(icons[2]));
    EXPECT_EQ(note.GetSign(0).GetTextureIndex(), 0) << "the others keep theirs";
    note.ShowSign(1, 0);
    EXPECT_FALSE(note.GetSlotWidget(1).IsVisible()) << "icon 0 is no sign";
    note.ShowSign(2, 3);
    // Icon -1 hides the slot as icon 0 does, but index 3 from the call before is still in place.
    note.ShowSign(2, -1);
    EXPECT_FALSE(note.GetSlotWidget(2).IsVisible());
    EXPECT_EQ(note.GetSign(2).GetTextureIndex(), 3) << "hiding keeps the texture";
    // Without a bound sign the refresh counts nothing; an unarmed frame clears it.
    EXPECT_TRUE(note.IsRefreshArmed());
    note.Update(0.1f);
    EXPECT_EQ(note.GetRefreshCount(), 0);
    EXPECT_TRUE(note.IsRefreshArmed());
}

// The callback is tied to this widget: calling it with a count changes the label at once, with no
// update in between.
TEST(Rewind, TheCountCallbackWritesTheLabel)
{
    Rewind rewind("MOV_rewind");
    EXPECT_EQ(Literal(rewind.GetLabel().GetText()), "0");
    EXPECT_FALSE(rewind.GetBitmap().IsVisible());
    rewind.GetCountCallback()(3u);
    EXPECT_EQ(Literal(rewind.GetLabel().GetText()), "3");
}

// The rewind controller shows the count through the widget's count element: its number is
// the one the label writes.
TEST(Rewind, TheCountElementsNumberIsTheOneTheLabelShows)
{
    Rewind rewind("MOV_rewind_pc");
    rewind.GetCount()->SetNumber(4);
    EXPECT_EQ(Literal(rewind.GetLabel().GetText()), "4");
    rewind.GetCount()->SetNumber(0);
    EXPECT_EQ(Literal(rewind.GetLabel().GetText()), "0");
    // Both calls count as changes, 4 and then 0; the 0 shown at the start does not.
    EXPECT_EQ(rewind.GetCount()->GetChangeCount(), 2u);
}

// A queued message that records what the queue did with it.
struct Message : TimedPriorityQueueElement {
    // Borrowed from the test, so the vector must be declared before its messages and outlive them.
    std::vector<std::string>* log;
    std::string name;
    bool finished = false;
    // duration belongs to the base, so it is set in the body: an initialiser list cannot name a
    // base's member. A negative value lets the message wait without limit.
    Message(std::vector<std::string>* l, const char* n, float d) : log(l), name(n) { duration = d; }
    void OnQueued() override { log->push_back(name + " queued"); }
    void Show() override { log->push_back(name + " shown"); }
    void Expire() override { log->push_back(name + " expired"); }
    bool IsFinished() override { return finished; }
};

// Push stamps the queue's time as startTime, and an Update here takes one element off the front.
// One that has waited past its duration gets Expire in place of Show. No message sets a priority,
// so push order decides.
TEST(TimedPriorityQueue, WaitingElementsComeOutInPushOrderAndLateOnesExpire)
{
    std::vector<std::string> log;
    // Pushed in an order unlike their addresses (either way the stack grows).
    Message c(&log, "c", -1.0f), a(&log, "a", 0.5f), b(&log, "b", 2.0f);
    TimedPriorityQueue queue;
    queue.Update(1.0f);
    queue.Push(&a);
    queue.Push(&c);
    queue.Push(&b);
    EXPECT_FLOAT_EQ(b.startTime, 1.0f);
    EXPECT_EQ(queue.Top(), &a);
    queue.Update(0.25f);  // a: 0.25 of 0.5 s
    queue.Update(100.0f); // c: no limit
    // Time is now 1 + 0.25 + 100 + 0.25 = 101.5, and b was stamped at 1. The turns of a and c used
    // up its 2 s.
    queue.Update(0.25f);  // b: 100.5 of 2 s
    queue.Update(1.0f);   // nothing waits
    EXPECT_EQ(log, (std::vector<std::string>{"a queued", "c queued", "b queued", "a shown", "c shown", "b expired"}));
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FLOAT_EQ(queue.GetTime(), 102.5f);
}

// The current element is held apart from those waiting. An Update moves on when there is no
// current element or IsFinished answers true; otherwise the queue stands still.
TEST(QueueMovie, TheNextElementWaitsUntilTheCurrentOneHasFinishedAndTheBoxShowsOnlyWhileOneIs)
{
    std::vector<std::string> log;
    // Declared before the movie and so destroyed after it: the movie keeps pointers to these
    // messages, not copies.
    Message first(&log, "first", -1.0f), second(&log, "second", -1.0f);
    QueueMovie movie;
    EXPECT_FALSE(movie.IsVisible()) << "an empty box is not drawn";
    movie.Update(0.1f);
    EXPECT_FALSE(movie.IsVisible()) << "nothing to show yet";
    movie.Push(&first);
    movie.Push(&second);
    movie.Update(0.1f);
    EXPECT_EQ(movie.GetCurrent(), &first);
    EXPECT_TRUE(movie.IsVisible()) << "the box shows its message";
    movie.Update(0.1f);
    movie.Update(0.1f);
    // GetSize counts the waiting elements alone: this 1 is second, and the current one is not
    // included.
    EXPECT_EQ(movie.GetSize(), 1u) << "first still showing";
    first.finished = true;
    // One update both drops the finished element and shows the next, so the box does not blink
    // between two messages.
    movie.Update(0.1f);
    EXPECT_EQ(movie.GetCurrent(), &second);
    EXPECT_EQ(log, (std::vector<std::string>{"first queued", "second queued", "first shown", "second shown"}));
    second.finished = true;
    movie.Update(0.1f);
    EXPECT_FALSE(movie.IsVisible()) << "the last message ended: the box goes";
}

} // namespace
