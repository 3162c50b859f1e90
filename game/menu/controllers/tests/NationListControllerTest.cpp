// The nation list page over the sample database: one button a nation in the database's
// order with its big flag, the marks and states of an earlier list cleared, focused on the
// first; without the menu bar or without nations it changes nothing and never reads past.
#include "game/menu/controllers/NationListController.h"

#include <gtest/gtest.h>

#include "EventSetupTestSupport.h"
#include "libs/db/StageRecords.h"
#include "libs/widget/MultiStateObject.h"

namespace NationListTest {

// The sample's database and the shared menu bar as the event set-up pages have them.
class NationList : public EventSetupTest::EventSetupPages {
protected:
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

    Widgets::DataView::DynamicMenuBarNewDataView& bar = views.bar;
};

TEST_F(NationList, EachNationIsAButtonWithItsBigFlagFocusedOnTheFirst)
{
    const size_t count = DB::GetNationCount();
    ASSERT_GE(count, 2u) << "the sample's nations";
    Dirty();
    NationListController page(nullptr, &registry, &flow, &owner);
    page.OnActivate();
    ASSERT_EQ(bar.Buttons.GetCount(), count);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const DB::Nation* nation = DB::GetNation(i);
        ASSERT_NE(nation, nullptr);
        EXPECT_FALSE(nation->m_szBigFlagTexture.empty()) << "each of the sample's nations has its big flag";
        ASSERT_NE(bar.Buttons.Row(i).Image.Get(), nullptr);
        EXPECT_EQ(std::string(bar.Buttons.Row(i).Image.Get()), std::string(nation->m_szBigFlagTexture.c_str()));
        EXPECT_FALSE(bar.Buttons.Row(i).NewObjectVisible.Get());
        EXPECT_EQ(bar.Buttons.Row(i).State.Get(), CXR_ZOMultiStateObject::kDefault);
    }
    EXPECT_EQ(bar.InitialFocus.Get(), 0);
    EXPECT_EQ(bar.CurrentFocus.Get(), 0);

    // The page answers no press of the bar: the flow's menu bar says what a press means.
    for (const char* event : {"MenuBarItemSelected", "UPDATE_SELECTED_BUTTON", "back", "CONFIRM"})
        page.HandleEvent(event, ZUN::GVariant::FromInt(1));
    EXPECT_TRUE(flow.labels.empty());
    // Its way back leaves it.
    page.SendEvent("BACK", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
}

TEST_F(NationList, WithoutTheMenuBarOrWithoutNationsNothingIsReadPast)
{
    Dirty();
    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
    NationListController without(nullptr, &registry, &flow, &owner);
    without.OnActivate();
    EXPECT_EQ(bar.Buttons.GetCount(), DB::GetNationCount() + 2) << "no bar reached: the earlier one stays";
    EXPECT_EQ(bar.InitialFocus.Get(), 3);

    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(&views);
    DB::DestroyDatabase();
    ASSERT_EQ(DB::GetNationCount(), 0u);
    NationListController empty(nullptr, &registry, &flow, &owner);
    empty.OnActivate();
    EXPECT_EQ(bar.Buttons.GetCount(), 0u);
    EXPECT_EQ(bar.InitialFocus.Get(), 0);
    EXPECT_EQ(bar.CurrentFocus.Get(), 0);
}

} // namespace NationListTest
