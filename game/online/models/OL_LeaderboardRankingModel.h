// The players ranking as its table shows it: besides the rank and the name, the row's points,
// the online level those points reach in the chosen category (with the super special stage
// thresholds in the second mode) and, in the first mode, the level's rank name, in the
// second the row's races and victories.
#pragma once
#include <cstdint>
#include <string>

#include "game/online/models/OL_LeaderboardPointsModel.h"
#include "libs/onlinelib/RankReadStatsHelper.h"

namespace DB {
class OnlineRanks;
}

class OL_LeaderboardRankingModel : public OL_LeaderboardPointsModel {
public:
    enum TextColumn : uint32_t {
        kColumnPoints = 2,
        kColumnLevel = 3,
        kColumnRankName = 4,
        kColumnRaces = 5,
        kColumnVictories = 6
    };

    // `ranks`: the level thresholds (none: the online configuration's).
    explicit OL_LeaderboardRankingModel(ONLINE::OnlineManagerBase* manager = nullptr,
                                        const DB::OnlineRanks* ranks = nullptr);

    // The category ranked by its database key ("QEL", ...; null: every category).
    void SetCategory(const char* key);
    bool HasCategory() const { return m_bCategory; }
    const std::string& GetCategoryKey() const { return m_sCategory; }
    // Mode 1 ranks the super special stages (their levels, races and victories).
    void SetMode(int32_t mode);
    int32_t GetMode() const { return m_iMode; }
    ONLINE::RankReadStatsHelper* GetReader() const { return m_pReader; }

    int32_t HasTextColumns() const override { return 7; }
    bool GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out) override;

protected:
    void TakeRows(std::vector<ONLINE::OnlineRankStatsRow>& rows, int32_t& firstRankIndex,
                  int32_t& rowCount) const override;

private:
    const DB::OnlineRanks& Ranks() const;

    ONLINE::RankReadStatsHelper* m_pReader = nullptr;
    const DB::OnlineRanks* m_pRanks = nullptr;
    std::string m_sCategory;
    bool m_bCategory = false;
    int32_t m_iMode = 0;
};
