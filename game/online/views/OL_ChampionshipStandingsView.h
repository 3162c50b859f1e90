// The online championship standings overview between events: every player's points event
// by event and his total, a row a player with a pager over the rows, and the flag of each
// event held. Filled from the overview the page's controller publishes as
// "Controller/Standings"; which member goes into which column is the page descriptor's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/online/views/OL_BaseView.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/widget/DynamicMetadataModel.h"
#include "libs/widget/DynamicModelDescription.h"
#include "libs/widget/PTK_RollingTable.h"
#include "libs/widget/PTK_Table.h"

namespace Widgets {
class Bitmap;
}

inline constexpr ZUN::TypeDescriptor kOL_ChampionshipStandingsViewTypeDescriptor{"OL_ChampionshipStandingsView",
                                                                                 &kOL_BaseViewTypeDescriptor};

class OL_ChampionshipStandingsView : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_ChampionshipStandingsViewTypeDescriptor;
    static constexpr uint32_t kRows = 8;
    // The events a championship holds at most: a points column and a flag each.
    static constexpr int32_t kEventCount = 13;
    static constexpr const char* kRowPrefix = "BTN_pos";
    static constexpr const char* kOwnRowPrefix = "BTN_your_pos";
    static constexpr const char* kTableClip = "MOV_table";
    static constexpr const char* kFlagsClip = "MOV_current";

    OL_ChampionshipStandingsView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_ChampionshipStandingsView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void SetTextQuery(const ZUN::TString& query) { m_description.Load(query); }
    void SetStateQuery(const ZUN::TString& query) { m_description.LoadStateQuery(query); }
    void SetImageQuery(const ZUN::TString& query) { m_description.LoadImageColumns(query); }

    // The table (the name, the total, then a points column and an image column per event)
    // with its pager, and the events' flags.
    void OnShow() override;
    // The rows again (the table bound once, the pager keeping its row) and a flag shown for
    // each event held.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // "GAMERCARD" sends the pager's row while it has one.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;

    PTK_Table& GetTable() { return m_table; }
    PTK_RollingTable& GetPager() { return m_pager; }
    Widgets::Bitmap* GetFlag(int32_t i) const { return i >= 0 && i < kEventCount ? m_apFlags[i] : nullptr; }
    int32_t GetTableBindCount() const { return m_iTableBinds; }
    // The rows of the last delivery.
    int32_t GetRowCount() const { return m_iRows; }
    const MetadataQuery& GetStandings() const { return m_standings; }

    // What the last delivery showed, for the run's report: the deliveries, the flags shown
    // and the rows (place, name, points event by event, total, the local player) with, for a
    // row in the table's window, each event's points cell as the player reads it.
    struct Record {
        struct Row {
            int32_t position = 0;
            std::u16string name;
            std::vector<int32_t> points;
            // One entry per event column while the row is in view: the cell's text, or no
            // entry when the row is out of the window; a hidden cell reads as nullopt.
            std::vector<std::optional<std::u16string>> shown;
            int32_t total = 0;
            bool local = false;
        };
        int32_t delivered = 0;
        std::vector<std::string> flags;
        std::vector<Row> rows;
    };
    static const Record& GetRecord() { return s_record; }

private:
    Widgets::DynamicMetadataModel m_model;
    Widgets::DynamicModelDescription m_description;
    PTK_Table m_table;
    PTK_RollingTable m_pager{nullptr, false, "TXT_page", "TXT_page_of", "BTN_up", "BTN_down", "TXT_pagecount"};
    Widgets::Bitmap* m_apFlags[kEventCount] = {};
    bool m_bModelBound = false;
    int32_t m_iTableBinds = 0;
    int32_t m_iRows = 0;
    MetadataQuery m_standings;
    static Record s_record;
};
