#include "libs/network/statistics/StatsResultSet.h"

#include <algorithm>
#include <cmath>

namespace NET {

namespace {

const CStatField& NoValue()
{
    static const CStatField none;
    return none;
}

// Values of different types, floats that are not numbers, and values of the types that
// have no order (texts, blocks, bytes) would make the row ordering inconsistent, and the
// sort could then leave its range; they are ranked so that every pair compares one way.
int TypeRank(const NetAttribute& v)
{
    if (!v.IsSet()) return 0;
    switch (v.GetType()) {
    case NetAttribute::kTypeInt32:
    case NetAttribute::kTypeInt64:
    case NetAttribute::kTypeFloat: return 1 + int(v.GetType());
    default: return 4;
    }
}

bool ValueBefore(const NetAttribute& a, const NetAttribute& b, bool descending)
{
    const int ra = TypeRank(a);
    const int rb = TypeRank(b);
    if (ra == 0 || rb == 0 || ra != rb) {
        // No value first ascending, last descending; mixed types by type.
        if (ra == 0 || rb == 0) return descending ? NetAttributeGreater(a, b) : NetAttributeLess(a, b);
        return descending ? ra > rb : ra < rb;
    }
    if (ra == 4) return false;
    if (a.IsFloat()) {
        // Numbers before values that are not numbers, either way round.
        const bool na = std::isnan(a.GetFloat());
        const bool nb = std::isnan(b.GetFloat());
        if (na || nb) return !na && nb;
    }
    return descending ? NetAttributeGreater(a, b) : NetAttributeLess(a, b);
}

} // namespace

void StatsResultRow::Reset()
{
    m_aValues.clear();
    m_uiPlayerId = 0;
    m_iRank = 0;
    m_uiFurtherLow = 0;
    m_uiFurtherHigh = 0;
    m_sName.clear();
}

const CStatField& StatsResultRow::GetValue(uint32_t column) const
{
    return column < m_aValues.size() ? m_aValues[column] : NoValue();
}

bool StatsRowOrder::operator()(const StatsResultRow& a, const StatsResultRow& b) const
{
    if (m_iColumn < 0) {
        return m_bDescending ? a.GetFurtherValue() > b.GetFurtherValue() : a.GetFurtherValue() < b.GetFurtherValue();
    }
    return ValueBefore(a.GetValue(uint32_t(m_iColumn)), b.GetValue(uint32_t(m_iColumn)), m_bDescending);
}

StatsResultSet::~StatsResultSet()
{
    m_aRows.clear();
    m_aColumns.clear();
}

StatsResultRow& StatsResultSet::AddRow()
{
    m_aRows.emplace_back();
    return m_aRows.back();
}

const CStatField* StatsResultSet::GetValueByName(uint32_t row, const std::string& columnName) const
{
    for (const StatsResultColumn& c : m_aColumns) {
        if (c.m_sName == columnName) {
            if (c.m_iIndex < 0) return nullptr;
            return &m_aRows[row].GetValue(uint32_t(c.m_iIndex));
        }
    }
    return nullptr;
}

void StatsResultSet::SortRows(int32_t fieldId, bool descending)
{
    if (m_aRows.size() < 2) return;
    int32_t column = -1;
    if (fieldId != -1) {
        const StatsResultRow& first = m_aRows[0];
        for (uint32_t i = 0; i < m_aColumns.size(); ++i) {
            if (i < first.m_aValues.size() && first.m_aValues[i].GetFieldId() == fieldId) {
                column = int32_t(i);
                break;
            }
        }
    }
    std::sort(m_aRows.begin(), m_aRows.end(), StatsRowOrder{descending, column});
}

} // namespace NET
