/*
 * Draws ground patches either from their own meshes or from flat grids that the patches share.
 * Initialize reads the height map's settings, and the first added object with a usable mesh box
 * then fixes the patch size and the grids, so initialising comes before adding. Each frame
 * CullTask collects the sub-meshes found for a patch in its record, SyncPhase hands them to the
 * patch's controller, and Render fetches the draw list and passes it to DrawTessellated. The
 * records, keyed by object, carry the results between these steps.
 */
#include "libs/renderlib/sections/TessellablePVSRenderSection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "libs/renderlib/scene/RenderTargetInterface.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/settings/MaterialParams.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/render/Effect.h"
#include "platform/render/IndexBufferManager.h"
#include "platform/render/MeshManager.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TessellatedHMeshController.h"
#include "platform/render/VertexBufferManager.h"
#include "platform/render/VertexDeclaration.h"

namespace RenderLib {

static TWorldSectionRegistrar<TessellablePVSRenderSection> s_tessellableKind(TessellablePVSRenderSection::kClassId);

namespace {

// Engine codes of the grid's buffers: vertex and index buffer classes and the pool.
constexpr uint32_t kVertexBufferClass = 0x45966538u;
constexpr uint32_t kIndexBufferClass = 0x334B9E35u;
constexpr uint32_t kPool = 2;
// The usage of the constant vector of the full grid's vertices.
constexpr uint8_t kUsageConstant = 7;

ZUN::GVector3 TranslationOf(const ZUN::GMatrix& m) { return ZUN::GVector3{m.m[3][0], m.m[3][1], m.m[3][2]}; }

// Returns a new buffer whose reference the caller owns, or null for an empty list or a failed
// create or lock. The narrow format needs both the count and the highest index to fit 65535: 128
// by 128 cells have a highest index of 16640 but 98304 indices, so they take 32 bits.
ZUN::IIndexBuffer* MakeIndexBuffer(const std::vector<uint32_t>& indices)
{
    if (indices.empty()) return nullptr;
    const uint32_t format = indices.size() > 0xFFFF || *std::max_element(indices.begin(), indices.end()) > 0xFFFF
                                ? ZUN::IIndexBuffer::kFormatIndex32
                                : ZUN::IIndexBuffer::kFormatIndex16;
    ZUN::IIndexBuffer* buffer = ZUN::CIndexBufferManager::Create(kIndexBufferClass, uint32_t(indices.size()), kPool, format);
    if (!buffer) return nullptr;
    void* at = buffer->Lock(ZUN::IIndexBuffer::kLockDiscard);
    if (!at) {
        ZUN::ObjectRef::Release(buffer);
        return nullptr;
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        if (format == ZUN::IIndexBuffer::kFormatIndex32) static_cast<uint32_t*>(at)[i] = indices[i];
        else static_cast<uint16_t*>(at)[i] = uint16_t(indices[i]);
    }
    buffer->Unlock();
    return buffer;
}

} // namespace

TessellablePVSRenderSection::TessellablePVSRenderSection() = default;

TessellablePVSRenderSection::~TessellablePVSRenderSection() { ReleaseGrids(); }

// Leaves the three pointers null, which is what TryAddObject tests, so the next object with a
// usable mesh box builds the grids anew.
void TessellablePVSRenderSection::ReleaseGrids()
{
    ZUN::AssignRef<ZUN::CMesh>(m_pGrid, nullptr);
    ZUN::AssignRef<ZUN::CMesh>(m_pCompactGrid, nullptr);
    ZUN::AssignRef<ZUN::IIndexBuffer>(m_pStitched, nullptr);
}

int TessellablePVSRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads,
                                            Base3dWorld* world)
{
    ReleaseGrids();
    RenderTargetInterface* targets = world ? world->GetRenderTargets() : nullptr;
    const RenderTargetSettings* settings = targets ? targets->GetSettings() : nullptr;
    if (settings) {
        m_fHeightMapDivisor = settings->heightMapDivisor;
        m_fHeightMapExtent = settings->heightMapExtent;
    }
    if (ZUN::ITexture* map = targets ? targets->GetTarget(kHeightMapTarget) : nullptr) {
        m_heightMapWidth = map->GetWidth();
        m_heightMapHeight = map->GetHeight();
        if (settings) {
            m_texelSize = ZUN::GVector2{settings->heightMapDivisor, settings->heightMapDivisor};
            m_gridOffset = ZUN::GVector2{0.0f, 0.0f};
            // The radius is held between 0 and the extent; the extent is itself raised to 0 first,
            // because std::clamp needs its upper bound no lower than its lower one.
            const float e = std::clamp(settings->heightMapFullDetailRadius, 0.0f, std::max(settings->heightMapExtent, 0.0f));
            m_fullDetailHalfExtent = ZUN::GVector2{e, e};
        }
    }
    return PVSRenderSection::Initialize(device, threads, world);
}

// Makes two triangles for each of a by b cells over vertices stored row by row, a + 1 to a row.
// Neighbouring cells split on opposite diagonals: with a = 2, cell 0 is split between vertices 1
// and 3 and cell 1 between 1 and 5, so the diagonals meet at vertex 1.
void TessellablePVSRenderSection::BuildGridIndices(uint32_t a, uint32_t b, std::vector<uint32_t>& out)
{
    out.clear();
    const uint32_t w = a + 1;
    out.reserve(size_t(6) * a * b);
    for (uint32_t k = 0; k < b; ++k) {
        for (uint32_t l = 0; l < a; ++l) {
            const uint32_t base = k * w + l;
            if ((l & 1) == (k & 1)) {
                out.insert(out.end(), {base, base + w, base + 1, base + 1, base + w, base + w + 1});
            } else {
                out.insert(out.end(), {base, base + w, base + w + 1, base, base + w + 1, base + 1});
            }
        }
    }
}

// Makes a coarser list over the same vertices: the inside is drawn in blocks of two by two cells,
// while the outer edge keeps its full row of vertices, so that it meets a full-density neighbour
// without cracks. A grid of 4 by 4 cells gives 22 triangles in place of 32. The list stays empty
// when a count is odd or below 2.
void TessellablePVSRenderSection::BuildStitchedIndices(uint32_t a, uint32_t b, std::vector<uint32_t>& out)
{
    out.clear();
    // Halving needs pairs of cells both ways; an odd count would leave a border cell
    // stitched to a vertex past the grid.
    if (a < 2 || b < 2 || (a & 1) || (b & 1)) return;
    const uint32_t W = a + 1;
    for (uint32_t f = 0; f < b; ++f) {
        for (uint32_t g = 0; g < a; ++g) {
            // B is the cell's corner vertex with the lowest index; B + 1 is next along the row and
            // B + W the one in the next row.
            const uint32_t B = f * W + g;
            // The corners are tested before the edges, since a corner's index may be odd and would
            // otherwise start a strip that runs past the grid.
            const bool first = f == 0, last = f == b - 1, left = g == 0, right = g == a - 1;
            if (first && left) {
                out.insert(out.end(), {B, B + W + 1, B + 1, B, B + W, B + W + 1});
            } else if (first && right) {
                out.insert(out.end(), {B, B + W, B + 1, B + W, B + W + 1, B + 1});
            } else if (last && left) {
                out.insert(out.end(), {B, B + W, B + 1, B + W, B + W + 1, B + 1});
            } else if (last && right) {
                // Both halves on the same diagonal: split across the two, they would overlap
                // and leave a quarter of the cell open to what lies under the ground.
                out.insert(out.end(), {B, B + W + 1, B + 1, B, B + W, B + W + 1});
            } else if (first && (g & 1)) {
                // A strip along the edge covers cells g and g + 1 with three triangles: the outer
                // side uses B, B + 1 and B + 2, the inner side skips B + W + 1, which the coarse
                // blocks don't use either. Even g falls through, being covered by the strip or
                // corner before it.
                out.insert(out.end(), {B, B + W, B + 1, B + 1, B + W + 2, B + 2, B + W, B + W + 2, B + 1});
            } else if (last && (g & 1)) {
                out.insert(out.end(), {B, B + W, B + W + 1, B + W + 1, B + W + 2, B + 2, B, B + W + 1, B + 2});
            } else if (left && (f & 1)) {
                out.insert(out.end(), {B, B + W, B + 1, B + W, B + 2 * W, B + 2 * W + 1, B + 1, B + W, B + 2 * W + 1});
            } else if (right && (f & 1)) {
                out.insert(out.end(), {B, B + W + 1, B + 1, B + W + 1, B + 2 * W, B + 2 * W + 1, B, B + 2 * W, B + W + 1});
            } else if (!first && !last && !left && !right && (f & 1) && (g & 1)) {
                // For odd f and g the second bit tells odd blocks from even ones (1, 3, 5 give 0,
                // 2, 0), so neighbouring blocks alternate their diagonal as the full grid's cells
                // do.
                if ((f & 2) == (g & 2)) {
                    out.insert(out.end(), {B, B + 2 * W, B + 2, B + 2, B + 2 * W, B + 2 * W + 2});
                } else {
                    out.insert(out.end(), {B, B + 2 * W, B + 2 * W + 2, B, B + 2 * W + 2, B + 2});
                }
            }
        }
    }
}

// Builds a flat grid of a by b cells centred on origin and returns it with a reference for the
// caller, or null when a size, a count or a buffer fails. When stitched is given, it receives the
// coarser list for the same vertices, which may be null; on failure it is left untouched.
ZUN::CMesh* TessellablePVSRenderSection::BuildPatchGrid(const ZUN::GVector3& origin, const ZUN::GVector2& size,
                                                        uint32_t a, uint32_t b, bool compactAsked,
                                                        ZUN::IIndexBuffer** stitched)
{
    // A patch without area or cells has no grid: its steps would divide by zero.
    if (a == 0 || b == 0 || !(size.x > 0.0f) || !(size.y > 0.0f)) return nullptr;
    // The compact vertex has no room for a height, so it needs an origin at height 0 to within
    // 0.001; otherwise the full layout is used even if compact was asked for.
    const bool compact = compactAsked && std::fabs(origin.y) <= 0.001f;
    const float dx = size.x / float(a), dz = size.y / float(b);
    const ZUN::GVector3 start{origin.x - 0.5f * size.x, origin.y, origin.z - 0.5f * size.y};

    // Our device's element types: four floats, two floats.
    std::vector<ZUN::SVertexElement> elements;
    elements.push_back({0, ZUN::CVertexDeclaration::kTypeFloat4, ZUN::CVertexDeclaration::kUsagePosition, 0});
    if (!compact) {
        elements.push_back({0, ZUN::CVertexDeclaration::kTypeFloat2, ZUN::CVertexDeclaration::kUsageTexCoord, 0});
        elements.push_back({0, ZUN::CVertexDeclaration::kTypeFloat4, kUsageConstant, 0});
    }
    elements.push_back({0, ZUN::CVertexDeclaration::kTypeEnd, 255, 0});
    // This call fills in the element offsets that the copies below read, and returns the bytes per
    // vertex.
    const uint32_t stride = ZUN::AssignVertexElementsOffsets(elements.data());
    const uint32_t vertices = (a + 1) * (b + 1);
    ZUN::IVertexBuffer* vb = ZUN::CVertexBufferManager::Create(kVertexBufferClass, vertices, elements.data(), kPool);
    if (!vb) return nullptr;
    auto* bytes = static_cast<uint8_t*>(vb->Lock(ZUN::IVertexBuffer::kLockDiscard));
    if (!bytes) {
        ZUN::ObjectRef::Release(vb);
        return nullptr;
    }
    for (uint32_t i = 0; i <= b; ++i) {
        for (uint32_t j = 0; j <= a; ++j) {
            uint8_t* v = bytes + size_t(i * (a + 1) + j) * stride;
            const float x = start.x + float(j) * dx, z = start.z + float(i) * dz;
            const float u = float(j) * dx / size.x, w = float(i) * dz / size.y;
            if (compact) {
                const float packed[4] = {x, z, u, w};
                std::memcpy(v + elements[0].offset, packed, sizeof packed);
            } else {
                const float position[4] = {x, start.y, z, 0.0f};
                const float uv[2] = {u, w};
                const float constant[4] = {0.0f, 0.0f, 1.0f, 1.0f};
                std::memcpy(v + elements[0].offset, position, sizeof position);
                std::memcpy(v + elements[1].offset, uv, sizeof uv);
                std::memcpy(v + elements[2].offset, constant, sizeof constant);
            }
        }
    }
    vb->Unlock();

    std::vector<uint32_t> indices;
    BuildGridIndices(a, b, indices);
    ZUN::IIndexBuffer* ib = MakeIndexBuffer(indices);
    if (!ib) {
        ZUN::ObjectRef::Release(vb);
        return nullptr;
    }
    ZUN::CMesh* mesh = ZUN::CMeshManager::Create();
    mesh->SetType(ZUN::CMesh::kTriangleList);
    mesh->AddVertexBuffer(vb);
    mesh->AddIndexBuffer(ib);
    // The mesh has both buffers by now, so the references made here are given up; dropping them
    // earlier could free the buffers.
    ZUN::ObjectRef::Release(vb);
    ZUN::ObjectRef::Release(ib);
    if (stitched) {
        std::vector<uint32_t> list;
        BuildStitchedIndices(a, b, list);
        *stitched = MakeIndexBuffer(list);
    }
    return mesh;
}

// Builds the shared grids from the first object that offers a mesh with a box; while m_pGrid is
// set, later objects reuse them and their own sizes are not read. A new object also gets a record.
// The result is the base class's answer.
bool TessellablePVSRenderSection::TryAddObject(ZUN::CObject3d* object)
{
    const auto* meshes = object ? object->GetMeshArray() : nullptr;
    if (object && !m_pGrid && meshes && !meshes->empty()) {
        const ZUN::CMesh* first = nullptr;
        for (const auto& mesh : *meshes)
            if (mesh) {
                first = mesh.Get();
                break;
            }
        ZUN::GBox box;
        if (first && first->GetLocalBoundingBoxSingleInstance(&box)) {
            // Sizes are cut to whole units, with 0.0001 added so that rounding error does not lose
            // one: 63.99995 gives 64, 63.5 gives 63.
            m_patchSize = ZUN::GVector2{float(int64_t(box.max.x - box.min.x + 0.0001f)),
                                        float(int64_t(box.max.z - box.min.z + 0.0001f))};
            m_patchOrigin = ZUN::GVector3{0.0f, 0.0f, 0.0f};
            const float s = std::max(m_patchSize.x, m_patchSize.y);
            // Fading starts two patch sides inside the map's extent and runs over one side: extent
            // 256 and side 64 give a start of 128 and a range of 64. A small extent starts it at
            // 0.
            m_fade = ZUN::GVector2{std::max(0.0f, m_fHeightMapExtent - 2.0f * s), s};
            // One cell per height map texel: a side of 64 with divisor 2 gives 32 cells. With a
            // divisor of 0 there is nothing to divide by, and the counts stay as they were.
            if (m_fHeightMapDivisor > 0.0f) {
                m_cellsX = uint32_t(int64_t(m_patchSize.x / m_fHeightMapDivisor + 0.0001f));
                m_cellsZ = uint32_t(int64_t(m_patchSize.y / m_fHeightMapDivisor + 0.0001f));
            }
            // The stitched list is asked for once, with the full grid; the compact grid numbers
            // its vertices the same way, so one list serves both.
            if (!m_pGrid)
                m_pGrid = BuildPatchGrid(m_patchOrigin, m_patchSize, m_cellsX, m_cellsZ, false,
                                         m_pStitched ? nullptr : &m_pStitched);
            if (!m_pCompactGrid)
                m_pCompactGrid = BuildPatchGrid(m_patchOrigin, m_patchSize, m_cellsX, m_cellsZ, true, nullptr);
        }
    }
    if (object && m_records.find(object) == m_records.end()) {
        TessellationRecord& record = m_records[object];
        // Null when the object has no controller of this type; CullTask then lists its meshes
        // without choosing among them.
        record.controller =
            dynamic_cast<ZUN::TessellatedHMeshController*>(object->GetControllerById(ZUN::TessellatedHMeshController::kControllerId));
        const size_t count = meshes ? meshes->size() : 0;
        record.visibleMeshes.Reserve(count);
        record.secondMeshes.Reserve(count);
    }
    return PVSRenderSection::TryAddObject(object);
}

bool TessellablePVSRenderSection::RemoveObject(ZUN::CObject3d* object)
{
    // The techniques are cached by position in the draw list, and removing an object can shift
    // positions; once emptied, the caches are sized anew at the next draw.
    m_heightMapTechniques.clear();
    m_mainTechniques.clear();
    m_records.erase(object);
    return PVSRenderSection::RemoveObject(object);
}

void TessellablePVSRenderSection::RemoveAllObjects()
{
    m_heightMapTechniques.clear();
    m_mainTechniques.clear();
    m_records.clear();
    PVSRenderSection::RemoveAllObjects();
}

const TessellationRecord* TessellablePVSRenderSection::FindRecord(const ZUN::CObject3d* object) const
{
    auto at = m_records.find(object);
    return at == m_records.end() ? nullptr : &at->second;
}

// Gives the map's area as corner x, corner z, width and depth, centred on the object's position
// rounded down to a texel. With texel 2, offset 0 and a map 256 wide, x = 101.3 becomes 100, so
// the area starts at -156 and is 512 wide. Moving in whole texels keeps the samples on the same
// ground points as the camera moves.
ZUN::GVector4 TessellablePVSRenderSection::GetHeightMapRect(const ZUN::CObject3d* object) const
{
    if (!object) return ZUN::GVector4{0.0f, 0.0f, 0.0f, 0.0f};
    const ZUN::GVector3 p = TranslationOf(object->GetWorldMatrix());
    const float qx = std::floor((p.x - m_gridOffset.x) / m_texelSize.x) * m_texelSize.x + m_gridOffset.x;
    const float qz = std::floor((p.z - m_gridOffset.y) / m_texelSize.y) * m_texelSize.y + m_gridOffset.y;
    return ZUN::GVector4{qx - float(m_heightMapWidth / 2) * m_texelSize.x, qz - float(m_heightMapHeight / 2) * m_texelSize.y,
                         float(m_heightMapWidth) * m_texelSize.x, float(m_heightMapHeight) * m_texelSize.y};
}

void TessellablePVSRenderSection::CullTask()
{
    PVSRenderSection::CullTask();
    Base3dWorld* world = GetWorld();
    ZUN::CWorld* source = world ? world->GetSourceWorld() : nullptr;
    // A source world without a visibility database (a stage made without one) rules no patch
    // out: every patch of the block is searched, its controller's frustum test choosing the
    // sub-meshes, and handed what was found at the synchronisation.
    CWorldScene* scene = GetScene();
    m_bWholeBlockSeen = source && GetFirstIndex() >= 0 && GetCullingCamera() && (!scene || !scene->GetPvsVisibility());
    const ZUN::CGrowableArray<uint32_t>& visible = GetVisibleIndices();
    if ((visible.Count() == 0 && !m_bWholeBlockSeen) || !source) return;
    const ZUN::GVector4 r = GetHeightMapRect(GetCullingCamera());
    const ZUN::GVector4 rect{r.x, r.y, r.x + r.z, r.y + r.w};
    const ZUN::CFrustum* frustum = GetCullingCamera() ? &GetCullingCamera()->GetFrustum() : nullptr;
    // Both ends count: indices 10 to 14 make 5.
    const size_t searched = m_bWholeBlockSeen ? size_t(GetLastIndex() - GetFirstIndex() + 1) : visible.Count();
    for (size_t k = 0; k < searched; ++k) {
        const size_t index = m_bWholeBlockSeen ? size_t(GetFirstIndex()) + k : visible[k];
        const ZUN::CObject3d* object = source->GetObjectManager().GetAt(index);
        auto at = m_records.find(object);
        // TryAddObject records no null object, so a null entry ends here, before it would be
        // dereferenced.
        if (at == m_records.end()) continue;
        TessellationRecord& record = at->second;
        record.visibleMeshes.Clear();
        record.secondMeshes.Clear();
        if (record.controller) {
            record.controller->FindVisibleMeshes(rect, frustum, record.visibleMeshes, record.secondMeshes);
        } else if (const auto* meshes = object->GetMeshArray()) {
            for (const auto& mesh : *meshes) record.visibleMeshes.PushBack(mesh.Get());
        }
    }
}

// Hands the sub-meshes gathered by CullTask to the controllers. Flag i belongs to object first + i
// of the source world. A patch flagged out gets empty lists, so it does not go on showing what an
// earlier frame chose.
void TessellablePVSRenderSection::SyncPhase()
{
    if (!GetCommandManager()) return;
    PVSRenderSection::SyncPhase();
    Base3dWorld* world = GetWorld();
    ZUN::CWorld* source = world ? world->GetSourceWorld() : nullptr;
    if (m_flags.Count() == 0 || !source) return;
    const ZUN::CGrowableArray<ZUN::CMesh*> none;
    const int32_t first = GetFirstIndex();
    for (size_t i = 0; i < m_flags.Count(); ++i) {
        const ZUN::CObject3d* object = source->GetObjectManager().GetAt(size_t(first) + i);
        auto at = m_records.find(object);
        if (at == m_records.end() || !at->second.controller) continue;
        TessellationRecord& record = at->second;
        // Without a visibility database the flags do not count, and the patches of the block take
        // what CullTask found.
        if (m_flags[i] == 1 || m_bWholeBlockSeen) record.controller->SetVisibleMeshes(record.visibleMeshes, record.secondMeshes);
        else record.controller->SetVisibleMeshes(none, none);
    }
}

int TessellablePVSRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                                        uint32_t firstIndex, float, float)
{
    BeginDrawnRecord();
    m_lastTally = DrawTally();
    if (!(GetEnableFlags() & kEnableRender) || !IsSetUp() || !GetPlugIn()) return 1;
    ZUN::CWorld* source = GetWorld() ? GetWorld()->GetSourceWorld() : nullptr;
    const uint32_t count = uint32_t(GetObjects().GetSize());
    if ((!source || source->GetObjectManager().GetSize() == 0) && count == 0) return 1;
    const uint32_t* flags = visibility;
    uint32_t flagCount = count > firstIndex ? count - firstIndex : 0;
    if (!flags) {
        // The section's own flags start at the block's first object, so they are read from 0,
        // whatever firstIndex the caller gave.
        flags = m_flags.Data();
        flagCount = std::min(uint32_t(m_flags.Count()), count);
        firstIndex = 0;
        if (flagCount == 0) return 1;
    }
    const SectionDrawList& list = GetPlugIn()->GetDrawList(flags, flagCount, firstIndex, device, camera);
    if (!list.empty()) DrawTessellated(list, device, camera);
    return 1;
}

// Draws the list in two rounds: first the items replaced by a shared grid, then those drawn from
// their own mesh. An item with the effect and technique of the one drawn before it goes on in the
// open effect, so the order of the list decides how often effects are begun.
int TessellablePVSRenderSection::DrawTessellated(const SectionDrawList& list, ZUN::CRenderDevice* device,
                                                 ZUN::CCamera* camera)
{
    m_lastTally = DrawTally();
    if (list.empty() || !device) return 1;
    // A context the caller opened stays open; this method closes just the one it opened.
    const bool ownContext = !GetStateContext().IsOpen();
    if (ownContext) GetStateContext().Open(device);
    ZUN::CRenderDeviceStateContext* context = &GetStateContext();
    ViewState view;
    BeginViewState(device, view);

    // The height map's rectangle, shrunk so that a patch inside it lies wholly on the map.
    const ZUN::GVector4& hm = device->GetHeightMapRectWorldSpace();
    float x0 = std::min(hm.x, hm.x + hm.z), x1 = std::max(hm.x, hm.x + hm.z);
    float z0 = std::min(hm.y, hm.y + hm.w), z1 = std::max(hm.y, hm.y + hm.w);
    // The position tested is the patch's middle, hence half a patch plus 0.1 on each side: a map
    // from 0 to 512 and patches of 64 leave 32.1 to 479.9.
    const float mx = m_patchSize.x * 0.5f + 0.1f, mz = m_patchSize.y * 0.5f + 0.1f;
    x0 += mx;
    x1 -= mx;
    z0 += mz;
    z1 -= mz;
    if (x0 > x1) std::swap(x0, x1);
    if (z0 > z1) std::swap(z0, z1);
    const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
    // The square of full detail round the map's middle; a grid standing in for a sub-mesh outside
    // it uses the stitched list.
    const float fx0 = cx - m_fullDetailHalfExtent.x, fx1 = cx + m_fullDetailHalfExtent.x;
    const float fz0 = cz - m_fullDetailHalfExtent.y, fz1 = cz + m_fullDetailHalfExtent.y;
    device->SetHeightMapTesselRectLocalSpace(m_patchOrigin.x - m_patchSize.x * 0.5f, m_patchOrigin.z - m_patchSize.y * 0.5f,
                                             m_patchSize.x, m_patchSize.y);
    device->SetHeightMapFadingStartAndRange(m_fade.x, m_fade.y);
    if (m_heightMapTechniques.size() != list.size()) {
        m_heightMapTechniques.assign(list.size(), nullptr);
        m_mainTechniques.assign(list.size(), nullptr);
    }
    const bool heightMap = device->GetHeightMap() != nullptr;
    const ZUN::GVector3 eye = camera ? TranslationOf(camera->GetWorldMatrix()) : ZUN::GVector3{0.0f, 0.0f, 0.0f};

    const ZUN::CEffect* lastEffect = nullptr;
    const void* lastTechnique = nullptr;
    const ZUN::Material* lastMaterial = nullptr;
    ZUN::Material* begun = nullptr;
    uint32_t passes = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t p = 0; p < list.size(); ++p) {
            SectionDrawItem* item = list[p];
            ZUN::CMesh* own = item->mesh;
            ZUN::Material* material = own ? own->GetMaterial() : nullptr;
            if (!item->visible || !material || material->GetClassId() != ZUN::Material::kClassEffectMaterial) continue;
            const ZUN::GVector3 at = TranslationOf(*item->worldMatrix);
            // A patch with a tessellation controller: its controller chose the sub-mesh and
            // says whether it lies on the map; the sub-mesh is drawn at its own middle.
            const TessellationRecord* record = FindRecord(item->object);
            const bool centred = item->entry ? item->entry->tessellationController != nullptr
                                             : record && record->controller;
            bool rt = false, cpu = false;
            if (!heightMap) {
                const float ex = at.x - eye.x, ey = at.y - eye.y, ez = at.z - eye.z;
                // No root is taken, so m_fNearDistance is held against a squared distance: 100
                // units away counts as 10000.
                cpu = ex * ex + ey * ey + ez * ez < m_fNearDistance && m_pGrid;
            } else if (centred) {
                rt = item->tessellation;
            } else {
                rt = x0 <= at.x && at.x <= x1 && z0 <= at.z && at.z <= z1 && m_pGrid;
            }

            ZUN::CEffect* effect = material->GetEffect();
            // The compact grid holds only places in the patch: drawn with any technique but the
            // height map's it would be no ground at all, so a patch whose effect lacks that
            // technique keeps its own mesh.
            // A position's cached handle is another effect's when another patch's draw took the
            // position since: looked up again then.
            const auto stale = [effect](const void* handle) { return !handle || !effect || !effect->FindTechnique(handle); };
            if (rt && m_pCompactGrid && stale(m_heightMapTechniques[p]))
                m_heightMapTechniques[p] = FindEffectTechnique(effect, kHeightMapTechnique);
            const bool onMap = rt && m_pCompactGrid && m_heightMapTechniques[p];
            // Round 0 takes the grid items and round 1 the rest; the choice is worked out again in
            // both rounds, and an item is drawn in just one of them.
            if ((pass == 0) != (onMap || cpu)) continue;

            ZUN::CMesh* mesh = own;
            if (onMap) {
                mesh = m_pCompactGrid;
                material->SetTechniqueByHandle(m_heightMapTechniques[p]);
            } else if (cpu) {
                mesh = m_pGrid;
                SetTechniqueByNameIfPresent(material, kDisplaceTechnique);
            } else {
                if (stale(m_mainTechniques[p])) m_mainTechniques[p] = FindEffectTechnique(effect, kMainTechnique);
                if (m_mainTechniques[p]) material->SetTechniqueByHandle(m_mainTechniques[p]);
            }
            SetItemView(device, view, *item);

            // A copy, because the move to a sub-mesh's middle must not reach the matrix the item
            // points to.
            ZUN::GMatrix world = *item->worldMatrix;
            bool stitched = false;
            ZUN::GBox meshBox, objectBox;
            // The mesh's share of its patch's pictures: all of them but for a centred sub-mesh,
            // so no draw reads the share the last sub-mesh left.
            ZUN::GVector4 pictureShare{1.0f, 1.0f, 0.0f, 0.0f};
            if (centred && own->GetLocalBoundingBoxSingleInstance(&meshBox)) {
                // The shared grids lie round their own middle, so a grid drawn for a sub-mesh
                // stands at that sub-mesh's middle; a sub-mesh drawn from its own mesh has its
                // vertices in the patch's space already and keeps the patch's matrix (moved as
                // well, a sub-mesh off the patch's middle would stand twice as far out).
                // The stitched list indexes the shared grids' vertices: a patch drawn from its
                // own mesh keeps that mesh's own list.
                const bool onGrid = mesh == m_pGrid || mesh == m_pCompactGrid;
                const float wx = world.m[3][0] + (meshBox.min.x + meshBox.max.x) * 0.5f;
                const float wz = world.m[3][2] + (meshBox.min.z + meshBox.max.z) * 0.5f;
                if (onGrid) {
                    world.m[3][0] = wx;
                    world.m[3][2] = wz;
                }
                stitched = onGrid && m_pStitched && (wx < fx0 || wx > fx1 || wz < fz0 || wz > fz1);
                if (item->object->GetLocalBoundingBox(&objectBox)) {
                    // A sub-mesh from 16 to 32 in a patch from 0 to 64 gets scale 0.25 and offset
                    // 0.25. A patch without width or depth keeps the full share.
                    const float w = objectBox.max.x - objectBox.min.x, d = objectBox.max.z - objectBox.min.z;
                    if (w > 0.0f && d > 0.0f)
                        pictureShare = ZUN::GVector4{(meshBox.max.x - meshBox.min.x) / w, (meshBox.max.z - meshBox.min.z) / d,
                                                     (meshBox.min.x - objectBox.min.x) / w,
                                                     (meshBox.min.z - objectBox.min.z) / d};
                }
            }
            device->SetHeightMapTesselUVScaleOffset(pictureShare);
            // For instanced meshes, how many copies of the index list the index buffer holds; 1
            // otherwise, or when there are no indices to divide by.
            uint32_t repeat = 1;
            if (mesh->GetInstanceBuffer() && mesh->HasIndexBuffer() && mesh->GetNumIndices() != 0)
                repeat = mesh->GetIndexBufferSize() / mesh->GetNumIndices();
            device->SetTransform(ZUN::kTransformWorld, world);
            device->SetInstanceBuffer(mesh->GetInstanceBuffer(), mesh->GetInstanceBufferOffset(), mesh->GetNumInstances(),
                                      repeat);
            mesh->BindBuffers(device, stitched ? m_pStitched : nullptr);
            device->SetSkinMatrixPalette(nullptr, 0);

            const void* technique = material->GetActiveTechniqueHandle();
            if (begun && effect == lastEffect && technique == lastTechnique) {
                // With several passes the last draw left the final one open, so pass 0 is begun
                // again; with one pass it is still open.
                if (passes > 1) {
                    begun->EndPass();
                    material->BeginPass(0);
                }
                if (material == lastMaterial) {
                    device->UpdateMatrixParameters(effect);
                } else {
                    material->ApplyParameters(context);
                    device->UpdateSharedParameters(effect);
                }
                // Parameters changed inside an open pass reach the device through this commit;
                // without it the draw would use the former item's values.
                if (effect) effect->CommitChanges();
            } else {
                if (begun) {
                    begun->EndPass();
                    begun->End();
                }
                passes = material->Begin(context);
                material->BeginPass(0);
            }
            // Three indices to a triangle; the stitched list can be shorter than the mesh's own,
            // whose count would then read past its end.
            const uint32_t primitives = stitched ? m_pStitched->GetIndexCount() / 3 : mesh->GetNumPrimitives();
            for (uint32_t k = 0; k < passes; ++k) {
                // Pass 0 is open already, and the last pass stays open for the next item or for
                // the closing step after the loops.
                if (k > 0) {
                    material->EndPass();
                    material->BeginPass(k);
                }
                device->DrawIndexedPrimitive(mesh->GetPrimitiveType(), 0, 0, mesh->GetNumVertices(), 0, primitives);
            }
            RecordDrawn(item->object);
            if (mesh == m_pGrid || mesh == m_pCompactGrid) {
                ++m_lastTally.displacedPatches;
                m_lastTally.displacedVertices += mesh->GetNumVertices();
                if (mesh == m_pCompactGrid) ++m_lastTally.heightMapPatches;
                if (stitched) ++m_lastTally.stitchedPatches;
            } else {
                ++m_lastTally.ownMeshPatches;
            }
            lastEffect = effect;
            lastTechnique = technique;
            lastMaterial = material;
            begun = material;
        }
    }
    if (begun) {
        begun->EndPass();
        begun->End();
    }
    device->UnbindBuffers();
    EndViewState(device, view);
    if (ownContext) GetStateContext().Close();
    return 1;
}

} // namespace RenderLib
