// The photo-mode page's controller over a race that offers a scripted free camera, the
// player's three preset slots and the data-query module: the states and their camera sets,
// the sliders and presets applied to the photo render, a slot stored and the progression
// saved, the slot names answered (only theirs), a saved photo announced and the page back in
// the state the snapshot was taken in, the saved-photo panel, and the zoom sound's fades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "game/flow/machine/IPhotoModeHost.h"
#include "game/flow/modules/DataQueryModule.h"
#include "game/flow/modules/DefaultDynamicPhotoAfxPresetModule.h"
#include "game/flow/modules/IFreeCameraModule.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/reports/PhotoModeRunReport.h"
#include "game/flow/race/OrbitController.h"
#include "game/flow/modules/SaveSystemState.h"
#include "game/gamedata/playermade/DynamicPhotoAfxPresetAddon.h"
#include "game/gamedata/tests/GameDataTestSupport.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/db/Queries.h"
#include "libs/savesystem/PackageDescriptor.h"

namespace orbit_controller_test {

// What the page asks of the free camera, as text.
class ScriptedCamera : public IFreeCameraModule {
public:
    // The fake has a descriptor of its own whose parent is the interface's, so its type still
    // leads back to IFreeCameraModule.
    static constexpr ZUN::TypeDescriptor kOwn{"ScriptedCamera", &IFreeCameraModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    // There is no camera object behind the fake: callers get a default CameraInfo and a null
    // target.
    cameralib::CXR_BaseTarget* GetCameraInfo(CameraInfo& out) const override
    {
        out = CameraInfo{};
        return nullptr;
    }
    // Hands out whatever pose the test last wrote, so a test moves the camera by assigning to pose
    // between two updates.
    bool GetCameraPose(CameraPose& out) const override
    {
        out = pose;
        return true;
    }
    void NextCamera() override { calls.push_back("next"); }
    void PreviousCamera() override { calls.push_back("previous"); }
    // The mode number is kept in the text because the tests tell the states apart by it: 1 on
    // opening in the aiming state, 2 on entering the grading, 0 when the page goes.
    int32_t SetPhotoMode(int32_t mode) override
    {
        calls.push_back("set " + std::to_string(mode));
        return 0;
    }
    bool IsCameraFree() const override { return !centring; }
    // The free flag is the inverse of centring, so one bool serves both pairs of accessors. This
    // setter leaves no trace in calls, while SetCentringCar does.
    void SetCameraFree(bool on) override { centring = !on; }
    void UpdateCamera() override {}
    void ResetAfterEffects() override {}
    bool IsFixedCockpitCamera() const override { return false; }
    // Slider values are recorded with two decimals, which is enough to tell neighbouring positions
    // apart: one step of a slider is 1/20, or 0.05.
    bool SetAfterEffect(const char* name, float value) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "%s %.2f", name, double(value));
        calls.push_back(text);
        return true;
    }
    // The word "preset" in the text separates this call from SetAfterEffect, so a preset number
    // sent down the slider path would fail the comparison. It answers false although the call is
    // recorded; the opening sequence shows the page going on to the sliders all the same.
    bool SetPhotoEffect(const char* name, float value) override
    {
        calls.push_back(std::string(name) + " preset " + std::to_string(int(value)));
        return false;
    }
    float GetPhotoEffect(const char*) const override { return 0.0f; }
    // The two counts differ, 4 for the colour tables and 2 for anything else, so the page cannot
    // mix up NumColorPresets and NumVignettingPresets unnoticed.
    int32_t GetAfxPresetCount(const char* name) const override { return std::string(name) == "SETAFX_Clut" ? 4 : 2; }
    FrameGrade GetFrameGrade() const override { return {}; }
    void ResetCamera() override { calls.push_back("reset"); }
    bool IsCentringCar() const override { return centring; }
    void SetCentringCar(bool on) override
    {
        centring = on;
        calls.push_back(on ? "centre" : "free");
    }
    void RestoreCameras() override { calls.push_back("restore"); }

    // The calls since the last look, taken away.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        // The swap empties calls in the same step, so each Take returns just what happened since
        // the one before, in call order.
        taken.swap(calls);
        return taken;
    }

    std::vector<std::string> calls;
    CameraPose pose;
    // Shared by IsCameraFree, SetCameraFree, IsCentringCar and SetCentringCar.
    bool centring = false;
};

// The photo package's save layer: every operation runs until the test ends it.
class PhotoLayer : public ISaveLayerAccess {
public:
    // This limit is what the page must show as NumMaxPhotos once a count has ended.
    PhotoLayer() { photos.maxInstances = 64; }
    bool IsBusy() const override { return false; }
    void StartOperation(SaveSystem::OperationHandle& request, const ZUN::CObjectId&, const ZUN::CObjectId& flow,
                        const char*) override
    {
        // A flow that is neither of the two known ones is still listed, as "?", so an unexpected
        // operation breaks the comparison of flows instead of passing unseen.
        flows.push_back(flow.EqualsName("PhotoCountFlow") ? "count" : (flow.EqualsName("PhotoSaveFlow") ? "save" : "?"));
        // The request stays running until a test writes another result, usually through
        // EndRequest. That lets a test look at the page while an operation is still under way.
        request.m_eResult = SaveSystem::kResultRunning;
    }
    void SetAutosaveEnabled(bool enable, bool) override { autosave = enable; }
    bool IsAutosaveEnabled() const override { return autosave; }
    bool MakeInstanceName(std::string&, const ZUN::CObjectId&, const char*) const override { return false; }
    // Answers the same descriptor for whatever package is asked. The pointer leads into this
    // layer, so the layer has to outlive the page that uses it.
    const SaveSystem::PackageDescriptor* GetPackageDescriptor(const ZUN::CObjectId&) const override { return &photos; }
    std::vector<std::string> flows;
    SaveSystem::PackageDescriptor photos;
    bool autosave = true;
};

// A race with no photo world and scene id 0: the SNAPSHOT event finds nothing to capture here, and
// the tests tell the page of a saved photo through its listener interface instead.
class Race : public CMacroController, public IPhotoModeHost {
public:
    const ZUN::TypeDescriptor& GetType() const override { return ZUN::kRaceMacroControllerTypeDescriptor; }
    RenderLib::Base3dWorld* GetPhotoWorld() const override { return nullptr; }
    uint64_t GetPhotoSceneId() const override { return 0; }
};

// The order of the members matters: presets is built from the address of slots, and the modules
// stand before race, so they are destroyed after the controller they are registered with. Pages
// are locals of the tests and therefore go before all of these.
class OrbitPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // PHOTO_A fills every field the tests read back, with different numbers so that swapped
        // fields show. PHOTO_B sets only the contrast, 25, which becomes 25 / 20 - 1 = 0.25 when
        // applied.
        db.Read(db.Get().m_PhotoAfxPresetList,
                "<PhotoAfxPreset Key=\"PHOTO_A\"><Name entry=\"DB_PHOTO_A\" row=\"0\"/><Contrast>20</Contrast>"
                "<Saturation>30</Saturation><ColorSetting>3</ColorSetting><Vignetting>1</Vignetting>"
                "<Gamma>0</Gamma><MotionBlur>40</MotionBlur><Exposition>10</Exposition></PhotoAfxPreset>"
                "<PhotoAfxPreset Key=\"PHOTO_B\"><Contrast>25</Contrast></PhotoAfxPreset>");
        // The modules must be registered before a page is built, because the page's constructor
        // already drives the camera, reads the preset counts and fills the preset list.
        race.RegisterModule(&camera);
        race.RegisterModule(&presets);
        race.RegisterModule(&queries);
        // The tally outlives a single test, so it is emptied here; otherwise counts such as
        // savesFailed would carry over from the test before.
        PhotoModeRunReport::Get() = PhotoModeRunReport::Tally();
    }
    std::unique_ptr<OrbitController> Open()
    {
        // The constructor applies the first preset and starts counting the photos. Its camera
        // calls are dropped so that a test sees only those it causes, but the count is still
        // running when the page is returned.
        auto page = std::make_unique<OrbitController>(nullptr, nullptr, &flow, &race, &layer);
        camera.Take();
        return page;
    }
    static ZUN::GVariant Value(int32_t v) { return ZUN::GVariant::FromInt(v); }
    static void Send(OrbitController& page, const char* event, int32_t value = 0)
    {
        page.SendEvent(event, Value(value), ZUN::CObjectId());
    }
    // Ends the helper's running request the way the save layer would.
    void EndRequest(OrbitController& page, SaveSystem::EResult result, int32_t counted = 0)
    {
        // Result and count are both written before the Update, since the page learns of the end of
        // a request during that frame.
        page.GetHelper().GetRequest().m_eResult = result;
        page.GetHelper().GetRequest().m_iCountedInstances = counted;
        page.Update(0.0f);
    }

    gamedatatest::XmlFiles files;
    gamedatatest::TestDatabase db;
    ScriptedCamera camera;
    GameData::DynamicPhotoAfxPresetAddon slots{GameData::DynamicPhotoAfxPresetAddon::kPlayerSlots};
    DefaultDynamicPhotoAfxPresetModule presets{&slots};
    DataQueryModule queries;
    Race race;
    RecordingFlow flow;
    PhotoLayer layer;
};

TEST_F(OrbitPage, OpensAimingWithTheFirstPresetAppliedAndLeavesTheRaceCamerasAsTheyWere)
{
    std::vector<std::string> opening;
    {
        // Built directly and not through Open, which would throw away the opening calls this test
        // is about. The inner scope ends the page's life before the last expectation, so that its
        // closing calls can be seen.
        OrbitController page(nullptr, nullptr, &flow, &race, &layer);
        opening = camera.Take();
        const DataView::PhotoMode& mode = page.GetPhotoMode();
        EXPECT_EQ(mode.State, DataView::eAIMING_CAMERA);
        EXPECT_TRUE(mode.ShowCameraOptions);
        EXPECT_FALSE(mode.ShowAfxOptions);
        EXPECT_EQ(mode.NumColorPresets, 4);
        EXPECT_EQ(mode.NumVignettingPresets, 2);
        // An ASSERT, because the next line indexes the list.
        ASSERT_EQ(page.GetPresetList().Count(), 2u) << "the database's presets; no player slot is filled";
        EXPECT_TRUE(page.GetPresetList()[0].Key.EqualsName("PHOTO_A"));
        EXPECT_EQ(layer.flows, std::vector<std::string>{"count"}) << "the photos are counted at once";
    }
    // The aiming set, then the first preset in its order: the two presets unscaled, the
    // sliders from 0..40 to -1..+1.
    EXPECT_EQ(opening, (std::vector<std::string>{"set 1", "SETAFX_Clut preset 3", "SETAFX_Vignetting preset 1",
                                                 "SETAFX_Contrast 0.00", "SETAFX_Saturation 0.50",
                                                 "SETAFX_Gamma -1.00", "SETAFX_MotionBlur 1.00",
                                                 "SETAFX_Exposition -0.50"}));
    // Destroying the page first leaves photo mode and then puts the race's cameras back; the order
    // is part of the expectation.
    EXPECT_EQ(camera.Take(), (std::vector<std::string>{"set 0", "restore"}));
}

TEST_F(OrbitPage, SlidersSpanMinusOneToOneAndThePresetsPassTheirNumberUnscaled)
{
    // A slider value v is applied as v / 20 - 1 and held at the ends: 24 gives 0.20, and 60 would
    // give 2 but stops at 1.00. Vignetting 7 goes through as it is, although the camera reports
    // only two presets. The lower-case event shows that names are matched without regard to case
    // and applied under their usual spelling.
    const struct {
        const char* event;
        int32_t value;
        const char* applied;
    } cases[] = {
        {"SETAFX_Contrast", 0, "SETAFX_Contrast -1.00"},  {"SETAFX_Contrast", 40, "SETAFX_Contrast 1.00"},
        {"SETAFX_Contrast", 60, "SETAFX_Contrast 1.00"},  {"SETAFX_Gamma", 20, "SETAFX_Gamma 0.00"},
        {"SETAFX_Contrast", 24, "SETAFX_Contrast 0.20"},  {"SETAFX_Clut", 3, "SETAFX_Clut preset 3"},
        {"setafx_vignetting", 7, "SETAFX_Vignetting preset 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + std::to_string(c.value));
        // Each case opens a page of its own, since the first edit turns the page custom and the
        // next case has to start from an untouched preset.
        auto page = Open();
        EXPECT_FALSE(page->IsCustomPreset());
        Send(*page, c.event, c.value);
        // Exactly one call: an edit applies the setting that changed and does not send the whole
        // preset again.
        EXPECT_EQ(camera.Take(), std::vector<std::string>{c.applied});
        EXPECT_TRUE(page->IsCustomPreset());
        // The edit renames the current entry of the page's own list, here the first one.
        EXPECT_TRUE(page->GetPresetList()[0].Name.Equals(TextLib::TextEntry("CUSTOM_AFX_PRESET", 0)));
    }
}

TEST_F(OrbitPage, APresetSwitchOrARevertEndsTheCustomGrading)
{
    auto page = Open();
    // Moves the contrast away from the preset's 20, so that the refill below has something to
    // undo.
    Send(*page, "SETAFX_Contrast", 36);
    EXPECT_EQ(page->GetPresetList()[0].Contrast, 36);
    camera.Take();
    Send(*page, "RESET_AFX_SETTINGS");
    EXPECT_FALSE(page->IsCustomPreset());
    EXPECT_EQ(page->GetPresetList()[0].Contrast, 20) << "refilled from the database";
    // The revert sends the whole preset again. The colour table and the vignetting come first, so
    // the contrast is the third call, at position 2, with 20 / 20 - 1 = 0.00.
    EXPECT_EQ(camera.Take().at(2), "SETAFX_Contrast 0.00");
    // Makes the page custom once more, so that the preset switch that follows also has a custom
    // grading to end.
    Send(*page, "SETAFX_Saturation", 0);
    Send(*page, "SETAFX_Preset", 1);
    EXPECT_FALSE(page->IsCustomPreset());
    EXPECT_EQ(page->GetPresetIndex(), 1);
    EXPECT_EQ(page->GetPhotoMode().PresetIndex, 1) << "the page reads the index with the record";
    // The saturation edit left one call before the switch, which moves the contrast from position
    // 2 to 3. The value 0.25 comes from PHOTO_B's 25.
    EXPECT_EQ(camera.Take().at(3), "SETAFX_Contrast 0.25");
}

TEST_F(OrbitPage, AnEmptySlotIsStoredAndTheProgressionSavedAnOccupiedOneOnlyAsks)
{
    auto page = Open();
    Send(*page, "GOTO_AFX");
    // One setting is changed and the others are left as PHOTO_A gave them, so the slot can be
    // checked for both.
    Send(*page, "SETAFX_Contrast", 24);
    Send(*page, "SELECT_SLOT_2");
    EXPECT_TRUE(page->IsSavingPreset());
    EXPECT_TRUE(page->GetPhotoMode().LockInputCommands);
    // Events number the slots from 1 and the module from 0, so SELECT_SLOT_2 writes the slot at
    // index 1.
    const GameData::DynamicPhotoAfxPreset* slot = slots.GetAt(1);
    EXPECT_FALSE(slot->IsEmpty());
    EXPECT_EQ(slot->GetContrast(), 24);
    // Settings that were not touched are stored too: the slot holds the complete grading, not just
    // the edit.
    EXPECT_EQ(slot->GetColorSetting(), 3);
    EXPECT_EQ(slot->GetMotionBlur(), 40);
    // Storing a slot only changes memory; this queued operation is what gets the progression
    // written. The package comes first in the pair, the flow second.
    const auto& operations = page->GetSaveState()->GetOperations();
    ASSERT_EQ(operations.Count(), 1u);
    EXPECT_TRUE(operations[0].first.EqualsName("GameProgression"));
    EXPECT_TRUE(operations[0].second.EqualsName("AutosaveFlow"));
    // An empty slot is filled without a question, so no transition has been asked for yet.
    EXPECT_TRUE(flow.labels.empty());

    page->OnSaveOutcome("SOMETHING_ELSE");
    EXPECT_TRUE(page->IsSavingPreset()) << "only the save's own outcomes end it";
    // The lower-case spelling is deliberate input: outcomes are matched without regard to case, as
    // the upper-case ones in the next test confirm.
    page->OnSaveOutcome("proceed_mc");
    EXPECT_FALSE(page->IsSavingPreset());
    EXPECT_FALSE(page->GetPhotoMode().LockInputCommands);
    EXPECT_FALSE(page->IsCustomPreset());
    ASSERT_EQ(page->GetPresetList().Count(), 3u) << "the stored slot is listed after the database's";
    EXPECT_EQ(page->GetPresetIndex(), 2) << "database count + 0: the stored slot is the first filled";
    EXPECT_EQ(page->GetPhotoMode().PresetIndex, 2);

    // The slot is now occupied, so the same event only raises the question and stores nothing.
    Send(*page, "SELECT_SLOT_2");
    EXPECT_EQ(flow.labels, std::vector<std::string>{"GOTO_SAVE_PRESET_OVERWRITE"});
    EXPECT_FALSE(page->IsSavingPreset());
    // The answer names no slot, so the page has to remember the one that raised the question.
    Send(*page, "SELECT_SLOT_OVERWRITE_YES");
    EXPECT_TRUE(page->IsSavingPreset());
}

TEST_F(OrbitPage, StoringTheThirdSlotWithTheOthersEmptySelectsTheFirstPlayerPreset)
{
    auto page = Open();
    Send(*page, "SELECT_SLOT_3");
    // Unlike proceed_mc, which ends the save inside the call, this outcome leaves the page saving
    // and locked until the next Update.
    page->OnSaveOutcome("DISABLED_MC");
    EXPECT_TRUE(page->IsSavingPreset()) << "the next frame ends a save found disabled";
    page->Update(0.0f);
    EXPECT_FALSE(page->IsSavingPreset());
    EXPECT_FALSE(page->GetPhotoMode().LockInputCommands);
    EXPECT_EQ(page->GetPresetIndex(), 2 + 0) << "database count + 0: slot 3 is the only one filled";
    // Filling slot 1 puts a player preset ahead of slot 3 in the list. The index of slot 3
    // therefore moves from 2 to 3 although the slot itself stays the same.
    Send(*page, "SELECT_SLOT_1");
    page->OnSaveOutcome("BACK_MC");
    Send(*page, "SELECT_SLOT_3");
    // A single label: slot 1 was empty and raised no question, slot 3 was occupied and did.
    EXPECT_EQ(flow.labels, std::vector<std::string>{"GOTO_SAVE_PRESET_OVERWRITE"});
    Send(*page, "SELECT_SLOT_OVERWRITE_YES");
    page->OnSaveOutcome("EMPTY_MC");
    EXPECT_EQ(page->GetPresetIndex(), 2 + 1) << "slot 3 ranks second once slot 1 is filled";
}

TEST_F(OrbitPage, TheSlotNamesAreAnsweredAndEveryOtherQuestionIsLeftToTheOthers)
{
    // The custom name's key carries the slot's number counted from 1, so slot index 1 is looked up
    // as preset 2.
    gamedatatest::TestTexts texts("EMPTY_SLOT = Empty\nPHOTO_AFX_CUSTOM_PRESET_2 = Mine\n");
    struct Later : IQueryDataProvider {
        bool Query(const char* question, std::u16string& answer) const override
        {
            answer = u"later";
            return std::string(question) == "CHAMPIONSHIP_NAME";
        }
    } later;
    // The page registers before the other provider does. The slot questions must get the page's
    // answers and not "later", while CHAMPIONSHIP_NAME has to pass the page by and reach the
    // second provider.
    auto page = Open();
    queries.AddQueryProvider(&later);
    // Clearing the flag is enough to count the slot as filled; its name depends on the slot's
    // number and not on the grading in it.
    slots.GetAt(1)->m_bEmpty = false;
    const struct {
        const char* question;
        bool known;
        const char16_t* answer;
    } cases[] = {{"SLOT_1_PARAM", true, u"Empty"},
                 {"slot_2_param", true, u"Mine"},
                 {"SLOT_3_PARAM", true, u"Empty"},
                 {"CHAMPIONSHIP_NAME", true, u"later"},
                 {"SLOT_4_PARAM", false, u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        std::u16string answer;
        EXPECT_EQ(queries.Query(c.question, answer), c.known);
        // The text is compared only for a known question, because the second provider writes
        // "later" even when it goes on to refuse.
        if (c.known) EXPECT_EQ(answer, c.answer);
    }
    // The provider is a local and the query module belongs to the fixture, so it must be taken out
    // before it goes out of scope.
    queries.RemoveQueryProvider(&later);
}

TEST_F(OrbitPage, ASavedPhotoIsAnnouncedAndThePageReturnsToTheStateOfItsSnapshot)
{
    // Checked first because the next line dereferences the pointer.
    ASSERT_NE(DB::GetAchievements(), nullptr);
    dblib::UnlockableMng& achievements = *DB::GetAchievements();
    auto page = Open();
    // Ends the count the page started on opening. With 4 photos of at most 64 there is room for
    // another, hence SaveAllowed.
    EndRequest(*page, SaveSystem::kResultSuccess, 4);
    EXPECT_EQ(page->GetPhotoMode().NumPhotos, 4);
    EXPECT_EQ(page->GetPhotoMode().NumMaxPhotos, 64);
    EXPECT_TRUE(page->GetPhotoMode().SaveAllowed);

    Send(*page, "GOTO_AFX");
    // Entering the grading switches the camera set and nothing else; the preset applied on opening
    // is not sent again.
    EXPECT_EQ(camera.Take(), std::vector<std::string>{"set 2"});
    Send(*page, "SNAPSHOT");
    EXPECT_EQ(page->GetStateBeforeSnapshot(), DataView::eAFTER_EFFECTS);
    EXPECT_FALSE(page->GetPhotoMode().LockInputCommands) << "nothing to capture: the page is not left locked";
    Send(*page, "GOTO_SNAPSHOT");
    EXPECT_EQ(page->GetPhotoMode().State, DataView::eSNAPSHOT);
    EXPECT_FALSE(page->GetPhotoMode().ShowAfxOptions);
    // In the review, back means returning to the remembered state, so no label reaches the flow.
    // From the other states back leaves photo mode.
    Send(*page, "BACK");
    EXPECT_EQ(page->GetPhotoMode().State, DataView::eAFTER_EFFECTS) << "back from the review";
    EXPECT_TRUE(flow.labels.empty());

    // A failed save keeps the page where it is; a success announces the photo and goes back.
    Send(*page, "GOTO_SNAPSHOT");
    // Replaces the success left by the count, so that the result of the save below cannot be
    // confused with the earlier one.
    page->GetHelper().GetRequest().m_eResult = SaveSystem::kResultRunning;
    // The helper saves only a captured photo: without one the save fails at once.
    Send(*page, "SAVE_SNAPSHOT");
    EXPECT_EQ(page->GetPhotoMode().State, DataView::eSNAPSHOT);
    EXPECT_FALSE(page->GetPhotoMode().LockInputCommands);
    // A failed save must not count towards the achievement; it shows only in the report's tally.
    EXPECT_EQ(achievements.GetReportedCount("PHOTO_SAVED"), 0u);
    EXPECT_EQ(PhotoModeRunReport::Get().savesFailed, 1u);

    // What the page does with a saved photo, told as the helper tells it.
    DefaultPhotoModeHelper::IListener* listener = page.get();
    // The page is still in the review after the failed save, so this success takes it back to the
    // grading state. That is why the same call further down, now made from the grading state, ends
    // in the BACK label.
    listener->OnPhotoResult("success");
    EXPECT_EQ(achievements.GetReportedCount("PHOTO_SAVED"), 1u);
    EXPECT_EQ(page->GetPhotoMode().State, DataView::eAFTER_EFFECTS);
    EXPECT_TRUE(flow.labels.empty());
    // From the grading state a saved photo leaves photo mode the way back does.
    listener->OnPhotoResult("SUCCESS");
    EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
    EXPECT_TRUE(page->GetPhotoMode().LockInputCommands);
}

// Back pressed while the helper counts the photos (the count that follows a save, started as
// the save's success is told) leaves photo mode only once the count is told: the page stays,
// locked, so the count reaches the page and the report; with nothing running back leaves at
// once.
TEST_F(OrbitPage, BackWaitsForTheRunningCountAndLeavesOnceItIsTold)
{
    auto page = Open();
    // The opening count has to end first, so that the running count seen below is the one this
    // test starts.
    EndRequest(*page, SaveSystem::kResultSuccess, 2);
    ASSERT_FALSE(page->GetHelper().IsCounting());
    page->GetHelper().CountPhotos();
    ASSERT_TRUE(page->GetHelper().IsCounting());
    Send(*page, "BACK");
    EXPECT_TRUE(flow.labels.empty()) << "the count still runs";
    EXPECT_TRUE(page->GetPhotoMode().LockInputCommands);
    // A frame in which the count is still running must not let the waiting back through.
    page->Update(0.0f);
    EXPECT_TRUE(flow.labels.empty());
    // One Update does both: it takes over the new count of 3 and then releases the back that was
    // waiting.
    EndRequest(*page, SaveSystem::kResultSuccess, 3);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
    EXPECT_EQ(page->GetPhotoMode().NumPhotos, 3);
    EXPECT_EQ(PhotoModeRunReport::Get().photoCount, 3);
    // The waiting back is used up when it is carried out; if it stayed set, each further frame
    // would ask to leave again.
    page->Update(0.0f);
    EXPECT_EQ(flow.labels.size(), 1u) << "left once";

    flow.labels.clear();
    auto idle = Open();
    // The new page has an opening count of its own, which would hold back the BACK event if it
    // were not ended here.
    EndRequest(*idle, SaveSystem::kResultSuccess, 3);
    Send(*idle, "BACK");
    EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"}) << "nothing running: back leaves at once";
}

TEST_F(OrbitPage, BackWhileTheSavedPhotoPanelIsOpenIsThePanelsAndItsCloseReturnsToTheReview)
{
    auto page = Open();
    EndRequest(*page, SaveSystem::kResultSuccess, 0);
    Send(*page, "MANAGE_SAVED_PHOTOS");
    EXPECT_EQ(int32_t(page->GetPhotoMode().State), OrbitController::kPanelState);
    // While the panel is open the page swallows this event: neither the state nor the flow
    // changes.
    Send(*page, "Back");
    EXPECT_TRUE(flow.labels.empty());
    EXPECT_EQ(int32_t(page->GetPhotoMode().State), OrbitController::kPanelState);
    // The panel reports its closing as a layer message and not as a page event, so it takes the
    // OnLayerMessage path.
    LayerMessage closed;
    closed.message = ZUN::CObjectId("BACK_FROM_MANAGE");
    page->OnLayerMessage(closed);
    EXPECT_EQ(page->GetPhotoMode().State, DataView::eSNAPSHOT);
    EXPECT_FALSE(page->GetPhotoMode().LockInputCommands);
    // The first count is the one from opening the page, the second follows the panel's close, as
    // photos may have been deleted in it.
    EXPECT_EQ(layer.flows, (std::vector<std::string>{"count", "count"})) << "the photos counted again";
    Send(*page, "GOTO_SNAPSHOT");
    // With autosave on, the review was entered without a label; the single SAVE_DIS below
    // therefore belongs to the second event alone.
    layer.autosave = false;
    Send(*page, "GOTO_SNAPSHOT");
    EXPECT_EQ(flow.labels, std::vector<std::string>{"SAVE_DIS"}) << "the review is entered all the same";
}

TEST_F(OrbitPage, TheCameraEventsDriveTheFreeCameraAndItsTravelIsSummed)
{
    auto page = Open();
    Send(*page, "NEXT_CAM");
    Send(*page, "prev_cam");
    Send(*page, "RESET_CAM");
    // The event toggles: the first centres the car, the second frees the camera again, which gives
    // "centre" and "free" in the calls.
    Send(*page, "CENTER_CAR");
    EXPECT_TRUE(page->GetPhotoMode().CenterCar);
    Send(*page, "CENTER_CAR");
    // Only the page's own display changes here, so the list of camera calls has no entry for it.
    Send(*page, "TOGGLE_CAM_OPT");
    EXPECT_FALSE(page->GetPhotoMode().ShowCameraOptions);
    EXPECT_EQ(camera.Take(), (std::vector<std::string>{"next", "previous", "reset", "centre", "free"}));
    camera.pose.position = ZUN::GVector3{0.0f, 0.0f, 0.0f};
    camera.pose.zoom = 45.0f;
    // This frame gives the travel its starting point at the origin. The next moves by (3, 4, 0),
    // so the sum is the square root of 9 + 16, or 5; the change of pitch adds nothing.
    page->Update(0.02f);
    camera.pose.position = ZUN::GVector3{3.0f, 4.0f, 0.0f};
    camera.pose.pitch = -10.0f;
    page->Update(0.02f);
    EXPECT_FLOAT_EQ(page->GetCameraTravel(), 5.0f);
    EXPECT_FLOAT_EQ(page->GetPhotoMode().CameraPitch, -10.0f);
    EXPECT_FLOAT_EQ(page->GetPhotoMode().CameraZoom, 45.0f);
    EXPECT_FALSE(page->GetPhotoMode().RefreshOnlyCameraInfo);
}

// The run report's stands: where the camera was on the page's first frame, and on the frame
// before the snapshot (where the photo is taken from), with their distance.
TEST_F(OrbitPage, TheReportKeepsTheOpeningStandAndTheSnapshotsOne)
{
    EXPECT_EQ(PhotoModeRunReport::DescribeStands(PhotoModeRunReport::Get()), "no snapshot");
    auto page = Open();
    camera.pose.position = ZUN::GVector3{1.0f, 2.0f, 3.0f};
    camera.pose.yaw = 0.0f;
    camera.pose.zoom = 60.0f;
    // The first frame fixes the opening stand, but the report stays silent about it until a
    // snapshot has been taken.
    page->Update(0.04f);
    EXPECT_EQ(PhotoModeRunReport::DescribeStands(PhotoModeRunReport::Get()), "no snapshot") << "not taken yet";
    camera.pose.position = ZUN::GVector3{4.0f, 6.0f, 3.0f};
    // A value exactly halfway between two printed ones: it is held exactly in binary and comes out
    // as -53.2 with one decimal.
    camera.pose.yaw = -53.25f;
    camera.pose.zoom = 54.0f;
    page->Update(0.04f);
    // The event takes the pose of the last Update, (4, 6, 3). From (1, 2, 3) that is a step of (3,
    // 4, 0), hence 5.00 m.
    Send(*page, "SNAPSHOT");
    // Frames after the snapshot move neither stand.
    camera.pose.position = ZUN::GVector3{9.0f, 9.0f, 9.0f};
    page->Update(0.04f);
    EXPECT_EQ(PhotoModeRunReport::DescribeStands(PhotoModeRunReport::Get()),
              "from (1.00, 2.00, 3.00) facing 0.0, zoom 60.0 to (4.00, 6.00, 3.00) facing -53.2, zoom 54.0 at the "
              "snapshot, 5.00 m apart");
}

// The run report's grade ends with the motion blur: none while the frame's is off or of no
// strength, else its strength and whether the world's motion-blur section drew it, with which
// strength, on which side of the mixer and how far the camera's motion smeared the picture.
TEST(PhotoModeReport, TheGradeSaysTheFramesMotionBlurAndHowItWasDrawn)
{
    PhotoModeRunReport::Tally t;
    t.colourTables = 5;
    t.vignettings = 3;
    t.gradeSeen = true;
    t.clutPreset = 0;
    t.vignettingPreset = 0;
    // In the first case the strength of 0 wins although the section claims to have drawn. The
    // third keeps the frame's strength, 0.050, apart from the drawn one, 0.100, and rounds 0.0125
    // up to 0.013. In the last the drawing details are dropped altogether.
    const struct {
        float strength;
        bool drawn;
        float drawnStrength;
        bool beforeMixer;
        float longest;
        const char* ending;
    } cases[] = {
        {0.0f, true, 0.1f, true, 0.01f, "and vignetting 0 (off), motion blur none"},
        {0.1f, true, 0.1f, true, 0.0f,
         "and vignetting 0 (off), motion blur strength 0.100 (drawn with strength 0.100 before the mixer, the "
         "camera's motion smearing up to 0.000 of the picture)"},
        {0.05f, true, 0.1f, false, 0.0125f,
         "and vignetting 0 (off), motion blur strength 0.050 (drawn with strength 0.100 after the mixer, the "
         "camera's motion smearing up to 0.013 of the picture)"},
        {0.1f, false, 0.0f, false, 0.0f, "and vignetting 0 (off), motion blur strength 0.100 (not drawn)"},
    };
    // The tally is shared by the cases, so every field that varies is set anew in each pass.
    for (const auto& c : cases) {
        t.motionBlur = c.strength;
        t.motionBlurDrawn = c.drawn;
        t.drawnMotionBlur = c.drawnStrength;
        t.motionBlurBeforeMixer = c.beforeMixer;
        t.motionBlurLongestStep = c.longest;
        const std::string text = PhotoModeRunReport::DescribeGrade(t);
        const std::string ending = c.ending;
        // Stops a text shorter than the ending here: the unsigned subtraction below would wrap
        // round and substr would throw.
        ASSERT_GE(text.size(), ending.size()) << text;
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << text;
    }
}

// The run report's line of the objects of no section: none without a graded snapshot, else
// how many the snapshot's picture drew, whether before the mixer, and each name once in name
// order with its count.
TEST(PhotoModeReport, TheNoSectionLineTellsTheSnapshotsObjectsOfNoSection)
{
    // The first case has an object drawn but no graded snapshot, and the line stays empty. In the
    // third the total of 4 counts repeats, the names are sorted, and a number in brackets follows
    // only a name drawn more than once.
    const struct {
        bool graded;
        std::vector<std::string> drawn;
        bool beforeMixer;
        const char* line;
    } cases[] = {
        {false, {"Marker"}, true, ""},
        {true, {}, true, "Qel2 photo no-section objects: 0 drawn before the mixer: none"},
        {true, {"Skid+Decal", "Marker", "Skid+Decal", "Skid+Decal"}, true,
         "Qel2 photo no-section objects: 4 drawn before the mixer: Marker, Skid+Decal (3)"},
        {true, {"Marker"}, false, "Qel2 photo no-section objects: 1 drawn after the mixer: Marker"},
    };
    for (const auto& c : cases) {
        PhotoModeRunReport::Tally t;
        t.gradeSeen = c.graded;
        t.noSectionDrawn = c.drawn;
        t.noSectionBeforeMixer = c.beforeMixer;
        EXPECT_EQ(PhotoModeRunReport::DescribeNoSection(t), c.line);
    }
}

TEST(OrbitZoomSound, ItFadesOutWhileTheZoomRestsAndIsFullAfterFiveChangingFrames)
{
    // Without the template there is no sound and the updates do nothing.
    OrbitController::ZoomSoundHelper silent;
    // A zoom of 10 is passed, yet the last zoom stays at -1: without a sound the update does not
    // even remember the value.
    silent.Update(10.0f, 0.1f);
    EXPECT_EQ(silent.GetSound(), nullptr);
    EXPECT_EQ(silent.GetCount(), 0u);
    EXPECT_EQ(silent.GetLastZoom(), -1.0f);

    using Z = OrbitController::ZoomSoundHelper;
    uint32_t count = 0;
    float zoom = 40.0f;
    for (uint32_t frame = 1; frame <= 6; ++frame) {
        // A step of 0.02 counts as a change and adds one. The sixth frame stays at kFullCount, so
        // a long zoom does not lengthen the fade that follows it.
        count = Z::NextCount(count, zoom, zoom + 0.02f);
        zoom += 0.02f;
        EXPECT_EQ(count, std::min(frame, Z::kFullCount)) << frame;
    }
    for (uint32_t frame = 1; frame <= 6; ++frame) {
        // A step of 0.005 is still taken as resting, so the count falls by one a frame from 5. It
        // is unsigned and has to stop at 0, which the sixth frame checks.
        count = Z::NextCount(count, zoom, zoom - 0.005f);
        zoom -= 0.005f;
        EXPECT_EQ(count, frame <= 5 ? 5u - frame : 0u) << frame;
    }
}

} // namespace orbit_controller_test
