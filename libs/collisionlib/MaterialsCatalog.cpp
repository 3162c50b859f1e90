// The collision materials catalogue: materials and groups as 64-bit masks, filled once at
// start-up from the materials and groups files.
#include "libs/collisionlib/MaterialsCatalog.h"

namespace CollisionLib {

namespace {

// Holds materials and groups in two arrays of at most 64 entries, where an entry's position is
// also its bit number in a 64-bit mask. The parse methods walk an element tree, add entries
// through AddMaterial and AddGroup, and return true on failure with the reason in the shared error
// text. Groups store only the bits of their members, so materials have to be parsed before the
// groups that name them. Lookups for both arrays go through this one backward search by 64-bit id,
// which yields null when nothing matches.
template <typename Array>
auto FindById64(Array& array, const ZUN::CObjectId& id) -> decltype(array.Data())
{
    // Testing before decrementing keeps the unsigned index valid: three entries visit 2, 1, 0, and
    // an empty array is never entered.
    for (size_t i = array.Count(); i-- > 0;)
        if (array[i].id.Get64() == id.Get64()) return array.Data() + i;
    return nullptr;
}

} // namespace

const ZUN::TString* MaterialsXmlElement::FindAttribute(std::string_view key) const
{
    for (const auto& a : attributes)
        if (a.first == key) return &a.second;
    return nullptr;
}

MaterialsCatalog::MaterialsCatalog()
{
    // Room for the full limit is taken at once, so later additions need not move entries that
    // callers already point to.
    m_oMaterials.Reserve(kMaxMaterials);
    m_oGroups.Reserve(kMaxMaterialGroups);
}

MaterialsCatalog::~MaterialsCatalog() = default;

MaterialEntry* MaterialsCatalog::AddMaterial(const ZUN::CObjectId& id)
{
    // The count check also keeps the shift below in range, as shifting a 64-bit value by 64 is
    // undefined.
    if (m_oMaterials.Count() >= kMaxMaterials || FindMaterial(id)) return nullptr;
    MaterialEntry entry;
    entry.id = id;
    entry.index = int32_t(m_oMaterials.Count());
    // The third material gets index 2 and bit 4. The one must be 64 bits wide, or high indexes
    // would overflow an int shift.
    entry.bit = uint64_t(1) << entry.index;
    return m_oMaterials.PushBack(entry);
}

MaterialGroup* MaterialsCatalog::AddGroup(const ZUN::CObjectId& id)
{
    if (m_oGroups.Count() >= kMaxMaterialGroups || FindGroup(id)) return nullptr;
    MaterialGroup group;
    group.id = id;
    group.index = int32_t(m_oGroups.Count());
    group.ownBit = uint64_t(1) << group.index;
    return m_oGroups.PushBack(group);
}

MaterialEntry* MaterialsCatalog::FindMaterial(const ZUN::CObjectId& id) { return FindById64(m_oMaterials, id); }
const MaterialEntry* MaterialsCatalog::FindMaterial(const ZUN::CObjectId& id) const
{
    return FindById64(m_oMaterials, id);
}
MaterialGroup* MaterialsCatalog::FindGroup(const ZUN::CObjectId& id) { return FindById64(m_oGroups, id); }
const MaterialGroup* MaterialsCatalog::FindGroup(const ZUN::CObjectId& id) const { return FindById64(m_oGroups, id); }

bool MaterialsCatalog::ParseMaterials(const MaterialsXmlElement& root)
{
    // Cleared ahead of the early return, so that success does not leave an older message behind.
    m_sLastError.clear();
    if (!m_oMaterials.Empty()) return false;
    if (root.name != "MaterialsList") {
        m_sLastError = "root element is not \"MaterialsList\"";
        return true;
    }
    for (const MaterialsXmlElement& child : root.children) {
        const ZUN::TString* name = child.FindAttribute("id");
        if (child.name != "Material" || !name) {
            m_sLastError = "expected a \"Material\" element with an \"id\"";
            return true;
        }
        if (!AddMaterial(ZUN::CObjectId(std::string_view(*name)))) {
            m_sLastError = "Couldn't add material \"" + *name + "\"";
            return true;
        }
    }
    return false;
}

bool MaterialsCatalog::ParseGroups(const MaterialsXmlElement& root)
{
    m_sLastError.clear();
    if (root.name != "MaterialsGroups") {
        m_sLastError = "root element is not \"MaterialsGroups\"";
        return true;
    }
    for (const MaterialsXmlElement& child : root.children) {
        const ZUN::TString* name = child.FindAttribute("id");
        if (child.name != "Group" || !name) {
            m_sLastError = "expected a \"Group\" element with an \"id\"";
            return true;
        }
        const ZUN::CObjectId groupId{std::string_view(*name)};
        // Tested apart from AddGroup, so that a null from it below can only mean the catalogue is
        // full. Groups from earlier files count as duplicates too.
        if (FindGroup(groupId)) {
            m_sLastError = "Group \"" + *name + "\" specified multiple times";
            return true;
        }
        MaterialGroup* group = AddGroup(groupId);
        if (!group) {
            m_sLastError = "Couldn't add group \"" + *name + "\". Were more than 64 groups specified?";
            return true;
        }
        for (const MaterialsXmlElement& member : child.children) {
            const ZUN::TString* materialName = member.FindAttribute("id");
            if (member.name != "Material" || !materialName) {
                m_sLastError = "expected a \"Material\" element with an \"id\"";
                return true;
            }
            const MaterialEntry* material = FindMaterial(ZUN::CObjectId(std::string_view(*materialName)));
            if (!material) {
                m_sLastError = "Couldn't find material \"" + *materialName + "\"";
                return true;
            }
            // Members are ORed in, so naming a material twice changes nothing: bits 1 and 8 give a
            // mask of 9. If a later member fails, the group keeps those gathered so far.
            group->AddMember(*material);
        }
    }
    return false;
}

} // namespace CollisionLib
