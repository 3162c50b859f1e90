#include "game/registration/CareerPageRows.h"

#include <algorithm>
#include <vector>

namespace Registration {

namespace {

// Made on first use: the libraries add their rows from their own start-up, in any order
// relative to this file's.
std::vector<CareerControllerRows>& KeptCareerRows()
{
    static std::vector<CareerControllerRows> s_rows;
    return s_rows;
}

} // namespace

bool AddCareerControllerRows(CareerControllerRows rows)
{
    if (!rows) return false;
    std::vector<CareerControllerRows>& kept = KeptCareerRows();
    if (std::find(kept.begin(), kept.end(), rows) == kept.end()) kept.push_back(rows);
    return true;
}

void RegisterCareerControllerCreators(CFSMFactory& factory)
{
    for (CareerControllerRows rows : KeptCareerRows()) rows(factory);
}

size_t GetCareerControllerRowCount() { return KeptCareerRows().size(); }

} // namespace Registration
