// Experience points the online game awards or takes after a race, and the list of the
// last race's gains that the session sums into the player's points per category.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"

namespace DB {

class Category;

struct ExperienceGain {
    ExperienceGain();

    int32_t m_iPoints = 0;
    TextLib::TextEntry m_oTitle;
    // "EMPTY_STRING" until a rule gives a detail.
    TextLib::TextEntry m_oDetail;
    ZUN::TWString m_sIcon;
    // None: the gain counts for the match's category.
    const Category* m_pCategory = nullptr;
    bool m_bSuperSpecialStage = false;
};

class ExperienceGainList {
public:
    // The online mode code before a match reports its own.
    static constexpr int32_t kDefaultOnlineMode = 100;

    // No gains, no match category, the default online mode.
    void Clear();
    // Appends a copy at the end.
    void Add(const ExperienceGain& gain);
    // Every gain's points, or only those of super special stage gains.
    int32_t GetTotalPoints(bool superSpecialOnly) const;
    // None: GetTotalPoints. Otherwise the gains of that category, and those of no category
    // when it is the match's category.
    int32_t GetCategoryPoints(const Category* category, bool superSpecialOnly) const;

    uint32_t GetCount() const { return uint32_t(m_aGains.Count()); }
    const ExperienceGain& GetGain(uint32_t index) const { return m_aGains[index]; }

    const Category* m_pMatchCategory = nullptr;
    int32_t m_iOnlineMode = kDefaultOnlineMode;

private:
    ZUN::CGrowableArray<ExperienceGain> m_aGains;
};

} // namespace DB
