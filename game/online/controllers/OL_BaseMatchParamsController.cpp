#include "game/online/controllers/OL_BaseMatchParamsController.h"

#include <algorithm>

ZUN_METADATA_DEFINE(OL_BaseMatchParamsController, "OL_BaseMatchParamsController")
{
    using C = OL_BaseMatchParamsController;
    c.NoInstancer();
    c.Member("SettingSwitch", &C::m_bSettingSwitch);
    c.Member("VisibleOptions", &C::m_aVisibleOptions);
    c.Member("NumberOfVisibleOptions", &C::m_iNumberOfVisibleOptions);
    c.Member("PrivacyOpt", &C::m_PrivacyOpt);
    c.Member("CategoryList", &C::m_CategoryList);
    c.Member("SelecpolicyOptions", &C::m_SelecpolicyOptions);
    c.Member("MaxPlayersOpt", &C::m_MaxPlayersOpt);
    c.Member("DamageOpt", &C::m_DamageOpt);
    c.Member("NumberOfRStagesOptions", &C::m_NumberOfRStagesOptions);
    c.Member("NumberOfCStagesOptions", &C::m_NumberOfCStagesOptions);
    c.Member("NumberOfSStagesOptions", &C::m_NumberOfSStagesOptions);
    c.Member("RallyOptions", &C::m_RallyOptions);
    c.Member("StageOptions", &C::m_StageOptions);
    c.Member("SSStageOptions", &C::m_SSStageOptions);
    c.Member("DLCYesNoOptions", &C::m_DLCYesNoOptions);
    c.Member("GameMode", &C::m_iGameMode);
    c.Member("Privacy", &C::m_iPrivacy);
    c.Member("Category", &C::m_iCategory);
    c.Member("MaxPlayers", &C::m_iMaxPlayers);
    c.Member("SelectionPolicy", &C::m_iSelectionPolicy);
    c.Member("Damage", &C::m_iDamage);
    c.Member("NumberOfRStages", &C::m_iNumberOfRStages);
    c.Member("NumberOfCStages", &C::m_iNumberOfCStages);
    c.Member("NumberOfSStages", &C::m_iNumberOfSStages);
    c.Member("Rally", &C::m_iRally);
    c.Member("Stage", &C::m_iStage);
    c.Member("SSStage", &C::m_iSSStage);
    c.Member("DLCYesNo", &C::m_iDLCYesNo);
    c.Member("DLCMask", &C::m_iDLCMask);
    c.Member("DLCFirstVisibleIndex", &C::m_iDLCFirstVisibleIndex);
    // The check-box layout of the content page reads the same yes/no list.
    c.Member("DLCCheckOptions", &C::m_DLCYesNoOptions);
    c.Member("DLCList", &C::m_DLCList);
}

OL_BaseMatchParamsController::OL_BaseMatchParamsController(Widgets::View* page,
                                                           ZUN::CXR_MetadataRegistryContext* registry,
                                                           IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_BaseController(page, registry, labelTarget, owner)
{
    m_published.Publish(registry, this);
}

OL_BaseMatchParamsController::~OL_BaseMatchParamsController() = default;

void OL_BaseMatchParamsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    // What the page shows next comes from the controller: the rows it sets must not come
    // back as the player's changes. Restoring the stored choices clears it again, so the
    // rows then tell the controller the values they were set to.
    m_bSettingSwitch = true;
    HandlePageEvent(name, value);
}

void OL_BaseMatchParamsController::SetVisibleOptions(const int32_t* rows, int32_t count)
{
    count = rows ? std::clamp(count, 0, kVisibleOptionRows) : 0;
    std::fill(std::begin(m_aVisibleOptions), std::end(m_aVisibleOptions), 0);
    std::copy(rows, rows + count, m_aVisibleOptions);
    m_iNumberOfVisibleOptions = count;
}

int32_t OL_BaseMatchParamsController::GetVisibleOption(int32_t index) const
{
    return index >= 0 && index < m_iNumberOfVisibleOptions ? m_aVisibleOptions[index] : -1;
}
