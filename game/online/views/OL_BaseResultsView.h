// The base of the online results pages' views: one standings table of eight rows with a
// pager, thirteen event markers (the events of the series run, running and to come), the
// titles, the category and rally logos and the waiting count-down clip, all filled from the
// record the page's controller publishes as "Controller/Standings". Which member goes into
// which column is the page descriptor's ("TextQuery", "StateQuery", "ImageQuery"). A row
// button or "CONFIRM" tells the controller "CONFIRM"; "GAMERCARD" tells it the pager's row.
#pragma once
#include <cstdint>

#include "game/online/views/OL_BaseView.h"
#include "game/overprints/TimerController.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/widget/DynamicMetadataModel.h"
#include "libs/widget/DynamicModelDescription.h"
#include "libs/widget/PTK_RollingTable.h"
#include "libs/widget/PTK_Table.h"

namespace Widgets {
class Bitmap;
class Label;
}

inline constexpr ZUN::TypeDescriptor kOL_BaseResultsViewTypeDescriptor{"OL_BaseResultsView",
                                                                       &kOL_BaseViewTypeDescriptor};

class OL_BaseResultsView : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_BaseResultsViewTypeDescriptor;
    static constexpr uint32_t kRows = 8;
    static constexpr int32_t kMarkerCount = 13;
    static constexpr const char* kRowPrefix = "BTN_pos";
    static constexpr const char* kOwnRowPrefix = "BTN_your_pos";
    static constexpr const char* kTableClip = "MOV_table";
    static constexpr const char* kTextColumns[] = {"TXT_num", "TXT_player", "TXT_value", "TXT_value2"};
    static constexpr const char* kImageColumns[] = {"IMG_carBrandBig", "IMG_rating", "IMG_opponent",
                                                    "IMG_power_stage"};
    // The running event's marker and the events to come.
    static constexpr const char* kCurrentColour = "QEL_GREEN";
    static constexpr const char* kComingColour = "GRAY";
    static constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
    static constexpr int32_t kWarningSeconds = 5;

    OL_BaseResultsView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_BaseResultsView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The descriptor's column bindings, each a path relative to a row record.
    void SetTextQuery(const ZUN::TString& query) { m_description.Load(query); }
    void SetStateQuery(const ZUN::TString& query) { m_description.LoadStateQuery(query); }
    void SetImageQuery(const ZUN::TString& query) { m_description.LoadImageColumns(query); }

    // The navigation bar's buttons (the third hidden and off), the table and its pager,
    // the markers with their numbers, the logos, titles and count-down clip.
    void OnShow() override;
    // The standings again: the table's rows (bound once, the pager keeping its row), the
    // markers' visibility and colours, the logos.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // After the base: a row button or "CONFIRM" sends "CONFIRM"; "GAMERCARD" sends the
    // pager's row.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;

    // The colour of a name among the movie's named colours; white when missing.
    uint32_t NamedColour(const char* name) const;
    Widgets::Widget* GetMarker(int32_t i) const { return i >= 0 && i < kMarkerCount ? m_apMarkers[i] : nullptr; }
    const MetadataQuery& GetStandings() const { return m_standings; }
    PTK_Table& GetTable() { return m_table; }
    PTK_RollingTable& GetPager() { return m_pager; }
    TimerController& GetCountdown() { return m_countdown; }
    bool IsModelBound() const { return m_bModelBound; }
    int32_t GetTableBindCount() const { return m_iTableBinds; }

    // The waiting count-down the stage and sector pages show while others still drive:
    // the first delivery starts it from "Controller/CountdownTimer" seconds (shown as
    // "Controller/CountdownVisible" says); a delivery with "Controller/CountdownVisible"
    // false hides it for good.
    void UpdateWaitingCountdown(ZUN::CXR_MetadataRegistryContext* context);
    bool IsWaitingCountdownStarted() const { return m_bCountdownStarted; }

protected:
    // The page descriptor's columns, for pages with tables of their own.
    const Widgets::DynamicModelDescription& GetDescription() const { return m_description; }
    // Shows or hides one of the nav bar's buttons (the button's state asked of the bar).
    void ShowNavButton(int32_t button, bool on);
    // The transition's name answered by the page: the row buttons and "CONFIRM" proceed.
    void OnResultsTransition(const char* name);
    // Cleared by a page with tables of its own.
    bool m_bStandardTable = true;
    Widgets::Label* m_pTitle = nullptr;
    Widgets::Label* m_pSubtitle = nullptr;
    Widgets::Label* m_pCurrentTitle = nullptr;
    Widgets::Widget* m_pCountdownClip = nullptr;
    TimerController m_countdown;

private:
    bool m_bCountdownStarted = false;
    Widgets::DynamicMetadataModel m_model;
    Widgets::DynamicModelDescription m_description;
    bool m_bModelBound = false;
    int32_t m_iTableBinds = 0;
    PTK_Table m_table;
    PTK_RollingTable m_pager{nullptr, false, "TXT_page", "TXT_page_of", "BTN_up", "BTN_down", "TXT_pagecount"};
    Widgets::Widget* m_apMarkers[kMarkerCount] = {};
    Widgets::Bitmap* m_pCategoryLogo = nullptr;
    Widgets::Bitmap* m_pRallyLogo = nullptr;
    MetadataQuery m_standings;
};
