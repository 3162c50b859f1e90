// A slider's effect on one property.
#include "game/components/PropertyModifier.h"

#include "libs/genericlib/Memory.h"

PropertyModifier::~PropertyModifier() { MemDeleteObject(m_pTarget); }

bool PropertyModifier::Bind(const char* path, float left, float right)
{
    if (!m_pTarget) m_pTarget = MemNew<PropertyScaleTarget>();
    if (!m_pTarget) return false;
    // SetPath also drops the address found earlier, so after a new Bind nothing is scaled until
    // Resolve has run again.
    m_pTarget->SetPath(path);
    m_fLeft = left;
    m_fRight = right;
    return true;
}

bool PropertyModifier::Resolve(const ZUN::Metadata::Class* recordClass, void* record)
{
    return m_pTarget && m_pTarget->Resolve(recordClass, record);
}

void PropertyModifier::Apply(float t)
{
    // With factors 0.5 and 1.5, t = 0.25 gives 0.75. The member is multiplied in place, so a
    // second call scales it again.
    if (m_pTarget) m_pTarget->Apply(m_fLeft + (m_fRight - m_fLeft) * t);
}
