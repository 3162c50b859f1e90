// The ghost upload after an online stage, stepped frame by frame: the login, the checks on
// the run, the clip it builds, the upload's outcome, the error and cancel dialogs, and what
// its observers hear.
#include "game/flow/modes/PhantomUploadFlowHelper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "game/flow/tests/ScriptedLogin.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/DataIntegrity.h"
#include "libs/onlinelib/LoginModule.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/TimeStatValue.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace phantom_upload_flow_test {

using ZUN::CObjectId;
using Flow = PhantomUploadFlowHelper;
using FlowTest::ScriptedLogin;
using Header = GameData::PhantomDataSlots::Header;

// The tests drive one flow object by hand and read what it leaves behind: its state, the dialogs
// it posted and the notifications it sent. Setup hands it the ghost and the player's choices,
// Start picks the path with or without login, and Step then moves the states along frame by frame.
// Login events, dialog answers and upload results are put in by the test between steps. A login
// event acts at once, while a dialog answer or an upload result waits for the next Step. The stage
// named here must exist in the sample database, because the flow looks it up.
const CObjectId kStage("TRACK_TEST_UP");

// The ghost module's first ghost and its recording.
struct Ghosts : IPhantomModule {
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void SetGhostData(GameData::GhostStore*) override {}
    void SetResultsTarget(GameData::GhostStore*, int32_t) override {}
    void SetResultsMode(int32_t) override {}
    void SelectGhost(uint32_t, bool) override {}
    void HideGhosts() override {}
    void StoreRun(int32_t) override {}
    bool HasSecondGhost() override { return false; }
    // Slot 0 is the only filled slot, so this, GetGhost and GetRecording must agree on it; other
    // slots give false or null.
    bool HasRecording(int32_t slot) const override { return slot == 0; }
    const Header* GetGhost(int32_t slot) const override { return slot == 0 ? &ghost : nullptr; }
    const std::vector<uint8_t>* GetRecording(int32_t slot) const override { return slot == 0 ? &recording : nullptr; }
    uint32_t FirstVisibleSlot() const override { return kNoSlot; }
    void SetSecondGhostTime(uint32_t, uint32_t) override {}
    void AddLoadedGhost(const Header&, const std::vector<uint8_t>&, int32_t) override {}
    void ClearSlots() override {}

    Header ghost;
    std::vector<uint8_t> recording;
};


// Keeps all notifications in the order they came. State changes and outcomes share one list and
// are split only when read, so a test can compare either sequence as a whole and also catch an
// unexpected extra entry.
struct Heard : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override { events.emplace_back(event, argument); }
    // The notifications other than the state changes.
    std::vector<int32_t> Outcomes() const
    {
        std::vector<int32_t> out;
        for (const auto& e : events)
            if (e.first != Flow::kStateChanged) out.push_back(e.first);
        return out;
    }
    std::vector<int32_t> States() const
    {
        std::vector<int32_t> out;
        // For a state change the argument is the number of the new state, so the cast gives the
        // path taken, such as 3, 5, 7.
        for (const auto& e : events)
            if (e.first == Flow::kStateChanged) out.push_back(int32_t(e.second));
        return out;
    }
    // The meaning of the second value depends on the event: a state number for kStateChanged, but
    // a pointer to the clip result for kUploadEndedBadly.
    std::vector<std::pair<int32_t, uintptr_t>> events;
};

std::string Param(const ScriptedMessageDispatcher::Request& r, const char* name)
{
    for (const auto& p : r.params)
        if (p.first == name) return p.second.GetStringRef();
    return "<none>";
}

// The heap and the database are set up once for the whole suite. The members below are new for
// each test, so states, requests and heard events don't carry over from one test to the next.
class PhantomUploadFlow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The clip transfers live in the online memory pool, as in the game.
        bool wasOpen = false;
        ASSERT_TRUE(CreateLockedHeap(kLockedHeapSize, &wasOpen));
        // Only a heap opened here is closed in TearDownTestSuite. If another suite already had it
        // open, wasOpen is true, s_ownHeap stays false and the heap is left alone.
        s_ownHeap = !wasOpen;
        // The sample installation's stages, read from their XML form.
        // Read with the sample as the installation, whatever root an earlier test left.
        const uint32_t saved = GetXmlManager()->GetOptions();
        // Held as a string of its own, so the old root's text survives the SetInstallRoot call
        // below.
        const std::string savedRoot = ZUN::GetInstallRoot();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        DB::Database* db = DB::LoadGameDatabase(QEL_SAMPLE_FILES "/Data/DB/", QEL_SAMPLE_FILES "/");
        // The root and the XML options are put back before the assertions. A failed ASSERT returns
        // from this function, and later suites would otherwise run with the sample's settings.
        ZUN::SetInstallRoot(savedRoot.c_str());
        GetXmlManager()->SetOptions(saved);
        ASSERT_NE(db, nullptr);
        ASSERT_NE(DB::FindTrack(kStage), nullptr);
    }
    static void TearDownTestSuite()
    {
        DB::DestroyDatabase();
        if (s_ownHeap) DestroyLockedHeap();
    }
    static inline bool s_ownHeap = false;

    void SetUp() override
    {
        // The mark outlives a single test, and a set mark refuses even a sound run. It is cleared
        // here and again in TearDown, so neither an earlier test nor this one can spoil another.
        ClearDataIntegrityMark();
        online.AddModule(&login);
        // Must be the same key as the ghost's TrackHash below, or the checks refuse the run as one
        // from another track.
        choices.GetCurrent().m_oTrackKey = kStage;
        // A sound run of 95.25 s on the stage with a standard recording.
        Header& g = ghosts.ghost;
        g.m_bUsed = true;
        g.VehicleResults.fRaceTime = 95.25f;
        g.VehicleResults.bFinish = true;
        g.TrackHash = kStage;
        g.DriverHash = CObjectId("DRIVER");
        g.VehicleHash = CObjectId("CAR");
        // Computed last, because it covers the fields set above. A test that changes the header
        // afterwards has to call Resign, or the run is refused for its checksum.
        g.Checksum = g.ComputeChecksum();
        ghosts.recording.assign(size_t(GameData::PhantomDataSlots::kStandardBufferSize), 0);
        // The pattern starts at 3 and goes up by 7, wrapping at 256: byte 36 is 255 and byte 37 is
        // 6. Neighbouring bytes differ, so a recording copied to a shifted place in the clip fails
        // the comparison.
        for (size_t i = 0; i < ghosts.recording.size(); ++i) ghosts.recording[i] = uint8_t(i * 7 + 3);
        // Added after the flow was built, so the heard list starts with what Setup and Start
        // cause.
        flow.AddObserver(&heard);
    }
    void TearDown() override
    {
        flow.RemoveObserver(&heard);
        online.RemoveModule(&login);
        ClearDataIntegrityMark();
    }

    // Signs the header again after a change, so a refusal comes from the fault under test and not
    // from a stale checksum.
    void Resign() { ghosts.ghost.Checksum = ghosts.ghost.ComputeChecksum(); }
    // Setup then Start(false), stepped until the checks ran.
    void Validate(bool dialogs = true)
    {
        flow.Setup(&ghosts, &choices, dialogs);
        flow.Start(false);
        // Start(false) leaves the flow in kLoggedIn. This step moves it to kValidate, and the next
        // one runs the checks and ends in kStartUpload or kInvalid. No dialog is posted yet; that
        // takes one more step.
        flow.Step();
        flow.Step();
    }
    const ScriptedMessageDispatcher::Request* LastDialog(const char* id) const
    {
        const ScriptedMessageDispatcher::Request* found = nullptr;
        for (const auto& r : dialogs.GetRequests())
            if (r.dialog.EqualsName(id)) found = &r;
        return found;
    }
    // Counts requests ever posted, closed ones included. A cancel dialog that was closed and
    // opened again counts as 2.
    size_t CountDialogs(const char* id) const
    {
        size_t n = 0;
        for (const auto& r : dialogs.GetRequests()) n += r.dialog.EqualsName(id) ? 1 : 0;
        return n;
    }
    static void Answer(AsyncMessageResponse& response, const char* answer)
    {
        // This only stores the answer. The flow acts on it in its next Step, so each answer in the
        // tests is followed by one.
        response.SetResponse(CObjectId(answer), ZUN::GVariant());
    }

    ScriptedLogin login;
    ONLINE::OnlineManagerBase online;
    ScriptedMessageDispatcher dialogs;
    Ghosts ghosts;
    DefaultPlayerChoicesModule choices;
    Heard heard;
    // Declared last, so it is destroyed first. Its destructor closes its dialogs and withdraws its
    // login listener, and for that the login, the online manager and the dispatcher must still be
    // alive.
    Flow flow{&online, &dialogs};
};

TEST_F(PhantomUploadFlow, ItStartsIdleWithDialogsAndTheInvalidRunText)
{
    Flow fresh(&online, &dialogs);
    EXPECT_EQ(fresh.GetState(), Flow::kIdle);
    EXPECT_TRUE(fresh.GetShowDialogs());
    EXPECT_EQ(fresh.GetInvalidDialogId(), "DIALOG_OL_GHOST_UPLOAD_INVALID");
    EXPECT_FALSE(fresh.IsCancelDialogOpen());
    EXPECT_FALSE(fresh.IsErrorDialogOpen());
    // The clip buffer has its full size from construction on, before any run has been checked.
    EXPECT_EQ(fresh.GetClip().clip.GetSize(), uint32_t(Flow::kClipBytes));
    EXPECT_EQ(fresh.GetClipHelper().GetListenerCount(), 1u);
    fresh.Step();
    EXPECT_EQ(fresh.GetState(), Flow::kIdle) << "idle steps nothing";
}

TEST_F(PhantomUploadFlow, StartWithoutLoginValidatesTwoFramesLaterWithoutLoggingIn)
{
    flow.Setup(&ghosts, &choices, true);
    ASSERT_NE(flow.GetTrack(), nullptr);
    flow.Start(false);
    EXPECT_EQ(flow.GetState(), Flow::kLoggedIn);
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kValidate);
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kStartUpload);
    EXPECT_EQ(login.calls, 0);
    // Start sets 3, the first step 5 and the second 7: one state per frame, with none of the login
    // states 1, 2 or 4 in between.
    EXPECT_EQ(heard.States(), (std::vector<int32_t>{3, 5, 7}));
    EXPECT_TRUE(heard.Outcomes().empty());
}

TEST_F(PhantomUploadFlow, AnEstablishedLoginAnswersAtOnceAndValidationFollowsTwoFramesLater)
{
    const ONLINE::LoginEvent ok{ONLINE::LoginEvent::kSucceeded, 0, 0};
    // The login holds the address of this local event, so the event has to live through the Step
    // that logs in.
    login.eventInCall = &ok;
    login.answer = OnlineLogin_Done;
    flow.Setup(&ghosts, &choices, true);
    flow.Start(true);
    EXPECT_EQ(flow.GetState(), Flow::kLogin);
    flow.Step();
    // One login call was made, and all three of its arguments were false.
    EXPECT_EQ(login.args, (std::vector<bool>{false, false, false}));
    // The success arrives inside the login call, so this single Step takes the flow from kLogin to
    // kLoggedIn. A login still running would leave it in kWaitLogin.
    EXPECT_EQ(flow.GetState(), Flow::kLoggedIn) << "state 3 in the same frame";
    EXPECT_EQ(heard.Outcomes(), (std::vector<int32_t>{Flow::kLoginSucceeded}));
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kValidate);
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kStartUpload);
}

TEST_F(PhantomUploadFlow, ARunningLoginWaitsForItsEvent)
{
    flow.Setup(&ghosts, &choices, true);
    flow.Start(true);
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kWaitLogin);
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kWaitLogin) << "the listener moves on, not the frame";
    // The second step did not ask again: waiting frames must not start another login.
    EXPECT_EQ(login.calls, 1);
    login.Send({ONLINE::LoginEvent::kSucceeded, 0, 0});
    // No Step lies between the event and this check, so the listener itself changed the state.
    EXPECT_EQ(flow.GetState(), Flow::kLoggedIn);
    EXPECT_EQ(heard.Outcomes(), (std::vector<int32_t>{Flow::kLoginSucceeded}));
}

TEST_F(PhantomUploadFlow, AFailedLoginShowsTheLoginModulesTextAtOnceAndEndsOnOk)
{
    flow.Setup(&ghosts, &choices, true);
    flow.Start(true);
    flow.Step();
    // Opened first so that the failure below finds a cancel dialog to close; the two must not stay
    // up together once a login fails.
    flow.ShowCancelDialog();
    login.Send({ONLINE::LoginEvent::kFailed, 4, OnlineLogin_ServiceDown});
    EXPECT_EQ(flow.GetState(), Flow::kLoginFailed);
    EXPECT_EQ(flow.GetLastLoginEvent().code, OnlineLogin_ServiceDown);
    ASSERT_TRUE(flow.IsErrorDialogOpen()) << "posted in the event, not a frame later";
    EXPECT_FALSE(flow.IsCancelDialogOpen()) << "the error dialog closes the cancel dialog";
    const auto* error = LastDialog(Flow::kErrorDialog);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(Param(*error, "errortext"), "DIALOG_OL_SERVICE_DOWN");
    EXPECT_TRUE(login.genericAsked);
    ASSERT_EQ(error->expected.size(), 1u);
    EXPECT_TRUE(error->expected[0].EqualsName("OK"));

    // Two more frames without an answer: the flow has to wait in kLoginFailed and keep the one
    // dialog it posted.
    flow.Step();
    flow.Step();
    EXPECT_EQ(CountDialogs(Flow::kErrorDialog), 1u) << "a step while it is open posts no second dialog";
    EXPECT_EQ(flow.GetState(), Flow::kLoginFailed);
    Answer(flow.GetErrorResponse(), "OK");
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kIdle);
    EXPECT_FALSE(flow.IsErrorDialogOpen());
    // Just one outcome for the whole exchange, however many frames the dialog stayed open.
    EXPECT_EQ(heard.Outcomes(), (std::vector<int32_t>{Flow::kLoginFailureSeen}));
}

TEST_F(PhantomUploadFlow, WithoutDialogsAFailedLoginEndsSilently)
{
    flow.Setup(&ghosts, &choices, false);
    flow.Start(true);
    flow.Step();
    login.Send({ONLINE::LoginEvent::kFailed, 0, OnlineLogin_ConnectionError});
    // The event alone brings the flow back to idle. With dialogs off there is no OK to wait for,
    // so state 4 is passed through within the call.
    EXPECT_EQ(flow.GetState(), Flow::kIdle);
    EXPECT_TRUE(dialogs.GetRequests().empty());
    EXPECT_TRUE(heard.Outcomes().empty());
    EXPECT_EQ(heard.States(), (std::vector<int32_t>{1, 2, 4, 0}));
}

TEST_F(PhantomUploadFlow, WithoutALoginModuleTheLoginFails)
{
    // With no module to ask, the flow records a failed login event of its own, so callers see the
    // same ending as for a real failure.
    online.RemoveModule(&login);
    flow.Setup(&ghosts, &choices, false);
    flow.Start(true);
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kIdle);
    EXPECT_EQ(flow.GetLastLoginEvent().kind, ONLINE::LoginEvent::kFailed);
    // Put back because TearDown removes it again.
    online.AddModule(&login);
}

TEST_F(PhantomUploadFlow, TheChecksRefuseEachFaultWithItsText)
{
    // Each case spoils a sound run in one way. A null text means the run must pass, and resign
    // tells whether the checksum is made to fit the change.
    struct Case {
        const char* what;
        void (*spoil)(Header&, std::vector<uint8_t>&);
        bool resign;
        const char* text;
    };
    // The two time cases mark the limit: 30.0 s is refused and 30.01 s passes, so the time must be
    // above 30 s, not equal to it. The stale checksum case is the only one left unsigned: its time
    // goes from 95.25 to 96 while the old checksum stays.
    const Case cases[] = {
        {"sound", [](Header&, std::vector<uint8_t>&) {}, true, nullptr},
        {"fast-forward", [](Header& g, std::vector<uint8_t>&) { g.VehicleResults.bFastForwardUsed = true; }, true,
         "DIALOG_OL_GHOST_UPLOAD_FFORWARD"},
        {"format 1", [](Header& g, std::vector<uint8_t>&) { g.Version = 1; }, true, "DIALOG_OL_GHOST_UPLOAD_INV_VER"},
        {"30 s", [](Header& g, std::vector<uint8_t>&) { g.VehicleResults.fRaceTime = 30.0f; }, true,
         "DIALOG_OL_GHOST_UPLOAD_INVALID"},
        {"30.01 s", [](Header& g, std::vector<uint8_t>&) { g.VehicleResults.fRaceTime = 30.01f; }, true, nullptr},
        {"other track", [](Header& g, std::vector<uint8_t>&) { g.TrackHash = CObjectId("TRACK_TEST_DOWN"); }, true,
         "DIALOG_OL_GHOST_UPLOAD_INVALID"},
        {"stale checksum", [](Header& g, std::vector<uint8_t>&) { g.VehicleResults.fRaceTime = 96.0f; }, false,
         "DIALOG_OL_GHOST_UPLOAD_INVALID"},
        {"short of the end", [](Header& g, std::vector<uint8_t>&) { g.VehicleResults.fRealDistanceFromEnd = 0.5f; },
         true, "DIALOG_OL_GHOST_UPLOAD_INVALID"},
        {"format 1 and too short", [](Header& g, std::vector<uint8_t>&) {
             // Two faults at once, each with a text of its own. The general text has to win, so
             // the version text must not hide that the run is invalid anyway.
             g.Version = 1;
             g.VehicleResults.fRaceTime = 12.0f;
         },
         true, "DIALOG_OL_GHOST_UPLOAD_INVALID"},
        {"no recording", [](Header&, std::vector<uint8_t>& r) { r.clear(); }, true, "DIALOG_OL_GHOST_UPLOAD_INVALID"},
    };
    // Copies of the sound run, restored before each case so that faults don't pile up.
    const Header sound = ghosts.ghost;
    const std::vector<uint8_t> recording = ghosts.recording;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ghosts.ghost = sound;
        ghosts.recording = recording;
        c.spoil(ghosts.ghost, ghosts.recording);
        if (c.resign) Resign();
        Validate(false);
        if (!c.text) {
            EXPECT_EQ(flow.GetState(), Flow::kStartUpload);
            // The text has to be the default again after a pass, whatever an earlier case on the
            // same flow left there.
            EXPECT_EQ(flow.GetInvalidDialogId(), "DIALOG_OL_GHOST_UPLOAD_INVALID");
        } else {
            EXPECT_EQ(flow.GetState(), Flow::kInvalid);
            EXPECT_EQ(flow.GetInvalidDialogId(), c.text);
        }
        // Skips the ending of the refused or accepted run, so the next case starts from idle.
        flow.SetState(Flow::kIdle);
    }
}

TEST_F(PhantomUploadFlow, ModifiedGameDataRefusesTheRun)
{
    // The run itself stays sound, so the mark set here is the only ground for refusing it.
    ASSERT_TRUE(OnDataArchiveCheckFailed("data.mix"));
    ASSERT_TRUE(GetDataIntegrityMark());
    Validate();
    EXPECT_EQ(flow.GetState(), Flow::kInvalid);
}

TEST_F(PhantomUploadFlow, AnUnknownTrackRefusesTheRun)
{
    choices.GetCurrent().m_oTrackKey = CObjectId("NO_SUCH_TRACK");
    // The ghost gets the same unknown key as the choices and is signed again. Track and checksum
    // then agree, and only the failed database lookup is left to refuse the run.
    ghosts.ghost.TrackHash = CObjectId("NO_SUCH_TRACK");
    Resign();
    Validate();
    EXPECT_EQ(flow.GetTrack(), nullptr);
    EXPECT_EQ(flow.GetState(), Flow::kInvalid);
}

TEST_F(PhantomUploadFlow, ASoundRunFillsTheClipWithItsHeaderAndRecording)
{
    Validate();
    ASSERT_EQ(flow.GetState(), Flow::kStartUpload);
    const NET::GameClipData& clip = flow.GetClip();
    SaveSystem::SerializerTable table;
    GameData::RegisterSaveSerializers(table);
    SaveSystem::BinaryObjectCodec codec(table);
    const uint8_t* bytes = static_cast<const uint8_t*>(clip.clip.GetData());
    Header g = ghosts.ghost;
    // The expected header size comes from a codec built here with the same serializers, not from a
    // fixed number, so it follows changes to the header's fields.
    const size_t headerSize = codec.ComputeSize(Header::GetMetaClass(), &g);
    // The clip is the header and the recording with nothing between or after them; the comparison
    // below reads the recording at exactly headerSize.
    ASSERT_EQ(size_t(clip.clipSize), headerSize + ghosts.recording.size());
    // The lower bound matters as much as the upper: a clip that is too short is refused by the
    // upload helper.
    EXPECT_GE(clip.clipSize, Flow::kMinClipBytes);
    EXPECT_LE(clip.clipSize, Flow::kClipBytes);
    // The header reads back from the clip's start, the recording follows it.
    Header read;
    ASSERT_EQ(codec.Read(Header::GetMetaClass(), &read, bytes, headerSize), 0u) << codec.GetLastError();
    EXPECT_EQ(read.TrackHash, kStage);
    EXPECT_EQ(read.Checksum, ghosts.ghost.Checksum);
    EXPECT_FLOAT_EQ(read.VehicleResults.fRaceTime, 95.25f);
    EXPECT_EQ(std::memcmp(bytes + headerSize, ghosts.recording.data(), ghosts.recording.size()), 0);
    // Faster runs rank higher.
    const int64_t value = clip.value;
    flow.SetState(Flow::kIdle);
    ghosts.ghost.VehicleResults.fRaceTime = 94.0f;
    Resign();
    Validate();
    ASSERT_EQ(flow.GetState(), Flow::kStartUpload);
    // Compared as unsigned, since the value is a packed 64-bit pattern: with the top bit set it
    // would be negative as int64_t and the order would turn round. Here 94.0 s must give more than
    // 95.25 s.
    EXPECT_GT(uint64_t(flow.GetClip().value), uint64_t(value));
}

// The leaderboard's time value names the run's car and driver by their places in the
// database's lists, for the rows' car logo and car sheet; ones the lists lack stay unnamed.
TEST_F(PhantomUploadFlow, TheTimeValueNamesTheRunsCarAndDriverWhenTheDatabaseListsThem)
{
    // The cases below use places 0 and 1 of both lists, so each needs at least two entries.
    ASSERT_GT(DB::GetVehicleCount(), 1u);
    ASSERT_NE(DB::GetPilot(1), nullptr);
    using V = ONLINE::TimeStatValue;
    // The first case uses place 1, which a value left at zero would not match. The other two use
    // place 0 next to an unknown name, so a real 0 must differ from kNoDriver and kNoVehicle.
    const struct {
        CObjectId car, driver;
        uint32_t vehicle, pilot;
    } cases[] = {
        {DB::GetVehicle(1)->GetId(), DB::GetPilot(1)->GetId(), 1, 1},
        {DB::GetVehicle(0)->GetId(), CObjectId("NO_SUCH_DRIVER"), 0, V::kNoDriver},
        {CObjectId("NO_SUCH_CAR"), DB::GetPilot(0)->GetId(), V::kNoVehicle, 0},
    };
    for (const auto& c : cases) {
        flow.SetState(Flow::kIdle);
        ghosts.ghost.VehicleHash = c.car;
        ghosts.ghost.DriverHash = c.driver;
        Resign();
        Validate();
        // An unknown car or driver doesn't refuse the run; it only goes up unnamed.
        ASSERT_EQ(flow.GetState(), Flow::kStartUpload);
        const V value = V::Unpack(uint64_t(flow.GetClip().value));
        EXPECT_EQ(value.m_uiVehicle, c.vehicle);
        EXPECT_EQ(value.m_uiDriver, c.pilot);
        EXPECT_FLOAT_EQ(value.m_fTime, 95.25f);
    }
}

TEST_F(PhantomUploadFlow, WithoutDialogsARefusedRunEndsIdleWithOnlyStateNotifications)
{
    ghosts.ghost.VehicleResults.bFastForwardUsed = true;
    Resign();
    Validate(false);
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kIdle);
    EXPECT_TRUE(heard.Outcomes().empty());
    // The run still passes through kInvalid, state 6, but the next step goes straight to 0, as no
    // dialog has to be answered.
    EXPECT_EQ(heard.States(), (std::vector<int32_t>{3, 5, 6, 0}));
    EXPECT_TRUE(dialogs.GetRequests().empty());
}

TEST_F(PhantomUploadFlow, ARefusedRunShowsItsTextAndTellsTheObserversOnOk)
{
    ghosts.ghost.Version = 1;
    Resign();
    Validate();
    // The checks only set kInvalid; the dialog is posted by the step after them.
    flow.Step();
    const auto* error = LastDialog(Flow::kErrorDialog);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(Param(*error, "errortext"), "DIALOG_OL_GHOST_UPLOAD_INV_VER");
    // An answer the flow doesn't wait for must be dropped, leaving it ready to take the OK that
    // follows.
    Answer(flow.GetErrorResponse(), "NO");
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kInvalid) << "only OK ends it";
    Answer(flow.GetErrorResponse(), "OK");
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kIdle);
    EXPECT_EQ(heard.Outcomes(), (std::vector<int32_t>{Flow::kInvalidSeen}));
}

TEST_F(PhantomUploadFlow, AnUploadTheHelperRefusesEndsInTheErrorStepWithItsResult)
{
    // A recording too short for a clip of the ghost size: the helper refuses it with 8.
    ghosts.recording.resize(1000);
    Validate();
    ASSERT_EQ(flow.GetState(), Flow::kStartUpload);
    // The refusal comes at once but is only stored. The flow still enters kUploading, and the next
    // step judges the result, so a refusal and a late failure take the same path.
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kUploading);
    EXPECT_EQ(flow.GetLastClipResult().state, NET::GameClipRefusal_BadSize);
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kUploadFailed);
    ASSERT_EQ(heard.events.back().first, Flow::kUploadEndedBadly);
    // The argument carries the address of the result, so it is turned back into a pointer before
    // reading.
    const auto* result = reinterpret_cast<const NET::GameClipHelperResult*>(heard.events.back().second);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->state, NET::GameClipRefusal_BadSize);
    flow.Step();
    const auto* error = LastDialog(Flow::kErrorDialog);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(Param(*error, "errortext"), "DIALOG_UPLOAD_ERROR");
    flow.Step();
    EXPECT_EQ(CountDialogs(Flow::kErrorDialog), 1u) << "no second dialog while it is open";
    Answer(flow.GetErrorResponse(), "OK");
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kIdle);
    // The failure was told on entering kUploadFailed, before the dialog was posted, so closing the
    // dialog must not tell it again.
    EXPECT_EQ(heard.Outcomes(), (std::vector<int32_t>{Flow::kUploadEndedBadly})) << "OK adds no notification";
}

TEST_F(PhantomUploadFlow, TheUploadErrorTextOfEachResult)
{
    // Several results share a text: 14 and 15 both name the missing login, while 19, 21 and 3 give
    // the general error.
    const std::pair<int32_t, const char*> cases[] = {
        {4, "DIALOG_UPLOAD_NO_TOP"},          {5, "DIALOG_UPLOAD_NO_BEST"},   {14, "DIALOG_OL_CLIP_NO_LOGIN"},
        {15, "DIALOG_OL_CLIP_NO_LOGIN"},      {16, "DIALOG_UPLOAD_NO_PRIV"},  {18, "DIALOG_UPLOAD_TIMEOUT"},
        {19, "DIALOG_UPLOAD_ERROR"},          {21, "DIALOG_UPLOAD_ERROR"},    {3, "DIALOG_UPLOAD_ERROR"},
    };
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        EXPECT_STREQ(Flow::GetUploadErrorText(code), text);
    }
}

TEST_F(PhantomUploadFlow, TheUploadsOutcomeDecidesTheNextState)
{
    struct Case {
        int32_t result;
        int32_t state;
        std::vector<int32_t> outcomes;
        const char* text;
    };
    const Case cases[] = {
        {0, Flow::kUploaded, {Flow::kGhostUploaded}, nullptr},
        {4, Flow::kUploadFailed, {Flow::kUploadEndedBadly}, "DIALOG_UPLOAD_NO_TOP"},
        {5, Flow::kUploadFailed, {Flow::kUploadEndedBadly}, "DIALOG_UPLOAD_NO_BEST"},
        {15, Flow::kUploadFailed, {Flow::kUploadEndedBadly}, "DIALOG_OL_CLIP_NO_LOGIN"},
        {19, Flow::kUploadFailed, {Flow::kUploadEndedBadly}, "DIALOG_UPLOAD_ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // One flow and one observer serve all cases, so the list is emptied or the outcomes of
        // earlier cases would be compared too.
        heard.events.clear();
        Validate();
        flow.Step();
        ASSERT_EQ(flow.GetState(), Flow::kUploading);
        NET::GameClipHelperResult running;
        // Result 1 means still running. It replaces whatever the helper reported in the step
        // before, so the flow must stay in kUploading.
        running.state = 1;
        flow.OnClipResult(running);
        flow.Step();
        EXPECT_EQ(flow.GetState(), Flow::kUploading) << "1 stays";
        NET::GameClipHelperResult end;
        end.state = c.result;
        // An arbitrary number, used only to see that the flow keeps the whole result and not just
        // its state.
        end.value = 1234;
        flow.OnClipResult(end);
        flow.Step();
        EXPECT_EQ(flow.GetState(), c.state);
        EXPECT_EQ(heard.Outcomes(), c.outcomes);
        EXPECT_EQ(flow.GetLastClipResult().value, 1234);
        // After a success this step already ends in idle. After a failure it posts the error
        // dialog, and idle is reached only with the OK and one more step.
        flow.Step();
        if (c.text) {
            const auto* error = LastDialog(Flow::kErrorDialog);
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(Param(*error, "errortext"), c.text);
            Answer(flow.GetErrorResponse(), "OK");
            flow.Step();
        }
        EXPECT_EQ(flow.GetState(), Flow::kIdle);
    }
}

TEST_F(PhantomUploadFlow, CancelActsOnlyWhileLoggingInValidatingOrUploading)
{
    // Pairs of the state before and after Cancel. Cancelling a login leads to kLoginCancelled;
    // from kValidate on it leads to kUploadCancelled. kLoggedIn lies between them and ignores the
    // call, as do the finished, failed and cancelled states.
    const std::pair<int32_t, int32_t> cases[] = {
        {Flow::kIdle, Flow::kIdle},
        {Flow::kLogin, Flow::kLoginCancelled},
        {Flow::kWaitLogin, Flow::kLoginCancelled},
        {Flow::kLoggedIn, Flow::kLoggedIn},
        {Flow::kLoginFailed, Flow::kLoginFailed},
        {Flow::kValidate, Flow::kUploadCancelled},
        {Flow::kInvalid, Flow::kInvalid},
        {Flow::kStartUpload, Flow::kUploadCancelled},
        {Flow::kUploading, Flow::kUploadCancelled},
        {Flow::kUploaded, Flow::kUploaded},
        {Flow::kUploadFailed, Flow::kUploadFailed},
        {Flow::kLoginCancelled, Flow::kLoginCancelled},
        {Flow::kUploadCancelled, Flow::kUploadCancelled},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from);
        flow.SetState(from);
        // Acts at once, with no Step needed.
        flow.Cancel();
        EXPECT_EQ(flow.GetState(), to);
    }
    heard.events.clear();
    flow.SetState(Flow::kLoginCancelled);
    // A cancelled state lasts one step, which tells the observers and returns to idle. The two
    // states send different events, so an observer can tell whether the upload stage had been
    // reached.
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kIdle);
    EXPECT_EQ(heard.Outcomes(), (std::vector<int32_t>{Flow::kCancelledBeforeUpload}));
    heard.events.clear();
    flow.SetState(Flow::kUploadCancelled);
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kIdle);
    EXPECT_EQ(heard.Outcomes(), (std::vector<int32_t>{Flow::kCancelledDuringUpload}));
}

TEST_F(PhantomUploadFlow, TheCancelDialogIsPostedOnceAndItsAnswersAreTakenAfterTheStep)
{
    flow.Setup(&ghosts, &choices, true);
    flow.Start(true);
    flow.Step();
    ASSERT_EQ(flow.GetState(), Flow::kWaitLogin);
    flow.ShowCancelDialog();
    // The second call finds the dialog open and must not post another.
    flow.ShowCancelDialog();
    EXPECT_EQ(CountDialogs(Flow::kCancelDialog), 1u);
    const auto* cancel = LastDialog(Flow::kCancelDialog);
    ASSERT_NE(cancel, nullptr);
    // Unlike the error dialog, which lists OK as its expected answer, this one is posted without
    // expected answers or parameters.
    EXPECT_TRUE(cancel->expected.empty());
    EXPECT_TRUE(cancel->params.empty());

    Answer(flow.GetCancelResponse(), "CONTINUE");
    flow.Step();
    EXPECT_FALSE(flow.IsCancelDialogOpen());
    EXPECT_EQ(flow.GetState(), Flow::kWaitLogin) << "continuing changes nothing";

    // Once closed by an answer, the dialog can be opened again.
    flow.ShowCancelDialog();
    EXPECT_EQ(CountDialogs(Flow::kCancelDialog), 2u);
    Answer(flow.GetCancelResponse(), "CANCEL_CONFIRM");
    // The answer is read after the state's own work, so this step ends in kLoginCancelled. Read
    // before it, the same step would already have gone on to idle.
    flow.Step();
    EXPECT_FALSE(flow.IsCancelDialogOpen());
    EXPECT_EQ(flow.GetState(), Flow::kLoginCancelled);
    flow.Step();
    EXPECT_EQ(flow.GetState(), Flow::kIdle);
    EXPECT_EQ(heard.Outcomes(), (std::vector<int32_t>{Flow::kCancelledBeforeUpload}));
}

TEST_F(PhantomUploadFlow, AConfirmedCancelWhileAnErrorDialogWaitsChangesOnlyTheCancelDialog)
{
    // States 4, 6 and 10 each wait for the error dialog's OK.
    for (const int32_t state : {Flow::kLoginFailed, Flow::kInvalid, Flow::kUploadFailed}) {
        SCOPED_TRACE(state);
        flow.Setup(&ghosts, &choices, true);
        flow.SetState(state);
        // The state is set directly, so this step is the one that posts its error dialog.
        flow.Step();
        ASSERT_TRUE(flow.IsErrorDialogOpen());
        flow.ShowCancelDialog();
        // Confirming closes the cancel dialog, but Cancel does nothing in these three states. The
        // error dialog must stay up, as its OK is the way back to idle.
        Answer(flow.GetCancelResponse(), "CANCEL_CONFIRM");
        flow.Step();
        EXPECT_FALSE(flow.IsCancelDialogOpen());
        EXPECT_EQ(flow.GetState(), state);
        EXPECT_TRUE(flow.IsErrorDialogOpen());
        Answer(flow.GetErrorResponse(), "OK");
        flow.Step();
        EXPECT_EQ(flow.GetState(), Flow::kIdle);
    }
}

TEST_F(PhantomUploadFlow, SetupClosesTheCancelDialog)
{
    // The dialog opens even in idle, before any Setup.
    flow.ShowCancelDialog();
    ASSERT_TRUE(flow.IsCancelDialogOpen());
    flow.Setup(&ghosts, &choices, true);
    EXPECT_FALSE(flow.IsCancelDialogOpen());
    // Checks the dispatcher as well, so the dialog is really closed and not just forgotten by the
    // flow.
    EXPECT_EQ(dialogs.GetOpenCount(), 0u);
}

TEST_F(PhantomUploadFlow, AFlowGoingAwayClosesItsDialogsAndWithdrawsItsListener)
{
    {
        // A flow in a scope of its own, so its destructor runs before the checks below. The login
        // is never answered and both dialogs stay open, leaving it all of that to clean up.
        Flow gone(&online, &dialogs);
        gone.Setup(&ghosts, &choices, true);
        gone.Start(true);
        gone.Step();
        ASSERT_NE(login.listener, nullptr);
        gone.SetState(Flow::kInvalid);
        gone.Step();
        gone.ShowCancelDialog();
        // The error dialog and the cancel dialog. One asked for after the error dialog is up stays
        // open beside it.
        EXPECT_EQ(dialogs.GetOpenCount(), 2u);
    }
    EXPECT_EQ(dialogs.GetOpenCount(), 0u);
    EXPECT_EQ(login.listener, nullptr);
}

} // namespace phantom_upload_flow_test
