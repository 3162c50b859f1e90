// What a section's plug-in hands the mesh drawer: one sort entry per object of the section
// (its camera depth, priority and reflection) and the draw items made from its meshes.
#pragma once
#include <cstdint>

#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/LODModel3d.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"

namespace ZUN {
class CController;
class TessellatedHMeshController;
} // namespace ZUN

namespace RenderLib {

// The skinned model classes, drawn with the skinning techniques.
constexpr uint32_t kClassSkinnedLODModel = 0x4361A4F6u;
constexpr uint32_t kClassSkinnedObject = 0x6D05AA34u;
// The controller that deforms a skinned object's meshes.
constexpr uint32_t kSkinControllerId = 0x3E4BE21Au;
// The object flag that keeps an object from ever being drawn by a section.
constexpr uint32_t kObjectFlagHidden = 1u;

// True for a level-of-detail model (plain or skinned).
bool IsLodModel(const ZUN::CObject3d* object);

// What the world keeps of an object it reflects every frame (registered with the world
// under the record's address): bookkeeping words, the matrix in use now (0 or 1) and the
// two matrices it alternates between, each applied before the camera's view.
struct DynamicReflectionRecord {
    uint32_t reserved[3] = {0, 0, 0};
    uint32_t current = 0;
    ZUN::GMatrix matrices[2];
};

struct SectionSortEntry {
    ZUN::CObject3d* object = nullptr;
    // Camera depth in tenths, rounded: float(int(z * 10 + 0.5)) of the view-space z of the
    // object's bounding centre; 0 until computed.
    float depth = 0.0f;
    bool lodModel = false;
    // "AlphaSortPriority" of the object, else 0.
    int32_t priority = 0;
    uint32_t index = 0;
    const ZUN::GMatrix* reflectionMatrix = nullptr;
    uintptr_t dynamicReflection = 0;
    // The object's tessellated height-mesh controller: it says which of the object's meshes
    // are drawn and which of them lie on the height map.
    ZUN::TessellatedHMeshController* tessellationController = nullptr;
};

struct SectionDrawItem {
    ZUN::CMesh* mesh = nullptr;
    const ZUN::GMatrix* worldMatrix = nullptr;
    ZUN::CObject3d* object = nullptr;
    const ZUN::GMatrix* reflectionMatrix = nullptr;
    uintptr_t dynamicReflection = 0;
    SectionSortEntry* entry = nullptr;
    bool skinned = false;
    // The object draws itself (no mesh, or a material the drawer cannot batch).
    bool selfDrawn = false;
    bool visible = true;
    // The tessellation controller found the mesh on the height map.
    bool tessellation = false;
    // Order within a group of the priority section, and the position in the presorted list.
    uint32_t groupOrder = 0;
    uint32_t sortedPosition = 0;
    ZUN::CController* skinController = nullptr;
    uint32_t techniqueIndex = 0;
};

// Gives the mesh its vertex declaration; false when its material is an effect material
// (the drawer batches it), true when the object will have to draw itself.
bool PrepareSectionMesh(ZUN::CMesh* mesh);

// The low-resolution technique a skinned mesh draws with: 0 without a mesh or controller
// or when the controller skins in software, 2 for four bone weights, else 1.
uint32_t GetSkinTechniqueIndex(const ZUN::CMesh* mesh, const ZUN::CController* controller);

} // namespace RenderLib
