// The option lists of the match creation and search pages, each a list of (value, label)
// entries made afresh, and the reading of a session's match options.
#pragma once
#include <cstdint>
#include <vector>

#include "game/dataviews/OnlineRecords.h"
#include "game/dataviews/OptionRecords.h"
#include "libs/savesystem/ContentHelper.h"

namespace ONLINE {
class OnlineSessionBase;
}

class MatchOptions {
public:
    // The value of the search lists' "any" entry.
    static constexpr uint32_t kNotImportant = 0xFFFFFFFFu;

    // Numbers as their own labels.
    static void FillNumbers3To7(DataView::OptionsList& list);
    static void FillNumbers3To13(DataView::OptionsList& list);
    static void FillNumbers2To16(DataView::OptionsList& list);
    static void FillOneOrThree(DataView::OptionsList& list);
    // 0 and 1: "OL_PRIVACY_SETTINGS" rows 0 and 1.
    static void FillPrivacy(DataView::OptionsList& list);
    // 0 to 2: "OL_STAGE_SELECTION_POLICY" rows 0 to 2.
    static void FillStagePolicy(DataView::OptionsList& list);
    // 0 to 2: "PHYSICAL_DAMAGES_1" to "PHYSICAL_DAMAGES_3".
    static void FillDamage(DataView::OptionsList& list);
    // 0: "NO", 1: "YES".
    static void FillYesNo(DataView::OptionsList& list);
    // The online configuration's categories with a database record: the category's fold
    // and name.
    static void FillCategories(DataView::OptionsList& list);
    // The rallies of the game and of every pack: the rally's fold and name.
    static void FillRallies(DataView::OptionsList& list);
    // The stages of the rally of that fold in running order (nothing for the search's
    // "any" value or a rally the database lacks): the stage's fold and name.
    static void FillStagesOfRally(DataView::OptionsList& list, uint32_t rallyFold);
    // The super special stages of the available rallies (the super stage page's group), in
    // its order: the stage's fold and name.
    static void FillSuperSpecialStages(DataView::OptionsList& list);
    // The data-content packs installed (the packages `installed` lists) that hold an
    // available rally: the pack's id, its name and (as the sort index) its number, in the
    // order of their numbers.
    static void FillContentPacks(DataView::OptionsList& list, const std::vector<ContentHelper::Package>& installed);
    // The search's "any" entry first: 0xFFFFFFFF, "OL_SEARCH_NOT_IMPORTANT".
    static void InsertNotImportant(DataView::OptionsList& list);

    // The session's match: its mode and category and, by mode, its stage count (102, 103,
    // 104) and rally count (103); 101 counts none; another mode keeps the counts. Nothing
    // without a session.
    static void ReadFromSession(DataView::OLMatchOptions& options, const ONLINE::OnlineSessionBase* session);
};
