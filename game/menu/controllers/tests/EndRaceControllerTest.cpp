// The end-race page: the place reads as an ordinal number whose suffix row follows the
// place, a win is marked and plays the first-place clip once on the first frame after the
// results, the place shown in a party is that of the player whose turn it was, a time attack
// raises only its own flag with the run's time, and the page's buttons lead on.
#include "game/menu/controllers/EndRaceController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestChoices.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/dataviews/EndRaceDataView.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/ParticipantId.h"
#include "libs/db/Queries.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/View.h"

namespace {

// Choices whose players' drivers are the chosen ones.
class PartyChoices : public MenuTestChoices {
public:
    // Only the slots below the number of players count, capped at kSlots. With one player, a
    // driver left in slot 1 is therefore not a player's: P1 is chosen when players is 2 and not
    // when it is 1.
    bool IsPilotChosen(const ZUN::CObjectId& driver) const override
    {
        for (int32_t i = 0; i < players && i < kSlots; ++i)
            if (drivers[i].IsEqual(driver)) return true;
        return false;
    }
};

// A page that writes down the clips its play action is asked to play.
class RecordingPage : public Widgets::View {
public:
    // Needs no parent or page description: the play action is replaced by a lambda that notes its
    // first argument. The lambda holds this, so the page must stay at its address for as long as
    // the action can run. A call without arguments is noted as an empty string and so still shows
    // up in the list.
    RecordingPage() : Widgets::View(nullptr, "EndRace", nullptr)
    {
        m_play.run = [this](const Widgets::ActionArguments& arguments) {
            played.push_back(arguments.empty() ? "" : arguments[0].GetStringRef().c_str());
        };
    }
    const Widgets::Action& GetParameterById(const ZUN::CObjectId& id) const override
    {
        // Only the play action is swapped; a request for another id goes on to the base class.
        return id.IsEqual(Widgets::Ids::kPlayAction) ? m_play : Widgets::View::GetParameterById(id);
    }
    std::vector<std::string> played;

private:
    Widgets::Action m_play;
};

// The stage's standings rows, one driver each, in their order.
void SetRows(EndRaceController& page, const std::vector<const char*>& drivers)
{
    auto& rows = page.GetStandings().Results.Result;
    // A fresh array drops the rows of an earlier call, so positions begin at 1 again. {"AI1",
    // "P0"} puts P0 in position 2.
    rows = ZUN::CGrowableArray<DataView::BaseResultRow>();
    for (size_t i = 0; i < drivers.size(); ++i) {
        DataView::BaseResultRow row;
        row.Position = int32_t(i + 1);
        row.Pilot.Key = ZUN::CObjectId(drivers[i]);
        rows.PushBack(row);
    }
}

const TextLib::TextEntryParam* Param(const TextLib::TextEntry& text, const char16_t* name)
{
    return text.FindParam(name);
}

} // namespace

TEST(EndRaceController, ThePlaceReadsAsAnOrdinalNumberWithTheSuffixOfItsRow)
{
    // Only the places 1, 2 and 3 have a suffix row of their own. The last digit does not decide:
    // 21 takes row 0 just as 11 does, and so do zero and a negative place.
    const struct {
        int32_t place;
        uint16_t suffixRow;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, 0}, {11, 0}, {21, 0}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(EndRaceController::SuffixRow(c.place), c.suffixRow);
        const TextLib::TextEntry text = EndRaceController::OrdinalText(c.place);
        EXPECT_TRUE(text.HasId(ZUN::CObjectId("ORDINAL_NUMBER")));
        const TextLib::TextEntryParam* number = Param(text, u"number");
        ASSERT_NE(number, nullptr);
        const std::string digits = std::to_string(c.place);
        // Widening char by char is enough because a decimal number, with its minus sign for -1, is
        // plain ASCII.
        EXPECT_EQ(std::u16string(number->text.c_str()), std::u16string(digits.begin(), digits.end()));
        const TextLib::TextEntryParam* suffix = Param(text, u"suffix");
        ASSERT_NE(suffix, nullptr);
        // The suffix is a reference to a row of another text, not literal characters, so the row
        // number is what has to match the place.
        EXPECT_EQ(suffix->kind, TextLib::TextEntryParam::kReference);
        EXPECT_TRUE(suffix->id.IsEqual(ZUN::CObjectId("NUMBER_SUFFIX")));
        EXPECT_EQ(suffix->row, int32_t(c.suffixRow));
    }
}

TEST(EndRaceController, ThePlayerWhoseTurnItIsIsShownWithHisPlaceAndAWinIsMarked)
{
    // In the party cases the current index picks the driver to look for. With current 1 the page
    // looks for P1 in {"P0", "AI1", "P1"} and finds place 3, so no win is marked although the
    // other player came first.
    const struct Case {
        const char* what;
        int32_t players;
        int32_t current;
        std::vector<const char*> rows;
        int32_t place; // 0: no row of his
    } cases[] = {
        {"a win", 1, 0, {"P0", "AI1", "AI2"}, 1},
        {"fifth place", 1, 0, {"AI1", "AI2", "AI3", "AI4", "P0"}, 5},
        {"third place", 1, 0, {"AI1", "AI2", "P0"}, 3},
        {"party: the second player's turn, the first won", 2, 1, {"P0", "AI1", "P1"}, 3},
        {"party: the first player's turn", 2, 0, {"AI1", "P1", "P0"}, 3},
        {"a driver with the player's name who is not a player's", 1, 0, {"AI1", "P1", "P0"}, 3},
        {"no row of his", 1, 0, {"AI1", "AI2"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PartyChoices choices;
        choices.players = c.players;
        choices.current = c.current;
        choices.drivers[0] = ZUN::CObjectId("P0");
        // Set in the one-player cases too, so that a row named P1 can stand for a driver who is
        // not a player's.
        choices.drivers[1] = ZUN::CObjectId("P1");
        EndRaceController page(nullptr, nullptr, nullptr, nullptr);
        SetRows(page, c.rows);
        DataView::EndRaceDataView view;
        // What an earlier stage left: a row not found keeps the place as it was.
        view.PositionNumber.Set(TextLib::TextEntry("EARLIER", 0));
        // Both flags start raised, so finding them down afterwards proves that the page wrote them
        // and did not merely leave them alone.
        view.IsTimeAttack.Set(true);
        view.IsObjectiveVisible.Set(true);
        page.ShowPlayerPosition(&choices, &view);
        EXPECT_EQ(page.IsFirstPlace(), c.place == 1);
        EXPECT_EQ(view.IsFirstPosition.Get(), c.place == 1);
        EXPECT_EQ(view.IsPositionVisible.Get(), c.place != 0);
        EXPECT_FALSE(view.IsTimeAttack.Get());
        EXPECT_FALSE(view.IsObjectiveVisible.Get()) << "no career programme";
        EXPECT_FALSE(view.IsDirty()) << "committed";
        // Without a row the place is hidden and its text left untouched, so the checks on the new
        // text below do not apply.
        if (c.place == 0) {
            EXPECT_TRUE(view.PositionNumber.Get().HasId(ZUN::CObjectId("EARLIER")));
            continue;
        }
        EXPECT_TRUE(view.PositionText.Get().HasId(ZUN::CObjectId("POSITION")));
        EXPECT_EQ(view.PositionNumber.Get(), EndRaceController::OrdinalText(c.place));
        const TextLib::TextEntryParam* suffix = Param(view.PositionNumber.Get(), u"suffix");
        ASSERT_NE(suffix, nullptr);
        EXPECT_EQ(suffix->row, int32_t(EndRaceController::SuffixRow(c.place)));
        const TextLib::TextEntryParam* number = Param(view.PositionNumber.Get(), u"number");
        ASSERT_NE(number, nullptr);
        // One character is enough because the places in the table stay below 10: for fifth place,
        // u'0' + 5 is u'5'.
        EXPECT_EQ(number->text.c_str()[0], char16_t(u'0' + c.place));
    }
    // Without choices or a data view nothing is shown.
    EndRaceController page(nullptr, nullptr, nullptr, nullptr);
    SetRows(page, {"P0"});
    DataView::EndRaceDataView view;
    // P0 holds the first row, so this would be a win if the choices were there to say that P0 is
    // the player's driver.
    page.ShowPlayerPosition(nullptr, &view);
    EXPECT_FALSE(view.IsPositionVisible.Get());
    EXPECT_FALSE(page.IsFirstPlace());
}

TEST(EndRaceController, ATimeAttackShowsOnlyItsTimeOfTheFirstPlayer)
{
    // The first player's configuration as the database names it (none loaded here: its id
    // is then the empty one, still another than the ghost's).
    const ParticipantId player(DB::GetPlayerConfigByNumber(0));
    GameData::EventResult times;
    ASSERT_TRUE(times.CreateTimeAttackItems(4));
    // The ghost is added before the player, so taking the first result instead of looking up the
    // participant would miss the player's time.
    ASSERT_TRUE(times.AddResult(ParticipantId(ZUN::CObjectId("GHOST")), ZUN::CObjectId("GHOST")));
    ASSERT_TRUE(times.AddResult(player, ZUN::CObjectId("P0")));
    CAbsVehicleResults run;
    // 83.456 s is one whole minute and 23.456 s, hence the "01" expected for the minutes at the
    // end.
    run.fRaceTime = 83.456f;
    times.FindResult(player)->SetFromVehicleResults(player, ZUN::CObjectId("P0"), run);

    PartyChoices choices;
    EndRaceController page(nullptr, nullptr, nullptr, nullptr);
    DataView::EndRaceDataView view;
    // These four flags belong to other kinds of result. They start raised so that the page has to
    // clear them itself.
    view.IsSSS.Set(true);
    view.IsPositionVisible.Set(true);
    view.IsObjectiveVisible.Set(true);
    view.IsFirstPosition.Set(true);
    page.ShowTimeAttackTime(&choices, times, &view);
    EXPECT_TRUE(view.IsTimeAttack.Get());
    EXPECT_FALSE(view.IsSSS.Get());
    EXPECT_FALSE(view.IsPositionVisible.Get());
    EXPECT_FALSE(view.IsObjectiveVisible.Get());
    EXPECT_FALSE(view.IsFirstPosition.Get());
    EXPECT_FALSE(view.IsDirty());
    TextLib::TextEntry expected;
    // The expected text comes from the shared race time formatter and is compared parameter by
    // parameter. The literal check of the minutes below keeps the test from resting on that
    // formatter alone.
    TextLib::TextEntry::SetRaceTime(expected, 83.456f, 2, "TIME_FORMAT_2");
    EXPECT_TRUE(view.TimeAttackTime.Get().HasId(ZUN::CObjectId("TIME_FORMAT_2")));
    for (const char16_t* name : {u"mm", u"ss", u"ms"}) {
        const TextLib::TextEntryParam* shown = Param(view.TimeAttackTime.Get(), name);
        const TextLib::TextEntryParam* wanted = Param(expected, name);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(wanted, nullptr);
        EXPECT_EQ(std::u16string(shown->text.c_str()), std::u16string(wanted->text.c_str()));
    }
    EXPECT_EQ(std::u16string(Param(view.TimeAttackTime.Get(), u"mm")->text.c_str()), u"01");

    // Without a run of the player's the time stays as it was; the flags are written all the same.
    GameData::EventResult none;
    // The table is made ready but no participant is added, so looking up the player finds nothing.
    ASSERT_TRUE(none.CreateTimeAttackItems(4));
    DataView::EndRaceDataView other;
    other.TimeAttackTime.Set(TextLib::TextEntry("EARLIER", 0));
    page.ShowTimeAttackTime(&choices, none, &other);
    EXPECT_TRUE(other.TimeAttackTime.Get().HasId(ZUN::CObjectId("EARLIER")));
    EXPECT_TRUE(other.IsTimeAttack.Get());
}

TEST(EndRaceController, TheFirstPlaceClipPlaysOnceOnTheFirstFrameAfterTheResultsOnlyAfterAWin)
{
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "beaten");
        RecordingPage view;
        ZUN::CXR_MetadataRegistryContext registry;
        // The view and the registry are declared first because the page is given their addresses
        // and must be destroyed before them.
        EndRaceController page(&view, &registry, nullptr, nullptr);
        EXPECT_TRUE(page.IsFirstFramePending());
        // A frame that comes before the results must not use up the pending first frame, or the
        // clip would never play after a win.
        page.Update(0.04f);
        EXPECT_TRUE(view.played.empty()) << "nothing before the results";
        EXPECT_TRUE(page.IsFirstFramePending());
        PartyChoices choices;
        choices.drivers[0] = ZUN::CObjectId("P0");
        SetRows(page, won ? std::vector<const char*>{"P0", "AI1"} : std::vector<const char*>{"AI1", "P0"});
        DataView::EndRaceDataView data;
        // This call settles whether the player won, so it has to come before the first frame that
        // follows the activation.
        page.ShowPlayerPosition(&choices, &data);
        // The activation without modules: the standings stay, the results become ready.
        page.OnActivate();
        EXPECT_TRUE(page.AreResultsReady());
        // The first of the three frames may play the clip and the other two must stay silent, so a
        // win leaves exactly one entry. After a defeat the list stays empty, yet the pending first
        // frame is used up all the same.
        for (int frame = 0; frame < 3; ++frame) page.Update(0.04f);
        EXPECT_EQ(view.played, won ? std::vector<std::string>{"MOV_first_pos"} : std::vector<std::string>{});
        EXPECT_FALSE(page.IsFirstFramePending());
    }
}

TEST(EndRaceController, ThePagesButtonsLeadOnTheVictoryPageAfterAWin)
{
    // A win changes only where CONTINUE leads; REPLAY fires its own label either way. Event names
    // are matched with their case, so "continue" fires nothing, and neither does BACK.
    const struct Case {
        const char* event;
        bool won;
        std::vector<std::string> labels;
    } cases[] = {
        {"CONTINUE", false, {"CONTINUE"}}, {"CONTINUE", true, {"VICTORY"}}, {"REPLAY", false, {"REPLAY"}},
        {"REPLAY", true, {"REPLAY"}},      {"continue", false, {}},         {"BACK", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + (c.won ? " after a win" : ""));
        RecordingFlow flow;
        ZUN::CXR_MetadataRegistryContext registry;
        EndRaceController page(nullptr, &registry, &flow, nullptr);
        PartyChoices choices;
        choices.drivers[0] = ZUN::CObjectId("P0");
        SetRows(page, c.won ? std::vector<const char*>{"P0"} : std::vector<const char*>{"AI1", "P0"});
        DataView::EndRaceDataView data;
        // The page learns of the win here, from the rows and the choices. Without this call before
        // the event, CONTINUE could not lead to VICTORY.
        page.ShowPlayerPosition(&choices, &data);
        page.SendEvent(c.event, ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(flow.labels, c.labels);
    }
}
