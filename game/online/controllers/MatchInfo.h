// What the details page shows of a match found: its rally and stage (their names and the
// rally's picture, or the voting and host-choice texts before they are chosen, or the
// downloadable entry of a rally or stage this installation lacks), its progress through a
// series, its policy, damage, race information and whether it is racing.
#pragma once
#include <cstdint>

#include "game/dataviews/OnlineRecords.h"

namespace ONLINE {
class MatchData;
class SearchManagerBase;
} // namespace ONLINE

class MatchInfo {
public:
    static constexpr const char* kNotInstalledPicture = "no_DLC_olpic";
    static constexpr const char* kNotSelectedPicture = "notselected_olpic";
    // A match parameter not set yet.
    static constexpr uint32_t kUnset = 0xFFFFFFFFu;

    static void Fill(DataView::OLMatchInfo& info, const ONLINE::MatchData& match);
    // The search's result at `row`; false, with the record marked invalid and nothing else
    // changed, for a row outside the results.
    static bool FillFromSearchResult(DataView::OLMatchInfo& info, ONLINE::SearchManagerBase& search, int32_t row);
};
