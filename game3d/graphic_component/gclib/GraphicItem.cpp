/*
 * Keeps a list of 3D objects with their controllers and tags, finds them by tag and passes state
 * and matrix writes on to every controller. AddObject fills the list and the lookups and writes
 * walk it in insertion order. Objects and controllers are held as plain pointers that the item
 * does not delete, so the objects must outlive their entries.
 */
#include "game3d/graphic_component/gclib/GraphicItem.h"

#include <algorithm>

#include "libs/genericlib/Registry.h"
#include "libs/genericlib/StringTokenizer.h"

namespace GCLib {

namespace {
// Registers the plain item under its own class id, which is how CreateItem can make one.
const ZUN::TRegistrar<GraphicItem, GraphicItem> s_registerItem(GraphicItem::kClassId);

bool Contains(const std::vector<ZUN::CObjectId>& ids, const ZUN::CObjectId& id)
{
    return std::any_of(ids.begin(), ids.end(), [&](const ZUN::CObjectId& t) { return t.IsEqual(id); });
}
} // namespace

// Appends to out without clearing it. "door, left" gives two ids, the second made from " left"
// with its space.
void SplitTagIds(const char* text, std::vector<ZUN::CObjectId>* out)
{
    if (!text || !out) return;
    StringTokenizer tokens(text, ",");
    for (bool more = tokens.First(); more; more = tokens.Next()) out->emplace_back(tokens.GetToken());
}

GraphicItem* CreateItem(uint32_t classId)
{
    auto* registry = ZUN::TRegistry<GraphicItem>::GetInstance();
    return registry ? registry->Create(classId) : nullptr;
}

bool GraphicItem::ObjectEntry::HasTag(const ZUN::CObjectId& id) const
{
    return Contains(tags, id);
}

// Name and hash change together here, so GetNameHash matches the text; before the first call the
// hash is 0.
void GraphicItem::SetName(const char* name)
{
    m_szName = name ? name : "";
    m_uiNameHash = ZUN::Hash64(m_szName.c_str());
}

void GraphicItem::SetTag(const char* text)
{
    SplitTagIds(text, &m_tags);
}

bool GraphicItem::HasTag(const ZUN::CObjectId& id) const
{
    return Contains(m_tags, id);
}

// An object whose id is already listed is left as it was, and the new tag text is ignored: adding
// one of three objects again still answers 3.
size_t GraphicItem::AddObject(ZUN::CObject3d* object, const char* tagText)
{
    if (!object) return m_entries.size();
    for (const ObjectEntry& e : m_entries)
        if (e.object->GetId() == object->GetId()) return m_entries.size();
    // A controller already on the object is reused, so items that share an object write to the
    // same controller.
    BufferController* controller = BufferController::Get(object);
    if (!controller) controller = BufferController::Attach(object);
    ObjectEntry entry;
    entry.object = object;
    entry.controller = controller;
    SplitTagIds(tagText, &entry.tags);
    m_entries.push_back(std::move(entry));
    return m_entries.size();
}

// Drops the entry but leaves the controller attached to the object. Ids are unique in the list, so
// the first match is enough.
bool GraphicItem::RemoveObject(const ZUN::CObjectId& id)
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].object->GetId() != id.Get64()) continue;
        m_entries.erase(m_entries.begin() + static_cast<ptrdiff_t>(i));
        return true;
    }
    return false;
}

void GraphicItem::GetObjects(std::vector<ObjectEntry>* out) const
{
    if (!out) return;
    *out = m_entries;
}

ZUN::CObject3d* GraphicItem::FindObjectForId(const ZUN::CObjectId& id) const
{
    for (const ObjectEntry& e : m_entries)
        if (e.HasTag(id)) return e.object;
    return nullptr;
}

// Replaces the contents of out, which ends up empty when no entry has the tag.
void GraphicItem::CollectEntriesForId(std::vector<ObjectEntry>* out, const ZUN::CObjectId& id) const
{
    if (!out) return;
    out->clear();
    for (const ObjectEntry& e : m_entries)
        if (e.HasTag(id)) out->push_back(e);
}

// Const because only the controllers change, not the item. Entries without a controller are
// skipped.
void GraphicItem::SetStateValue(uint8_t value) const
{
    for (const ObjectEntry& e : m_entries)
        if (e.controller) e.controller->SetValue(int32_t(value), BufferController::kValueHidden);
}

void GraphicItem::SetMatrix(ZUN::GMatrix matrix) const
{
    for (const ObjectEntry& e : m_entries)
        if (e.controller) e.controller->SetMatrix(matrix, 0);
}

} // namespace GCLib
