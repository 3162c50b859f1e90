// The wreck page: it asks the question with the rewind only when one may be started, shows
// the super-rally penalty in whole minutes, and turns each answer into the race's way on,
// the rewind in its order (the pause left, the rewind announced, begun).
#include "game/menu/controllers/WreckDialogController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "game/dialogs/DialogHelper.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/flow/machine/IWreckDialogHost.h"
#include "game/flow/machine/MacroController.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

// A race macro controller that writes down what the page asks of it.
class WreckRaceOwner : public CMacroController, public IWreckDialogHost {
public:
    const ZUN::TypeDescriptor& GetType() const override { return ZUN::kRaceMacroControllerTypeDescriptor; }
    void SetExitRetired() override { heard.push_back("exit retired"); }
    void SetExitSuperRallyRule() override { heard.push_back("exit super rally rule"); }
    bool CanRewind() const override { return rewindPossible; }
    void LeavePause() override { heard.push_back("leave pause"); }
    void AnnounceRewind() override { heard.push_back("announce rewind"); }
    void BeginRewind() override { heard.push_back("begin rewind"); }
    bool rewindPossible = true;
    std::vector<std::string> heard;
};

// An owner of another macro controller class, even one that could answer the page.
constexpr ZUN::TypeDescriptor kWreckOtherOwnerType{"WreckTestModeController", &ZUN::kCMacroControllerTypeDescriptor};
class WreckOtherOwner : public WreckRaceOwner {
public:
    const ZUN::TypeDescriptor& GetType() const override { return kWreckOtherOwnerType; }
};

} // namespace

TEST(WreckDialogController, ThePenaltyIsShownInWholeMinutes)
{
    struct Case {
        float seconds;
        const char* shown;
    } cases[] = {{150.0f, "2"}, {59.0f, "0"}, {60.0f, "1"}, {300.0f, "5"}, {0.0f, "0"}};
    for (const Case& c : cases) EXPECT_STREQ(WreckDialogController::PenaltyMinutes(c.seconds).c_str(), c.shown) << c.seconds;

    // The sample's damage configuration: a wrecked car costs 300 s under the rule.
    const std::string root = ZUN::GetInstallRoot();
    ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES "/"));
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
    DB::Database* db = DB::LoadGameDatabase(QEL_SAMPLE_FILES "/Data/DB/");
    GetXmlManager()->SetOptions(options);
    ASSERT_NE(db, nullptr);
    ASSERT_NE(DB::GetDamageConfig(), nullptr);
    {
        WreckRaceOwner race;
        ZUN::CXR_MetadataRegistryContext registry;
        WreckDialogController page(nullptr, &registry, nullptr, &race);
        EXPECT_STREQ(page.GetPenaltyText().c_str(),
                     WreckDialogController::PenaltyMinutes(DB::GetDamageConfig()->m_fWreckedVehiclePenalty).c_str());
        EXPECT_STREQ(page.GetPenaltyText().c_str(), "5");
    }
    DB::DestroyDatabase();
    ZUN::SetInstallRoot(root.c_str());
}

TEST(WreckDialogController, TheQuestionOffersTheRewindOnlyWhenOneMayStartAndIsAskedAgainOnNoAnswer)
{
    struct Case {
        bool raceOwner;
        bool rewindPossible;
        const char* dialog;
    } cases[] = {
        {true, true, "DLG_WRECK"},
        {true, false, "DLG_WRECK_NO_REWIND"},
        {false, true, "DLG_WRECK_NO_REWIND"},
    };
    for (const Case& c : cases) {
        RecordingFlow flow;
        WreckRaceOwner race;
        WreckOtherOwner other;
        race.rewindPossible = other.rewindPossible = c.rewindPossible;
        ZUN::CXR_MetadataRegistryContext registry;
        WreckDialogController page(nullptr, &registry, &flow,
                                   c.raceOwner ? static_cast<CMacroController*>(&race) : &other);
        EXPECT_EQ(flow.labels, std::vector<std::string>{c.dialog});
        page.SendEvent("CTRL_DIALOG_NO_ACTION", ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(flow.labels, (std::vector<std::string>{c.dialog, c.dialog}));
    }
    // Without a damage configuration the penalty reads 0.
    WreckRaceOwner race;
    ZUN::CXR_MetadataRegistryContext registry;
    WreckDialogController page(nullptr, &registry, nullptr, &race);
    EXPECT_STREQ(page.GetPenaltyText().c_str(), "0");
}

// In the game the page is built while its state enters, before the state's dialog helper is
// handed to it: once open, the page opens its question through the helper (the label alone
// reached no transition, and the question was never shown), and asks again on no answer.
TEST(WreckDialogController, TheOpenPageOpensItsQuestionThroughTheStatesDialogHelper)
{
    struct Case {
        bool rewindPossible;
        const char* dialog;
    } cases[] = {{true, "DLG_WRECK"}, {false, "DLG_WRECK_NO_REWIND"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        ScriptedMessageDispatcher dispatcher;
        DialogHelper helper;
        helper.SetDispatcher(&dispatcher);
        helper.SetDialog("DLG_WRECK", "DLG_WRECK");
        helper.SetDialog("DLG_WRECK_NO_REWIND", "DLG_WRECK_NO_REWIND");
        RecordingFlow flow;
        WreckRaceOwner race;
        race.rewindPossible = c.rewindPossible;
        ZUN::CXR_MetadataRegistryContext registry;
        WreckDialogController page(nullptr, &registry, &flow, &race);
        EXPECT_TRUE(dispatcher.GetRequests().empty()) << "no helper while the page is built";
        page.SetDialogHelper(&helper);
        page.OnActivate();
        ASSERT_EQ(dispatcher.GetRequests().size(), 1u);
        EXPECT_TRUE(dispatcher.GetRequests()[0].dialog.IsEqual(ZUN::CObjectId(c.dialog)));
        EXPECT_EQ(flow.labels, std::vector<std::string>{c.dialog}) << "the label is fired once, when built";
        helper.Close(); // the question closed without an answer
        page.SendEvent("CTRL_DIALOG_NO_ACTION", ZUN::GVariant(), ZUN::CObjectId());
        ASSERT_EQ(dispatcher.GetRequests().size(), 2u);
        EXPECT_TRUE(dispatcher.GetRequests()[1].dialog.IsEqual(ZUN::CObjectId(c.dialog)));
        EXPECT_EQ(flow.labels, (std::vector<std::string>{c.dialog, c.dialog}));
    }
}

TEST(WreckDialogController, EachAnswerTakesTheRaceItsWayOn)
{
    struct Case {
        const char* event;
        std::vector<std::string> heard;
        std::vector<std::string> labels; // after the question
    } cases[] = {
        {"CTRL_REWIND", {"leave pause", "announce rewind", "begin rewind"}, {"EXIT_REWIND"}},
        {"CTRL_RETIRE", {"exit retired"}, {"EXIT_RETIRE"}},
        {"CTRL_SUPER_RALLY_RETIRE", {"exit super rally rule"}, {"EXIT_SUPER_RALLY_RULE"}},
        {"BACK", {}, {}},
        {"ctrl_rewind", {}, {}},
    };
    for (const Case& c : cases) {
        for (const bool raceOwner : {true, false}) {
            RecordingFlow flow;
            WreckRaceOwner race;
            WreckOtherOwner other;
            ZUN::CXR_MetadataRegistryContext registry;
            WreckDialogController page(nullptr, &registry, &flow,
                                       raceOwner ? static_cast<CMacroController*>(&race) : &other);
            flow.labels.clear();
            page.SendEvent(c.event, ZUN::GVariant(), ZUN::CObjectId());
            if (raceOwner) {
                EXPECT_EQ(race.heard, c.heard) << c.event;
                EXPECT_EQ(flow.labels, c.labels) << c.event;
            } else {
                EXPECT_TRUE(other.heard.empty()) << c.event << ": nothing stored without the race owner";
                EXPECT_TRUE(flow.labels.empty()) << c.event << ": nothing fired without the race owner";
            }
        }
    }
}
