/*
 * Answers whether a class is, or derives from, a given id by climbing its parent descriptors
 * recursively.
 */
#include "libs/genericlib/TypeDescriptor.h"

namespace ZUN {

bool TypeDescriptor::IsA(const CObjectId& id) const
{
    if (m_id.IsEqual(id)) return true;
    // A root's null parent is passed over, which ends the recursion.
    for (size_t i = 0; i < m_parentCount; ++i)
        if (m_parents[i] && m_parents[i]->IsA(id)) return true;
    return false;
}

} // namespace ZUN
