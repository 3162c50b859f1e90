/*
 * Collects plain function pointers in two process-wide lists, one for controller creators and one
 * for view creators, and runs a whole list against the factory passed in. A row added after the
 * matching Register call waits for the next one. Neither list is emptied by a run, so a second
 * call files everything again.
 */
#include "game/registration/CareerPageRows.h"

#include <algorithm>
#include <vector>

#include "game/registration/PageCreatorRows.h"

namespace Registration {

namespace {

// Made on first use: the libraries add their rows from their own start-up, in any order
// relative to this file's.
std::vector<CareerControllerRows>& KeptCareerRows()
{
    static std::vector<CareerControllerRows> s_rows;
    return s_rows;
}

std::vector<CareerPageFactoryRows>& KeptPageFactoryRows()
{
    static std::vector<CareerPageFactoryRows> s_rows;
    return s_rows;
}

template <typename Row>
bool Keep(std::vector<Row>& kept, Row row)
{
    if (!row) return false;
    if (std::find(kept.begin(), kept.end(), row) == kept.end()) kept.push_back(row);
    // A repeat also answers true: adding A, B, A keeps A, B and returns true three times.
    return true;
}

} // namespace

bool AddCareerControllerRows(CareerControllerRows rows) { return Keep(KeptCareerRows(), rows); }

void RegisterCareerControllerCreators(CFSMFactory& factory)
{
    for (CareerControllerRows rows : KeptCareerRows()) rows(factory);
}

size_t GetCareerControllerRowCount() { return KeptCareerRows().size(); }

bool AddCareerPageFactoryRows(CareerPageFactoryRows rows) { return Keep(KeptPageFactoryRows(), rows); }

size_t GetCareerPageFactoryRowCount() { return KeptPageFactoryRows().size(); }

void RegisterCareerPageCreators(Widgets::Descriptors::CPageFactory& factory)
{
    for (CareerPageFactoryRows rows : KeptPageFactoryRows()) rows(factory);
}

} // namespace Registration
