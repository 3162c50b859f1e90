// The ghost leaderboard page's dialogs: which dialog each operation posts with which answers
// and texts, the phase it leaves, and what happens when the page's dialogs are unavailable.
#include "game/online/controllers/OL_LeaderboardGhostController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/dialogs/ScriptedMessageDispatcher.h"

namespace leaderboard_ghost_test {

using Controller = OL_LeaderboardGhostController;

std::string Param(const ScriptedMessageDispatcher::Request& r, const char* name)
{
    for (const auto& p : r.params)
        if (p.first == name) return p.second.GetStringRef();
    return "<none>";
}

// The same search for parameters kept as wide strings, which is how the mismatch dialog gets its
// two times.
std::u16string WideParam(const ScriptedMessageDispatcher::Request& r, const char* name)
{
    for (const auto& p : r.params)
        if (p.first == name) return p.second.GetWStringRef();
    return u"<none>";
}

// The controller gets a real dispatcher but null for its four other collaborators, so these tests
// reach the dialogs, the phases and the request it stores, and no labels are fired.
class LeaderboardGhostDialogs : public ::testing::Test {
protected:
    // The functions capture the fixture and read usable and answer when they are called. A test
    // can therefore change either one at any moment without calling SetOnline again.
    void SetUp() override
    {
        Controller::Online online;
        online.isServiceUsable = [this] { return usable; };
        // Code 5 has a text of its own so that a test can tell whether the code it gave reached
        // this function: any other code would come back as DIALOG_OL_GENERIC.
        online.errorText = [](int32_t code) { return code == 5 ? "DIALOG_OL_SERVICE_DOWN" : "DIALOG_OL_GENERIC"; };
        // The controller reads the result as a state: 1 means the transfer is running, while a
        // code such as 15 is shown as an error at once.
        online.startDownload = [this](NET::GameClipData& clip) {
            asked.push_back(clip.fileId);
            return answer;
        };
        controller.SetOnline(std::move(online));
    }
    // Needs at least one posted request, because back() on an empty list is undefined. Tests that
    // may have posted nothing check the list itself instead.
    const ScriptedMessageDispatcher::Request& Last() const { return dialogs.GetRequests().back(); }

    bool usable = true;
    int32_t answer = 1;
    std::vector<int32_t> asked;
    ScriptedMessageDispatcher dialogs;
    // Declared after the dispatcher on purpose. Members are destroyed in reverse order, and a
    // controller closes its open dialogs when it goes away, so the dispatcher must still exist
    // then.
    Controller controller{nullptr, nullptr, nullptr, nullptr, &dialogs};
};

TEST_F(LeaderboardGhostDialogs, EachTransferCodeShowsItsText)
{
    // 14 and 15 share one text. 19 and 0 stand for the codes that fall back to the general error
    // text; 0 has no text of its own here although a poll answering 0 means the transfer has
    // finished.
    const std::pair<int32_t, const char*> cases[] = {
        {7, "DIALOG_OL_CLIP_NOT_AVAIL"},   {14, "DIALOG_OL_CLIP_NO_LOGIN"}, {15, "DIALOG_OL_CLIP_NO_LOGIN"},
        {16, "DIALOG_OL_CLIP_NO_PRIV"},    {17, "DIALOG_OL_CLIP_FRIEND_ONLY"}, {18, "DIALOG_OL_CLIP_TIMEOUT"},
        {19, "DIALOG_OL_CLIP_ERROR"},      {0, "DIALOG_OL_CLIP_ERROR"},
    };
    // One controller goes through all the cases, so from the second round on there is an earlier
    // error dialog still open. That is what gives the open count of 1 below its meaning.
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        controller.ShowDownloadError(code);
        const auto& posted = Last();
        EXPECT_TRUE(posted.dialog.EqualsName("OL_DIALOG_ERROR"));
        EXPECT_EQ(Param(posted, "errortext"), text);
        // An ASSERT, because the next line indexes the first answer and would read past an empty
        // list.
        ASSERT_EQ(posted.expected.size(), 1u);
        EXPECT_TRUE(posted.expected[0].EqualsName("OK"));
        EXPECT_EQ(controller.GetPhase(), Controller::kErrorDialog);
        EXPECT_EQ(dialogs.GetOpenCount(), 1u) << "the previous dialog is closed first";
    }
}

TEST_F(LeaderboardGhostDialogs, AStartedDownloadPostsTheDownloadDialogAndEntersPhase0)
{
    // The arguments are the file, the player, the row's value and an extra number. The player id
    // needs 37 bits, so a cut to 32 bits anywhere on the way would give 0x22334455 and fail the
    // check below.
    controller.StartGhostDownload(4242, 0x1122334455ull, 987654321, 77);
    ASSERT_EQ(dialogs.GetRequests().size(), 1u);
    EXPECT_TRUE(Last().dialog.EqualsName("OL_DIALOG_GHOST_DOWNLOAD"));
    // No expected answers and no parameters: unlike the error dialog, this one is posted without
    // an OK to wait for.
    EXPECT_TRUE(Last().expected.empty());
    EXPECT_TRUE(Last().params.empty());
    EXPECT_EQ(asked, (std::vector<int32_t>{4242}));
    EXPECT_EQ(controller.GetClipRequest().id, 0x1122334455ull);
    EXPECT_EQ(controller.GetClipRequest().value, 987654321);
    EXPECT_EQ(controller.GetClipRequest().extra.GetInt32(), 77);
    // The receiving buffer has its full size as soon as the download starts, before any byte has
    // arrived.
    EXPECT_EQ(controller.GetClipRequest().clip.GetSize(), Controller::kClipBytes);
    EXPECT_EQ(controller.GetPhase(), Controller::kDownloading);
    EXPECT_TRUE(controller.IsDialogOpen());
}

TEST_F(LeaderboardGhostDialogs, ADownloadThatDoesNotStartShowsItsErrorAtOnce)
{
    // Any start result other than 1 would do to refuse the download; 15 is used because its text
    // differs from the general one, which shows that the code itself is passed on.
    answer = 15;
    controller.StartGhostDownload(4242, 1, 2, 3);
    // Two requests, because the download dialog is posted before the transfer is asked to start.
    // The refusal then closes it and posts the error.
    ASSERT_EQ(dialogs.GetRequests().size(), 2u);
    EXPECT_FALSE(dialogs.GetRequests()[0].open) << "the download dialog closes";
    EXPECT_TRUE(Last().dialog.EqualsName("OL_DIALOG_ERROR"));
    EXPECT_EQ(Param(Last(), "errortext"), "DIALOG_OL_CLIP_NO_LOGIN");
    EXPECT_EQ(controller.GetPhase(), Controller::kErrorDialog);
}

TEST_F(LeaderboardGhostDialogs, ErrorsWhileUnavailablePostNothingButSetThePhase)
{
    // From here the controller may not post dialogs, yet the phase must still change, since the
    // frame update goes by the phase.
    usable = false;
    controller.ShowDownloadError(15);
    EXPECT_EQ(controller.GetPhase(), Controller::kErrorDialog);
    // With the service usable the same call leaves kServiceErrorDialog. While unavailable it ends
    // in the network error phase instead.
    controller.ShowServiceError(5);
    EXPECT_EQ(controller.GetPhase(), Controller::kNetworkErrorDialog);
    // Back to idle first, otherwise the phase left by the service error would satisfy the next
    // check even if ShowNetworkError did nothing.
    controller.SetPhase(Controller::kIdle);
    controller.ShowNetworkError();
    EXPECT_EQ(controller.GetPhase(), Controller::kNetworkErrorDialog);
    EXPECT_TRUE(controller.HasNetworkError());
    EXPECT_TRUE(dialogs.GetRequests().empty());

    // In its ghost-download state the page shows them whatever the service.
    controller.SetGhostDownloadState(true);
    // usable is still false here, so the availability comes from the ghost-download state alone.
    EXPECT_TRUE(controller.IsAvailable());
    controller.ShowDownloadError(19);
    // The first request of the whole test: the three errors before it left no trace in the
    // dispatcher.
    EXPECT_EQ(dialogs.GetRequests().size(), 1u);
}

TEST_F(LeaderboardGhostDialogs, ServiceAndNetworkErrorsUseTheSecondHolder)
{
    controller.ShowServiceError(5);
    EXPECT_EQ(Param(Last(), "errortext"), "DIALOG_OL_SERVICE_DOWN");
    EXPECT_EQ(controller.GetPhase(), Controller::kServiceErrorDialog);
    // Service and network errors live in the login dialog's holder, apart from the download and
    // error dialogs. The two checks together show which holder was filled.
    EXPECT_TRUE(controller.IsLoginDialogOpen());
    EXPECT_FALSE(controller.IsDialogOpen());
    EXPECT_FALSE(controller.HasNetworkError());
    controller.ShowNetworkError();
    EXPECT_EQ(Param(Last(), "errortext"), "DIALOG_OL_NETWORK_ERROR");
    EXPECT_TRUE(Last().dialog.EqualsName("OL_DIALOG_ERROR"));
    EXPECT_EQ(controller.GetPhase(), Controller::kNetworkErrorDialog);
    EXPECT_TRUE(controller.HasNetworkError());
    // The service error was still open when the network error came. Both use the same holder, so
    // the new one replaces the old and one dialog stays open.
    EXPECT_EQ(dialogs.GetOpenCount(), 1u);
}

TEST_F(LeaderboardGhostDialogs, AClipOfAnotherTimeAsksWithBothTimes)
{
    // Starts a download first so that its dialog is open, which lets the last check show that the
    // question closes it.
    controller.StartGhostDownload(1, 2, 3, 4);
    // The first time becomes "rtime" and the second "ctime". 95.25 s is 1 minute and 35.25 s, so
    // "01:35.250"; 61.5 s gives "01:01.500". Both values are exact in a float, so the milliseconds
    // don't depend on rounding.
    controller.AskClipMismatch(95.25f, 61.5f);
    const auto& posted = Last();
    EXPECT_TRUE(posted.dialog.EqualsName("DOWNLOAD_CLIP_NOT_MATCH"));
    ASSERT_EQ(posted.expected.size(), 2u);
    EXPECT_TRUE(posted.expected[0].EqualsName("YES"));
    EXPECT_TRUE(posted.expected[1].EqualsName("NO"));
    EXPECT_EQ(WideParam(posted, "rtime"), u"01:35.250");
    EXPECT_EQ(WideParam(posted, "ctime"), u"01:01.500");
    EXPECT_EQ(controller.GetPhase(), Controller::kAsking);
    EXPECT_EQ(dialogs.GetOpenCount(), 1u) << "the download dialog was closed first";
}

TEST_F(LeaderboardGhostDialogs, AControllerGoingAwayClosesItsDialogs)
{
    {
        // A second controller in a scope of its own, so that its destructor runs before the last
        // check. The fixture's controller posts nothing here, and the counts belong to this one
        // alone.
        Controller gone(nullptr, nullptr, nullptr, nullptr, &dialogs);
        Controller::Online online;
        online.isServiceUsable = [] { return true; };
        gone.SetOnline(std::move(online));
        gone.ShowDownloadError(7);
        gone.ShowNetworkError();
        // The download error and the network error are in different holders, so neither closes the
        // other. The destructor has to close both.
        EXPECT_EQ(dialogs.GetOpenCount(), 2u);
    }
    EXPECT_EQ(dialogs.GetOpenCount(), 0u);
}

} // namespace leaderboard_ghost_test

namespace leaderboard_ghost_download_test {

using Controller = OL_LeaderboardGhostController;
using GameData::PhantomDataSlots;
using ZUN::CObjectId;

// The default stage of GhostRun and the stage Download asks for. A test that wants a clip of the
// wrong stage has to name another one.
const CObjectId kStage("TRACK_TEST_DOWN");
// Wider than 32 bits, so that an id cut on its way to the game mode would not compare equal.
constexpr uint64_t kRowPlayer = 0x5566778899ull;

// The labels the page fires.
struct Labels : IFSMTransitionHandler {
    // Keeps the labels in the order they were fired, so a comparison with a whole list also
    // catches a label fired twice.
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
    std::vector<std::string> fired;
};

// Builds a finished, used header that the page accepts as a ghost when the stage matches and the
// time is above 30 s. The pilot name is not set; the page gives the saved ghost its own.
PhantomDataSlots::Header GhostRun(float seconds, const CObjectId& track = kStage)
{
    PhantomDataSlots::Header h;
    h.VehicleResults.fRaceTime = seconds;
    h.VehicleResults.bFinish = true;
    h.TrackHash = track;
    h.DriverHash = CObjectId("DRIVER_A");
    h.VehicleHash = CObjectId("CAR_A");
    h.m_bUsed = true;
    // Computed last, from the filled header. A field changed after this line could leave a
    // checksum that no longer fits the header.
    h.Checksum = h.ComputeChecksum();
    return h;
}

// A page whose transfer and game mode are scripted: the test decides what the transfer
// answers and sees what the page asks of the mode.
class GhostDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        Controller::Online online;
        online.isServiceUsable = [this] { return usable; };
        // The start succeeds in all these tests; the outcome is decided later by what the poll
        // answers.
        online.startDownload = [](NET::GameClipData&) { return 1; };
        // Answers with the transfer member at the moment of the poll: 1 keeps the download
        // running, 0 ends it well and other codes end it without a clip.
        online.pollDownload = [this] {
            NET::GameClipHelperResult r;
            r.state = transfer;
            return r;
        };
        online.cancelDownload = [this] { ++cancels; };
        controller.SetOnline(std::move(online));
        Controller::Game game;
        // Records the operation without running it, so a save doesn't end by itself. The test
        // plays its end by firing a label on the save delegate.
        game.runSave = [this](const Controller::SaveOperation& op) { saves.push_back(op); };
        // Keeps a copy of the name and the checksum instead of the pointer and the reference, so
        // the later checks don't depend on how long the page keeps them.
        game.handOnlineGhost = [this](int32_t slot, const char16_t* name, const PhantomDataSlots::Slot& ghost,
                                      uint64_t player) {
            handed.push_back({slot, std::u16string(name), ghost.header.Checksum, player});
        };
        game.registerOpponent = [this](const CObjectId& participant, uint64_t id) {
            opponents.push_back({participant, id});
        };
        game.isOpponentReady = [this] { return opponentReady; };
        // The whole sequence is kept, not the last value, so that {true, false} proves one set and
        // one clear.
        game.setDownloadMark = [this](bool on) { marks.push_back(on); };
        controller.SetGame(std::move(game));
    }
    // The row chosen and its clip arrived in the page's buffer as the service sends it.
    void Download(const PhantomDataSlots::Header& clip, float rowTime)
    {
        // Goes first, as the copy below writes into the page's buffer without a bounds check and
        // needs the room to be there.
        controller.BeginDownload(kStage, 4242, kRowPlayer, 1234, rowTime);
        GameData::DownloadedGhostReader writer;
        // 2000 bytes of 9 stand for the recording, a value the tests can look up again in the
        // saved slot.
        const std::vector<uint8_t> bytes = writer.Write(clip, std::vector<uint8_t>(2000, 9));
        // A failed ASSERT in a helper leaves the helper and not the calling test, which would
        // carry on with an empty clip and fail further down as well.
        ASSERT_FALSE(bytes.empty());
        std::copy(bytes.begin(), bytes.end(), controller.GetClipBuffer().begin());
        // The buffer is larger than the clip, so the page needs the number of bytes that belong to
        // it.
        controller.GetClip().clipSize = int32_t(bytes.size());
    }
    // Frames until the page leaves the phase (at most 5).
    void StepOut(int32_t phase)
    {
        // The bound turns a phase that is not left into a failed check in the test instead of an
        // endless loop.
        for (int32_t i = 0; i < 5 && controller.GetPhase() == phase; ++i) controller.Update(0.016f);
    }
    // Goes through the whole list, because the dispatcher keeps closed requests too and the open
    // one need not be the last.
    bool OpenDialog(const char* id) const
    {
        for (const auto& r : dialogs.GetRequests())
            if (r.open && r.dialog.EqualsName(id)) return true;
        return false;
    }

    struct Handed {
        int32_t slot;
        std::u16string name;
        uint64_t checksum;
        uint64_t player;
    };
    bool usable = true;
    int32_t transfer = 1;
    int32_t cancels = 0;
    bool opponentReady = false;
    std::vector<Controller::SaveOperation> saves;
    std::vector<Handed> handed;
    std::vector<std::pair<CObjectId, uint64_t>> opponents;
    std::vector<bool> marks;
    ScriptedMessageDispatcher dialogs;
    Labels labels;
    // Comes after the dispatcher, the labels and the recorded lists, which the controller uses or
    // its functions write to, so that they outlive its destructor.
    Controller controller{nullptr, nullptr, &labels, nullptr, &dialogs};
};

TEST_F(GhostDownload, AReceivedClipOfTheRowsTimeIsSavedAsTheOnlineGhostAndTheDownloadCompletes)
{
    const PhantomDataSlots::Header clip = GhostRun(95.25f);
    // The row says 95.27 s and the clip 95.25 s, 0.02 s apart: different on purpose, but inside
    // the tolerance.
    Download(clip, 95.27f);
    EXPECT_EQ(controller.GetPhase(), Controller::kDownloading);
    EXPECT_EQ(marks, (std::vector<bool>{true}));
    EXPECT_EQ(controller.GetSaveDelegate().GetStage(), kStage);
    controller.Update(0.016f);
    EXPECT_EQ(controller.GetPhase(), Controller::kDownloading) << "1: the transfer runs";
    // 0 is the finished state. From here each Update moves one phase on: kReceived, kSaving,
    // kSaveRunning.
    transfer = 0;
    controller.Update(0.016f);
    EXPECT_EQ(controller.GetPhase(), Controller::kReceived);
    controller.Update(0.016f);
    EXPECT_EQ(controller.GetPhase(), Controller::kSaving) << "within 0.05 s of the row: no question";
    controller.Update(0.016f);
    EXPECT_EQ(controller.GetPhase(), Controller::kSaveRunning);
    EXPECT_EQ(controller.GetSaveDelegate().GetMode(), Controller::SaveGameDelegate::kSavingGhost);

    // The online slot holds the clip under the online ghost name (no dictionary here: "_").
    const PhantomDataSlots::Slot* slot = controller.GetGhostSlots().GetSlot(Controller::kOnlineSlot);
    // An ASSERT, since the slot is dereferenced in the lines that follow.
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->header.Checksum, clip.Checksum);
    EXPECT_EQ(std::u16string(slot->header.PilotName), u"_");
    // The last of the 2000 recorded bytes, so a recording cut short on its way into the slot would
    // show.
    EXPECT_EQ(slot->recording[1999], 9u);
    EXPECT_TRUE(controller.GetGhostSlots().IsChanged());
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].slot, 1);
    EXPECT_EQ(handed[0].name, u"_");
    EXPECT_EQ(handed[0].checksum, clip.Checksum);
    EXPECT_EQ(handed[0].player, kRowPlayer);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_TRUE(saves[0].package.EqualsName("Phantom"));
    EXPECT_TRUE(saves[0].flow.EqualsName("AutoSaveFlow"));
    EXPECT_TRUE(saves[0].helper.EqualsName("PhantomHelper"));
    EXPECT_TRUE(saves[0].key.EqualsName("ForceOnline"));

    // The save state ends well: the download dialog closes and the page says so once.
    EXPECT_TRUE(OpenDialog(Controller::kDownloadDialog));
    // Plays the end of the save state. It goes through the delegate and not the page's label
    // handler, because the delegate knows which operation was running.
    controller.GetSaveDelegate().FireLabel("PROCEED_MC");
    EXPECT_EQ(controller.GetPhase(), Controller::kDone);
    EXPECT_FALSE(OpenDialog(Controller::kDownloadDialog));
    EXPECT_EQ(controller.GetSaveDelegate().GetMode(), Controller::SaveGameDelegate::kIdleMode);
    EXPECT_EQ(marks, (std::vector<bool>{true, false}));
    // Two frames but one label: the first fires it and the second must not fire it again.
    controller.Update(0.016f);
    controller.Update(0.016f);
    EXPECT_EQ(labels.fired, (std::vector<std::string>{"DOWNLOAD_COMPLETED"}));
    EXPECT_EQ(controller.GetPhase(), Controller::kIdle);
}

TEST_F(GhostDownload, TheTransfersEndDecidesBetweenIdleAndItsErrorAndOnlyCriticalCodesLeaveThePage)
{
    struct Case {
        int32_t code;
        const char* text; // null: no error dialog
        std::vector<std::string> labels;
    };
    // Code 2 ends the download silently. 3 has no text of its own and gets the general one, like
    // 19 and 21, but those two also send the page a label after the OK.
    const Case cases[] = {
        {2, nullptr, {}},
        {7, "DIALOG_OL_CLIP_NOT_AVAIL", {}},
        {18, "DIALOG_OL_CLIP_TIMEOUT", {}},
        {3, "DIALOG_OL_CLIP_ERROR", {}},
        {19, "DIALOG_OL_CLIP_ERROR", {"OL_DOWNLOAD_ERROR"}},
        {21, "DIALOG_OL_CLIP_ERROR", {"OL_DOWNLOAD_ERROR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The page and its recorders live through all the cases, so the labels and marks of the
        // previous one have to go.
        labels.fired.clear();
        marks.clear();
        transfer = 1;
        Download(GhostRun(95.25f), 95.25f);
        transfer = c.code;
        controller.Update(0.016f);
        EXPECT_FALSE(OpenDialog(Controller::kDownloadDialog));
        if (!c.text) {
            EXPECT_EQ(controller.GetPhase(), Controller::kIdle);
            // The mark must be cleared on the silent way out too, not just after a save. There is
            // no dialog to answer, so the case ends here.
            EXPECT_EQ(marks, (std::vector<bool>{true, false}));
            continue;
        }
        ASSERT_EQ(controller.GetPhase(), Controller::kErrorDialog);
        EXPECT_TRUE(OpenDialog(Controller::kErrorDialogId));
        EXPECT_EQ(dialogs.GetRequests().back().params[0].second.GetStringRef(), c.text);
        controller.Update(0.016f);
        EXPECT_EQ(controller.GetPhase(), Controller::kErrorDialog) << "waits for OK";
        // Puts the answer straight into the holder the page reads, which stands in for the
        // dispatcher delivering it.
        controller.GetResponse().SetResponse(CObjectId("OK"), ZUN::GVariant());
        controller.Update(0.016f);
        EXPECT_EQ(controller.GetPhase(), Controller::kIdle);
        EXPECT_EQ(labels.fired, c.labels);
    }
}

TEST_F(GhostDownload, CancellingInTheDialogStopsTheTransferAndReturnsToIdleWithoutADialog)
{
    Download(GhostRun(95.25f), 95.25f);
    // Counted after the start, so that the download dialog itself is included and an equal count
    // later means no error dialog was added.
    const size_t posted = dialogs.GetRequests().size();
    // The transfer still answers 1, so the return to idle can come from the cancel alone.
    controller.GetResponse().SetResponse(CObjectId("CANCELED"), ZUN::GVariant());
    controller.Update(0.016f);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(controller.GetPhase(), Controller::kIdle);
    EXPECT_EQ(dialogs.GetRequests().size(), posted);
    EXPECT_TRUE(labels.fired.empty());
    EXPECT_EQ(marks, (std::vector<bool>{true, false}));
}

TEST_F(GhostDownload, AClipOfAnotherTimeIsKeptOnlyWhenThePlayerSaysYes)
{
    // 0.04 s off: no question; 0.06 s off: asked, NO ends the download, YES saves.
    Download(GhostRun(95.25f), 95.29f);
    // The tolerance lies at 0.05 s: 95.29 against 95.25 is 0.04 s off and goes straight to saving,
    // while 95.31 in the loop is 0.06 s off and is asked about.
    transfer = 0;
    StepOut(Controller::kDownloading);
    StepOut(Controller::kReceived);
    EXPECT_EQ(controller.GetPhase(), Controller::kSaving);

    for (const char* answer : {"NO", "YES"}) {
        SCOPED_TRACE(answer);
        marks.clear();
        transfer = 1;
        Download(GhostRun(95.25f), 95.31f);
        transfer = 0;
        StepOut(Controller::kDownloading);
        StepOut(Controller::kReceived);
        ASSERT_EQ(controller.GetPhase(), Controller::kAsking);
        EXPECT_TRUE(OpenDialog(Controller::kMismatchDialog));
        // A frame without an answer, to show that the question stays until the player decides.
        controller.Update(0.016f);
        EXPECT_EQ(controller.GetPhase(), Controller::kAsking);
        controller.GetResponse().SetResponse(CObjectId(answer), ZUN::GVariant());
        controller.Update(0.016f);
        if (std::string(answer) == "NO") {
            EXPECT_EQ(controller.GetPhase(), Controller::kIdle);
            EXPECT_EQ(marks, (std::vector<bool>{true, false}));
        } else {
            EXPECT_EQ(controller.GetPhase(), Controller::kSaving);
        }
    }
    // StepOut stops as soon as a phase is left, so no frame has run in kSaving, and it is that
    // frame which hands over the ghost and starts the save.
    EXPECT_TRUE(saves.empty()) << "nothing saved before the saving phase ran";
}

TEST_F(GhostDownload, AClipThatIsNoGhostOfTheStageLongerThanThirtySecondsIsCorrupt)
{
    struct Case {
        const char* what;
        PhantomDataSlots::Header clip;
        bool damaged;
    };
    const Case cases[] = {
        {"damaged bytes", GhostRun(95.25f), true},
        {"another stage", GhostRun(95.25f, CObjectId("TRACK_TEST_UP")), false},
        {"exactly 30 s", GhostRun(30.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        labels.fired.clear();
        handed.clear();
        saves.clear();
        transfer = 1;
        // The row gets the clip's own time, so the mismatch question can't come first and hide the
        // corrupt result.
        Download(c.clip, c.clip.VehicleResults.fRaceTime);
        // An XOR with a nonzero value changes the byte whatever it held, so the clip is damaged
        // for certain.
        if (c.damaged) controller.GetClipBuffer()[3] ^= 0x5A;
        transfer = 0;
        // Runs until the label comes, at most 6 frames, because the cases need not be refused in
        // the same phase.
        for (int32_t i = 0; i < 6 && labels.fired.empty(); ++i) controller.Update(0.016f);
        EXPECT_EQ(labels.fired, (std::vector<std::string>{"GHOST_CORRUPT"}));
        EXPECT_EQ(controller.GetPhase(), Controller::kIdle);
        EXPECT_FALSE(OpenDialog(Controller::kDownloadDialog));
        EXPECT_TRUE(handed.empty());
        EXPECT_TRUE(saves.empty());
    }
    // Just over 30 s is kept.
    transfer = 1;
    Download(GhostRun(30.01f), 30.01f);
    transfer = 0;
    // Three frames reach kSaveRunning and the fourth waits there, so the single save also shows
    // that waiting doesn't start another one.
    for (int32_t i = 0; i < 4; ++i) controller.Update(0.016f);
    EXPECT_EQ(controller.GetPhase(), Controller::kSaveRunning);
    EXPECT_EQ(saves.size(), 1u);
}

TEST_F(GhostDownload, TheSaveStatesEndLabelActsByTheDelegatesMode)
{
    Controller::SaveGameDelegate& delegate = controller.GetSaveDelegate();
    EXPECT_EQ(delegate.GetMode(), Controller::SaveGameDelegate::kIdleMode) << "idle at first";
    controller.SetPhase(Controller::kIdle);
    // The label is accepted with 1 even when no operation is running, but the phase must not move.
    EXPECT_EQ(delegate.FireLabel("PROCEED_MC"), 1);
    EXPECT_EQ(controller.GetPhase(), Controller::kIdle) << "idle: nothing";

    delegate.LoadLocalGhost();
    EXPECT_EQ(delegate.GetMode(), Controller::SaveGameDelegate::kLoading);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_TRUE(saves[0].package.EqualsName("Phantom"));
    EXPECT_TRUE(saves[0].flow.EqualsName("AutoLoadFlow"));
    EXPECT_TRUE(saves[0].helper.EqualsName("PhantomHelper"));
    // Loading has no key, whereas saving the downloaded ghost uses "ForceOnline".
    EXPECT_TRUE(saves[0].key.IsEmpty());
    delegate.FireLabel("PROCEED_MC");
    EXPECT_EQ(controller.GetPhase(), Controller::kSaving) << "loaded: the downloaded ghost is saved next";

    // The load above has ended, so a new one is needed to try the failing label.
    delegate.LoadLocalGhost();
    delegate.FireLabel("BACK_MC");
    EXPECT_EQ(controller.GetPhase(), Controller::kIdle) << "a failed load interrupts";
    EXPECT_EQ(delegate.GetMode(), Controller::SaveGameDelegate::kIdleMode);

    // Brings the page to a running save the normal way, with its dialog open, so that the
    // interruption has something to close.
    Download(GhostRun(95.25f), 95.25f);
    transfer = 0;
    for (int32_t i = 0; i < 4; ++i) controller.Update(0.016f);
    ASSERT_EQ(controller.GetPhase(), Controller::kSaveRunning);
    delegate.FireLabel("DISABLED_MC");
    EXPECT_EQ(controller.GetPhase(), Controller::kIdle) << "any label but PROCEED_MC interrupts the save";
    EXPECT_FALSE(OpenDialog(Controller::kDownloadDialog));
}

TEST_F(GhostDownload, OutsideTheOnlineModeTheSavedGhostRacesAsTheLoadedOpponentBeforeTheDownloadCompletes)
{
    // Changes what follows a good save: the page first registers the ghost as an opponent and
    // waits for it, instead of going straight to kDone.
    controller.SetOutsideOnline(true);
    Download(GhostRun(95.25f), 95.25f);
    transfer = 0;
    for (int32_t i = 0; i < 4; ++i) controller.Update(0.016f);
    ASSERT_EQ(controller.GetPhase(), Controller::kSaveRunning);
    controller.GetSaveDelegate().FireLabel("PROCEED_MC");
    EXPECT_EQ(controller.GetPhase(), Controller::kRegistering);
    ASSERT_EQ(opponents.size(), 1u);
    EXPECT_TRUE(opponents[0].first.EqualsName("__Loaded_Phantom1__"));
    EXPECT_EQ(opponents[0].second, kRowPlayer);
    controller.Update(0.016f);
    EXPECT_EQ(controller.GetPhase(), Controller::kRegistering) << "until the ghost is ready";
    EXPECT_TRUE(OpenDialog(Controller::kDownloadDialog));
    opponentReady = true;
    // Being ready closes the dialog and clears the mark in this frame; the label follows in the
    // next one.
    controller.Update(0.016f);
    EXPECT_FALSE(OpenDialog(Controller::kDownloadDialog));
    EXPECT_EQ(marks, (std::vector<bool>{true, false}));
    controller.Update(0.016f);
    EXPECT_EQ(labels.fired, (std::vector<std::string>{"DOWNLOAD_COMPLETED"}));
}

TEST_F(GhostDownload, OutsideTheOnlineModeALostLoginShowsTheNetworkErrorOnceAndLeavesOnOk)
{
    controller.SetOutsideOnline(true);
    controller.SetPhase(Controller::kIdle);
    // The service is made unusable while a login is pending, a state in which the page must hold
    // the error back.
    controller.SetLoginPending(true);
    usable = false;
    controller.Update(0.016f);
    EXPECT_EQ(controller.GetPhase(), Controller::kIdle) << "not while the login runs";
    controller.SetLoginPending(false);
    controller.Update(0.016f);
    EXPECT_EQ(controller.GetPhase(), Controller::kNetworkErrorDialog);
    EXPECT_TRUE(controller.IsLoginDialogOpen());
    controller.Update(0.016f);
    EXPECT_TRUE(labels.fired.empty());
    // The answer goes to the login holder, where the network error lives. The holder used for
    // download errors would not be read here.
    controller.GetLoginResponse().SetResponse(CObjectId("OK"), ZUN::GVariant());
    controller.Update(0.016f);
    EXPECT_EQ(labels.fired, (std::vector<std::string>{"BACK"}));
    // Idle again with the service still unusable, the same state that raised the error before, so
    // only the memory of having shown it keeps the page quiet.
    controller.SetPhase(Controller::kIdle);
    const size_t posted = dialogs.GetRequests().size();
    controller.Update(0.016f);
    EXPECT_EQ(dialogs.GetRequests().size(), posted) << "shown once";
}

} // namespace leaderboard_ghost_download_test

namespace leaderboard_ghost_download_test {

TEST_F(GhostDownload, APageGoingAwayMidDownloadStopsTheTransferAndClearsTheMark)
{
    // Both recorders are declared outside the scope because the page's destructor still calls the
    // functions that write to them.
    int32_t stopped = 0;
    std::vector<bool> pageMarks;
    {
        Controller page(nullptr, nullptr, &labels, nullptr, &dialogs);
        Controller::Online online;
        online.startDownload = [](NET::GameClipData&) { return 1; };
        online.cancelDownload = [&stopped] { ++stopped; };
        page.SetOnline(std::move(online));
        Controller::Game game;
        game.setDownloadMark = [&pageMarks](bool on) { pageMarks.push_back(on); };
        page.SetGame(std::move(game));
        page.BeginDownload(kStage, 1, 2, 3, 95.0f);
        // Checked while the page is alive, so that the closed dialog after the scope is known to
        // be the destructor's work.
        EXPECT_TRUE(OpenDialog(Controller::kDownloadDialog));
    }
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(pageMarks, (std::vector<bool>{true, false}));
    EXPECT_FALSE(OpenDialog(Controller::kDownloadDialog));
}

} // namespace leaderboard_ghost_download_test
