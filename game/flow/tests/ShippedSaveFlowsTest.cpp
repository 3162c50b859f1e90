// The shipped save configuration with the game's own bindings: the start-up controller
// binds every declared file, the progression saves and loads through the installation's
// flows, and a file left without its binder is a failure the player is told of. A photo
// saved by photo mode loads for its upload through the shipped flow with only the files the
// upload binds (its full-size photo stays on the disk).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/fuzz/PhotoPackageCheck.h"
#include "game/flow/director/ImageUploadProvider.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/tests/SampleModeTestSupport.h"
#include "game/gamedata/config/MainMenuConfig.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "platform/engine/Threads.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/service/GSTask.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/SaveHeaders.h"
#include "libs/savesystem/SaveSystemCore.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace shipped_save_flows_test {

const ZUN::CObjectId kProgression("GameProgression"), kBody("Body"), kHeader("Header");

struct Told : ISaveResultListener {
    void OnSaveResult(const ZUN::CObjectId& result) override { results.push_back(result.Get64()); }
    std::vector<uint64_t> results;
};

class ShippedSaveFlows : public modetest::SampleModeGame {
protected:
    void SetUp() override
    {
        modetest::SampleModeGame::SetUp();
        folder = QelTest::TempFolder() + "/shipped_flows";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ZUN::SetSaveRoot(folder.c_str());
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
        const std::string root = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        layer = SaveSystem::SaveSystemLayer::GetInstance();
        layer->SetRootFolder(folder.c_str());
        layer->Initialize();
        layer->SetDialogDispatcher(&dialogs);
        dialogs.SetAnswerDelay(0);
        configured = layer->LoadConfiguration("Data/Saves/SaveSystemLayer.xml") && layer->PreparePackages();
        ZUN::SetInstallRoot(root.c_str());
        GetXmlManager()->SetOptions(options);
        // As the start-up does once the database is loaded.
        GameData::RegisterSaveSerializersInCore();
    }
    void TearDown() override
    {
        layer->SetDialogDispatcher(nullptr);
        modetest::SampleModeGame::TearDown();
    }

    // Queues the operation in the game's save module and runs the layer and the module as
    // the frames do, until the queue reports its end; the names it reported.
    std::vector<uint64_t> Run(SaveSystemModule& save, const ZUN::CObjectId& flow,
                              const ZUN::CObjectId& package = kProgression)
    {
        // Each run is a queue of its own, as each state of the game's flow starts one.
        save.Reset();
        Told told;
        save.SetListener(&told);
        save.Enqueue(package, flow, nullptr, -1, nullptr, ZUN::CObjectId());
        for (int frame = 0; frame < 20000 && told.results.empty(); ++frame) {
            layer->Update();
            dialogs.ProcessQueue();
            save.Update();
            if (layer->IsBusy()) ZUN::Sleep(1);
        }
        save.SetListener(nullptr);
        return told.results;
    }

    std::string folder;
    ScriptedMessageDispatcher dialogs;
    SaveSystem::SaveSystemLayer* layer = nullptr;
    bool configured = false;
};

const uint64_t kSuccess = ZUN::CObjectId("SUCCESS").Get64();
const uint64_t kFailed = ZUN::CObjectId("FAILED").Get64();

TEST_F(ShippedSaveFlows, TheProgressionSavesAndLoadsAndAFileWithoutItsBinderReachesThePlayer)
{
    ASSERT_TRUE(configured);
    CInitPhaseMacroController startUp;
    SaveSystemModule* save = startUp.GetSaveSystem();
    ASSERT_NE(save, nullptr);
    GameData::MainMenuConfig progression(GameData::MainMenuConfig::GameSettingsView{});
    SaveGame::ProgressionSaveHeader header;
    SaveSystem::MetadataTargetBinder* body = save->FindBinding(kProgression, kBody);
    SaveSystem::MetadataTargetBinder* head = save->FindBinding(kProgression, kHeader);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(head, nullptr);
    body->BindObject(&progression);
    head->BindObject(&header);

    // The shipped autosave flow writes the progression; its autoload reads it back whole.
    progression.SetFirstTimeDone(true);
    EXPECT_EQ(Run(*save, ZUN::CObjectId("AutosaveFlow")), std::vector<uint64_t>{kSuccess})
        << save->GetLastFailure() << ": " << layer->GetCore().GetDevice().GetLastError();
    EXPECT_EQ(save->GetFailureCount(), 0);
    EXPECT_FALSE(std::filesystem::is_empty(folder)) << "the save is on the disk";
    progression.SetFirstTimeDone(false);
    EXPECT_EQ(Run(*save, ZUN::CObjectId("AutoLoadFlow")), std::vector<uint64_t>{kSuccess})
        << save->GetLastFailure() << ": " << layer->GetCore().GetDevice().GetLastError();
    EXPECT_TRUE(progression.IsFirstTimeDone()) << "the saved value came back";

    body->ReleaseObject();
    head->ReleaseObject();

    // A declared package whose files nothing bound (the settings' package, which this
    // controller leaves to the settings): nothing is written, and the player is told by the
    // failure dialog instead of a silent end; autosave goes off.
    const size_t asked = dialogs.GetRequests().size();
    EXPECT_EQ(Run(*save, ZUN::CObjectId("AutosaveFlow"), ZUN::CObjectId("GameSettingsPackage")),
              std::vector<uint64_t>{kFailed});
    EXPECT_EQ(save->GetLastFailure(), 25);
    EXPECT_EQ(save->GetFailureCount(), 1);
    ASSERT_EQ(dialogs.GetRequests().size(), asked + 1);
    EXPECT_TRUE(dialogs.GetRequests().back().dialog.IsEqual(ZUN::CObjectId("SAVEGAME_OPERATION_FAILED")));
    EXPECT_FALSE(layer->IsAutosaveEnabled());
    layer->SetAutosaveEnabled(true, false);
}

TEST_F(ShippedSaveFlows, AStoredPhotoLoadsForItsUploadWithOnlyTheFilesTheUploadBinds)
{
    ASSERT_TRUE(configured);
    CInitPhaseMacroController startUp;
    ASSERT_NE(startUp.GetSaveSystem(), nullptr);
    bool wasOpen = false;
    ASSERT_TRUE(CreateLockedHeap(kLockedHeapSize, &wasOpen));
    // A photo package as photo mode stores it (its full-size photo, its packed upload image,
    // preview, information and texts), in the player's save folder.
    const char* name = "Photo8GATS9GSHE";
    std::filesystem::create_directories(folder + "/Saves");
    std::filesystem::copy_file(std::filesystem::path(QEL_SAMPLE_SAVES) / name, folder + "/Saves/" + name);
    {
        ImageUploadProvider provider(ISaveLayerAccess::Game());
        provider.SetImageSizeReader(&PhotoPackageCheck::ReadSize);
        provider.SetPhoto(name, ImageUploadProvider::kNewRecord);
        SharedHandle<NET::GSTask> task;
        ASSERT_EQ(provider.StartStep("LOADFILE", task), NET::TaskListDecision_TaskStarted);
        ASSERT_NE(task.Get(), nullptr);
        for (int frame = 0; frame < 20000 && task->GetState() == NET::GSTaskState_StartRequested; ++frame) {
            layer->Update();
            dialogs.ProcessQueue();
            provider.OnStepUpdate("LOADFILE");
            if (layer->IsBusy()) ZUN::Sleep(1);
        }
        EXPECT_EQ(provider.GetLoadOperation().GetResult(), SaveSystem::kResultSuccess)
            << layer->GetCore().GetDevice().GetLastError();
        EXPECT_EQ(task->GetState(), NET::GSTaskState_Succeeded);
        EXPECT_TRUE(task->GetResult() == OnlineTaskResult(0, NET::GSTaskCode_Success))
            << "source " << task->GetResult().GetSource() << ", code " << task->GetResult().GetCode();
        // The packed upload image and the preview are what would be sent: the sample photo's
        // picture at 1280 x 720, deflated, and its 320 x 176 preview.
        EXPECT_EQ(provider.GetPhotoUpload().GetSize(), 19955u);
        EXPECT_EQ(provider.GetPreviewSize(), 225304u);
        // The preview is the photo's picture (sample/saves/): sky at its top, the red car's
        // body in its middle, the road's grey under the car, each a texel of the picture.
        const std::vector<uint8_t>& preview = provider.GetPreviewBuffer();
        ASSERT_GE(preview.size(), size_t(225304));
        const auto texel = [&](uint32_t x, uint32_t y) { return &preview[24 + (size_t(y) * 320 + x) * 4]; };
        const struct {
            const char* what;
            uint32_t x, y;
            uint8_t r, g, b;
        } spots[] = {{"the sky", 20, 4, 110, 160, 220}, {"the car", 160, 110, 200, 30, 30}, {"the road", 40, 130, 90, 90, 95}};
        for (const auto& spot : spots) {
            const uint8_t* p = texel(spot.x, spot.y);
            EXPECT_NEAR(p[0], spot.r, 4) << spot.what;
            EXPECT_NEAR(p[1], spot.g, 4) << spot.what;
            EXPECT_NEAR(p[2], spot.b, 4) << spot.what;
        }
        provider.OnStepDone("LOADFILE", task);
        EXPECT_FALSE(provider.HasBuffers());
        task.Release();
    }
    if (!wasOpen) DestroyLockedHeap();
}

} // namespace shipped_save_flows_test
