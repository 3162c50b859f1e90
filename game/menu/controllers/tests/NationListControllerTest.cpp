// The nation list page over the sample database: one button a nation in the database's
// order with its big flag, the marks and states of an earlier list cleared, focused on the
// first; without the menu bar or without nations it changes nothing and never reads past.
#include "game/menu/controllers/NationListController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/PageFactory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace NationListTest {

using Widgets::DataView::DynamicMenuBarNewDataView;

class Views : public Widgets::Descriptors::IDataViewSource {
public:
    Widgets::DataView::IModel* GetDataView(const ZUN::CObjectId& classId) override
    {
        return bar && classId.IsEqual(DynamicMenuBarNewDataView::ClassId()) ? bar : nullptr;
    }
    DynamicMenuBarNewDataView* bar = nullptr;
};

class NationList : public ::testing::Test {
protected:
    void SetUp() override
    {
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&views);
        views.bar = &bar;
        m_root = ZUN::GetInstallRoot();
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES "/"));
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        DB::Database* db = DB::LoadGameDatabase(QEL_SAMPLE_FILES "/Data/DB/");
        GetXmlManager()->SetOptions(options);
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override
    {
        DB::DestroyDatabase();
        ZUN::SetInstallRoot(m_root.c_str());
        Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
    }
    // A bar left as an earlier page had it: more buttons, marked new, locked, focused
    // further on.
    void Dirty()
    {
        bar.Buttons.Resize(DB::GetNationCount() + 2);
        for (size_t i = 0; i < bar.Buttons.GetCount(); ++i) {
            bar.Buttons.Row(i).Image.Set("earlier_picture");
            bar.Buttons.Row(i).NewObjectVisible.Set(true);
            bar.Buttons.Row(i).State.Set(CXR_ZOMultiStateObject::kLocked);
        }
        bar.InitialFocus.Set(3);
        bar.CurrentFocus.Set(3);
        bar.CommitChanges();
    }

    Views views;
    DynamicMenuBarNewDataView bar;
    ZUN::CXR_MetadataRegistryContext registry;
    RecordingFlow flow;
    std::string m_root;
};

TEST_F(NationList, EachNationIsAButtonWithItsBigFlagFocusedOnTheFirst)
{
    const size_t count = DB::GetNationCount();
    ASSERT_GE(count, 2u) << "the sample's nations";
    Dirty();
    NationListController page(nullptr, &registry, &flow, nullptr);
    page.OnActivate();
    ASSERT_EQ(bar.Buttons.GetCount(), count);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const DB::Nation* nation = DB::GetNation(i);
        ASSERT_NE(nation, nullptr);
        ASSERT_NE(bar.Buttons.Row(i).Image.Get(), nullptr);
        EXPECT_EQ(std::string(bar.Buttons.Row(i).Image.Get()), std::string(nation->m_szBigFlagTexture.c_str()));
        EXPECT_FALSE(bar.Buttons.Row(i).NewObjectVisible.Get());
        EXPECT_EQ(bar.Buttons.Row(i).State.Get(), CXR_ZOMultiStateObject::kDefault);
    }
    EXPECT_EQ(bar.InitialFocus.Get(), 0);
    EXPECT_EQ(bar.CurrentFocus.Get(), 0);

    // The page answers no event: the flow's menu bar says what a press means.
    for (const char* event : {"MenuBarItemSelected", "UPDATE_SELECTED_BUTTON", "BACK"})
        page.HandleEvent(event, ZUN::GVariant::FromInt(1));
    EXPECT_TRUE(flow.labels.empty());
}

TEST_F(NationList, WithoutTheMenuBarOrWithoutNationsNothingIsReadPast)
{
    Dirty();
    views.bar = nullptr;
    NationListController without(nullptr, &registry, &flow, nullptr);
    without.OnActivate();
    EXPECT_EQ(bar.Buttons.GetCount(), DB::GetNationCount() + 2) << "no bar reached: the earlier one stays";
    EXPECT_EQ(bar.InitialFocus.Get(), 3);

    views.bar = &bar;
    DB::DestroyDatabase();
    ASSERT_EQ(DB::GetNationCount(), 0u);
    NationListController empty(nullptr, &registry, &flow, nullptr);
    empty.OnActivate();
    EXPECT_EQ(bar.Buttons.GetCount(), 0u);
    EXPECT_EQ(bar.InitialFocus.Get(), 0);
    EXPECT_EQ(bar.CurrentFocus.Get(), 0);
}

} // namespace NationListTest
