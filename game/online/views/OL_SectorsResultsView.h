// The sector times page: five small tables (a sector's leader and the local player) with
// their focus clips and the full list of the sector in focus, instead of the base's table.
// Up and down move the focus from sector to sector, pointing at a sector's table selects
// it; "GAMERCARDUID" tells the controller the highlighted row's player.
#pragma once
#include <array>
#include <cstdint>

#include "game/dataviews/OnlineRecords.h"
#include "game/online/views/OL_BaseResultsView.h"

inline constexpr ZUN::TypeDescriptor kOL_SectorsResultsViewTypeDescriptor{"OL_SectorsResultsView",
                                                                          &kOL_BaseResultsViewTypeDescriptor};

class OL_SectorsResultsView : public OL_BaseResultsView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SectorsResultsViewTypeDescriptor;
    static constexpr uint32_t kSectorTables = 5;
    static constexpr uint32_t kTables = kSectorTables + 1;
    static constexpr uint32_t kSectorRows = 2;
    static constexpr uint32_t kListRows = 16;
    static constexpr const char* kTextColumns[] = {"TXT_num", "TXT_player", "TXT_time"};
    static constexpr const char* kImageColumns[] = {"IMG_sector", "IMG_carBrandBig"};
    // The pad's up (0, 6) and down (1, 7) codes.
    static bool IsUp(int32_t code) { return code == 0 || code == 6; }
    static bool IsDown(int32_t code) { return code == 1 || code == 7; }

    OL_SectorsResultsView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_SectorsResultsView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The six tables, their columns and the focus clips; the fifth sector's first row
    // highlighted; then the base's.
    void OnShow() override;
    // The six lists, the titles, the confirm button, the power stage's title, the waiting
    // count-down and the focus clips of the sector in focus.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // Up sends "NEXT_SECTOR", down "PREV_SECTOR" (both consumed); the rest goes to the base.
    bool OnInputPress(const SInputMessage& message) override;
    // A sector table taking the highlight other than the one in focus sends "SET_SECTOR".
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;
    // After the base: "GAMERCARDUID" sends the highlighted row's player.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    void Update(float dt) override;

    PTK_Table& GetTable(uint32_t i) { return m_aTables[i < kTables ? i : kTables - 1]; }
    Widgets::Widget& GetFocusClip(uint32_t i) { return m_aFocus[i < kSectorTables ? i : 0]; }
    Widgets::Widget& GetNoFocusClip(uint32_t i) { return m_aNoFocus[i < kSectorTables ? i : 0]; }
    int32_t GetShownSector() const { return m_Standings.TotalsSector; }
    // The first table with a highlighted row; -1 for none.
    int32_t FindHighlightedTable() const;

private:
    const DataView::OLBaseResultRowList& ListOf(uint32_t table) const;

    std::array<Widgets::DynamicMetadataModel, kTables> m_aModels;
    std::array<PTK_Table, kTables> m_aTables;
    std::array<Widgets::Widget, kSectorTables> m_aNoFocus;
    std::array<Widgets::Widget, kSectorTables> m_aFocus;
    DataView::OLSectorsStandings m_Standings;
    Widgets::Label* m_pPowerTitle = nullptr;
    bool m_bModelsBound = false;
};
