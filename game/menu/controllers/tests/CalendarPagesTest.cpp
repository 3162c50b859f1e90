// The championship calendar page and the rally calendar page on the sample installation,
// its championship given its second available rally too: the default and official calendars,
// the rows' rallies and stage counts, the random calendar drawn from the C library's
// generator, one row edited on the rally calendar page and brought back, the calendar and
// a single rally's stage list handed to the player's choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "EventSetupTestSupport.h"
#include "fsm/DataPackage.h"
#include "fsm/LayerMessage.h"
#include "game/menu/controllers/CalendarOperations.h"
#include "game/menu/controllers/CalendarSelectionController.h"
#include "game/menu/controllers/RallyCalendarController.h"
#include "libs/db/AvailableRallies.h"
#include "libs/db/Database.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/DataPackageClass.h"

namespace {

// The positions of these two in the available rallies are 0 and 1; the tests pass those positions
// in "RALLY_CHANGE" and expect them in RallyIndex.
const ZUN::CObjectId kSample("RALLY_SAMPLE");
const ZUN::CObjectId kCoast("RALLY_SAMPLE_COAST");

LayerMessage Message(const char* name)
{
    LayerMessage message;
    message.message = ZUN::CObjectId(name);
    return message;
}

ZUN::GVariant Int(int32_t value) { return ZUN::GVariant::FromInt(value); }

// Copies the whole seven-entry array, not just the first StageCount entries, so the expected lists
// also spell out the entries that do not run.
std::vector<uint32_t> Stages(const DataView::RallyCalendarItem& item)
{
    return std::vector<uint32_t>(std::begin(item.CustomStages), std::end(item.CustomStages));
}

// A package made as a state makes it: the members declared, then the storage.
class Package {
public:
    // The handle keeps the address of m_class, so m_class has to be declared before it, and a
    // copied Package would have a handle pointing into the one it was copied from.
    explicit Package(const char* name) : m_class(name), m_handle(&m_class) {}
    DataPackage& Handle() { return m_handle; }
    // Call it once the members are declared and before any value is filled in. A failed assertion
    // here returns from this function alone; the calling test goes on.
    void Allocate() { ASSERT_TRUE(m_class.AllocateStorage()); }

private:
    ZUN::Metadata::DataPackageClass m_class;
    DataPackage m_handle;
};

class CalendarPages : public EventSetupTest::EventSetupPages {
protected:
    // The base set-up runs first because the lookups below need its database. If one of these
    // assertions fails, the test body is not run, so changed sample data shows up here and not as
    // wrong rows later.
    void SetUp() override
    {
        EventSetupPages::SetUp();
        choices.category = ZUN::CObjectId("QEL");
        // The category's championship runs both available rallies, the sample rally first.
        const DB::Championship* championship = DB::FindChampionship(ZUN::CObjectId("QEL_CHAMP"));
        ASSERT_NE(championship, nullptr);
        ASSERT_EQ(championship->m_aRally.Count(), 2u);
        ASSERT_TRUE(championship->m_aRally[0].IsEqual(kSample));
        ASSERT_TRUE(championship->m_aRally[1].IsEqual(kCoast));
    }
    // The sample rally "RALLY_SAMPLE" runs two more stages, five in all.
    static void GiveTheSampleRallyFiveStages()
    {
        // Changes the database's own record, so call it before building a page that should see
        // five stages. The added stages get the positions 3 and 4.
        auto* rally = const_cast<DB::Rally*>(DB::FindRally(kSample));
        ASSERT_NE(rally, nullptr);
        rally->m_aStage.PushBack(ZUN::CObjectId("TRACK_COAST_OPEN"));
        rally->m_aStage.PushBack(ZUN::CObjectId("TRACK_COAST_LOCKED"));
    }
    // Reads the list as it is now: taken after GiveTheSampleRallyFiveStages it has five entries,
    // and positions 3 and 4 are valid.
    std::vector<ZUN::CObjectId> SampleStages() const
    {
        const DB::Rally* rally = DB::FindRally(kSample);
        return std::vector<ZUN::CObjectId>(rally->m_aStage.begin(), rally->m_aStage.end());
    }
};

} // namespace

// NumRallies says how many rows run, yet all the rows are filled: a calendar of 2 still has a
// rally in each row behind them, ready for when the size grows.
TEST_F(CalendarPages, TheCalendarOpensOnTheChampionshipsOwnRalliesAndRepeatsTheLastAvailableOne)
{
    CalendarSelectionController page(nullptr, &registry, &flow, &owner);
    page.OnActivate();
    const DataView::CalendarSelection& calendar = page.GetCalendar();
    ASSERT_EQ(calendar.AvailableRallies.Rally.Count(), 2u);
    EXPECT_EQ(calendar.NumRallies, 2) << "the championship's number of rallies";
    EXPECT_TRUE(page.IsOfficial());
    ASSERT_NE(page.GetChampionship(), nullptr);
    EXPECT_TRUE(page.GetCategory().Key.IsEqual(ZUN::CObjectId("QEL")));
    // Fewer than 13 available rallies: every row past them takes the last one.
    for (int32_t row = 0; row < Calendar::kRallyRows; ++row) {
        const DataView::RallyCalendarItem& item = calendar.CustomRallies.Rally[row];
        // Rows 0 and 1 take the rallies 0 and 1; row 2 and those after it have no rally of their
        // own and repeat 1.
        const int32_t expected = row == 0 ? 0 : 1;
        EXPECT_EQ(item.RallyIndex, expected) << "row " << row;
        EXPECT_TRUE(item.RallyId.IsEqual(expected == 0 ? kSample : kCoast)) << "row " << row;
        EXPECT_EQ(item.StageCount, 3) << "every stage of the rally";
        EXPECT_TRUE(item.Rally.Key.IsEqual(item.RallyId)) << "the rally's card follows its id";
        EXPECT_EQ(item.AvailableStages.Stage.Count(), 3u);
    }
    // The stage-number choices: 3 to 6, then every stage.
    const ZUN::CGrowableArray<DataView::Option>& options = calendar.StageNumberText.Option;
    ASSERT_EQ(options.Count(), 5u);
    // An option's value is its position plus 3, so position 0 is three stages and position 3 is
    // six.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(options[size_t(i)].Value.GetInt(), i + 3);
    EXPECT_EQ(options[4].Value.GetInt(), 7);
    EXPECT_TRUE(options[4].Name.HasId(ZUN::CObjectId("CALENDAR_SEL_MAX")));
}

// "STAGE_NUMBER_CHANGED" carries the option's position, not the number of stages: position 1 means
// 4 stages. A fixed number is not limited by the rally, so the three-stage rally also gets a count
// of 4.
TEST_F(CalendarPages, TheStageNumberGivesEveryRowThatCountOrEachRallyItsOwn)
{
    GiveTheSampleRallyFiveStages();
    CalendarSelectionController page(nullptr, &registry, &flow, &owner);
    page.OnActivate();
    const struct {
        int32_t option;
        int32_t numberStages;
        int32_t sampleCount; // the five-stage rally's row
        int32_t coastCount;  // the three-stage rally's row
    } cases[] = {
        {1, 4, 4, 4},  // 4 gives every row 4
        {4, 7, 5, 3},  // "CALENDAR_SEL_MAX": every rally its own count
        {0, 3, 3, 3},
        {4, 7, 5, 3},
    };
    // All cases run on the same page, one after the other. The last repeats "CALENDAR_SEL_MAX"
    // after the rows were cut to 3, which shows that the count 5 is taken from the rally again and
    // not from what the row held.
    for (const auto& c : cases) {
        page.HandleEvent("STAGE_NUMBER_CHANGED", Int(c.option));
        const DataView::CalendarSelection& calendar = page.GetCalendar();
        EXPECT_EQ(calendar.NumberStages, c.numberStages) << "option " << c.option;
        EXPECT_EQ(calendar.CustomRallies.Rally[0].StageCount, c.sampleCount) << "option " << c.option;
        for (int32_t row = 1; row < Calendar::kRallyRows; ++row)
            EXPECT_EQ(calendar.CustomRallies.Rally[row].StageCount, c.coastCount) << "option " << c.option << " row " << row;
    }
}

// A calendar counts as official when its size and the rallies of the rows it runs are the
// championship's. It is compared afresh after each change, so undoing a change by hand is as good
// as asking for the official calendar.
TEST_F(CalendarPages, ChoosingTheChampionshipsRallyInEachRowMakesTheCalendarOfficialAgain)
{
    CalendarSelectionController page(nullptr, &registry, &flow, &owner);
    page.OnActivate();
    // Selects the row that the following "RALLY_CHANGE" events write to; their value is a position
    // in the available rallies.
    page.HandleEvent("RALLY_CHANGED_ROW", Int(1));
    EXPECT_EQ(page.GetCurrentRow(), 1);
    EXPECT_EQ(page.GetCurrentRally(), 1);
    page.HandleEvent("RALLY_CHANGE", Int(0));
    EXPECT_TRUE(page.GetCalendar().CustomRallies.Rally[1].RallyId.IsEqual(kSample));
    EXPECT_FALSE(Calendar::IsOfficial(page.GetCalendar(), page.GetChampionship()));
    page.HandleEvent("RALLY_CHANGE", Int(1));
    EXPECT_TRUE(Calendar::IsOfficial(page.GetCalendar(), page.GetChampionship()));
    // Another number of rallies is not the championship's, even when the rows it runs are.
    page.HandleEvent("CALENDAR_CHANGE_SIZE", Int(1));
    EXPECT_FALSE(Calendar::IsOfficial(page.GetCalendar(), page.GetChampionship()));
    // Rows 0 and 1 still match the championship here; the size of 4 against its 2 is what makes
    // the difference.
    page.HandleEvent("CALENDAR_CHANGE_SIZE", Int(4));
    EXPECT_EQ(page.GetCalendar().NumRallies, 4);
    EXPECT_FALSE(Calendar::IsOfficial(page.GetCalendar(), page.GetChampionship()));
    page.OnLayerMessage(Message("OFFICIAL"));
    EXPECT_EQ(page.GetCalendar().NumRallies, 2);
    EXPECT_TRUE(Calendar::IsOfficial(page.GetCalendar(), page.GetChampionship()));
}

// Sets up four rallies of four stages with one stage moved by hand, then checks both forms in
// which the choices receive the calendar: the container with its stages, and the plain list of
// rallies.
TEST_F(CalendarPages, TheStartHandsTheCalendarOverAndFiresItsLabelOnce)
{
    GiveTheSampleRallyFiveStages();
    CalendarSelectionController page(nullptr, &registry, &flow, &owner);
    page.OnActivate();
    page.HandleEvent("CALENDAR_CHANGE_SIZE", Int(4));
    page.HandleEvent("STAGE_NUMBER_CHANGED", Int(1)); // four stages a rally
    // Row 0 now holds 4, 1, 2, 3 in its first four entries, so the rally opens with its fifth
    // stage and its first stage does not run.
    page.GetCalendar().CustomRallies.Rally[0].CustomStages[0] = 4;
    page.OnLayerMessage(Message("START_CHAMP"));
    // Sent again on purpose: the second message must neither fire the label nor store the
    // calendar.
    page.OnLayerMessage(Message("START_CHAMP"));
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"CALENDAR_SELECTED"}));
    EXPECT_EQ(choices.calendarsStored, 1);
    // Four rallies are handed over, the calendar's size, though more rows than that are filled.
    ASSERT_EQ(choices.customCalendar.Count, 4);
    ASSERT_EQ(choices.customRallies.Count(), 4u);
    const std::vector<ZUN::CObjectId> sample = SampleStages();
    const GameData::ChampionshipContainer::RallyItem* first = choices.customCalendar.GetRallyItem(0);
    EXPECT_TRUE(first->Rally.IsEqual(kSample));
    ASSERT_EQ(first->Count, 4);
    EXPECT_TRUE(first->GetStage(0).IsEqual(sample[4])) << "the row's own order";
    for (int32_t s = 1; s < 4; ++s) EXPECT_TRUE(first->GetStage(s).IsEqual(sample[size_t(s)]));
    for (int32_t r = 1; r < 4; ++r) {
        EXPECT_TRUE(choices.customCalendar.GetRallyItem(r)->Rally.IsEqual(kCoast));
        EXPECT_TRUE(choices.customRallies[size_t(r)].IsEqual(kCoast));
    }
}

// Repeats the page's draws on a plain list of row numbers and compares the outcome. Both sides
// start from the same seed, so they agree just as long as the page draws in the same order and
// equally often; one draw more or less in the page shifts the rest of the sequence. The result
// does not depend on which C library supplies the generator.
TEST_F(CalendarPages, ARandomCalendarSwapsEachRunRowWithAnotherDrawnByTheCLibrarysGenerator)
{
    for (const unsigned seed : {1u, 7u, 1999u, 424242u}) {
        // One row, a few, and all 13: the partner is drawn from all the rows, also those that do
        // not run.
        for (const int32_t rallies : {1, 4, 13}) {
            CalendarSelectionController page(nullptr, &registry, &flow, &owner);
            page.OnActivate();
            DataView::CalendarSelection& calendar = page.GetCalendar();
            calendar.NumRallies = rallies;
            // Each row marked by its place, so that the swaps can be followed.
            for (int32_t i = 0; i < Calendar::kRallyRows; ++i) calendar.CustomRallies.Rally[i].RallyIndex = i;
            std::vector<int32_t> expected(Calendar::kRallyRows);
            for (int32_t i = 0; i < Calendar::kRallyRows; ++i) expected[size_t(i)] = i;
            std::srand(seed);
            for (int32_t k = 0; k < rallies; ++k) {
                // A row is not swapped with itself, so the draw is repeated until another row
                // comes up. These repeats use up numbers too and have to be mirrored.
                int32_t r = std::rand() % 13;
                while (r == k) r = std::rand() % 13;
                // The stage draws that follow are thrown away, as the order of the stages is not
                // compared here, but they must be taken to stay in step. Their number is fixed at
                // three because both rallies have three stages in this test.
                std::swap(expected[size_t(k)], expected[size_t(r)]);
                // Then one draw for each of the three stages of the row's rally.
                for (int32_t i = 0; i < 3; ++i) (void)std::rand();
            }
            // Starts the sequence over, so the page sees the numbers the expectation was built
            // from.
            std::srand(seed);
            page.OnLayerMessage(Message("RANDOMIZE"));
            for (int32_t i = 0; i < Calendar::kRallyRows; ++i)
                EXPECT_EQ(calendar.CustomRallies.Rally[i].RallyIndex, expected[size_t(i)])
                    << "seed " << seed << ", " << rallies << " rallies, row " << i;
            // Certain for one rally alone. With more, a later swap can undo an earlier one: row 0
            // swapped with 1, then row 1 with 0, puts both back.
            if (rallies == 1) EXPECT_NE(calendar.CustomRallies.Rally[0].RallyIndex, 0) << "one rally still moves";
            EXPECT_FALSE(page.IsOfficial());
        }
    }
}

// Checks two things: after a shuffle a row still has each of its stages exactly once, and the
// order does change.
TEST_F(CalendarPages, ARandomCalendarShufflesTheStagesOfEachRowItMoves)
{
    GiveTheSampleRallyFiveStages();
    CalendarSelectionController page(nullptr, &registry, &flow, &owner);
    page.OnActivate();
    DataView::CalendarSelection& calendar = page.GetCalendar();
    // With all 13 rows running, each of them is shuffled, wherever the five-stage rally ends up.
    calendar.NumRallies = 13;
    bool reordered = false;
    // A shuffle may happen to leave the stages in order, so up to 19 seeds are tried and the loop
    // ends at the first changed order. Each round shuffles what the one before it left.
    for (unsigned seed = 1; seed < 20 && !reordered; ++seed) {
        std::srand(seed);
        page.OnLayerMessage(Message("RANDOMIZE"));
        for (const DataView::RallyCalendarItem& item : calendar.CustomRallies.Rally) {
            // Takes just the stages that run; the entries behind StageCount are not part of the
            // shuffle's promise.
            std::vector<uint32_t> run(item.CustomStages, item.CustomStages + item.StageCount);
            std::vector<uint32_t> sorted = run;
            std::sort(sorted.begin(), sorted.end());
            std::vector<uint32_t> all(size_t(item.StageCount));
            for (size_t i = 0; i < all.size(); ++i) all[i] = uint32_t(i);
            // Sorted, the stages must read 0, 1, 2 and so on up to the count less one; a lost or
            // doubled stage would break that row of numbers.
            EXPECT_EQ(sorted, all) << "a shuffle keeps each stage once";
            reordered = reordered || run != all;
        }
    }
    EXPECT_TRUE(reordered);
}

// Takes a row through the whole round trip: the calendar page saves itself and hands out the row,
// the rally page edits it and hands it back, and a new calendar page puts the two together.
TEST_F(CalendarPages, ARowEditedOnTheRallyCalendarPageComesBackChanged)
{
    GiveTheSampleRallyFiveStages();
    // Declared outside the block below, so the packages outlive the page that fills them and are
    // all that is left of it.
    Package internal("InternalDataPackage");
    Package output("OutputDataPackage");
    {
        CalendarSelectionController calendar(nullptr, &registry, &flow, &owner);
        calendar.OnActivate();
        calendar.HandleEvent("CALENDAR_CHANGE_SIZE", Int(5));
        calendar.HandleEvent("RALLY_CHANGED_ROW", Int(0));
        calendar.OnLayerMessage(Message("EDIT_CURRENT_RALLY"));
        EXPECT_EQ(flow.labels, (std::vector<std::string>{"EDIT_RALLY"}));
        // The order matters: both packages get their members declared, then their storage, and are
        // filled last.
        calendar.DeclareInternalPackage(internal.Handle());
        calendar.DeclareOutputPackage(output.Handle());
        internal.Allocate();
        output.Allocate();
        calendar.FillInternalPackage(internal.Handle());
        calendar.FillOutputPackage(output.Handle());
    }
    // The rally calendar page takes the row: a championship's row, its stages greyed.
    RallyCalendarController rally(nullptr, &registry, &flow, &owner);
    // Read before activation, so that the page opens on the row it was given and knows that it
    // belongs to a championship.
    rally.ReadInputPackage(output.Handle());
    rally.OnActivate();
    EXPECT_TRUE(rally.IsChampionshipCalendar());
    EXPECT_TRUE(rally.GetItem().RallyId.IsEqual(kSample));
    EXPECT_EQ(rally.GetItem().StageCount, 5);
    EXPECT_EQ(rally.GetItem().AvailableStages.Stage.Count(), 5u);
    EXPECT_TRUE(rally.GetCurrentRally().Key.IsEqual(kSample));
    // The row shrinks from five stages to four, and its first entry then changes from stage 0 to
    // stage 3.
    rally.HandleEvent("CALENDAR_CHANGE_SIZE", Int(4));
    rally.HandleEvent("STAGE_CHANGED_ROW", Int(0));
    rally.HandleEvent("STAGE_CHANGED", Int(3));
    rally.OnLayerMessage(Message("CONFIRM_CHANGES"));
    EXPECT_EQ(flow.labels.back(), "CONFIRM_CHANGES");
    Package back("OutputDataPackage");
    rally.DeclareOutputPackage(back.Handle());
    back.Allocate();
    rally.FillOutputPackage(back.Handle());

    // The calendar page again: its calendar restored, then the edited row.
    CalendarSelectionController again(nullptr, &registry, &flow, &owner);
    // The internal package brings back the calendar and the current row; the input package then
    // replaces the row of that number. Both are read before the page activates.
    again.ReadInternalPackage(internal.Handle());
    again.ReadInputPackage(back.Handle());
    again.OnActivate();
    const DataView::CalendarSelection& calendar = again.GetCalendar();
    EXPECT_EQ(calendar.NumRallies, 5) << "the calendar as it was left";
    EXPECT_EQ(again.GetCurrentRow(), 0);
    const DataView::RallyCalendarItem& row = calendar.CustomRallies.Rally[0];
    EXPECT_EQ(row.StageCount, 4);
    // Seven entries, of which the first four run: 3, 1, 2, 3. Stage 3 runs twice, since choosing a
    // stage for one row does not take it from another.
    EXPECT_EQ(Stages(row), (std::vector<uint32_t>{3, 1, 2, 3, 4, 4, 4}));
    EXPECT_TRUE(calendar.CustomRallies.Rally[1].RallyId.IsEqual(kCoast));
}

// The page comes back with its internal package alone. Activation must then keep the restored
// calendar; a fresh one would have 2 rallies and the sample rally in row 0.
TEST_F(CalendarPages, ACalendarReadBackWithoutItsRowIsKeptAsItWasLeft)
{
    Package internal("InternalDataPackage");
    {
        CalendarSelectionController calendar(nullptr, &registry, &flow, &owner);
        calendar.OnActivate();
        calendar.HandleEvent("CALENDAR_CHANGE_SIZE", Int(6));
        calendar.HandleEvent("RALLY_CHANGED_ROW", Int(0));
        calendar.HandleEvent("RALLY_CHANGE", Int(1));
        calendar.DeclareInternalPackage(internal.Handle());
        internal.Allocate();
        calendar.FillInternalPackage(internal.Handle());
    }
    CalendarSelectionController again(nullptr, &registry, &flow, &owner);
    again.ReadInternalPackage(internal.Handle());
    again.OnActivate();
    EXPECT_EQ(again.GetCalendar().NumRallies, 6);
    EXPECT_TRUE(again.GetCalendar().CustomRallies.Rally[0].RallyId.IsEqual(kCoast));
    EXPECT_EQ(again.GetCalendar().CustomRallies.Rally[0].RallyIndex, 1);
    EXPECT_EQ(again.GetCurrentRow(), 0);
    // Follows the rally of the restored row: position 1, the coast rally.
    EXPECT_EQ(again.GetCurrentRally(), 1);
}

// A returned row is matched by its rally. Row 0 runs the sample rally, so a row of the coast rally
// must leave it as it is.
TEST_F(CalendarPages, AnEditedRowOfAnotherRallyIsNotTaken)
{
    Package output("OutputDataPackage");
    DataView::RallyCalendarItem other;
    Calendar::SetFromRally(other, kCoast);
    // One stage, where the rallies have three, so a row taken by mistake would show in the count.
    other.StageCount = 1;
    output.Handle().AddMember(ZUN::Metadata::Declare<DataView::RallyCalendarItem>("RallyCalendarItem"));
    output.Allocate();
    output.Handle().SetValue("RallyCalendarItem", &other);
    CalendarSelectionController page(nullptr, &registry, &flow, &owner);
    page.HandleEvent("RALLY_CHANGED_ROW", Int(0));
    page.ReadInputPackage(output.Handle());
    page.OnActivate();
    EXPECT_EQ(page.GetCalendar().CustomRallies.Rally[0].StageCount, 3) << "row 0 runs the other rally";
}

// With nothing to choose from, the rows have no rally to repeat, and the size is 0 although the
// championship lists two rallies.
TEST_F(CalendarPages, WithoutAnyAvailableRallyTheCalendarRunsNone)
{
    // Done before the page is built, so it finds the list of available rallies already empty.
    DB::g_database->m_AvailableRallies.UnloadPackage(DB::DefaultContentId);
    CalendarSelectionController page(nullptr, &registry, &flow, &owner);
    page.OnActivate();
    EXPECT_EQ(page.GetCalendar().AvailableRallies.Rally.Count(), 0u);
    EXPECT_EQ(page.GetCalendar().NumRallies, 0);
    for (const DataView::RallyCalendarItem& row : page.GetCalendar().CustomRallies.Rally) {
        EXPECT_TRUE(row.RallyId.IsEmpty());
        EXPECT_EQ(row.StageCount, 0);
    }
    // Four empty rows asked for still hand over no rally.
    page.HandleEvent("CALENDAR_CHANGE_SIZE", Int(4));
    page.OnLayerMessage(Message("START_CHAMP"));
    // The page still moves on with its label; rows without a rally are left out of what it stores,
    // so a size of 4 gives a count of 0.
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"CALENDAR_SELECTED"}));
    EXPECT_EQ(choices.customCalendar.Count, 0);
    EXPECT_EQ(choices.customRallies.Count(), 0u);
}

// Without an input package the rally comes from the player's choices, and the page treats it as a
// single rally, not as a championship's row.
TEST_F(CalendarPages, ARallyOpenedAloneRunsItsStagesInTheOfficialOrder)
{
    GiveTheSampleRallyFiveStages();
    choices.rally = kSample;
    RallyCalendarController page(nullptr, &registry, &flow, &owner);
    page.OnActivate();
    EXPECT_FALSE(page.IsChampionshipCalendar());
    EXPECT_EQ(page.GetItem().StageCount, 5);
    // The five stages in order; the two entries left over repeat the last one, stage 4.
    EXPECT_EQ(Stages(page.GetItem()), (std::vector<uint32_t>{0, 1, 2, 3, 4, 4, 4}));
    EXPECT_TRUE(page.GetItem().UseSuperSpecialStage) << "the rally has a super special stage";

    // A change on a row past the seventh leaves the stages; the stage shown follows.
    page.HandleEvent("STAGE_CHANGED_ROW", Int(7));
    page.HandleEvent("STAGE_CHANGED", Int(2));
    EXPECT_EQ(Stages(page.GetItem()), (std::vector<uint32_t>{0, 1, 2, 3, 4, 4, 4}));
    EXPECT_EQ(page.GetItem().StageCount, 5) << "nothing past the seven rows is written";
    EXPECT_EQ(page.GetCurrentStage(), 2);
    // A stage the rally does not have is not taken either.
    page.HandleEvent("STAGE_CHANGED_ROW", Int(1));
    page.HandleEvent("STAGE_CHANGED", Int(5));
    // The five stages have the positions 0 to 4, so 5 is one too far and the entry keeps its stage
    // 1.
    EXPECT_EQ(page.GetItem().CustomStages[1], 1u);
    // A count past the seven rows is held at seven.
    page.HandleEvent("CALENDAR_CHANGE_SIZE", Int(9));
    // Seven is more than the rally's five stages: the limit is the number of rows, and the last
    // two hold stage 4 again.
    EXPECT_EQ(page.GetItem().StageCount, 7);
}

// Both cases make the same edits and then ask for the default order. The single rally returns to
// its own five stages; the championship's row keeps the 3 set just before, as its number of stages
// is the calendar's to decide.
TEST_F(CalendarPages, TheDefaultOrderKeepsAChampionshipRowsCountAndRestoresASingleRallys)
{
    GiveTheSampleRallyFiveStages();
    const struct {
        bool fromChampionship;
        int32_t countAfter;
    } cases[] = {{false, 5}, {true, 3}};
    for (const auto& c : cases) {
        // Set in both cases, so the input package is the one thing that differs between them.
        choices.rally = kSample;
        RallyCalendarController page(nullptr, &registry, &flow, &owner);
        if (c.fromChampionship) {
            // The package ends with this block, before the page is activated, so the page has to
            // take what it needs while reading it.
            Package input("InputDataPackage");
            DataView::RallyCalendarItem item;
            Calendar::SetFromRally(item, kSample);
            input.Handle().AddMember(ZUN::Metadata::Declare<DataView::RallyCalendarItem>("RallyCalendarItem"));
            input.Allocate();
            input.Handle().SetValue("RallyCalendarItem", &item);
            page.ReadInputPackage(input.Handle());
        }
        page.OnActivate();
        page.HandleEvent("CALENDAR_CHANGE_SIZE", Int(3));
        page.HandleEvent("STAGE_CHANGED_ROW", Int(0));
        page.HandleEvent("STAGE_CHANGED", Int(4));
        EXPECT_FALSE(page.IsOfficial());
        page.OnLayerMessage(Message("DEFAULT_SETTINGS"));
        EXPECT_EQ(page.GetItem().StageCount, c.countAfter) << "from the championship: " << c.fromChampionship;
        EXPECT_EQ(page.GetItem().CustomStages[0], 0u);
        // Also holds for the championship's row with 3 of 5 stages: there a shorter count does not
        // make the order unofficial.
        EXPECT_TRUE(page.IsOfficial());
    }
}

// Chooses the stages row by row and checks that the stored list follows the rows, not the rally's
// own order.
TEST_F(CalendarPages, TheRallysStartStoresTheStagesInTheRowsOrder)
{
    GiveTheSampleRallyFiveStages();
    choices.rally = kSample;
    RallyCalendarController page(nullptr, &registry, &flow, &owner);
    page.OnActivate();
    page.HandleEvent("CALENDAR_CHANGE_SIZE", Int(3));
    const int32_t order[] = {2, 0, 1};
    // The rows go from 0, 1, 2 to 2, 1, 2, then 2, 0, 2 and at last 2, 0, 1; a stage may stand in
    // two rows on the way.
    for (int32_t row = 0; row < 3; ++row) {
        page.HandleEvent("STAGE_CHANGED_ROW", Int(row));
        page.HandleEvent("STAGE_CHANGED", Int(order[row]));
    }
    page.OnLayerMessage(Message("START_RALLY"));
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"START_RALLY"}));
    const std::vector<ZUN::CObjectId> sample = SampleStages();
    // Three of the five stages are stored, as many as the count set above.
    ASSERT_EQ(choices.customStages.Count(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(choices.customStages[i].IsEqual(sample[size_t(order[i])])) << i;

    // "BACK" puts back the row as it arrived (none here: the empty row).
    page.OnLayerMessage(Message("BACK"));
    EXPECT_TRUE(page.GetItem().RallyId.IsEmpty());
}
