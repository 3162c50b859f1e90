// Shared by the event set-up pages' tests: the sample installation's database, a game mode
// whose player choices the pages write, the flow the pages fire their labels at, and the
// shared data views the pages fill (the category brands, the 3D box and the menu bar).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "MenuTestChoices.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/dataviews/BoxRally3dDataView.h"
#include "game/dataviews/CategorySelectionDataView.h"
#include "game/flow/machine/MacroController.h"
#include "game/gamedata/config/UnlockableObject.h"
#include "libs/db/ChallengeRecords.h"
#include "libs/db/Database.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/db/Queries.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/PageFactory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace EventSetupTest {

// The shared data views the pages look up, by class.
class SharedViews : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        if (classId.IsEqual(DataView::CategorySelectionDataView::ClassId())) return &brands;
        if (classId.IsEqual(DataView::BoxRally3dDataView::ClassId())) return &box;
        if (classId.IsEqual(Widgets::DataView::DynamicMenuBarNewDataView::ClassId())) return &bar;
        return nullptr;
    }
    DataView::CategorySelectionDataView brands;
    DataView::BoxRally3dDataView box;
    Widgets::DataView::DynamicMenuBarNewDataView bar;
};

class EventSetupPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = ZUN::GetInstallRoot();
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES "/"));
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        DB::Database* db = DB::LoadGameDatabase(QEL_SAMPLE_FILES "/Data/DB/");
        // The stages' lengths and surfaces are the build's, measured on their lines.
        const bool stages = db && dbtest::UseBuiltStages(*db, QEL_SAMPLE_BUILT_STAGES);
        GetXmlManager()->SetOptions(options);
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(stages) << QEL_SAMPLE_BUILT_STAGES;
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&views);
        owner.RegisterModule(&choices);
    }
    void TearDown() override
    {
        GameData::SetCurrentChallengeTable(nullptr);
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
        DB::DestroyDatabase();
        ZUN::SetInstallRoot(m_root.c_str());
    }
    // The saved academy progress: each challenge of the database with that status word.
    void SetProgress(const ZUN::CObjectId& challenge, int32_t status)
    {
        if (progress.Array.Count() != DB::GetChallengeCount()) {
            progress.Array.Resize(DB::GetChallengeCount());
            for (size_t i = 0; i < progress.Array.Count(); ++i) progress.Array[i].Status = GameData::UnlockStatus::Unlocked;
        }
        GameData::SetCurrentChallengeTable(&progress);
        for (size_t i = 0; i < DB::GetChallengeCount(); ++i)
            if (DB::GetChallenge(i)->GetId().IsEqual(challenge)) progress.Array[i].Status = GameData::UnlockStatus(status);
    }
    static ZUN::GVariant Index(int32_t i) { return ZUN::GVariant::FromInt(i); }

    std::string m_root;
    SharedViews views;
    MenuTestChoices choices;
    CMacroController owner;
    RecordingFlow flow;
    ZUN::CXR_MetadataRegistryContext registry;
    GameData::UnlockableChallengeObjectWrapper progress;
};

} // namespace EventSetupTest
