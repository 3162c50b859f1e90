/*
 * Gathers the tile size and height range of its objects, then has the height-map manager render
 * them into a map that is published on the device. TryAddObject does the gathering as objects
 * arrive, so the range is known before the first Render. A negative width in m_rect means that no
 * tile is known, and Render then generates nothing. Initialize resets the gathered bounds, so
 * objects have to be added after it.
 */
#include "libs/renderlib/sections/HeightmapGenRenderSection.h"

#include <algorithm>
#include <cmath>

#include "libs/renderlib/scene/RenderTargetInterface.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/world/Base3dWorld.h"

namespace RenderLib {

namespace {
// Sizes of a box that are whole numbers up to float error count as those whole numbers.
constexpr float kWholeTolerance = 0.0001f;

float TruncTowardsSign(float v) { return std::trunc(v + (v < 0.0f ? -kWholeTolerance : kWholeTolerance)); }
} // namespace

static TWorldSectionRegistrar<HeightmapGenRenderSection> s_heightmapKind(HeightmapGenRenderSection::kClassId);

int HeightmapGenRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads,
                                          Base3dWorld* world)
{
    const int result = CWorldRenderSection::Initialize(device, threads, world);
    // The tile and bounds are reset before the base result is checked, so a failed set-up leaves
    // no old values behind.
    m_rect = ZUN::GVector4{-1.0f, -1.0f, -1.0f, -1.0f};
    m_bHeightBoundsAssigned = false;
    if (result != 1) return result;
    // A generator that is already set up is kept, along with its targets and the present start and
    // range.
    if (m_manager.IsInitialized()) return 1;

    RenderTargetInterface* targets = world ? world->GetRenderTargets() : nullptr;
    ZUN::ITexture* map = targets ? targets->GetTarget(kTargetHeightMap) : nullptr;
    ZUN::ITexture* work = targets ? targets->GetTarget(kTargetHeightMapWork) : nullptr;
    const float divisor = targets && targets->GetSettings() ? targets->GetSettings()->heightMapDivisor : 0.0f;
    m_texelSize = ZUN::GVector2{divisor, divisor};
    m_texelOffset = ZUN::GVector2{0.0f, 0.0f};
    m_startRange = ZUN::GVector2{0.0f, 100.0f};
    // Only the map itself is required here; the work target is passed on as found, even when null.
    if (!map) return -1;
    return m_manager.Initialize(device, map, work, m_texelSize, m_texelOffset, m_startRange, nullptr) ? 1 : -1;
}

bool HeightmapGenRenderSection::TryAddObject(ZUN::CObject3d* object)
{
    // Only the first mesh that is not null is asked for its box. If it has none, the tile stays
    // unknown and the next object gets a try.
    if (m_rect.z < 0.0f && object && object->GetMeshArray()) {
        for (const auto& mesh : *object->GetMeshArray()) {
            if (!mesh) continue;
            ZUN::GBox box;
            if (mesh->GetLocalBoundingBoxSingleInstance(&box)) {
                const float width = box.max.x - box.min.x, depth = box.max.z - box.min.z;
                // The tile is laid out centred on the local origin from its size alone, wherever
                // the box lies. A box 32 wide and 16 deep gives (-16, -8, 32, 16).
                m_rect = ZUN::GVector4{TruncTowardsSign(-width / 2.0f), TruncTowardsSign(-depth / 2.0f),
                                       std::trunc(width + kWholeTolerance), std::trunc(depth + kWholeTolerance)};
            }
            break;
        }
    }
    if (object) {
        const ZUN::GBox world = object->GetWorldBoundingBox();
        // The first box is taken whole, so the default contents of m_heightBounds never enter the
        // minimum and maximum. With heights from 5 to 20, the start becomes 4 and the range 17,
        // reaching up to 21.
        if (!m_bHeightBoundsAssigned) {
            m_heightBounds = world;
            m_bHeightBoundsAssigned = true;
        } else {
            m_heightBounds.min.y = std::min(m_heightBounds.min.y, world.min.y);
            m_heightBounds.max.y = std::max(m_heightBounds.max.y, world.max.y);
            m_heightBounds.min.x = std::min(m_heightBounds.min.x, world.min.x);
            m_heightBounds.max.x = std::max(m_heightBounds.max.x, world.max.x);
            m_heightBounds.min.z = std::min(m_heightBounds.min.z, world.min.z);
            m_heightBounds.max.z = std::max(m_heightBounds.max.z, world.max.z);
        }
        // A margin of one unit below and above keeps the extreme heights inside the range.
        m_startRange = ZUN::GVector2{m_heightBounds.min.y - 1.0f, m_heightBounds.max.y - m_heightBounds.min.y + 2.0f};
    }
    return CWorldRenderSection::TryAddObject(object);
}

int HeightmapGenRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t*, uint32_t,
                                      float, float)
{
    if (!device) return 1;
    // Cleared ahead of the early returns and the generation, so that a frame without a new map
    // does not leave the previous one on the device.
    device->SetHeightMap(nullptr);
    if (!(GetEnableFlags() & kEnableRender) || m_rect.z < 0.0f) return 1;
    m_manager.SetHeightMapStartAndRange(m_startRange);
    // The list is rebuilt on each call to follow the current objects; clearing it keeps its memory
    // for reuse.
    m_sequence.clear();
    for (size_t i = 0; i < GetObjects().GetSize(); ++i) m_sequence.push_back(GetObjects().GetAt(i));
    if (m_manager.Generate(device, camera, m_rect, m_sequence)) {
        device->SetHeightMap(m_manager.GetHeightMap());
        device->SetHeightMapRectWorldSpace(m_manager.GetHeightMapRectWorldSpace());
        device->SetHeightMapStartAndRange(m_manager.GetHeightMapStartAndRange());
    }
    return 1;
}

} // namespace RenderLib
