// The car categories as the set-up pages show them: one category card filled from the
// database (its names, logos, lock and the brands of its cars), the list of a game mode's
// categories, and the category page's menu-bar buttons with their pictures, names and
// "new" marks.
#pragma once
#include "game/dataviews/VehicleRecords.h"
#include "libs/genericlib/ObjectId.h"

namespace DB {
class Category;
}
namespace Widgets::DataView {
class DynamicMenuBarNewDataView;
}
class ICareerBuyableItemsModule;
class ICareerUnlockableItemsModule;

class CategoryList {
public:
    // The game-mode groups of the database's categories-per-mode list.
    static constexpr const char* kSinglePlayerGroup = "SinglePlayer";
    static constexpr const char* kCareerGroup = "Career";
    static constexpr const char* kCategoryContent = "Category";

    // One card: nothing for a null record. Its brands are those of the official roster of
    // its cars' category (the parent's for a derived one) in the single-player group, of
    // its own career cars otherwise (only those the player owns, with `checkOwned`).
    static void FillCategory(DataView::Category& card, const DB::Category* category, const char* group,
                             bool checkOwned = false, const ICareerBuyableItemsModule* buyables = nullptr);
    static void FillCategoryById(DataView::Category& card, const ZUN::CObjectId& id, const char* group,
                                 bool checkOwned = false, const ICareerBuyableItemsModule* buyables = nullptr);
    // The categories of the single-player group, or of the career group with
    // `useCareerGroup` (then only those with a career car no team drives, owned with
    // `checkOwned`). False, with the list empty, when memory runs out.
    static bool Build(DataView::CategoryList& list, bool useCareerGroup, bool checkOwned,
                      const ICareerUnlockableItemsModule* unlockables, const ICareerBuyableItemsModule* buyables);
    // Every category of the single-player group as a card, the list emptied first (the
    // online pages' category choices). False, with the list empty, when memory runs out.
    static bool FillAllCategories(DataView::CategoryList& list);
    // The menu bar's buttons, one per card: its small logo, a copy of its name, and, with
    // `checkForNew`, the "new" mark when one of its career cars is new. Nothing without the bar.
    static void FillSelectionModel(Widgets::DataView::DynamicMenuBarNewDataView* bar, const DataView::CategoryList& list,
                                   bool checkForNew, const ICareerUnlockableItemsModule* unlockables);
};
