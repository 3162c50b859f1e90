// Binding a damage parameter to a float of a vehicle's reflected data and scaling it.
#include "libs/physics/ParameterModifier.h"

#include "libs/genericlib/MetadataObjectList.h"
#include "libs/genericlib/MetadataPath.h"
#include "libs/genericlib/MetadataProperty.h"

namespace Physics {

void ParameterModifier::Set(const char* path, float factor)
{
    // A cut path could name another member: it binds nothing.
    if (!m_szPath.Assign(path ? path : "")) m_szPath.Assign({});
    m_fFactor = factor;
    m_pValue = nullptr;
}

bool ParameterModifier::Bind(void* root, const ZUN::Metadata::Class* cls)
{
    m_pValue = nullptr;
    if (!root || !cls || m_szPath.empty()) return false;
    MetadataPath path;
    if (!path.Construct(m_szPath.c_str(), cls)) return false;
    MetadataObjectList found;
    if (!path.Evaluate(found, root) || found.GetCount() != 1) return false;
    const ZUN::Metadata::Property* member = found.GetProperty();
    // A computed value lives in the list, not in the vehicle: scaling it would change nothing.
    if (!member || member->eType != ZUN::Metadata::kTypeFloat || member->bPointer || member->IsComputed())
        return false;
    m_pValue = static_cast<float*>(found.GetObject(0));
    return m_pValue != nullptr;
}

void ParameterModifier::Apply() const
{
    if (m_pValue) *m_pValue *= m_fFactor;
}

} // namespace Physics
