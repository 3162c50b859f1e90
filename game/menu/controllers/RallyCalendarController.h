// The rally calendar page: how many stages one rally runs (3 up to its stage count) and
// which of its stages runs in each of up to seven rows. Opened for a single rally it starts
// from the chosen rally in its official order and "START_RALLY" stores the stage list in
// the player's choices; opened from the championship's calendar it edits the row that
// arrives in the input package and "CONFIRM_CHANGES" sends it back in the output package.
// Published as "Controller".
#pragma once
#include <cstdint>

#include "game/dataviews/RallyRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class RallyCalendarController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRallyCalendarControllerType;
    static constexpr const char* kAvailableStageQuery = "Controller/RallyCalendarItem/AvailableStages/Stage";

    RallyCalendarController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                            IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The first time without a row from the championship: the chosen rally in its official
    // order over seven rows. Then the 3D box and the nav bar's description.
    void OnActivate() override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // "BACK", "DEFAULT_SETTINGS", "START_RALLY", "CONFIRM_CHANGES".
    void OnLayerMessage(const LayerMessage& message) override;
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;
    // A "RallyCalendarItem" from the championship's calendar: the row edited from now on.
    void ReadInputPackage(DataPackage& package) override;

    const DataView::RallyCalendarItem& GetItem() const { return m_item; }
    DataView::RallyCalendarItem& GetItem() { return m_item; }
    int32_t GetCurrentStage() const { return m_iCurrentStage; }
    int32_t GetCurrentRow() const { return m_iCurrentRow; }
    bool IsChampionshipCalendar() const { return m_bIsChampionshipCalendar; }
    bool IsOfficial() const { return m_bSetOfficial; }
    bool GetUpdateSwitches() const { return m_bUpdateSwitches; }
    const DataView::Rally& GetCurrentRally() const { return m_currentRally; }

    ZUN_METADATA_DECLARE(RallyCalendarController);

protected:
    // The stage list the rows run stored in the player's choices.
    void StoreStages();
    void UpdateBox();
    void RefreshBox();

    DataView::RallyCalendarItem m_item;
    DataView::Rally m_currentRally;
    int32_t m_iCurrentStage = 0;
    const char* m_szAvailableStageQuery = kAvailableStageQuery;
    bool m_bIsKm = true;
    bool m_bUpdateSwitches = false;
    bool m_bSetOfficial = false;
    bool m_bIsChampionshipCalendar = false;
    bool m_bPlayAnimation = false;
    int32_t m_iCurrentRow = 0;
    bool m_bInitialised = false;
    DataView::RallyCalendarItem m_backup;
    FrontEnd::PublishedNames m_published;
};
