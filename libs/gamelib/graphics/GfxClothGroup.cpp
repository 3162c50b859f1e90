/*
 * Draws the cloths of one kind as fixed-size strips in one double-buffered overlay object. Build
 * sizes the object, fills texture coordinates and indices once and hides the strips; Reset puts
 * the object and a synchronisation object into a world. Each frame Update compares the manager's
 * instances with what it saw last, rewrites one buffer's positions in memory if something changed
 * and sets that buffer's flag. The synchronisation hook reads the flag and uploads. Build must
 * come before Reset, since Reset does nothing without an object.
 */
#include "libs/gamelib/graphics/GfxClothGroup.h"

#include <algorithm>
#include <new>

#include "game/race/animators/ClothManager.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/zunutils/OverlayObj.h"
#include "libs/zunutils/OverlayVertexCursor.h"
#include "platform/render/IndexBuffer.h"
#include "platform/render/World.h"

// One name for the groups' records: nothing loads a list of them, the groups are built from
// the cloth kinds.
ZUN_METADATA_DEFINE(GfxClothGroup::Params, "GfxClothManagerParams")
{
    using P = GfxClothGroup::Params;
    c.Member("ReferenceObject", &P::ReferenceObject);
    c.Member("UVOffset", &P::UVOffset);
    c.Member("GfxSize", &P::GfxSize);
    c.Member("ClothType", &P::ClothType);
}

namespace {

// The flags the overlay's meshes are made with: drawn as triangle lists.
constexpr uint32_t kClothMeshFlags = 3;

} // namespace

// The flag is the one Update set for this same buffer, so a still cloth costs no vertex lock.
// After Unlink the group pointer is null and the hook does nothing.
void GfxClothGroup::Syncronizer::SecondHook()
{
    if (m_pGroup && m_pGroup->IsChanged(GetBuffer())) m_pGroup->UploadVertices(false, GetBuffer());
}

GfxClothGroup::~GfxClothGroup() { Release(); }

bool GfxClothGroup::Build(ZUN::CWorld* resources, int32_t columns, int32_t rows, int32_t maxStrips,
                          const PhysicsAnimators::ClothManager* cloth, const Params& params)
{
    Release();
    const int32_t width = columns + (params.split ? 2 : 0);
    if (columns < 2 || rows < 2 || maxStrips < 1) return false;
    // With 9 columns, the split's 2 more, 9 rows and 4 strips there are 4 * 11 * 9 = 396 vertices
    // and 10 * 8 * 6 * 4 = 1920 indices.
    const size_t vertices = size_t(maxStrips) * size_t(width) * size_t(rows);
    const size_t indices = size_t(width - 1) * size_t(rows - 1) * 6 * size_t(maxStrips);
    // The indices written below are 16 bits wide, so the highest vertex they can name is 65535.
    if (vertices > 0x10000) return false;

    auto* object = new (std::nothrow) ZUN::COverlayObj();
    if (!object) return false;
    // The group's own reference, taken before the buffers are made so that the failure branch has
    // one to give back.
    ZUN::ObjectRef::AddRef(object);
    object->SetNameId(ZUN::Hash64(params.name.empty() ? "GfxClothGroup" : params.name));
    if (!object->BuildMeshes(kClothMeshFlags) || !object->CreateVertexBuffers(uint32_t(vertices), true, true) ||
        !object->CreateIndexBuffers(uint32_t(indices), false)) {
        ZUN::ObjectRef::Release(object);
        return false;
    }
    m_pObject = object;
    m_params = params;
    m_iColumns = columns;
    m_iWidth = width;
    m_iHeight = rows;
    m_iMaxStrips = maxStrips;
    m_pCloth = cloth;

    // The material of the scene's reference object.
    if (resources && !params.ReferenceObject.IsEmpty()) {
        ZUN::TManager<ZUN::CObject3d>& objects = resources->GetObjectManager();
        for (size_t i = 0; i < objects.GetSize(); ++i) {
            ZUN::CObject3d* reference = objects.GetAt(i);
            if (!reference || reference->GetId() != params.ReferenceObject.Get64()) continue;
            const auto* meshes = reference->GetMeshArray();
            if (meshes && !meshes->empty() && (*meshes)[0]) object->SetMaterial((*meshes)[0]->GetMaterial());
            object->SetFlags(reference->GetFlags(), 0xFFFFFFFFu);
            object->SetProperty("ZUN_SceneName", ZUN::GVariant::FromText("GfxCloth"));
            object->SetProperty("DoNotCastDynamicShadow", ZUN::GVariant::FromBool(true));
            break;
        }
    }

    // Texture coordinates once for both buffers: across the grid, plus the offset.
    for (int b = 0; b < 2; ++b) {
        m_vertices[b].assign(vertices * kVertexFloats, 0.0f);
        for (size_t v = 0; v < vertices; ++v) {
            // The vertex's place within its own strip. At width 11 and 9 rows, vertex 120 gives n
            // = 21, which is column 10 of row 1: u is 10 / 10 = 1 and v is 1 / 8 = 0.125, before
            // the offset.
            const size_t n = v % size_t(width * rows);
            m_vertices[b][v * kVertexFloats] = float(n % size_t(width)) / float(width - 1) + params.UVOffset.x;
            m_vertices[b][v * kVertexFloats + 1] = float(n / size_t(width)) / float(rows - 1) + params.UVOffset.y;
        }
    }
    m_seen.assign(cloth ? cloth->GetInstanceCount() : 0, Seen());
    m_drawn.clear();
    m_drawn.reserve(size_t(maxStrips));
    for (int b = 0; b < 2; ++b) {
        // Nothing is in m_drawn yet, so this puts the strips' vertices at the hidden point. Both
        // buffers then get a full upload, the only one that carries the texture coordinates,
        // normals and colours.
        WritePositions(b);
        UploadVertices(true, b);
        m_changed[b] = false;
    }

    // Two triangles for every cell of every strip.
    if (ZUN::CMesh* mesh = object->GetMesh(0); mesh && mesh->GetIndexBuffer()) {
        ZUN::IIndexBuffer* buffer = mesh->GetIndexBuffer();
        if (auto* out = static_cast<uint16_t*>(buffer->Lock(ZUN::IIndexBuffer::kLockDiscard))) {
            size_t i = 0;
            for (int32_t s = 0; s < maxStrips; ++s)
                for (int32_t j = 0; j < rows - 1; ++j)
                    for (int32_t k = 0; k < width - 1; ++k) {
                        // a is the cell's corner on row j and c the one below it on row j + 1. At
                        // width 11 and 9 rows, strip 1, row 2, column 3 gives a = 124 and c = 135,
                        // so the triangles are 124, 125, 135 and 125, 136, 135.
                        const uint16_t a = uint16_t(width * (j + s * rows) + k);
                        const uint16_t c = uint16_t(width * (j + 1 + s * rows) + k);
                        out[i++] = a;
                        out[i++] = uint16_t(a + 1);
                        out[i++] = c;
                        out[i++] = uint16_t(a + 1);
                        out[i++] = uint16_t(c + 1);
                        out[i++] = c;
                    }
            buffer->Unlock();
        }
    }
    return true;
}

void GfxClothGroup::Reset(ZUN::CGameWorld* world)
{
    if (!m_pObject || !world) return;
    if (m_pSync && m_pWorld) {
        // A second Reset first takes the old synchronisation object out of the world it was added
        // to, which is why this comes before m_pWorld changes.
        m_pSync->Unlink();
        m_pWorld->RemoveThreadSync(m_pSync);
        m_pSync = nullptr;
    }
    m_pWorld = world;
    m_pSync = MemNew<Syncronizer>(this);
    if (m_pSync) {
        // The copied identity decides which of the two buffers GetBuffer names, so it must be set
        // before the object joins the world.
        if (ZUN::CThreadManager* threads = world->GetThreadManager()) m_pSync->CopyIdentityFrom(*threads);
        world->AddThreadSync(m_pSync);
    }
    world->GetObjectManager().Add(m_pObject);
}

void GfxClothGroup::Update()
{
    if (!m_pObject) return;
    const int buffer = GetBuffer();
    m_drawn.clear();
    bool changed = false;
    if (m_pCloth)
        for (size_t i = 0; i < m_pCloth->GetInstanceCount() && i < m_seen.size(); ++i) {
            const PhysicsAnimators::ClothInstance& c = m_pCloth->GetInstance(i);
            Seen& seen = m_seen[i];
            if (c.kind != m_params.ClothType) {
                // The instance now holds a cloth of another kind: ours went.
                if (seen.active) changed = true;
                // Remembering the instance as inactive makes it count as newly appeared if it
                // later returns to this kind, even with the same generation.
                seen = {false, false, c.generation};
                continue;
            }
            const bool rebuilt = c.generation != seen.generation;
            // Cloths past the strips the object has are not drawn.
            if ((c.active || rebuilt) && m_drawn.size() < size_t(m_iMaxStrips)) m_drawn.push_back(i);
            // A freed cloth counts too: the rewrite hides its strip.
            if ((c.active && c.simulating) || (c.active && !seen.active) || rebuilt || (seen.active && !c.active))
                changed = true;
            seen = {c.active, c.active && c.simulating, c.generation};
        }
    // Stored when false too, so that the hook does not upload an earlier frame's change again.
    m_changed[buffer] = changed;
    if (changed) WritePositions(buffer);
}

void GfxClothGroup::WritePositions(int buffer)
{
    const size_t stripVertices = size_t(m_iWidth) * size_t(m_iHeight);
    size_t strip = 0;
    if (m_pCloth)
        for (size_t index : m_drawn) {
            const PhysicsAnimators::ClothInstance& c = m_pCloth->GetInstance(index);
            size_t v = strip * stripVertices;
            const int32_t columns = std::min(c.columns, m_iColumns);
            for (int32_t r = 0; r < m_iHeight; ++r) {
                // A cloth with fewer rows or columns than the strip repeats its last ones. The
                // surplus cells then have no area and draw nothing.
                const int32_t row = std::min(r, c.rows - 1);
                if (!m_params.split) {
                    for (int32_t k = 0; k < m_iWidth; ++k) SetPosition(buffer, v++, c.Position(row, std::min(k, columns - 1)));
                } else if (!c.IsTorn()) {
                    for (int32_t k = 0; k < columns; ++k) SetPosition(buffer, v++, c.Position(row, k));
                    // The two spare vertices of the row fall on the last column, so the cells
                    // between them vanish.
                    for (int32_t k = columns; k < m_iWidth; ++k) SetPosition(buffer, v++, c.Position(row, columns - 1));
                } else {
                    // Torn at k: the two parts joined through the top row's vertices there.
                    const int32_t k = c.tornColumn;
                    // With 9 columns torn at k = 3, a row takes columns 0 to 3, the two joining
                    // vertices, then columns 4 to 8: 4 + 2 + 5 = 11, the strip's width.
                    for (int32_t x = 0; x <= k; ++x) SetPosition(buffer, v++, c.Position(row, x));
                    SetPosition(buffer, v++, c.Position(0, k));
                    SetPosition(buffer, v++, c.Position(0, k + 1));
                    for (int32_t x = k + 1; x < columns; ++x) SetPosition(buffer, v++, c.Position(row, x));
                }
            }
            ++strip;
        }
    const ZUN::GVector3 hidden{kHidden, kHidden, kHidden};
    // Strips left over are written as well, otherwise a cloth drawn there earlier would stay on
    // screen.
    for (size_t v = strip * stripVertices; v < size_t(m_iMaxStrips) * stripVertices; ++v) SetPosition(buffer, v, hidden);
}

void GfxClothGroup::UploadVertices(bool full, int buffer)
{
    if (!m_pObject) return;
    buffer &= 1;
    ZUN::OverlayVertexCursor c;
    // A full upload discards the old contents, as it writes each attribute again. A partial one
    // writes positions alone and must keep the rest, so it locks without discarding.
    if (!c.Open(m_pObject->GetVertexBuffer(buffer), full ? ZUN::IVertexBuffer::kLockDiscard : 0)) return;
    const std::vector<float>& data = m_vertices[buffer];
    const size_t count = data.size() / kVertexFloats;
    for (size_t v = 0; v < count; ++v) {
        const float* f = &data[v * kVertexFloats];
        c.Position(uint32_t(v), ZUN::GVector3{f[2], f[3], f[4]});
        if (!full) continue;
        c.Uv(uint32_t(v), f[0], f[1]);
        c.Normal(uint32_t(v), 0.0f, 1.0f, 0.0f);
        c.Tangent(uint32_t(v), 1.0f, 0.0f, 0.0f, 1.0f);
        c.Colour(uint32_t(v), 255, 255, 255, 255);
    }
    c.Close();
    m_pObject->SetCurrentMeshSet(buffer);
}

void GfxClothGroup::Release()
{
    if (m_pSync) {
        // Cut off first, so that the hook finds no group from here on. The world pointer is
        // cleared last because both removals need it; the nulled members make a second call do
        // nothing.
        m_pSync->Unlink();
        if (m_pWorld) m_pWorld->RemoveThreadSync(m_pSync);
        m_pSync = nullptr;
    }
    if (m_pObject) {
        if (m_pWorld) m_pWorld->GetObjectManager().Remove(m_pObject);
        ZUN::ObjectRef::Release(m_pObject);
        m_pObject = nullptr;
    }
    m_pWorld = nullptr;
}
