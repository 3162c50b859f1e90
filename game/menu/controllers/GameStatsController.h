// The statistics page: the player's lifetime statistics in three pages of labelled values
// (stages; rallies and championships; records and favourites), over all categories (the
// hall of fame) or for the category chosen on the page ("CATEGORY" with its folded id, 0
// for the hall of fame). While the page is up, three debug cheats (9 to 11) raise the
// chosen category's statistics; they run only while the cheat manager has cheats on.
// Published as "Controller".
#pragma once
#include <cstdint>

#include "game/dataviews/ResultRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

namespace DB {
class Category;
}
namespace GameStats {
struct CategoryStats;
struct StatsContainer;
} // namespace GameStats

class GameStatsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kGameStatsControllerType;
    static constexpr int32_t kCheatGreenSectors = 9;
    static constexpr int32_t kCheatWonStages = 10;
    static constexpr int32_t kCheatRanDistance = 11;
    static constexpr int32_t kCheatDistance = 999000;

    GameStatsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                        CMacroController* owner);
    ~GameStatsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "CATEGORY" (the folded category id; 0 the hall of fame), "BACK".
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // The three pages afresh from the statistics container; with `notify` the page reads
    // them again.
    void Refresh(bool notify);
    // The cheat of that number, as the cheat manager runs it.
    void RunCheat(int32_t number);

    const DataView::GameStatsContainer& GetStats() const { return m_stats; }
    const DB::Category* GetCategory() const { return m_pCategory; }
    void SetKilometers(bool on) { m_bIsKilometers = on; }

    ZUN_METADATA_DECLARE(GameStatsController);

private:
    void FillStatsOne(const GameStats::StatsContainer* container, const GameStats::CategoryStats& entry);
    void FillStatsTwo(const GameStats::CategoryStats& entry);
    void FillStatsThree(const GameStats::StatsContainer* container, const GameStats::CategoryStats& entry);

    DataView::GameStatsContainer m_stats;
    bool m_bIsKilometers = true;
    const DB::Category* m_pCategory = nullptr;
    FrontEnd::PublishedNames m_published;
};
