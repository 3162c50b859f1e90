#include "game/online/OL_CreateMatchView.h"

void OL_CreateMatchView::PrepareOptionTables()
{
    OL_BaseMatchParamsView::PrepareOptionTables();
    SetOptionKind(0, "PrivacyOpt", "Privacy");
    SetOptionKind(1, "CategoryList", "Category");
    SetOptionKind(2, "SelecpolicyOptions", "SelectionPolicy");
    SetOptionKind(3, "DamageOpt", "Damage");
    SetOptionKind(4, "NumberOfRStagesOptions", "NumberOfRStages");
    SetOptionKind(5, "NumberOfCStagesOptions", "NumberOfCStages");
    SetOptionKind(6, "NumberOfSStagesOptions", "NumberOfSStages");
    SetOptionKind(7, "MaxPlayersOpt", "MaxPlayers");
    SetOptionKind(8, "DLCYesNoOptions", "DLCYesNo");
}
