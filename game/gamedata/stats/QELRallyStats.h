// The rally statistics: a finished rally counted in the current half of the player's
// statistics (its category's rallies, the rally-win streaks and the half's summaries).
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

class QELRallyStats {
public:
    // What the rally's end tells: the category raced, the rally and whether it was won (1).
    struct RallyResult {
        ZUN::CObjectId Category;
        ZUN::CObjectId Rally;
        int32_t Won = 0;
    };

    virtual ~QELRallyStats() = default;
    // Nothing without a registered statistics container or a category entry to claim.
    void OnRallyFinished(const RallyResult& result);
};
