// The front-end controller classes' identities: every one is a ViewController (those the
// table left without a parent included), the intermediate bases sit between, and the ids
// are the ids of the class names that creators are filed under.
#include "game/menu/controllers/ControllerClassDescriptors.h"

#include <gtest/gtest.h>

#include <set>

#include "game/dataviews/DataViewTypes.h"
#include "game/menu/controllers/FrontEndIds.h"

// Checks the type descriptors behind the front-end controllers against ids made from class names,
// without building a controller. The first test walks the whole table for ancestry and distinct
// ids, the second takes a few classes and asks which bases they do and do not have, and the third
// compares id constants and two data view descriptors with the ids of their strings. The tests
// share no state, so their order does not matter.
TEST(ControllerClassDescriptors, EveryControllerIsAViewControllerWithADistinctId)
{
    std::set<uint64_t> ids;
    for (const ZUN::TypeDescriptor* type : FrontEnd::kFrontEndControllerTypes) {
        EXPECT_TRUE(type->IsA(ViewController::kType));
        ids.insert(type->GetId().Get64());
    }
    // The set drops repeats, so it ends up smaller than the table as soon as two entries share an
    // id, be it one class listed twice or two classes under one name.
    EXPECT_EQ(ids.size(), FrontEnd::kFrontEndControllerTypes.size());
    // Distinct ids alone would not show that a class had dropped out of the table, so these are
    // looked up by name.
    for (const char* mended : {"NationListController", "PresetListController", "CarSettingsController",
                               "CarSettingsAdvancedController", "CarSettingsPresetController",
                               "ChallengeResultsMainController"})
        EXPECT_TRUE(ids.count(ZUN::CObjectId(mended).Get64())) << mended;
    EXPECT_TRUE(FrontEnd::kNationListControllerType.IsA(ViewController::kType));
    EXPECT_TRUE(FrontEnd::kChallengeResultsMainControllerType.IsA(ViewController::kType));
}

TEST(ControllerClassDescriptors, TheIntermediateBasesSitBetween)
{
    struct Case {
        const ZUN::TypeDescriptor& type;
        const char* name;
        // Ancestors at any depth, not just the direct parent: the time attack row names three.
        std::vector<const char*> is;
        std::vector<const char*> isNot;
    };
    const Case cases[] = {
        {FrontEnd::kRaceMenuTimeAttackControllerType, "RaceMenuTimeAttackController",
         {"RaceMenuSingleStageController", "RaceMenuController", "ViewController"}, {"OptionsController"}},
        {FrontEnd::kRaceMenuChampControllerType, "RaceMenuChampController", {"RaceMenuController"},
         {"RaceMenuSingleStageController"}},
        {FrontEnd::kGammaCorrectionControllerType, "GammaCorrectionController", {"OptionsController"}, {}},
        {FrontEnd::kAudioOptionsControllerType, "AudioOptionsController", {"OptionsController"}, {}},
        {FrontEnd::kInChampRallyStandingsControllerType, "InChampRallyStandingsController",
         {"RallyStandingsController"}, {"RaceMenuController"}},
        {FrontEnd::kMainMenuControllerType, "MainMenuController", {"ViewController"},
         {"OptionsController", "RallyStandingsController"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.type.GetId().IsEqual(ZUN::CObjectId(c.name)));
        for (const char* base : c.is) EXPECT_TRUE(c.type.IsA(ZUN::CObjectId(base))) << base;
        // An id that belongs to no class would presumably be refused as well, so a name listed
        // here has to be spelled exactly as the class is for the check to mean anything.
        for (const char* other : c.isNot) EXPECT_FALSE(c.type.IsA(ZUN::CObjectId(other))) << other;
    }
}

TEST(ControllerClassDescriptors, TheStartUpIdsAreTheIdsOfTheirNames)
{
    // The pair holds a reference, so the constant itself is compared and not a copy taken into the
    // table.
    const std::pair<const ZUN::CObjectId&, const char*> ids[] = {
        {FrontEnd::kLayerMessageBack, "BACK"},
        {FrontEnd::kLayerMessageDefaultSettings, "DEFAULT_SETTINGS"},
        {FrontEnd::kLayerMessageStartRally, "START_RALLY"},
        {FrontEnd::kLayerMessageConfirmChanges, "CONFIRM_CHANGES"},
        {FrontEnd::kFilterNull, "FILTER_NULL"},
        {FrontEnd::kLayerMessageChangeFilter, "CHANGE_FILTER"},
        {FrontEnd::kRandomizeEvent, "RANDOMIZE"},
        {FrontEnd::kOfficialEvent, "OFFICIAL"},
        {FrontEnd::kStartChampEvent, "START_CHAMP"},
        {FrontEnd::kEditCurrentRallyEvent, "EDIT_CURRENT_RALLY"},
        {FrontEnd::kGoToFrameAction, "GoToFrameAction"},
        {FrontEnd::kCategorySelectionContent, "CategorySelectionContent"},
    };
    for (const auto& [id, name] : ids) EXPECT_TRUE(id.IsEqual(ZUN::CObjectId(std::string_view(name)))) << name;
    // The two shared data views: their own names, no parent.
    EXPECT_TRUE(DataView::kBoxRally3dDataViewType.GetId().IsEqual(ZUN::CObjectId("BoxRally3dDataView")));
    EXPECT_TRUE(DataView::kCategorySelectionDataViewType.GetId().IsEqual(ZUN::CObjectId("CategorySelectionDataView")));
    EXPECT_EQ(DataView::kBoxRally3dDataViewType.GetParent(0), nullptr);
    EXPECT_EQ(DataView::kCategorySelectionDataViewType.GetParent(0), nullptr);
}
