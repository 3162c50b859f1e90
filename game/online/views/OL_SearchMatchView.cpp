/*
 * Extends the base's option tables with three search lists and wraps the base's mode list in a
 * filter model that adds an entry for no preference.
 */
#include "game/online/views/OL_SearchMatchView.h"

#include "libs/genericlib/Memory.h"
#include "libs/widget/PTK_OLServerSearchFilterModel.h"

void OL_SearchMatchView::PrepareOptionTables()
{
    OL_BaseMatchParamsView::PrepareOptionTables();
    SetSharedOptionKinds();
    // Kinds 7 to 9 are the last of the ten that GetOptionKindCount reports.
    SetOptionKind(7, "RallyOptions", "Rally");
    SetOptionKind(8, "StageOptions", "Stage");
    SetOptionKind(9, "SSStageOptions", "SSStage");
}

PTK_ListModel* OL_SearchMatchView::MakeModeModel() const
{
    PTK_ListModel* modes = OL_BaseMatchParamsView::MakeModeModel();
    return modes ? MemNew<PTK_OLServerSearchFilterModel>(modes, "OL_SEARCH_NOT_IMPORTANT") : nullptr;
}
