// The data properties of views and plug-ins.
#include "libs/widget/DataPropertyTable.h"

#include "libs/widget/Model.h"

namespace Widgets::DataView {

// Binary search for the first entry not less than the id, which is also where a new one belongs.
// With three keys, looking for the middle one narrows lo and hi from 0 and 3 to 1 and 1. The
// result can equal the entry count, so callers test the range before the key.
size_t DataPropertyTable::LowerBound(const ZUN::CObjectId& id) const
{
    size_t lo = 0, hi = m_aEntries.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (m_aEntries[mid].key.IsLess(id)) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

void DataPropertyTable::Add(const ZUN::CObjectId& property, std::unique_ptr<IDataRequester> requester)
{
    const size_t i = LowerBound(property);
    if (i < m_aEntries.size() && m_aEntries[i].key.IsEqual(property)) return;
    m_aEntries.insert(m_aEntries.begin() + std::ptrdiff_t(i), Entry{property, std::move(requester)});
}

IDataRequester* DataPropertyTable::Find(const ZUN::CObjectId& property) const
{
    const size_t i = LowerBound(property);
    return i < m_aEntries.size() && m_aEntries[i].key.IsEqual(property) ? m_aEntries[i].requester.get() : nullptr;
}

bool DataPropertyTable::Bind(std::unique_ptr<DataRequesterDecorator> decorator, const ZUN::CObjectId& property,
                             IModel* model)
{
    const size_t i = LowerBound(property);
    if (i >= m_aEntries.size() || !m_aEntries[i].key.IsEqual(property)) return false;
    if (decorator) {
        // The old requester moves into the decorator before its slot is overwritten; in the other
        // order it would be destroyed.
        decorator->SetInner(std::move(m_aEntries[i].requester));
        m_aEntries[i].requester = std::move(decorator);
    }
    if (model) model->AddObserver(m_aEntries[i].requester.get());
    return true;
}

} // namespace Widgets::DataView
