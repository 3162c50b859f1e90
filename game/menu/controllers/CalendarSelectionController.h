// The championship's calendar page: from 4 to 13 rallies, which rally runs in each row and
// how many stages each runs; the official calendar of the chosen category's championship,
// a random one, or one row opened on the rally calendar page to order its stages. Its
// start hands the calendar to the player's choices and fires "CALENDAR_SELECTED" once.
// Published as "Controller" and its calendar as "Controller.CalendarSelection".
#pragma once
#include <cstdint>

#include "game/dataviews/RallyRecords.h"
#include "game/dataviews/VehicleRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

namespace DB {
struct Championship;
}

class CalendarSelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kCalendarSelectionControllerType;
    static constexpr const char* kAvailableRallyQuery = "Controller.CalendarSelection/AvailableRallies/Rally";
    static constexpr const char* kActualCalendarQuery = "Controller.CalendarSelection/CustomRallies/Rally";
    static constexpr const char* kCalendarName = "Controller.CalendarSelection";
    static constexpr const char* kEditButton = "PCBTN_extra1";

    CalendarSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The chosen category and its championship; unless an edited row came back, the
    // default calendar and then the official one; the nav bar's edit button and
    // description; the 3D box shows the first row's rally.
    void OnActivate() override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // "RANDOMIZE", "OFFICIAL", "START_CHAMP" (once), "EDIT_CURRENT_RALLY".
    void OnLayerMessage(const LayerMessage& message) override;
    // "RallyCalendarItem", only once an edit was asked for: the focused row.
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;
    // "CalendarSelection" and "LastFocusedRow" keep the calendar while a row is edited.
    void DeclareInternalPackage(DataPackageBuilder& builder) override;
    void FillInternalPackage(DataPackage& package) override;
    void ReadInternalPackage(DataPackage& package) override;
    // A returning "RallyCalendarItem" replaces the focused row when it is that row's rally.
    void ReadInputPackage(DataPackage& package) override;

    const DataView::CalendarSelection& GetCalendar() const { return m_calendar; }
    DataView::CalendarSelection& GetCalendar() { return m_calendar; }
    int32_t GetCurrentRow() const { return m_iCalendarCurrentRow; }
    int32_t GetCurrentRally() const { return m_iCurrentRally; }
    bool IsOfficial() const { return m_bSetOfficial; }
    bool GetSetValue() const { return m_bSetValue; }
    bool GetForceStartAnimation() const { return m_bForceStartAnimation; }
    const DataView::Category& GetCategory() const { return m_category; }
    const DB::Championship* GetChampionship() const { return m_pChampionship; }
    bool IsCalendarSelected() const { return m_bCalendarSelected; }

    ZUN_METADATA_DECLARE(CalendarSelectionController);

protected:
    // The championship's calendar again, with the refresh of the page and the box.
    void ApplyOfficial();
    void Randomize();
    // The rows' rallies and their ordered stages to the player's choices, then the label.
    void StartChampionship();
    // The focused row's rally pictures into the 3D box, then its changes committed.
    void UpdateBox();
    // The box turns its face.
    void RefreshBox();
    void Refresh();
    void RecomputeOfficial();
    DataView::RallyCalendarItem* CurrentItem();

    const char* m_szAvailableRallyQuery = kAvailableRallyQuery;
    const char* m_szActualCalendarQuery = kActualCalendarQuery;
    int32_t m_iCurrentRally = 0;
    bool m_bSetValue = false;
    bool m_bForceStartAnimation = false;
    bool m_bSetOfficial = false;
    int32_t m_iCalendarCurrentRow = -1;
    DataView::Category m_category;
    DataView::CalendarSelection m_calendar;
    const DB::Championship* m_pChampionship = nullptr;
    bool m_bUseSuperSpecialStage = true;
    bool m_bEditRequested = false;
    bool m_bItemReceived = false;
    bool m_bRestored = false;
    bool m_bCalendarSelected = false;
    FrontEnd::PublishedNames m_published;
};
