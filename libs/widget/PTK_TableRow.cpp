/*
 * Keeps up to four looks of one table row and switches between them by state. SetState stores the
 * state and shows the matching look; Fill then writes an item into the current cell, so the state
 * has to be set first. Movie objects are bound to whichever looks the row has, shown or not.
 */
#include "libs/widget/PTK_TableRow.h"

#include "libs/widget/PTK_ListModel.h"

void PTK_TableRow::SetState(int32_t state)
{
    m_iState = state;
    bool normal = false, disabled = false, locked = false, alternative = false;
    switch (state) {
    case PTK_ListModel::kRowNormal: normal = true; break;
    case PTK_ListModel::kRowDisabled: disabled = true; break;
    case PTK_ListModel::kRowLocked: locked = true; break;
    case PTK_ListModel::kRowAlternative: alternative = true; break;
    // No flag is set, so all four looks are hidden.
    case PTK_ListModel::kRowHidden: break;
    // An unknown state is stored but leaves the visible look as it was; Fill then writes nothing.
    default: return;
    }
    m_oNormal.SetVisible(normal);
    m_oDisabled.SetVisible(disabled);
    m_oLocked.SetVisible(locked);
    m_oAlternative.SetVisible(alternative);
}

PTK_TableObjectSet& PTK_TableRow::GetCellByKind(int32_t state)
{
    switch (state) {
    case PTK_ListModel::kRowDisabled: return m_oDisabled;
    case PTK_ListModel::kRowLocked: return m_oLocked;
    case PTK_ListModel::kRowAlternative: return m_oAlternative;
    default: return m_oNormal;
    }
}

void PTK_TableRow::Fill(int32_t item, PTK_ListModel* model, PTK_CellListener* listener)
{
    switch (m_iState) {
    case PTK_ListModel::kRowNormal:
    case PTK_ListModel::kRowDisabled:
    case PTK_ListModel::kRowLocked:
    case PTK_ListModel::kRowAlternative: GetCell().Fill(item, model, listener); break;
    default: break;
    }
}

namespace {
bool Bind(PTK_TableObjectSet& set, CXR_ZPlacedObj* object)
{
    // An object that is not the set's own may still belong to something inside it.
    return set.Attach(object) || set.Offer(object);
}
} // namespace

bool PTK_TableRow::TryAttachObject(CXR_ZPlacedObj* object)
{
    if (Bind(m_oNormal, object)) return true;
    if (HasLayout(kAlternativeLayout) && Bind(m_oAlternative, object)) return true;
    if (HasLayout(kDisabledLayout) && Bind(m_oDisabled, object)) return true;
    if (HasLayout(kLockedLayout) && Bind(m_oLocked, object)) return true;
    return false;
}

uint32_t PTK_TableRow::GetPresentSets(PTK_TableObjectSet* out[4])
{
    // The normal set is always out[0]; with only the disabled look added, out[1] is that set and
    // the count is 2.
    uint32_t count = 0;
    out[count++] = &m_oNormal;
    if (HasLayout(kAlternativeLayout)) out[count++] = &m_oAlternative;
    if (HasLayout(kDisabledLayout)) out[count++] = &m_oDisabled;
    if (HasLayout(kLockedLayout)) out[count++] = &m_oLocked;
    return count;
}
