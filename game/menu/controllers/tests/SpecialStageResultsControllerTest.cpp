// The stage results page: its table from the mode's results, which pages of a party are
// final, when restart and replay are offered, the save and upload events and the labels
// they fire a frame later, and the ghost module's upload judge, taken back when the page
// closes.
#include "game/menu/controllers/SpecialStageResultsController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestChoices.h"
#include "ResultsTestModules.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/flow/machine/IEndRacePageHost.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace {

using ResultsTest::TableResults;

// The race's macro controller as the page asks it how the race was left.
class ResultsRaceOwner : public CMacroController, public IEndRacePageHost {
public:
    const ZUN::TypeDescriptor& GetType() const override { return ZUN::kRaceMacroControllerTypeDescriptor; }
    bool GetStageResults(GameData::EventResult&) const override { return false; }
    int32_t GetRaceExitKind() const override { return exit; }
    // Zero stands for a race left in the ordinary way: the cases with exit 0 are the ones where a
    // replay is offered, and a lone player may also restart.
    int32_t exit = 0;
};

// A ghost module with no ghost: it only keeps the upload judge.
class NoGhosts : public IPhantomModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"NoGhosts", &IPhantomModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void SetGhostData(GameData::GhostStore*) override {}
    void SetResultsTarget(GameData::GhostStore*, int32_t) override {}
    void SetResultsMode(int32_t) override {}
    void SelectGhost(uint32_t, bool) override {}
    void HideGhosts() override {}
    // Each call is noted with its slot, so a test can check both that the run was stored once and
    // where it went.
    void StoreRun(int32_t slot) override { stored.push_back(slot); }
    bool HasSecondGhost() override { return false; }
    bool HasRecording(int32_t) const override { return false; }
    const GameData::PhantomDataSlots::Header* GetGhost(int32_t) const override { return nullptr; }
    const std::vector<uint8_t>* GetRecording(int32_t) const override { return nullptr; }
    uint32_t FirstVisibleSlot() const override { return kNoSlot; }
    void SetSecondGhostTime(uint32_t, uint32_t) override {}
    void AddLoadedGhost(const GameData::PhantomDataSlots::Header&, const std::vector<uint8_t>&, int32_t) override {}
    void ClearSlots() override {}
    std::vector<int32_t> stored;
};

// A judge registered by someone else.
class OtherJudge : public IPhantomUploadFromResultsHelper {
public:
    // It agrees to every upload, but the test that uses it compares the pointer alone.
    bool CanUpload() override { return true; }
};

// A test declares its Page before the controller under test, so the controller is destroyed first
// and whatever it points to, from the registry to the ghost module, is still alive while it
// closes.
struct Page {
    ResultsRaceOwner race;
    MenuTestChoices choices;
    TableResults results;
    NoGhosts ghosts;
    RecordingFlow flow;
    ZUN::CXR_MetadataRegistryContext registry;
    Page()
    {
        // S is entered as wrecked with no time of its own, which makes row 2 the single row under
        // the super-rally rule in the tests that use this stage.
        results.Stage("SingleStageContainer", {{"W", 100.0f}, {"B", 110.0f}, {"S", 0.0f, false, true}});
        race.RegisterModule(&choices);
        race.RegisterModule(&results);
        race.RegisterModule(&ghosts);
    }
};

} // namespace

TEST(SpecialStageResultsController, ThePartysLastPageIsFinalAndOnlyALonePlayerWhoFinishedMayRestart)
{
    // A page is final when current is the last index of the party: with three players, 2 is final
    // while 0 and 1 are not. Restart needs one player and exit 0. Replay needs exit 0 whatever the
    // party's size, so both ways of retiring switch it off.
    const struct Case {
        const char* what;
        int32_t players;
        int32_t current;
        int32_t exit;
        bool final, restart, replay;
    } cases[] = {
        {"alone", 1, 0, 0, true, true, true},
        {"party of three, first", 3, 0, 0, false, false, true},
        {"party of three, second", 3, 1, 0, false, false, true},
        {"party of three, third", 3, 2, 0, true, false, true},
        {"retired from the event", 1, 0, IEndRacePageHost::kExitRetired, true, false, false},
        {"retired under the super-rally rule", 1, 0, IEndRacePageHost::kExitSuperRallyRule, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets new modules and a new registry, so the names found below were published
        // by this case's page. The choices and the exit kind are set before the page is built.
        Page p;
        p.choices.players = c.players;
        p.choices.current = c.current;
        p.race.exit = c.exit;
        SpecialStageResultsController page(nullptr, &p.registry, &p.flow, &p.race);
        EXPECT_EQ(page.AreFinalResults(), c.final);
        EXPECT_EQ(page.IsRestartEnabled(), c.restart);
        EXPECT_EQ(page.IsReplayEnabled(), c.replay);
        EXPECT_FALSE(page.ArePowerStageResults());
        ASSERT_EQ(page.GetStandings().Results.Result.Count(), 3u);
        // Slot 0 holds the table row of S, counted from zero, and slot 1 keeps -1 because no other
        // driver fell under the rule.
        EXPECT_EQ(page.GetSuperRallyRuleRows()[0], 2);
        EXPECT_EQ(page.GetSuperRallyRuleRows()[1], -1);
        EXPECT_NE(p.registry.Find("Controller"), nullptr);
        EXPECT_NE(p.registry.Find("Controller.Upload"), nullptr);
    }
}

TEST(SpecialStageResultsController, APowerStageIsReadFromItsOwnContainer)
{
    Page p;
    // The single stage with three drivers from the constructor is still there. The count of 1
    // below therefore shows that the page chose the power stage over it.
    p.results.Stage("PowerStageContainer", {{"P", 90.0f}});
    SpecialStageResultsController page(nullptr, &p.registry, &p.flow, &p.race);
    EXPECT_TRUE(page.ArePowerStageResults());
    ASSERT_EQ(page.GetStandings().Results.Result.Count(), 1u);
    EXPECT_FLOAT_EQ(page.GetStandings().Results.Result[0].RaceTime, 90.0f);
}

TEST(SpecialStageResultsController, TheSaveAndUploadEventsFireTheirLabels)
{
    // A request to restart is remembered: after SAVE_RECORD_RESTART, RECORD_NO_SAVE fires the
    // restart label, while on its own it fires the confirm label. A name may follow the event
    // after a space, yet SAVE_RECORDS fires nothing, so a matching beginning is not enough.
    const struct Case {
        std::vector<const char*> events;
        std::vector<std::string> now;        // fired by the events
        std::vector<std::string> nextFrames; // fired by the two updates after them
    } cases[] = {
        {{"SAVE_RECORD_RESTART", "RECORD_NO_SAVE"}, {"RESTART_AFTER_SAVE", "RESTART_AFTER_SAVE"}, {}},
        {{"RECORD_NO_SAVE"}, {"CONFIRM_AFTER_SAVE"}, {}},
        {{"SAVE_RECORD MyName"}, {"CONFIRM_AFTER_SAVE"}, {}},
        {{"SAVE_RECORD_RESTART MyName"}, {"RESTART_AFTER_SAVE"}, {}},
        {{"SAVE_RECORD_DIALOG"}, {}, {"VKB_RECORD_DIALOG"}},
        {{"UPLOAD_CONFIRMED"}, {}, {"UPLOAD_CONFIRMED"}},
        // Both asked: one label a frame, the dialog's first.
        {{"UPLOAD_CONFIRMED", "SAVE_RECORD_DIALOG"}, {}, {"VKB_RECORD_DIALOG", "UPLOAD_CONFIRMED"}},
        {{"CONFIRM"}, {"CONFIRM"}, {}},
        {{"SAVE_RECORDS"}, {}, {}},
        {{"BACK"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events[0]);
        Page p;
        SpecialStageResultsController page(nullptr, &p.registry, &p.flow, &p.race);
        for (const char* e : c.events) page.SendEvent(e, ZUN::GVariant(), ZUN::CObjectId());
        // The labels are compared before any update runs. This separates what an event fires at
        // once from what it leaves for a later frame.
        EXPECT_EQ(p.flow.labels, c.now);
        p.flow.labels.clear();
        page.Update(0.04f);
        page.Update(0.04f);
        // Two labels at most are waiting, so the third update has to add nothing. It would expose
        // a request that is not cleared after it fired.
        page.Update(0.04f);
        EXPECT_EQ(p.flow.labels, c.nextFrames);
    }
}

TEST(SpecialStageResultsController, TheUploadOfferAsksThePagesJudgeWhichIsTakenBackWhenThePageCloses)
{
    // The modules live in the outer scope and the page in the inner one, so the ghost module can
    // still be asked after the page has closed.
    Page p;
    {
        SpecialStageResultsController page(nullptr, &p.registry, &p.flow, &p.race);
        EXPECT_EQ(p.ghosts.GetUploadHelper(), page.GetUploadHelper());
        EXPECT_FALSE(page.IsUploadShown()) << "no ghost to upload";
        page.SendEvent("UPLOAD_GHOST", ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(p.ghosts.stored, std::vector<int32_t>{0}) << "the race's ghost committed to slot 0";
    }
    EXPECT_EQ(p.ghosts.GetUploadHelper(), nullptr) << "a closed page is never asked";
    EXPECT_FALSE(p.ghosts.CanUploadPhantom());
    // A judge another page registered since stays.
    OtherJudge other;
    {
        SpecialStageResultsController page(nullptr, &p.registry, &p.flow, &p.race);
        // The other judge replaces the page's while the page is open. On closing, the page may
        // take back its own judge but must leave a different one alone, so clearing without a
        // comparison would fail here.
        p.ghosts.SetUploadHelper(&other);
    }
    EXPECT_EQ(p.ghosts.GetUploadHelper(), &other);
}
