/*
 * Keeps one heap-allocated entry per name plate and carries a name to the car in stages. Setup
 * finds the plate's material and original texture and creates the name texture; the text is then
 * stored, and a write request hands it to the entry's writer and raises a pending flag. The next
 * update binds the name textures to the materials and drops the flag. The engine has to be set
 * before entries are created, because each new writer is configured with it.
 */
#include "game3d/graphic_component/vehicle/GraphicComponentDriverName.h"

#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "libs/genericlib/CountedRef.h"
#include "libs/genericlib/Registry.h"
#include "platform/engine/Hash.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/Texture.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicComponentInterface, GraphicComponentDriverName> s_registerDriverName(
    GraphicComponentDriverName::kClassId);
} // namespace

// The writer is destroyed while the entry still holds its references to the two textures the
// writer was given.
DriverNameEntry::~DriverNameEntry()
{
    writer.Destroy();
    ReleaseCountedRef(nameTexture);
    ReleaseCountedRef(sourceTexture);
}

GraphicComponentDriverName::~GraphicComponentDriverName()
{
    for (DriverNameEntry* entry : m_NameEntries) delete entry;
    m_NameEntries.Clear();
}

void GraphicComponentDriverName::Update(float time1, float time2, ZUN::CCamera* camera)
{
    OwnedGraphicComponent<CXR_BaseVehicle>::Update(time1, time2, camera);
    // The flag covers the whole component: one written name rebinds each entry that has a name
    // texture. It is cleared only once such an entry is met, so with none it stays raised for
    // later updates.
    if (!m_NameTexturePending) return;
    for (DriverNameEntry* entry : m_NameEntries) {
        if (!entry->nameTexture) continue;
        SetMaterialTexture(entry->targetMaterial, kNameTextureSlot, entry->nameTexture);
        m_NameTexturePending = 0;
    }
}

bool GraphicComponentDriverName::CreateNameEntries(const uint64_t* ids, size_t count)
{
    // A null list is accepted only together with a count of zero.
    if (!ids && count) return false;
    for (size_t i = 0; i < count; ++i) {
        // A second call reuses the entries already there and only adds the missing ones: after
        // three plates, a call with two sets up entries 0 and 1 again and leaves entry 2 alone.
        if (i >= m_NameEntries.Count()) {
            auto* entry = new DriverNameEntry();
            if (!m_NameEntries.PushBack(entry)) {
                // The array did not take the entry, so it has to be freed here.
                delete entry;
                return false;
            }
            entry->writer.LoadConfiguration(m_pEngine);
        }
        SetupNameEntry(ids[i], i);
    }
    return true;
}

void GraphicComponentDriverName::SetupNameEntry(uint64_t id, size_t index)
{
    if (index >= m_NameEntries.Count()) return;
    ZUN::CObject3d* object = FindObject3d(ZUN::CObjectId::FromHash(id));
    // Leaving here keeps the entry in its place, so later ids still line up with their indices.
    if (!object || !object->GetMeshArray() || object->GetMeshArray()->empty()) return;
    DriverNameEntry& entry = *m_NameEntries[index];
    entry.id = ZUN::CObjectId::FromHash(id);
    entry.targetMaterial = -1;
    const ZUN::Material* material = (*object->GetMeshArray())[0]->GetMaterial();
    // The store is addressed by index but the mesh gives a pointer, so the index is found by
    // comparing addresses; it stays -1 when the store does not hold the material.
    for (size_t m = 0; material && m < GetMaterialStore()->GetMaterialCount(); ++m)
        if (GetMaterialStore()->GetMaterial(static_cast<int32_t>(m)) == material) {
            entry.targetMaterial = static_cast<int32_t>(m);
            break;
        }
    ReleaseCountedRef(entry.sourceTexture);
    ZUN::Object* current = nullptr;
    if (GetMaterialTexture(entry.targetMaterial, kNameTextureSlot, &current))
        ZUN::AssignRef(entry.sourceTexture, dynamic_cast<ZUN::ITexture*>(current));
    CreateNameTexture(index);
}

void GraphicComponentDriverName::CreateNameTexture(size_t index)
{
    if (index >= m_NameEntries.Count()) return;
    DriverNameEntry& entry = *m_NameEntries[index];
    ReleaseCountedRef(entry.nameTexture);
    ZUN::ITexture* source = entry.sourceTexture;
    if (!source) return;
    ZUN::ITexture* made = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    auto* texture = dynamic_cast<ZUN::CTexture2D*>(made);
    if (!texture || !texture->Create(source->GetWidth(), source->GetHeight(), 1, source->GetFormat(), 0, 0,
                                     ZUN::kUsageTexture, 0, 0)) {
        // Released through the pointer Create returned, because texture is null when the cast
        // fails.
        ZUN::ObjectRef::Release(made);
        return;
    }
    const GraphicConfigHandle* config = GetGraphicConfig();
    // A decoration "abc" gives "fake_nome@abc"; without a configuration or decoration the prefix
    // stands alone. The index plays no part, so all plates of one component share the name id.
    const std::string name = std::string(kNameTexturePrefix) + (config && config->GetDecoration() ? config->GetDecoration() : "");
    texture->SetNameId(ZUN::Hash64(name.c_str()));
    entry.nameTexture = texture; // the creation's reference
}

void GraphicComponentDriverName::WriteNameTexture(ZUN::ITexture* texture, size_t index)
{
    if (index >= m_NameEntries.Count()) return;
    DriverNameEntry& entry = *m_NameEntries[index];
    entry.writer.Write(entry.sourceTexture, entry.nameTexture, entry.text, texture);
    m_NameTexturePending = 1;
}

void GraphicComponentDriverName::SetNameFont(CGfxFont* font)
{
    // Reaches only the entries that exist now; plates added later need the font set again.
    for (DriverNameEntry* entry : m_NameEntries) entry->writer.SetFont(font);
}

void GraphicComponentDriverName::SetNameText(uint64_t id, const std::u16string& text)
{
    for (DriverNameEntry* entry : m_NameEntries)
        if (entry->id.Get64() == id) {
            // Only stores the text; it reaches the texture with the next WriteNameTexture for this
            // entry.
            entry->text = text;
            return;
        }
}

void GraphicComponentDriverName::SetNameEntryValue(uint64_t id, int32_t value)
{
    for (DriverNameEntry* entry : m_NameEntries)
        if (entry->id.Get64() == id) {
            entry->value = value;
            return;
        }
}

} // namespace GCLib
