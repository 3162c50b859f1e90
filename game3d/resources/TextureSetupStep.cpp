/*
 * Prepares a batch for painting: pool slots become textures, the renderer receives the auxiliary
 * ones, and each composed texture is set up with the vehicle meshes that wear the batch's
 * materials. Run returns true on every path, so a failure shows only in the batch's failed mark.
 */
#include "game3d/resources/TextureSetupStep.h"

#include "game3d/resources/GraphicResourceManagerBase.h"
#include "game3d/resources/TextureWriteData.h"
#include "libs/zunutils/ComposedTexture.h"
#include "libs/zunutils/ComposedTextureRender.h"
#include "platform/render/LODModel3d.h"

using ResourceManagement::CustomTexturePoolResource;

ResourceManagement::CustomTexturePoolResource* TextureSetupStep::FindPool() const
{
    if (!m_pManager) return nullptr;
    const ResourceManagement::ResourceId alias{ZUN::CObjectId("CustomTexturePool"), -1};
    // One hold of the lock spans both lookups, so no other holder can act between finding the id
    // and finding its resource.
    ScopedCriticalSection guard(m_pManager->GetLock());
    const ResourceManagement::ResourceId id = m_pManager->FindResourceIdByAlias(alias);
    if (id.id.IsEmpty()) return nullptr;
    // A resource of another type gives null here, which the caller treats like an absent pool.
    return dynamic_cast<CustomTexturePoolResource*>(m_pManager->FindResource(id));
}

// Fills two parallel lists: entry i of objects owns entry i of meshes. An object is repeated for
// each matching mesh, so one with three meshes, two of them matching, is added twice. Parents come
// before their children.
void TextureSetupStep::CollectMeshes(const TextureWriteData& batch, ZUN::CObject3d* root,
                                     std::vector<ZUN::CObject3d*>* objects, std::vector<ZUN::CMesh*>* meshes)
{
    if (!root) return;
    const uint32_t classId = root->GetClassId();
    std::vector<ZUN::CMesh*> finest;
    // The class id check is what makes the static_cast valid. Only level 0 of such a model is
    // collected.
    if (classId == ZUN::CLODModel3d::kClassLODModel || classId == ZUN::CLODModel3d::kClassLODModelSecond) {
        static_cast<const ZUN::CLODModel3d*>(root)->GetLODMeshes(0, finest);
    } else if (const auto* own = root->GetMeshArray()) {
        for (const ZUN::TRef<ZUN::CMesh>& mesh : *own) finest.push_back(mesh.Get());
    }
    {
        for (ZUN::CMesh* mesh : finest) {
            const ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr;
            if (!material || !batch.HasMaterialId(ZUN::CObjectId::FromHash(material->GetNameId()))) continue;
            objects->push_back(root);
            meshes->push_back(mesh);
        }
    }
    for (size_t i = 0; i < root->GetChildCount(); ++i) CollectMeshes(batch, root->GetChild(i), objects, meshes);
}

bool TextureSetupStep::Run(WorkSequence::SequenceData* data)
{
    auto* batch = static_cast<TextureWriteData*>(data);
    if (!batch) return true;
    // Index 0 is the source's slot, 1 and 2 the auxiliary ones. With a source already set and
    // neither auxiliary slot used, the pool is not looked up and may be absent.
    const bool needsPool = !batch->m_pSourceTexture || batch->m_aPoolIndices[1] != TextureWriteData::kNoPoolSlot ||
                           batch->m_aPoolIndices[2] != TextureWriteData::kNoPoolSlot;
    CustomTexturePoolResource* pool = needsPool ? FindPool() : nullptr;
    if (needsPool && !pool) {
        batch->SetFailed();
        return true;
    }
    if (!batch->m_pSourceTexture) {
        const int32_t slot = batch->m_aPoolIndices[0];
        batch->m_pSourceTexture = slot >= 0 ? pool->GetTexture(size_t(slot)) : nullptr;
        if (!batch->m_pSourceTexture) {
            batch->SetFailed();
            return true;
        }
    }
    for (int aux = 0; aux < 2; ++aux) {
        const int32_t slot = batch->m_aPoolIndices[aux + 1];
        // An unused slot is skipped, while any other negative one fails the batch below.
        if (slot == TextureWriteData::kNoPoolSlot) continue;
        ZUN::ITexture* texture = slot >= 0 ? pool->GetTexture(size_t(slot)) : nullptr;
        if (!texture || !batch->m_pRenderer) {
            batch->SetFailed();
            return true;
        }
        batch->m_pRenderer->SetAuxiliaryTexture(aux, texture);
    }
    for (size_t i = 0; i < batch->m_items.Count(); ++i) {
        TextureWriteItem& item = batch->m_items[i];
        // Set before the composed texture check, so items without one also get the default.
        if (!item.m_pBatchTexture) item.m_pBatchTexture = batch->m_pSourceTexture;
        if (!item.m_pComposedTexture) continue;
        std::vector<ZUN::CObject3d*> objects;
        std::vector<ZUN::CMesh*> meshes;
        // A null vehicle object leaves both lists empty.
        CollectMeshes(*batch, item.m_pVehicleObject, &objects, &meshes);
        item.m_pComposedTexture->Initialize(objects, meshes, item.m_pChassisTexture);
        item.m_pComposedTexture->SetTargetTexture(item.m_pBatchTexture);
    }
    return true;
}
