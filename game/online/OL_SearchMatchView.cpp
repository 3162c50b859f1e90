/*
 * Ties each filter kind to the list it shows and to the field with its chosen index, and puts an
 * "any" entry on the mode choice. The kind numbers are those
 * OL_SearchMatchController::SetOptionIndex uses, so both must change together.
 */
#include "game/online/OL_SearchMatchView.h"

#include "libs/genericlib/Memory.h"
#include "libs/widget/PTK_OLServerSearchFilterModel.h"

void OL_SearchMatchView::PrepareOptionTables()
{
    OL_BaseMatchParamsView::PrepareOptionTables();
    SetOptionKind(0, "PrivacyOpt", "Privacy");
    SetOptionKind(1, "CategoryList", "Category");
    SetOptionKind(2, "SelecpolicyOptions", "SelectionPolicy");
    SetOptionKind(3, "DamageOpt", "Damage");
    SetOptionKind(4, "NumberOfRStagesOptions", "NumberOfRStages");
    SetOptionKind(5, "NumberOfCStagesOptions", "NumberOfCStages");
    SetOptionKind(6, "NumberOfSStagesOptions", "NumberOfSStages");
    SetOptionKind(7, "RallyOptions", "Rally");
    SetOptionKind(8, "StageOptions", "Stage");
    SetOptionKind(9, "SSStageOptions", "SSStage");
}

PTK_ListModel* OL_SearchMatchView::MakeModeModel() const
{
    PTK_ListModel* modes = OL_BaseMatchParamsView::MakeModeModel();
    // The base model is wrapped, not altered; when the base makes none, there is none here either.
    return modes ? MemNew<PTK_OLServerSearchFilterModel>(modes, "OL_SEARCH_NOT_IMPORTANT") : nullptr;
}
