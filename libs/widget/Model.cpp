// Data-view models: the property table, observers, change flags and the commit walk.
#include "libs/widget/Model.h"

#include <algorithm>

#include "libs/widget/DataRequester.h"

namespace Widgets::DataView {

// Cuts the links in three directions, since the model owns none of its neighbours. The properties
// outlive it with a null parent, so a later write to one of them marks nothing above it.
IModel::~IModel()
{
    if (IModelChain* parent = GetParent()) parent->ForgetProperty(this);
    for (Entry& e : m_aProperties)
        if (e.property->GetParent() == this) e.property->SetParent(nullptr);
    // An observer added twice is listed twice here; the first pass already erases all its records
    // of this model and the second finds none.
    for (IDataRequester* r : m_aObservers) {
        auto& seen = r->m_aObserved;
        seen.erase(std::remove(seen.begin(), seen.end(), this), seen.end());
    }
}

void IModel::ForgetProperty(const IModelChain* property)
{
    m_aProperties.erase(std::remove_if(m_aProperties.begin(), m_aProperties.end(),
                                       [property](const Entry& e) { return e.property == property; }),
                        m_aProperties.end());
}

// Gives the first entry whose name is not below the one asked for, or the count when all are, so
// callers test the range before the name. With "Buttons", "CurrentFocus", "Images", "InitialFocus"
// and the name "Images", the range goes from 0..4 to 0..2 to 2..2 and the answer is 2.
size_t IModel::LowerBound(std::string_view name) const
{
    size_t lo = 0, hi = m_aProperties.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (std::string_view(m_aProperties[mid].name) < name) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

IModel* IModel::GetPropertyIndex(std::string_view name)
{
    const size_t i = LowerBound(name);
    return i < m_aProperties.size() && m_aProperties[i].name == name ? m_aProperties[i].property : nullptr;
}

// The qualified call bypasses overrides: a class that overrides only GetPropertyIndex still gets
// this plain table look-up here.
IModel* IModel::GetArrayIndex(std::string_view name) { return IModel::GetPropertyIndex(name); }

void IModel::RegisterProperty(std::string_view name, IModel* property)
{
    // The walks call through each entry unchecked, so null is refused, and a model listed in
    // itself would make ResetPropagated recurse without end.
    if (!property || property == this) return;
    const size_t i = LowerBound(name);
    if (i < m_aProperties.size() && m_aProperties[i].name == name) m_aProperties[i].property = property;
    else m_aProperties.insert(m_aProperties.begin() + std::ptrdiff_t(i), Entry{std::string(name), property});
    property->SetParent(this);
}

void IModel::ClearProperties() { m_aProperties.clear(); }

void IModel::SetChanged(bool changed)
{
    m_bChanged = changed;
    // Clearing takes back this model's own flag only; dirty marks already set on it and its
    // ancestors stay.
    if (changed) MarkChainDirty();
}

void IModel::SetChangedTree(bool on)
{
    m_bChanged = on;
    m_bDirty = on;
    for (Entry& e : m_aProperties) e.property->SetChangedTree(on);
}

void IModel::CommitChanges()
{
    // The propagated marks must last for the whole flush: they stop a second changed property from
    // telling the same model's observers again. They are cleared only afterwards, ready for the
    // next commit.
    Flush();
    ResetPropagated();
}

void IModel::Flush()
{
    // The model's own change goes first because an observer that consumes it clears the whole
    // subtree, dirty flag included, and the walk below is then skipped.
    if (m_bChanged) {
        Propagate();
        m_bChanged = false;
    }
    if (m_bDirty) {
        // Cleared before the walk, so a write made by an observer during it can mark this model
        // dirty again.
        m_bDirty = false;
        // By index: an observer may register properties while it is told.
        for (size_t i = 0; i < m_aProperties.size(); ++i) m_aProperties[i].property->Flush();
    }
}

void IModel::ResetPropagated()
{
    SetPropagated(false);
    // Visits clean properties too: a consumed notice may have cleared the dirty flags of models
    // that still carry the mark.
    for (size_t i = 0; i < m_aProperties.size(); ++i) m_aProperties[i].property->ResetPropagated();
}

bool IModel::PollChanged(bool* hadObservers)
{
    // Noted before the calls, as the list may be empty once they return.
    if (hadObservers) *hadObservers = !m_aObservers.empty();
    // By index: an observer may remove itself or others while it is told.
    for (size_t i = 0; i < m_aObservers.size(); ++i) {
        if (m_aObservers[i]->OnModelChanged(this)) {
            SetChangedTree(false);
            return true;
        }
    }
    return false;
}

void IModel::AddObserver(IDataRequester* requester)
{
    if (!requester) return;
    m_aObservers.push_back(requester);
    requester->m_aObserved.push_back(this);
}

// Undoes one AddObserver: one occurrence leaves each list, so the two stay paired for a requester
// added more than once.
void IModel::RemoveObserver(IDataRequester* requester)
{
    auto it = std::find(m_aObservers.begin(), m_aObservers.end(), requester);
    if (it == m_aObservers.end()) return;
    m_aObservers.erase(it);
    auto& seen = requester->m_aObserved;
    auto at = std::find(seen.begin(), seen.end(), this);
    if (at != seen.end()) seen.erase(at);
}

void IModel::DropObserver(const IDataRequester* requester)
{
    m_aObservers.erase(std::remove(m_aObservers.begin(), m_aObservers.end(), requester), m_aObservers.end());
}

} // namespace Widgets::DataView
