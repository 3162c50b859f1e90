// The base of the match creation and match search pages: the option lists the page's
// switches show and the value chosen on each, read by the page under "Controller/". The
// downloadable-content yes/no list is one list known by two names ("DLCYesNoOptions" and
// "DLCCheckOptions"), so that either page layout finds it.
#pragma once
#include <cstdint>

#include "game/online/controllers/OL_BaseController.h"
#include "game/dataviews/OptionRecords.h"
#include "game/online/controllers/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

inline constexpr ZUN::TypeDescriptor kOL_BaseMatchParamsControllerTypeDescriptor{"OL_BaseMatchParamsController",
                                                                                 &kOL_BaseControllerTypeDescriptor};

class OL_BaseMatchParamsController : public OL_BaseController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_BaseMatchParamsControllerTypeDescriptor;
    // How many option rows the page lays out at most.
    static constexpr int32_t kVisibleOptionRows = 7;

    OL_BaseMatchParamsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                 IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_BaseMatchParamsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The lists behind the page's switches.
    DataView::OptionsList& GetPrivacyOptions() { return m_PrivacyOpt; }
    DataView::OptionsList& GetCategoryOptions() { return m_CategoryList; }
    DataView::OptionsList& GetPolicyOptions() { return m_SelecpolicyOptions; }
    DataView::OptionsList& GetMaxPlayersOptions() { return m_MaxPlayersOpt; }
    DataView::OptionsList& GetDamageOptions() { return m_DamageOpt; }
    DataView::OptionsList& GetRallyOptions() { return m_RallyOptions; }
    DataView::OptionsList& GetStageOptions() { return m_StageOptions; }
    DataView::OptionsList& GetSSStageOptions() { return m_SSStageOptions; }
    DataView::OptionsList& GetDLCYesNoOptions() { return m_DLCYesNoOptions; }
    DataView::OptionsList& GetDLCList() { return m_DLCList; }

    // The rows shown, in order; a count outside 0..7 is held to that range.
    void SetVisibleOptions(const int32_t* rows, int32_t count);
    int32_t GetVisibleOptionCount() const { return m_iNumberOfVisibleOptions; }
    int32_t GetVisibleOption(int32_t index) const;

    int32_t GetGameMode() const { return m_iGameMode; }
    void SetGameMode(int32_t mode) { m_iGameMode = mode; }
    int32_t GetDLCMask() const { return m_iDLCMask; }
    void SetDLCMask(int32_t mask) { m_iDLCMask = mask; }
    bool IsPublished() const { return m_published.GetRegistry() != nullptr; }
    // Whether the page applies the controller's values without echoing them back as the
    // player's changes: set by every event the controller handles, cleared when the stored
    // choices are restored (until the next event).
    bool IsSettingSwitch() const { return m_bSettingSwitch; }

    // Every event sets "SettingSwitch" before the page's own handling (HandlePageEvent).
    void HandleEvent(const char* name, const ZUN::GVariant& value) final;

    ZUN_METADATA_DECLARE(OL_BaseMatchParamsController);

protected:
    // The page's own events: "Init", the mode and option changes and its buttons (the base
    // page has none).
    virtual void HandlePageEvent(const char* name, const ZUN::GVariant& value) {}

    bool m_bSettingSwitch = false;
    int32_t m_aVisibleOptions[kVisibleOptionRows] = {};
    int32_t m_iNumberOfVisibleOptions = 0;
    DataView::OptionsList m_PrivacyOpt;
    DataView::OptionsList m_CategoryList;
    DataView::OptionsList m_SelecpolicyOptions;
    DataView::OptionsList m_MaxPlayersOpt;
    DataView::OptionsList m_DamageOpt;
    DataView::OptionsList m_NumberOfRStagesOptions;
    DataView::OptionsList m_NumberOfCStagesOptions;
    DataView::OptionsList m_NumberOfSStagesOptions;
    DataView::OptionsList m_RallyOptions;
    DataView::OptionsList m_StageOptions;
    DataView::OptionsList m_SSStageOptions;
    DataView::OptionsList m_DLCYesNoOptions;
    int32_t m_iGameMode = 0;
    int32_t m_iPrivacy = 0;
    int32_t m_iCategory = 0;
    int32_t m_iMaxPlayers = 0;
    int32_t m_iSelectionPolicy = 0;
    int32_t m_iDamage = 0;
    int32_t m_iNumberOfRStages = 0;
    int32_t m_iNumberOfCStages = 0;
    int32_t m_iNumberOfSStages = 0;
    int32_t m_iRally = 0;
    int32_t m_iStage = 0;
    int32_t m_iSSStage = 0;
    int32_t m_iDLCYesNo = 0;
    int32_t m_iDLCMask = 0;
    int32_t m_iDLCFirstVisibleIndex = 0;
    DataView::OptionsList m_DLCList;

private:
    OnlinePages::PublishedController m_published;
};
