// The online rally standings overview between stages: the results of one stage of the
// rally at a time (the players' places, names, cars and rally times), the rally's stages as
// markers (the one shown marked as the player's choice, the last raced green, those to come
// grey), the rally's and the category's logos and the names of the rally and the stage.
// Filled from the overview the page's controller publishes as "Controller/Standings",
// whenever the controller says "DoRefresh".
#pragma once
#include <cstdint>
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
class Label;
}

inline constexpr ZUN::TypeDescriptor kOL_RallyStandingsViewTypeDescriptor{"OL_RallyStandingsView",
                                                                          &kOL_BaseViewTypeDescriptor};

class OL_RallyStandingsView : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_RallyStandingsViewTypeDescriptor;
    static constexpr uint32_t kRows = 8;
    static constexpr int32_t kStageCount = 13;
    static constexpr const char* kRowPrefix = "BTN_pos";
    static constexpr const char* kOwnRowPrefix = "BTN_your_pos";
    static constexpr const char* kTableClip = "MOV_table";
    static constexpr const char* kTextColumns[] = {"TXT_num", "TXT_player", "TXT_value2", "TXT_value"};
    static constexpr const char* kImageColumns[] = {"IMG_carBrandBig", "IMG_rating", "IMG_opponent"};
    static constexpr const char* kLastRacedColour = "QEL_GREEN";
    static constexpr const char* kComingColour = "GRAY";
    static constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

    OL_RallyStandingsView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_RallyStandingsView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void SetTextQuery(const ZUN::TString& query) { m_description.Load(query); }
    void SetStateQuery(const ZUN::TString& query) { m_description.LoadStateQuery(query); }
    void SetImageQuery(const ZUN::TString& query) { m_description.LoadImageColumns(query); }

    // The table and its pager, the logos and titles, the stage markers numbered from 1.
    void OnShow() override;
    // Only when the controller asks ("DoRefresh"): the selected stage's rows, the markers,
    // the logos and the titles.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // The pads' directions are the page's own and move nothing.
    bool OnInputPress(const SInputMessage& message) override;
    // "GAMERCARD" sends the pager's row while it has one.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;

    // The colour of a name among the movie's named colours; white when missing.
    uint32_t NamedColour(const char* name) const;
    PTK_Table& GetTable() { return m_table; }
    PTK_RollingTable& GetPager() { return m_pager; }
    Widgets::Widget* GetStageClip(int32_t i) const { return i >= 0 && i < kStageCount ? m_apStages[i] : nullptr; }
    Widgets::Widget* GetOwnStageClip(int32_t i) const { return i >= 0 && i < kStageCount ? m_apOwnStages[i] : nullptr; }
    Widgets::Widget* GetNoPlayers() const { return m_pNoPlayers; }
    int32_t GetTableBindCount() const { return m_iTableBinds; }
    // Deliveries the page took in (the controller asked for a refresh).
    int32_t GetRefreshCount() const { return m_iRefreshes; }
    int32_t GetRowCount() const { return m_iRows; }
    const MetadataQuery& GetStandings() const { return m_standings; }

    // What the last refresh showed, for the run's report: the refreshes, the stages listed,
    // the one shown and the last raced, the markers shown and the rows (place, name, rally
    // time, the local player).
    struct Record {
        struct Row {
            int32_t position = 0;
            std::u16string name;
            float time = 0.0f;
            bool local = false;
        };
        int32_t refreshed = 0;
        int32_t stages = 0;
        int32_t selected = 0;
        int32_t lastRaced = 0;
        int32_t markersShown = 0;
        std::vector<Row> rows;
    };
    static const Record& GetRecord() { return s_record; }

private:
    Widgets::DynamicMetadataModel m_model;
    Widgets::DynamicModelDescription m_description;
    PTK_Table m_table;
    PTK_RollingTable m_pager{nullptr, false, "TXT_page", "TXT_page_of", "BTN_up", "BTN_down", "TXT_pagecount"};
    Widgets::Widget* m_apStages[kStageCount] = {};
    Widgets::Widget* m_apOwnStages[kStageCount] = {};
    Widgets::Bitmap* m_pCategoryLogo = nullptr;
    Widgets::Bitmap* m_pRallyLogo = nullptr;
    Widgets::Label* m_pTitle = nullptr;
    Widgets::Label* m_pSubtitle = nullptr;
    Widgets::Widget* m_pNoPlayers = nullptr;
    bool m_bModelBound = false;
    int32_t m_iTableBinds = 0;
    int32_t m_iRefreshes = 0;
    int32_t m_iRows = 0;
    MetadataQuery m_standings;
    static Record s_record;
};
