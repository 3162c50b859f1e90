// The first step of writing a batch of car textures, on the worker: the batch gets its
// render textures from the custom texture pool, and each item's composed texture the car
// meshes it is projected onto, its base image and the texture it is painted into.
#pragma once
#include <vector>

#include "game3d/resources/WorkSequence.h"

class TextureWriteData;
namespace ZUN {
class CObject3d;
class CMesh;
} // namespace ZUN
namespace ResourceManagement {
class GraphicResourceManagerBase;
class CustomTexturePoolResource;
} // namespace ResourceManagement

class TextureSetupStep : public WorkSequence::SequenceStep {
public:
    explicit TextureSetupStep(ResourceManagement::GraphicResourceManagerBase* manager)
        : SequenceStep(kWorker), m_pManager(manager)
    {
    }
    // Marks the batch failed when it needs pool textures and the pool is missing or cannot
    // give them (nothing would be painted). Always finished in one run.
    bool Run(WorkSequence::SequenceData* data) override;

    // Items' meshes: those of the engine's level-of-detail models at level 0 under the
    // object, and those other objects carry themselves (the scene files' objects hold their
    // meshes so), with one of the batch's materials.
    static void CollectMeshes(const TextureWriteData& batch, ZUN::CObject3d* root, std::vector<ZUN::CObject3d*>* objects,
                              std::vector<ZUN::CMesh*>* meshes);

private:
    ResourceManagement::CustomTexturePoolResource* FindPool() const;
    ResourceManagement::GraphicResourceManagerBase* m_pManager;
};
