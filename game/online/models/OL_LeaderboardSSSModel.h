// The super special stage ranking as its table shows it: besides the rank and the name, the
// row's points, stages raced and stages won, as numbers.
#pragma once
#include <cstdint>
#include <string>

#include "game/online/models/OL_LeaderboardPointsModel.h"
#include "libs/onlinelib/SSSReadStatsHelper.h"

class OL_LeaderboardSSSModel : public OL_LeaderboardPointsModel {
public:
    enum TextColumn : uint32_t { kColumnPoints = 2, kColumnRaced = 3, kColumnWon = 4 };

    explicit OL_LeaderboardSSSModel(ONLINE::OnlineManagerBase* manager = nullptr);

    // The category ranked by its database key ("QEL", ...; null: every category).
    void SetCategory(const char* key);
    bool HasCategory() const { return m_bCategory; }
    const std::string& GetCategoryKey() const { return m_sCategory; }
    ONLINE::SSSReadStatsHelper* GetReader() const { return m_pReader; }

    int32_t HasTextColumns() const override { return 5; }
    bool GetTextAt(int32_t row, uint32_t column, TextLib::TextEntry* out) override;

protected:
    void TakeRows(std::vector<ONLINE::OnlineRankStatsRow>& rows, int32_t& firstRankIndex,
                  int32_t& rowCount) const override;

private:
    ONLINE::SSSReadStatsHelper* m_pReader = nullptr;
    std::string m_sCategory;
    bool m_bCategory = false;
};
