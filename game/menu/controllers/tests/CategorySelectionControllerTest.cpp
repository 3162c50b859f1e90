// The car category page on the sample installation: the mode's categories with their car
// brands, the brand clip a second after each highlight, and the picks that fire a label
// (an open category) or none (a locked or disabled one).
#include "game/menu/controllers/CategorySelectionController.h"

#include <gtest/gtest.h>

#include "EventSetupTestSupport.h"
#include "game/menu/controllers/CategoryList.h"

namespace {

// The page with a list of its own: the sample's categories are followed by three more, one
// with three brands, one locked and one disabled.
class ThreeBrandsPage : public CategorySelectionController {
public:
    using CategorySelectionController::CategorySelectionController;
    void BuildCategoryList() override
    {
        CategorySelectionController::BuildCategoryList();
        DataView::Category& three = *m_list.Category.EmplaceBack();
        three.Key = ZUN::CObjectId("CAT_THREE");
        three.Enabled = true;
        for (const char* brand : {"One.dds", "Two.dds", "Three.dds"}) {
            DataView::Manufacturer* maker = three.EligibleCarBrandList.EmplaceBack();
            maker->Key = ZUN::CObjectId(brand);
            maker->Logo = brand;
        }
        DataView::Category& locked = *m_list.Category.EmplaceBack();
        locked.Enabled = true;
        locked.State = DataView::LOCKED;
        DataView::Category& disabled = *m_list.Category.EmplaceBack();
        disabled.Enabled = false;
    }
};

// A mode with no player choices of its own nor from the controllers below it.
class NoChoicesMode : public CMacroController {
public:
    IModule* GetModule(const ZUN::TypeDescriptor& type) const override
    {
        return type.IsA(IPlayerChoices::kType) ? nullptr : CMacroController::GetModule(type);
    }
};

} // namespace

using EventSetupTest::EventSetupPages;

TEST_F(EventSetupPages, TheCategoriesOfTheModeCarryTheBrandsOfTheirOfficialRoster)
{
    DataView::CategoryList list;
    ASSERT_TRUE(CategoryList::Build(list, false, false, nullptr, nullptr));
    ASSERT_EQ(list.Category.Count(), 3u);
    const DataView::Category& qel = list.Category[0];
    EXPECT_TRUE(qel.Key.EqualsName("QEL"));
    EXPECT_TRUE(qel.Enabled);
    ASSERT_EQ(qel.EligibleCarBrandList.Count(), 2u) << "two cars of one maker give one brand";
    EXPECT_TRUE(qel.EligibleCarBrandList[0].Key.EqualsName("MAKER_ARDENA"));
    EXPECT_TRUE(qel.EligibleCarBrandList[1].Key.EqualsName("MAKER_BOREAL"));
    // The derived category shows its parent's brands under its own name.
    const DataView::Category& derived = list.Category[1];
    EXPECT_TRUE(derived.Key.EqualsName("SQEL"));
    EXPECT_TRUE(derived.IsDerived);
    EXPECT_TRUE(derived.ParentKey.EqualsName("QEL"));
    EXPECT_EQ(derived.EligibleCarBrandList.Count(), 2u);
    // The bikes' class has its own field, of both makers.
    const DataView::Category& bikes = list.Category[2];
    EXPECT_TRUE(bikes.Key.EqualsName("MX"));
    EXPECT_FALSE(bikes.IsDerived);
    EXPECT_EQ(bikes.EligibleCarBrandList.Count(), 2u);

    // The menu bar gets a button per category with its name.
    CategoryList::FillSelectionModel(&views.bar, list, true, nullptr);
    ASSERT_EQ(views.bar.Buttons.GetCount(), 3u);
    EXPECT_TRUE(views.bar.Buttons.Row(1).Text.Get().HasId(ZUN::CObjectId("DB_CATEGORY_SQEL")));
    EXPECT_FALSE(views.bar.Buttons.Row(1).NewObjectVisible.Get());
}

TEST_F(EventSetupPages, AllCategoriesReplaceWhatTheListHeldWithTheSinglePlayerCards)
{
    DataView::CategoryList list;
    list.Category.EmplaceBack()->Key = ZUN::CObjectId("CAT_STALE");
    ASSERT_TRUE(CategoryList::FillAllCategories(list));
    ASSERT_EQ(list.Category.Count(), 3u) << "the stale card is gone";
    EXPECT_TRUE(list.Category[0].Key.EqualsName("QEL"));
    EXPECT_TRUE(list.Category[1].Key.EqualsName("SQEL"));
    EXPECT_TRUE(list.Category[2].Key.EqualsName("MX"));
    EXPECT_EQ(list.Category[0].EligibleCarBrandList.Count(), 2u) << "whole cards, with their brands";
}

TEST_F(EventSetupPages, ThreeBrandsFillThreeRowsAndTheLastShowsASecondLater)
{
    ThreeBrandsPage page(nullptr, &registry, &flow, &owner);
    page.OnActivate();
    ASSERT_EQ(page.GetCategories().Category.Count(), 6u);
    EXPECT_EQ(views.bar.Buttons.GetCount(), 6u);
    EXPECT_EQ(page.GetCurrentIndex(), 0) << "no category chosen: the first, not a card without a key";
    EXPECT_TRUE(page.IsBrandClipPending()) << "the first category's brands, at once";

    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(3),
                      ZUN::CObjectId(CategorySelectionController::kMenuBarLayer));
    EXPECT_EQ(page.GetCurrentIndex(), 3);
    EXPECT_EQ(page.GetLastBrandRow(), 2);
    EXPECT_STREQ(views.brands.Images[0].Get(), "One.dds");
    EXPECT_STREQ(views.brands.Images[2].Get(), "Three.dds");
    for (size_t row = 0; row < views.brands.MovVisibility.GetCount(); ++row)
        EXPECT_FALSE(views.brands.MovVisibility[row].Get()) << row;

    page.Update(0.6f);
    EXPECT_FALSE(views.brands.MovVisibility[2].Get()) << "not before the second has passed";
    page.Update(0.5f);
    EXPECT_TRUE(views.brands.MovVisibility[2].Get());
    EXPECT_FALSE(views.brands.MovVisibility[3].Get());
    EXPECT_FALSE(page.IsBrandClipPending());

    // Another page's highlight is not the menu bar's; an index past the list is ignored.
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(0), ZUN::CObjectId("OtherLayer"));
    EXPECT_EQ(page.GetCurrentIndex(), 3);
    page.HandleAction("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(99),
                      ZUN::CObjectId(CategorySelectionController::kMenuBarLayer));
    EXPECT_EQ(page.GetCurrentIndex(), 3);
}

TEST_F(EventSetupPages, OnlyAnOpenCategoryIsPickedAndFiresItsLabel)
{
    ThreeBrandsPage page(nullptr, &registry, &flow, &owner);
    page.OnActivate();
    for (int32_t closed : {4, 5, 99, -1}) page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(closed), {});
    EXPECT_TRUE(flow.labels.empty()) << "a locked, a disabled or no category fires nothing";
    page.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), {});
    ASSERT_EQ(flow.labels.size(), 1u);
    EXPECT_EQ(flow.labels[0], "CATEGORY_SELECTED");
    EXPECT_TRUE(page.GetSelectedCategory().IsEmpty()) << "outside the career the choice goes to the player's choices";

    // Without the player's choices nothing is picked. (A mode made now stands above the
    // fixture's owner on the controller stack, whose choices its look-up would reach: this
    // one keeps the look-up of the choices to itself.)
    NoChoicesMode bare;
    ThreeBrandsPage alone(nullptr, &registry, &flow, &bare);
    alone.OnActivate();
    alone.HandleAction("MenuBarItemSelected", ZUN::GVariant::FromInt(0), {});
    EXPECT_EQ(flow.labels.size(), 1u);
}
