// The final online championship results page: the podium of the championship's first three
// with their cups, or, with four players or more, the table of the other places (the local
// player among them); each table pages by a pager of its own. The page is filled once, from
// the standings its controller publishes as "Controller/Standings"; later refreshes leave it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/MetadataQuery.h"
#include "libs/widget/DynamicMetadataModel.h"
#include "libs/widget/DynamicModelView.h"
#include "libs/widget/PTK_PagedTable.h"
#include "libs/widget/PTK_Table.h"

inline constexpr ZUN::TypeDescriptor kOL_ChampionshipFinalResultsViewTypeDescriptor{
    "OL_ChampionshipFinalResultsView", &Widgets::kDynamicModelViewTypeDescriptor};

class OL_ChampionshipFinalResultsView : public Widgets::DynamicModelView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_ChampionshipFinalResultsViewTypeDescriptor;
    static constexpr uint32_t kPodiumRows = 3;
    static constexpr uint32_t kOtherRows = 4;
    static constexpr uint32_t kCupCount = 3;
    // From this many players on the other places' table holds the results.
    static constexpr int32_t kOtherPlacesFrom = 4;
    static constexpr const char* kRowPrefix = "BTN_pos";
    static constexpr const char* kOwnRowPrefix = "BTN_your_pos";
    static constexpr const char* kPodiumClip = "MOV_podium";
    static constexpr const char* kOtherPlacesClip = "MOV_no_podium";
    static constexpr const char* kCupNames[kCupCount] = {"MOV_cup_gold", "MOV_cup_silver", "MOV_cup_bronze"};
    static constexpr const char* kTextColumns[] = {"TXT_num", "TXT_player"};
    static constexpr const char* kImageColumns[] = {"IMG_carBrandBig"};
    // The navigation bars of the two layouts, and the button neither uses.
    static constexpr const char* kPodiumNavBar = "NavBarA";
    static constexpr const char* kOtherPlacesNavBar = "NavBarB";
    static constexpr const char* kPodiumNavButtons = "MOV_BTN_NAV_A";
    static constexpr const char* kOtherPlacesNavButtons = "MOV_BTN_NAV_B";
    static constexpr const char* kUnusedNavButton = "PCBTN_extra2";

    OL_ChampionshipFinalResultsView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_ChampionshipFinalResultsView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The tables' columns, the unused button of both navigation bars hidden and off, then
    // the view's own showing.
    void OnShow() override;
    // The first delivery only: the cups of the places listed, the rows into the table their
    // count picks (the other hidden), both pagers attached.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // After the view's own: a row button, a place clip or "CONFIRM" sends "CONFIRM";
    // "GAMERCARD" sends the first pager's row.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;

    bool IsFilled() const { return m_bFilled; }
    // The table the results went into (null before the first delivery).
    const PTK_Table* GetShownTable() const { return m_pShown; }
    PTK_Table& GetPodiumTable() { return m_podium; }
    PTK_Table& GetOtherPlacesTable() { return m_others; }
    PTK_PagedTable& GetFirstPager() { return m_firstPager; }
    PTK_PagedTable& GetSecondPager() { return m_secondPager; }
    Widgets::Widget* GetCup(uint32_t i) const { return i < kCupCount ? m_apCups[i] : nullptr; }
    // The rows the page was filled with.
    int32_t GetRowCount() const { return m_iRows; }

    // What the last page filled showed, for the run's report: how often a page was filled,
    // the table used, the cups shown and the rows (place, name, points, the local player).
    struct Record {
        struct Row {
            int32_t position = 0;
            std::u16string name;
            int32_t score = 0;
            bool local = false;
        };
        int32_t filled = 0;
        bool otherPlaces = false;
        int32_t cupsShown = 0;
        std::vector<Row> rows;
    };
    static const Record& GetRecord() { return s_record; }

private:
    // The unused button of a navigation bar's plug-in: hidden and off.
    void HideUnusedNavButton(const char* plugin, const char* clip);
    static void HideRows(PTK_Table& table);

    Widgets::DynamicMetadataModel m_model;
    PTK_Table m_podium;
    PTK_Table m_others;
    PTK_PagedTable m_firstPager{nullptr, false, "TXT_page", "TXT_page_of", "BTN_up", "BTN_down", "TXT_pagecount"};
    PTK_PagedTable m_secondPager{nullptr, false, "TXT_page", "TXT_page_of", "BTN_up", "BTN_down", "TXT_pagecount"};
    Widgets::Widget* m_apCups[kCupCount] = {};
    const PTK_Table* m_pShown = nullptr;
    int32_t m_iRows = 0;
    bool m_bFilled = false;
    MetadataQuery m_standings;
    static Record s_record;
};
