// The pause page over a race: each confirmed answer tells the race's macro controller how
// the race is left and fires the flow's way on; the page holds the race camera on its
// pause view while it is open; the race's four debug cheats are registered while it is
// open and run only while the cheats are on; the big logo is that of the rally raced, or of
// the rally holding a lone stage.
#include "game/menu/controllers/PauseDialogController.h"
#include "game/menu/controllers/InRaceOptionsController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MenuTestChoices.h"
#include "cmake/TestTempFolder.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/flow/machine/IPauseDialogHost.h"
#include "game/flow/machine/MacroController.h"
#include "CheatKeys.h"
#include "libs/db/CheatManager.h"
#include "fsm/LayerMessage.h"
#include "libs/genericlib/Publisher.h"
#include "libs/text/TextEntry.h"
#include "libs/db/Database.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

// A race macro controller that writes down what the page asks of it.
class PauseRaceOwner : public CMacroController, public IPauseDialogHost {
public:
    // The page recognises a race owner by this type descriptor. PauseOtherOwner below changes
    // nothing else and is turned down.
    const ZUN::TypeDescriptor& GetType() const override { return ZUN::kRaceMacroControllerTypeDescriptor; }
    void SetExitForced() override { heard.push_back("exit forced"); }
    void SetExitForcedToMain() override { heard.push_back("exit forced to main"); }
    void SetExitRetired() override { heard.push_back("exit retired"); }
    void ShowPauseCamera() override { heard.push_back("show camera"); }
    void HidePauseCamera() override { heard.push_back("hide camera"); }
    void CheatWinStage() override { heard.push_back("win stage"); }
    void CheatLoseStage() override { heard.push_back("lose stage"); }
    void CheatWinRally() override { heard.push_back("win rally"); }
    void CheatWinChampionship() override { heard.push_back("win championship"); }
    // All calls go into one list, so a test can check their order as well as whether they came,
    // for example that the camera is hidden last.
    std::vector<std::string> heard;
};

// An owner of another macro controller class, even one that could answer the page.
constexpr ZUN::TypeDescriptor kPauseOtherOwnerType{"PauseTestModeController", &ZUN::kCMacroControllerTypeDescriptor};
// It inherits every answer of the race owner and differs in its type alone, so a page that
// accepted any class with the right interface would fail the test that uses it.
class PauseOtherOwner : public PauseRaceOwner {
public:
    const ZUN::TypeDescriptor& GetType() const override { return kPauseOtherOwnerType; }
};

} // namespace

TEST(PauseDialogController, EachConfirmedAnswerSetsTheExitKindAndFiresItsLabel)
{
    // Events are compared with their case, so "confirm_retire" does nothing. Asking to retire
    // fires nothing either; the confirmed answer does. Both ways of leaving the race share one
    // label and differ in what the owner is told.
    struct Case {
        const char* event;
        std::vector<std::string> labels;
        std::vector<std::string> heard; // what the race owner hears between the camera's show and hide
    } cases[] = {
        {"CONFIRM_RETIRE", {"RETIRE_CONFIRMED"}, {"exit retired"}},
        {"CONFIRM_RESTART", {"RESTART_CONFIRMED"}, {}},
        {"CONFIRM_LEAVE_RACE", {"LEAVE_RACE_CONFIRMED"}, {"exit forced"}},
        {"CONFIRM_LEAVE_RACE_TO_MAIN", {"LEAVE_RACE_CONFIRMED"}, {"exit forced to main"}},
        {"CONFIRM_BACK_TO_MENU", {"BACK_TO_MENU_CONFIRMED"}, {}},
        {"RESUME", {"BACK"}, {}},
        {"OPTIONS", {"OPTIONS"}, {}},
        {"BACK", {}, {}},
        {"RETIRE", {}, {}},
        {"confirm_retire", {}, {}},
        {"SOMETHING_ELSE", {}, {}},
    };
    for (const Case& c : cases) {
        RecordingFlow flow;
        // Flow and owner are declared outside the inner block so that they outlive the page, which
        // still calls the owner to hide the camera when it is destroyed.
        PauseRaceOwner race;
        {
            ZUN::CXR_MetadataRegistryContext registry;
            PauseDialogController page(nullptr, &registry, &flow, &race);
            // The cast picks the owner's host base, since the object has two base classes and the
            // page keeps a pointer to this one.
            EXPECT_EQ(page.GetRaceOwner(), static_cast<IPauseDialogHost*>(&race));
            page.SendEvent(c.event, ZUN::GVariant(), ZUN::CObjectId());
        }
        // The expected list is framed by the camera calls: opening the page shows the pause camera
        // and closing it hides it, whatever the answer was. For "CONFIRM_RETIRE" it reads show
        // camera, exit retired, hide camera.
        std::vector<std::string> heard{"show camera"};
        heard.insert(heard.end(), c.heard.begin(), c.heard.end());
        heard.push_back("hide camera");
        EXPECT_EQ(flow.labels, c.labels) << c.event;
        EXPECT_EQ(race.heard, heard) << c.event;
    }
}

TEST(PauseDialogController, WithoutARaceOwnerTheWaysOutThroughItStoreAndFireNothing)
{
    // The three answers that must first tell the owner how the race ends fire no label without
    // one. Otherwise the flow would leave the race with no exit kind stored. Restart and back to
    // menu need no owner and still fire.
    struct Case {
        const char* event;
        std::vector<std::string> labels;
    } cases[] = {
        {"CONFIRM_RETIRE", {}},
        {"CONFIRM_LEAVE_RACE", {}},
        {"CONFIRM_LEAVE_RACE_TO_MAIN", {}},
        {"CONFIRM_RESTART", {"RESTART_CONFIRMED"}},
        {"CONFIRM_BACK_TO_MENU", {"BACK_TO_MENU_CONFIRMED"}},
    };
    for (const Case& c : cases) {
        RecordingFlow flow;
        PauseOtherOwner other;
        {
            ZUN::CXR_MetadataRegistryContext registry;
            PauseDialogController page(nullptr, &registry, &flow, &other);
            EXPECT_EQ(page.GetRaceOwner(), nullptr);
            page.SendEvent(c.event, ZUN::GVariant(), ZUN::CObjectId());
            // Unregister serves as a probe: it returns false when no cheat is registered under
            // that number, so the page has registered none.
            for (int32_t number = 0; number < PauseDialogController::kCheatCount; ++number)
                EXPECT_FALSE(CheatManager::GetInstance().Unregister(number)) << "no cheat without the race owner";
        }
        EXPECT_EQ(flow.labels, c.labels) << c.event;
        EXPECT_TRUE(other.heard.empty()) << c.event << ": the camera is not touched either";
    }
}

TEST(PauseDialogController, TheRaceCheatsRunWhileThePageIsOpenAndTheCheatsAreOn)
{
    // The installation folder is a setting of the whole process, so it is saved here and put back
    // at the end for the tests that follow.
    const std::string root = ZUN::GetInstallRoot();
    ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES "/"));
    CheatManager& cheats = CheatManager::GetInstance();
    CheatTest::CheatKeys keys;
    const auto press = [&](const char* key) { keys.Press(key); };
    PauseRaceOwner race;
    {
        ZUN::CXR_MetadataRegistryContext registry;
        PauseDialogController page(nullptr, &registry, nullptr, &race);
        // Opening the page has already written "show camera"; it is dropped so that the lists
        // below hold the cheats alone.
        race.heard.clear();
        press("1");
        EXPECT_TRUE(race.heard.empty()) << "the cheats are off";
        // The cheats stay off until this key is pressed, so the same "1" that did nothing a moment
        // ago now works. The assertion prints the load error in case the cheat data could not be
        // read.
        press("8");
        ASSERT_TRUE(cheats.AreCheatsOn()) << cheats.GetLoadError();
        for (const char* key : {"1", "2", "3", "4"}) press(key);
        EXPECT_EQ(race.heard, (std::vector<std::string>{"win stage", "lose stage", "win rally", "win championship"}));
        // Cleared before the block ends, so the one entry left afterwards is the call made by the
        // page's destructor.
        race.heard.clear();
    }
    EXPECT_EQ(race.heard, std::vector<std::string>{"hide camera"});
    race.heard.clear();
    // The cheats are still on here, so the keys stay silent because the page unregistered them on
    // closing. Without that, a key would call into a page that is gone.
    press("1");
    press("3");
    EXPECT_TRUE(race.heard.empty()) << "the page closed took its cheats away";
    for (int32_t number = 0; number < PauseDialogController::kCheatCount; ++number)
        EXPECT_FALSE(cheats.Unregister(number)) << number;
    press("9");
    // The cheat manager is one instance for the whole process, so typed input must not be left
    // over for the next test.
    cheats.ForgetInput();
    ZUN::SetInstallRoot(root.c_str());
}

TEST(PauseDialogController, TheLogoIsTheChosenRallysOrThatOfTheRallyHoldingTheStage)
{
    // The database is read from the installation: a folder of this test's own.
    const std::string root = ZUN::GetInstallRoot();
    // The lists are written into a folder of their own, so the test does not touch the sample
    // installation and knows exactly which rallies hold which stage.
    const std::string install = QelTest::TempFolder() + "pause-logo/";
    const std::string folder = install + "Data/DB/";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(ZUN::SetInstallRoot(install.c_str()));
    const auto write = [&](const char* name, const char* text) {
        // The stream is a temporary that closes at the end of the statement, so each list is
        // complete on disk before the database reads it.
        std::ofstream(folder + name, std::ios::binary) << "<?xml version=\"1.0\"?>\n" << text;
    };
    // STAGE_ONE is listed by RALLY_ONE below, while STAGE_ALONE belongs to no rally and so has no
    // logo to borrow.
    write("DB_Tracks.xml", "<Tracks><Track key=\"STAGE_ONE\"/><Track key=\"STAGE_ALONE\"/></Tracks>");
    write("DB_Rallies.xml", "<Rallies><Rally Key=\"RALLY_ONE\"><Stage>STAGE_ONE</Stage><LogoBig>OneBig.dds</LogoBig></Rally>"
                            "<Rally Key=\"RALLY_TWO\"><LogoBig>TwoBig.dds</LogoBig></Rally></Rallies>");
    write("DB_AvailableRallies.xml", "<AvailableRallies><Rally>RALLY_ONE</Rally><Rally>RALLY_TWO</Rally></AvailableRallies>");
    const uint32_t options = GetXmlManager()->GetOptions();
    // Parsing of XML text is needed for loading these lists alone. The earlier options come back
    // after the last one, because the manager is shared.
    GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
    DB::Database* db = DB::CreateDatabase(folder.c_str());
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->LoadList(db->m_TrackList, "DB_Tracks.xml"));
    EXPECT_TRUE(db->LoadList(db->m_RallyList, "DB_Rallies.xml"));
    EXPECT_TRUE(db->LoadList(db->m_AvailableRallies, "DB_AvailableRallies.xml"));
    GetXmlManager()->SetOptions(options);

    // A chosen rally wins over the stage: RALLY_TWO with STAGE_ONE shows TwoBig.dds. The stage's
    // rally is asked when none is chosen. An unknown rally gives no logo and does not fall back to
    // the stage.
    struct Case {
        const char* rally;
        const char* stage;
        const char* logo;
    } cases[] = {
        {"RALLY_TWO", "STAGE_ONE", "TwoBig.dds"},
        {"", "STAGE_ONE", "OneBig.dds"},
        {"", "STAGE_ALONE", ""},
        {"", "", ""},
        {"NO_SUCH_RALLY", "STAGE_ONE", ""},
    };
    for (const Case& c : cases) {
        MenuTestChoices choices;
        // An empty name gives a default-built id, which stands for "nothing chosen", instead of an
        // id made from the text.
        choices.SetRally(*c.rally ? ZUN::CObjectId(c.rally) : ZUN::CObjectId());
        choices.SetTrack(*c.stage ? ZUN::CObjectId(c.stage) : ZUN::CObjectId());
        PauseRaceOwner race;
        // The page gets at the player's choices through its owner, so they are registered before
        // the page is built. They are declared before the owner and therefore outlive it.
        race.RegisterModule(&choices);
        ZUN::CXR_MetadataRegistryContext registry;
        PauseDialogController page(nullptr, &registry, nullptr, &race);
        EXPECT_STREQ(page.GetRallyBigLogo(), c.logo) << c.rally << " " << c.stage;
    }
    // Without the player's choices the logo stays empty.
    PauseRaceOwner bare;
    ZUN::CXR_MetadataRegistryContext registry;
    PauseDialogController page(nullptr, &registry, nullptr, &bare);
    EXPECT_STREQ(page.GetRallyBigLogo(), "");
    DB::DestroyDatabase();
    ZUN::SetInstallRoot(root.c_str());
}

TEST(PauseDialogController, ADescriptionReachesTheNavBarAsItsLongDescriptionWhileTheMessageIsHandled)
{
    // Copies what it needs while the message is being handled. The long description is bound in
    // the registry for that time, so looking it up after SendEvent returned would be too late.
    struct Seen : LayerMessageObserver {
        void OnLayerMessage(const LayerMessage& message) override
        {
            ++count;
            sent = message;
            // Every step allows for absence: no registry, no binding or no literal text all end in
            // an empty string, which then fails the comparison instead of crashing the test.
            const ZUN::RegistryBinding* bound = message.registry ? message.registry->Find("LongDescription") : nullptr;
            const auto* text = bound ? static_cast<const TextLib::TextEntry*>(bound->pObject) : nullptr;
            literal = text && text->HasLiteralText() ? std::u16string(text->GetLiteralText().c_str()) : u"";
        }
        int count = 0;
        LayerMessage sent;
        std::u16string literal;
    } seen;
    ZUN::CXR_MetadataRegistryContext registry;
    PauseDialogController page(nullptr, &registry, nullptr, nullptr);
    SubscriberHelper<LayerMessageObserver> link(&seen);
    // The observer must be linked before the event is sent. The link is declared last, so it is
    // taken down before the page and the observer it joins.
    link.SetPublisher(&page.GetPublisher());
    page.SendEvent("DESCRIPTION_CHANGED_REQUEST", ZUN::GVariant::FromWideText(u"Retire from the event"), ZUN::CObjectId());
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.sent.message, ZUN::CObjectId("DESCRIPTION_CHANGED"));
    EXPECT_EQ(seen.sent.target, ZUN::CObjectId("NavBarLayer"));
    EXPECT_EQ(seen.sent.sender, ZUN::CObjectId("PauseDialogController"));
    EXPECT_STREQ(seen.sent.name, "LongDescription");
    EXPECT_EQ(seen.literal, u"Retire from the event");
    // The count of 1 from the first request has to stay: a value that is not text sends no message
    // at all, not even one with an empty description.
    page.SendEvent("DESCRIPTION_CHANGED_REQUEST", ZUN::GVariant::FromInt(3), ZUN::CObjectId());
    EXPECT_EQ(seen.count, 1) << "a number names no text";
}

// The in-race options reached from the pause page: their way back ("CLOSE") returns to the
// pause page by a label of its own, not by "BACK" (which would resume the race under the
// pause page); their vibration answers fire nothing.
TEST(InRaceOptionsController, ItsWayBackFiresItsOwnLabelAndTheVibrationAnswersNone)
{
    // Just the exact "CLOSE" fires a label; the lower-case form and "BACK" do not. The vibration
    // answers are listed to show that they do not move the flow.
    const struct Case {
        const char* event;
        std::vector<std::string> labels;
    } cases[] = {
        {"CLOSE", {"OPTIONS_BACK"}}, {"close", {}},        {"BACK", {}},
        {"CONFIRM_VIBRATION", {}},   {"VIBRATION_NO", {}}, {"OTHER", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // A new flow for each case keeps the labels of one event from counting towards the next.
        RecordingFlow flow;
        ZUN::CXR_MetadataRegistryContext registry;
        InRaceOptionsController page(nullptr, &registry, &flow, nullptr);
        page.SendEvent(c.event, ZUN::GVariant(), ZUN::CObjectId());
        EXPECT_EQ(flow.labels, c.labels);
    }
}
