/*
 * Stores the progression table's rows by category index, growing the table on demand and bringing
 * each value into range before it is kept.
 */
#include "game/online/OL_ProgressionTableControllerHelper.h"

#include <algorithm>
#include <cmath>

ZUN_METADATA_DEFINE(OL_ProgressionTableControllerHelper::StatsCategory, "Stats")
{
    using S = OL_ProgressionTableControllerHelper::StatsCategory;
    c.NoInstancer();
    c.Member("Points", &S::Points);
    c.Member("LevelNum", &S::LevelNum);
    c.Member("Percentage", &S::Percentage);
}

bool OL_ProgressionTableControllerHelper::SetCategory(size_t index, int32_t points, int32_t level, float percentage)
{
    // Setting index 3 in an empty table adds four default rows. If an insertion fails, the rows
    // already added remain.
    while (m_aCategories.Count() <= index)
        if (!m_aCategories.PushBack(StatsCategory{})) return false;
    StatsCategory& row = m_aCategories[index];
    row.Points = std::max(points, 0);
    row.LevelNum = std::max(level, 0);
    // The finite test comes first because clamp lets NaN through: 1.7 becomes 1, NaN becomes 0.
    row.Percentage = std::isfinite(percentage) ? std::clamp(percentage, 0.0f, 1.0f) : 0.0f;
    return true;
}

const OL_ProgressionTableControllerHelper::StatsCategory* OL_ProgressionTableControllerHelper::GetCategory(
    size_t index) const
{
    return index < m_aCategories.Count() ? &m_aCategories[index] : nullptr;
}
