// The starting grid page over the loaded online race: the grid's rows (read from the
// controller's "StartingGrid" into a list model whose columns the page descriptor names),
// the event's rally, stage, category and mode, and the waiting indicators, hidden once the
// host is lost. When its navigation is up the page tells the controller "SYNC_START"; the
// table's clip shows the second page's marker only when a row past the first sixteen
// exists. Closing the page shows the HUD again that the online preparation hid for it.
// The page loads the navigation-button icons with it, and its ghost clip tells whether the
// race shows the ghosts, following the race controller's switch.
#pragma once
#include <cstdint>

#include "game/online/views/OL_BaseView.h"
#include "game/overprints/GaugeControllers.h"
#include "libs/widget/DynamicMetadataModel.h"
#include "libs/widget/DynamicModelDescription.h"
#include "libs/widget/PTK_PagedTable.h"
#include "libs/widget/PTK_Table.h"

class MetadataQuery;
namespace TextLib {
class TextEntry;
}

inline constexpr ZUN::TypeDescriptor kOL_StartingGridViewTypeDescriptor{"OL_StartingGridView",
                                                                        &kOL_BaseViewTypeDescriptor};

class OL_StartingGridView : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_StartingGridViewTypeDescriptor;
    // Rows a page of the table shows.
    static constexpr int32_t kRowsPerPage = 16;
    // The session's notification that the player list changed.
    static constexpr int32_t kEventSessionPlayersChanged = 8;
    // The race controller's notification that the ghosts were shown (1) or hidden (0).
    static constexpr int32_t kEventGhostVisibility = 249;
    // The ghost clip and, inside it, its text and picture.
    static constexpr const char* kGhostClip = "MOV_ghost";
    static constexpr const char* kGhostText = "TXT_ghost";
    static constexpr const char* kGhostPicture = "IMG_ghost";
    // The table of the rows: its clip, each row's objects ("BTN_pos00" ...; the local
    // player's row look "BTN_your_pos00" ...), its texts (position, name) and pictures
    // (readiness, car brand, partner mark), by column.
    static constexpr const char* kTableClip = "MOV_table";
    static constexpr const char* kRowPrefix = "BTN_pos";
    static constexpr const char* kOwnRowPrefix = "BTN_your_pos";
    static constexpr const char* kTextColumns[] = {"TXT_num", "TXT_player"};
    static constexpr const char* kImageColumns[] = {"IMG_ready", "IMG_carBrandBig", "IMG_opponent"};
    // The start lights, stepped by the race's count-down.
    static constexpr const char* kStartLights = "MOV_semaforo";
    // The clip whose objects the table's pager binds: the two page numbers, the arrows and
    // the "page / pages" counter.
    static constexpr const char* kPagerClip = "MOV_start";

    OL_StartingGridView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    // Follows the race controller of the running race (when there is one).
    // The HUD's show count gets back the one the online preparation took; the race
    // controller and the session are left.
    ~OL_StartingGridView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The descriptor's column bindings, each a path relative to a row record.
    void SetTextQuery(const ZUN::TString& query) { m_description.Load(query); }
    void SetImageQuery(const ZUN::TString& query) { m_description.LoadImageColumns(query); }
    void SetStateQuery(const ZUN::TString& query) { m_description.LoadStateQuery(query); }

    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // "FRM_nav_en": the table reads its rows again and the controller hears "SYNC_START";
    // "FRM_8pl": with more than one page of rows, the table's clip plays "FRM_goone";
    // "FRM_semaforo": the current race's start cameras move to their next camera.
    int32_t OnFrameLabel(const char* label) override;
    // The table's rows are built (the first time), its pager joins the page, the page
    // follows the session, the start lights follow the race's count-down and the ghost
    // clip shows the race controller's ghost display.
    void OnShow() override;
    // The pager takes its clip, then the table its rows; the rest goes to the page.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    PTK_Table& GetTable() { return m_table; }
    PTK_PagedTable& GetPager() { return m_pager; }
    const SemaphoreController& GetStartLights() const { return m_startLights; }
    // The race controller's ghost switch reaches the ghost clip; the session's player list
    // changing has the table read its rows again.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // How many times the table was asked to read all its rows again (navigation coming up,
    // the session's player list changing).
    int32_t GetRowRereadCount() const { return m_iRowRereads; }
    bool IsFollowingSession() const { return m_pSession != nullptr; }
    // The clip shows "GHOST_ON_OVERPRINT" and "ghost_on", or "GHOST_OFF_OVERPRINT" and
    // "ghost_off"; nothing without the clip.
    void ShowGhostDisplay(bool shown);
    bool IsFollowingRaceController() const { return m_pRaceController != nullptr; }

    const Widgets::DynamicMetadataModel& GetModel() const { return m_model; }

protected:
    // The page's own part of a delivery, before the grid's; `controller` holds the
    // published controller as its one result.
    virtual void DeliverExtra(const MetadataQuery& controller) {}
    // The named label shows the text; the named widget shows the picture (a bitmap) and is
    // visible exactly when the name is not empty; the named widget's visibility. Missing
    // widgets are skipped.
    void SetLabelText(const char* widget, const TextLib::TextEntry& text);
    void ShowPicture(const char* widget, const char* picture);
    void SetWidgetVisible(const char* widget, bool visible);

private:
    void RereadRows();
    void LeaveSession();

    IObject* m_pRaceController = nullptr;
    IObject* m_pSession = nullptr;
    int32_t m_iRowRereads = 0;
    Widgets::DynamicMetadataModel m_model;
    Widgets::DynamicModelDescription m_description;
    // After the model it reads: it lets go of the model before the model goes.
    PTK_Table m_table;
    // After the table it turns: it stops observing the rows before the table goes.
    PTK_PagedTable m_pager{nullptr, false, "TXT_page", "TXT_page_of", "BTN_up", "BTN_down", "TXT_pagecount"};
    bool m_bTableBound = false;
    // Observes the race current when the page is made.
    SemaphoreController m_startLights;
};
