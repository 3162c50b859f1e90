// Finding and scaling a float member by path.
#include "game/components/PropertyScaleTarget.h"

#include <cstring>

#include "libs/genericlib/MetadataProperty.h"

void PropertyScaleTarget::SetPath(const char* path)
{
    m_pTarget = nullptr;
    m_path[0] = '\0';
    if (!path) return;
    const size_t n = std::strlen(path);
    // A cut path names another member: keep none rather than a wrong one.
    if (n >= kPathCapacity) return;
    std::memcpy(m_path, path, n + 1);
}

bool PropertyScaleTarget::Resolve(const ZUN::Metadata::Class* recordClass, void* record)
{
    m_pTarget = nullptr;
    if (!recordClass || !record || !m_path[0]) return false;
    const ZUN::Metadata::Property* member = nullptr;
    void* address = ZUN::Metadata::Class::GetValueByPath(recordClass, record, m_path, &member);
    if (!address || !member || member->eType != ZUN::Metadata::kTypeFloat) return false;
    m_pTarget = static_cast<float*>(address);
    return true;
}

void PropertyScaleTarget::Apply(float factor)
{
    m_fFactor = factor;
    if (m_pTarget) *m_pTarget *= factor;
}
