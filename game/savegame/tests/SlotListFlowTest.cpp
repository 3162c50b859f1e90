// The slot list under the save layer's own selection flows (the shipped configuration): the
// listed instances reach the page, the player's row becomes the package's current instance
// and the flow saves into it; back ends the flow with 8; a package without a page ends at
// once with 26.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/savegame/tests/SlotListTestSupport.h"
#include "libs/savesystem/LayerState.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/OperationHandle.h"
#include "libs/savesystem/SaveHeaderTemplates.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/savesystem/TemplateBinderFactory.h"
#include "libs/savesystem/tests/SaveFolder.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

using namespace SlotListTest;
using SaveSystem::EResult;

namespace {

const ZUN::CObjectId kRally("Rally");

struct SlotListFlow : ::testing::Test {
    SaveSystem::SaveSystemLayer layer;
    SaveSystem::OperationHandle handle;
    ScriptedMessageDispatcher dialogs;
    // The view outlives the slot list, which cuts the view's callbacks when it goes.
    RecordingView view;
    SaveItemSelectionUI ui;
    RecordingLoader* loader = nullptr;
    SaveGame::SingleRallySaveHeader header;
    SaveGame::SingleRallySaveHeader body;
    // What the player does once the list is ready: a row, or -1 for back.
    int32_t choice = 0;
    bool answered = false;

    void SetUp() override
    {
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
        const std::string root = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        layer.SetRootFolder(SaveSystemTest::FreshFolder("slotlistflow").c_str());
        layer.Initialize();
        std::string error;
        const bool loaded = layer.LoadConfiguration("Data/Saves/SaveSystemLayer.xml", &error);
        ZUN::SetInstallRoot(root.c_str());
        GetXmlManager()->SetOptions(options);
        ASSERT_TRUE(loaded) << error;
        ASSERT_TRUE(layer.PreparePackages());
        layer.SetDialogDispatcher(&dialogs);
        layer.SetItemSelectionUI(&ui);
        dialogs.SetAnswerDelay(0);

        auto* headerBinder = MemNew<SaveSystem::MetadataTargetBinder>();
        headerBinder->BindObject(&header);
        ASSERT_TRUE(layer.BindTarget(kRally, ZUN::CObjectId("Header"), headerBinder));
        // Any reflected record serves as the body.
        auto* bodyBinder = MemNew<SaveSystem::MetadataTargetBinder>();
        bodyBinder->BindObject(&body);
        ASSERT_TRUE(layer.BindTarget(kRally, ZUN::CObjectId("Body"), bodyBinder));
        ASSERT_TRUE(SaveSystem::TemplateBinderFactory::GetInstance()->Register(
            kRally, &SaveGame::SRallySaveHeaderObjTemplate::Create));

        RegisterTestConverter();
        auto l = std::make_unique<RecordingLoader>();
        l->view = &view;
        loader = l.get();
        ASSERT_TRUE(ui.RegisterPageLoader(SaveItemSelectionUI::kItemSelectionPage, std::move(l)));
        ui.RegisterPackageUI(kRally, SaveItemSelectionUI::kItemSelectionPage, kConverterId.Get64());
    }
    void TearDown() override
    {
        layer.Reset();
        SaveSystem::TemplateBinderRegistry::GetInstance()->RegisterCreator(kRally.Get64(), nullptr);
    }
    // One frame: the layer, the dialogs, then the player at the list once it is ready.
    void Frame()
    {
        layer.Update();
        dialogs.ProcessQueue();
        if (ui.GetView() && !view.busy && !view.rows.empty() && view.selected && !answered) {
            view.focus(choice < 0 ? 0 : choice);
            view.selected(choice);
            answered = true;
        }
    }
    EResult Run(const char* flow, const char* name = nullptr)
    {
        handle.Reset();
        layer.StartOperation(&handle, kRally, ZUN::CObjectId(flow), name);
        for (int frames = 0; layer.IsBusy() && frames < 20000; ++frames) {
            Frame();
            if (layer.IsBusy()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        EXPECT_FALSE(layer.IsBusy()) << flow << " never ended";
        return handle.GetResult();
    }
    // A new instance; its name, as the device made it.
    std::string SaveNew(int16_t year)
    {
        header.m_sYear = year;
        layer.GetLayerState().SetCurrentInstance(kRally, "", -1);
        EXPECT_EQ(Run("AutoSaveFlow"), SaveSystem::kResultSuccess);
        const SaveSystem::LayerState::CurrentInstance* current = layer.GetLayerState().FindCurrentInstance(kRally);
        return current ? current->name : std::string();
    }
};

} // namespace

TEST_F(SlotListFlow, TheChosenSlotIsSavedIntoAndBackEndsTheFlow)
{
    const std::string saved[2] = {SaveNew(2024), SaveNew(2025)};
    ASSERT_FALSE(saved[0].empty());
    ASSERT_NE(saved[0], saved[1]);

    // The list: the new row, then the two saved rallies; the player takes one, then the other.
    std::string names[2];
    for (int32_t row : {1, 2}) {
        SCOPED_TRACE(row);
        view = RecordingView();
        answered = false;
        choice = row;
        EXPECT_EQ(Run("SelectAndSaveFlow"), SaveSystem::kResultSuccess);
        ASSERT_TRUE(answered);
        ASSERT_EQ(view.rows.size(), 3u);
        EXPECT_TRUE(view.rows[0].HasId(ZUN::CObjectId("SAVE_NEW_INSTANCE")));
        EXPECT_EQ(ui.GetState(), SaveItemSelectionUI::kStateClosed);
        ASSERT_NE(view.options, nullptr);
        const SaveSystem::LayerState::CurrentInstance* current = layer.GetLayerState().FindCurrentInstance(kRally);
        ASSERT_NE(current, nullptr);
        names[row - 1] = current->name;
        EXPECT_TRUE(current->name == saved[0] || current->name == saved[1]) << current->name;
    }
    EXPECT_NE(names[0], names[1]) << "each row stands for its own instance; saving into it adds none";
    EXPECT_EQ(loader->opens, 2);
    EXPECT_EQ(loader->closes, 2);

    // Back: 8, and the list is closed again.
    view = RecordingView();
    answered = false;
    choice = -1;
    EXPECT_EQ(Run("SelectAndSaveFlow"), SaveSystem::kResultBack);
    EXPECT_EQ(loader->closes, 3);
    EXPECT_EQ(ui.GetState(), SaveItemSelectionUI::kStateClosed);

    // No page for the package: the selection ends at once with 26, nothing left open.
    ui.RegisterPackageUI(kRally, ZUN::CObjectId("NoSuchPage"), kConverterId.Get64());
    view = RecordingView();
    answered = false;
    choice = 0;
    EXPECT_EQ(Run("SelectAndSaveFlow"), SaveSystem::kResultUnavailable);
    EXPECT_FALSE(answered);
    EXPECT_EQ(loader->opens, 3);
    EXPECT_EQ(TestConverter::alive, 0);
}
