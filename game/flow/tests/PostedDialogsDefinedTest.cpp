// Every dialog the game posts is one the sample defines: the ids the code posts (its dialog
// constants, the login module's dialog for every login result, the dialog states of the
// menu flows' data) each have a definition in the sample's dialog files whose main text and
// button texts the sample's texts give, and which the player can answer (a button) where it
// is a message dialog. The reasons the online error, upload and download dialogs show
// (their "errortext") are texts of the sample as well. A dialog without a definition shows
// its id's hash and, without answers, no button at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/careerpages/CareerShopBuyController.h"
#include "game/dialogs/DialogManager.h"
#include "game/flow/modes/PhantomUploadFlowHelper.h"
#include "game/flow/modules/OnlineErrorModule.h"
#include "game/flow/states/CheckOnlineLoginState.h"
#include "game/flow/states/InternalPlayerInfoDialogState.h"
#include "game/menu/controllers/WreckDialogController.h"
#include "game/online/controllers/OL_CreateMatchController.h"
#include "game/online/controllers/OL_LeaderboardGhostController.h"
#include "game/online/controllers/QuickSSSHelper.h"
#include "game/online/controllers/ResultsProceedHelper.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "game/online/dialogs/OL_ChatDialog.h"
#include "game/online/dialogs/PlayerInfoDialogHelper.h"
#include "game/online/views/CXR_ZVOLLobbyBase.h"
#include "game/online/views/OL_LeaderboardGhostView.h"
#include "game/online/views/OL_MainView.h"
#include "libs/onlinelib/LoginModule.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/String.h"

namespace {

const std::filesystem::path kFiles = QEL_SAMPLE_FILES;

// Every text the sample's text sources give a value ("KEY = value", comments skipped).
std::map<std::string, std::string> SampleTexts()
{
    std::map<std::string, std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(kFiles / "Menu" / "Text")) {
        if (entry.path().filename().string().find(".ztd.txt") == std::string::npos) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            const size_t equals = line.find(" = ");
            if (equals == std::string::npos) continue;
            texts.emplace(line.substr(0, equals), line.substr(equals + 3));
        }
    }
    return texts;
}

// The dialog ids the menu flows' dialog states post: the second of each "Dialog" property's
// label and dialog pairs in the sample's flow descriptions.
std::set<std::string> FlowDialogIds()
{
    std::set<std::string> ids;
    const std::regex property(R"re(Name="Dialog" Value="([^"]*)")re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kFiles / "Data" / "FSM")) {
        if (entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), property); it != std::sregex_iterator(); ++it) {
            const std::string pair = (*it)[1];
            const size_t comma = pair.find(',');
            if (comma != std::string::npos) ids.insert(pair.substr(comma + 1));
        }
    }
    return ids;
}

struct PostedDialogsDefined : testing::Test {
    DialogManager manager;
    std::map<std::string, std::string> texts = SampleTexts();
    std::string previousRoot;

    void SetUp() override
    {
        previousRoot = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot(kFiles.string().c_str());
        // The sources themselves, as the sample's build reads them.
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        for (const char* file : {"Data\\SaveDialogs.xml", "Data\\OLDialogs.xml", "Data\\GenericDialogs.xml"}) {
            std::string notes;
            EXPECT_TRUE(manager.LoadDialogDefinitions(file, &notes)) << notes;
        }
        GetXmlManager()->SetOptions(options);
    }
    void TearDown() override { ZUN::SetInstallRoot(previousRoot.c_str()); }

    // The sample's text of an entry's id; empty when it has none.
    std::string Text(const TextLib::TextEntry& entry) const
    {
        for (const auto& [key, value] : texts)
            if (ZUN::CObjectId(std::string_view(key)).IsEqual(entry.GetId())) return value;
        return "";
    }
    // Why the sample's definition of `id` cannot be shown with its texts and answered;
    // empty when it can.
    std::string Fault(const std::string& id) const
    {
        const DialogManager::DialogDefinition* definition = manager.FindDefinition(ZUN::CObjectId(std::string_view(id)));
        if (!definition) return id + ": no definition";
        const DialogInfo& info = definition->description;
        // The families of their own (keyboard, chat, the online pages' waits) fill their movie
        // themselves; a message dialog shows its main text and answers.
        if (info.m_szFamily != "generic") return "";
        if (info.m_oMainText.GetId().IsEmpty() || Text(info.m_oMainText).empty()) return id + ": no main text";
        if (info.GetChoiceCount() == 0) return id + ": no button to answer it";
        for (size_t i = 0; i < info.GetChoiceCount(); ++i)
            if (Text(info.m_aChoices[i].m_oText).empty()) return id + ": button " + std::to_string(i) + " has no text";
        return "";
    }
};

} // namespace

TEST_F(PostedDialogsDefined, EveryDialogTheCodePostsIsDefinedWithItsTextsAndAnswers)
{
    std::set<std::string> posted = {
        "QuitDialog", // the window's close
        OnlineErrorModule::kErrorDialog,
        CheckOnlineLoginState::kPleaseWaitDialog,
        InternalPlayerInfoDialogState::kDialog,
        PhantomUploadFlowHelper::kCancelDialog,
        PhantomUploadFlowHelper::kErrorDialog,
        CXR_OLBaseViewHelper::kPleaseWaitDialog,
        CXR_OLBaseViewHelper::kDropDownDialog,
        CXR_OLBaseViewHelper::kPlayerMenuDialog,
        CXR_OLBaseViewHelper::kVotingCountdownDialog,
        OL_MainView::kNoRoomDialog,
        OL_LeaderboardGhostController::kDownloadDialog,
        OL_LeaderboardGhostController::kMismatchDialog,
        OL_LeaderboardGhostController::kErrorDialogId,
        ResultsProceedHelper::kRematchDialog,
        OL_CreateMatchController::kNoPrivilegeDialog,
        QuickSSSHelper::kNoRoomDialog,
        QuickSSSHelper::kNoPrivilegeDialog,
        PlayerInfoDialogHelper::kDialog,
        OL_ChatDialog::kDialogId,
        OL_LeaderboardGhostView::kConfirmDialog,
        OL_LeaderboardGhostView::kCarInfoDialog,
        CXR_ZVOLLobbyBase::kLeaveDialog,
        CXR_ZVOLLobbyBase::kKickDialog,
        CXR_ZVOLLobbyBase::kInfoDialog,
        WreckDialogController::kDialogWithRewind,
        WreckDialogController::kDialogWithoutRewind,
        "DIALOG_IMG_UPLOAD", // the photo share's upload
    };
    // The login module's dialog of every login result, generic or not.
    const ONLINE::LoginModule login;
    for (int32_t code = -1100; code <= 10; ++code)
        for (bool generic : {true, false}) posted.insert(login.GetErrorDialogId(code, generic));
    for (const std::string& id : FlowDialogIds())
        if (id != "VirtualKeyboard") posted.insert(id); // the keyboard is no definition of the files
    // The walk reached the dialogs the player met without a definition.
    for (const char* known : {"DIALOG_OL_CONF_PROFILE", "ONLINE_NO_ROOM_FOUND", "DLG_WRECK", "DLG_CAREER_CONFIRM_BUY"})
        EXPECT_TRUE(posted.count(known)) << known;
    std::vector<std::string> faults;
    for (const std::string& id : posted)
        if (std::string fault = Fault(id); !fault.empty()) faults.push_back(fault);
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

TEST_F(PostedDialogsDefined, EveryReasonAnErrorDialogShowsIsASampleText)
{
    std::set<std::string> reasons;
    const ONLINE::LoginModule login;
    for (int32_t code = -1100; code <= 10; ++code)
        for (bool generic : {true, false}) reasons.insert(login.GetErrorDialogId(code, generic));
    for (int32_t code = -2; code <= 40; ++code) {
        reasons.insert(PhantomUploadFlowHelper::GetUploadErrorText(code));
        reasons.insert(OL_LeaderboardGhostController::GetDownloadErrorText(code));
        for (int32_t subcode = -1; subcode <= 30; ++subcode)
            for (int mask = 0; mask < 16; ++mask) {
                OnlineErrorModule::Situation situation;
                situation.hasSession = mask & 1;
                situation.isHost = mask & 2;
                situation.inRace = mask & 4;
                situation.onlineMode = mask & 8 ? 1 : 0;
                if (const char* text = OnlineErrorModule::DialogText(code, subcode, situation)) reasons.insert(text);
            }
    }
    // The photo pages' and the photo sharing's reasons.
    for (const char* reason : {"DIALOG_OL_PICT_ERROR", "DIALOG_OL_PICT_FULL", "DIALOG_OL_PICT_LOAD_ERROR",
                               "DIALOG_OL_PICT_QUALITY", "DIALOG_OL_PICT_TWICE", "DIALOG_OL_PICT_UPLOAD_ERROR",
                               "DIALOG_OL_PICT_UPLOAD_TIMEOUT", "DIALOG_PHOTO_ERROR_OFFENSIVE_CONTENT",
                               "DIALOG_PHOTO_UPLOAD_ERROR_CHECKSUM", "DIALOG_PICTURE_NO_PRIV"})
        reasons.insert(reason);
    std::vector<std::string> missing;
    for (const std::string& reason : reasons)
        if (!texts.count(reason) || texts.at(reason).empty()) missing.push_back(reason);
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
    // The error dialogs put the reason in their main text.
    for (const char* dialog : {OnlineErrorModule::kErrorDialog, PhantomUploadFlowHelper::kErrorDialog}) {
        const DialogManager::DialogDefinition* definition = manager.FindDefinition(ZUN::CObjectId(dialog));
        ASSERT_NE(nullptr, definition) << dialog;
        EXPECT_NE(Text(definition->description.m_oMainText).find("%%errortext%%"), std::string::npos) << dialog;
    }
}
