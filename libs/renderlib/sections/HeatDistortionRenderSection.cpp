/*
 * Draws one distorted quad for each heat source, using two buffers that change roles every frame.
 * AddSource and SetPaused fill the write side, SyncPhase swaps the sides and empties the new write
 * side, and Render reads only the read side. Initialize builds the material and the shared quad,
 * and has to succeed before anything is drawn. The textures may turn up later: SyncPhase looks for
 * them until all are found, and enables rendering only when everything is ready.
 */
#include "libs/renderlib/sections/HeatDistortionRenderSection.h"

#include <utility>

#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/SectionMesh.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/render/MaterialManager.h"
#include "platform/render/RenderDevice.h"

namespace RenderLib {

static ZUN::TRegistrar<CWorldRenderSection, HeatDistortionRenderSection, unsigned int>
    s_heatDistortionKind(HeatDistortionRenderSection::kClassId);

namespace {

// Four corners of a unit quad around the source (x, y, z, w, u, v), drawn as a strip.
constexpr float kQuadVertices[4 * 6] = {
    -0.5f, -0.5f, 0.0f, 1.0f, 0.0f, 1.0f, //
    -0.5f, 0.5f,  0.0f, 1.0f, 0.0f, 0.0f, //
    0.5f,  -0.5f, 0.0f, 1.0f, 1.0f, 1.0f, //
    0.5f,  0.5f,  0.0f, 1.0f, 1.0f, 0.0f,
};
constexpr uint16_t kQuadIndices[4] = {0, 1, 2, 3};

} // namespace

// Assigning null gives back the references this section holds on the quad and the material.
HeatDistortionRenderSection::~HeatDistortionRenderSection()
{
    ZUN::AssignRef(m_pQuad, static_cast<ZUN::CMesh*>(nullptr));
    ZUN::AssignRef(m_pMaterial, static_cast<ZUN::IHeatDistorsionMaterial*>(nullptr));
}

int HeatDistortionRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads,
                                            Base3dWorld* world)
{
    const int result = CWorldRenderSection::Initialize(device, threads, world);
    if (result != 1) return result;
    ZUN::Material* made = ZUN::CMaterialManager::Create(ZUN::IHeatDistorsionMaterial::kClassId, 0);
    auto* material = dynamic_cast<ZUN::IHeatDistorsionMaterial*>(made);
    // The manager returns the general material type. If the object made is not of the heat kind,
    // it is released here, because no member has taken it yet.
    if (!material) {
        ZUN::ObjectRef::Release(made);
        return -1;
    }
    // The member takes its own reference, then the one from creation is dropped, so the section is
    // left as the holder that the destructor releases. The quad below is handled in the same way.
    ZUN::AssignRef(m_pMaterial, material);
    ZUN::ObjectRef::Release(material);
    if (!m_pMaterial->Initialize(device, kEffectFile)) return -1;

    // This layout must match kQuadVertices: four position floats fill bytes 0 to 15 and two
    // texture coordinates start at byte 16, which makes 24 bytes, or six floats, a vertex.
    const ZUN::SVertexElement elements[] = {
        {0, ZUN::CVertexDeclaration::kTypeFloat4, ZUN::CVertexDeclaration::kUsagePosition, 0},
        {16, ZUN::CVertexDeclaration::kTypeFloat2, ZUN::CVertexDeclaration::kUsageTexCoord, 0},
        {0, ZUN::CVertexDeclaration::kTypeEnd, 255, 0},
    };
    ZUN::CMesh* quad = BuildSectionMesh("HeatDistortion", ZUN::CMesh::kTriangleStrip, elements, kQuadVertices, 4,
                                        kQuadIndices, 4, m_pMaterial);
    if (!quad) return -1;
    ZUN::AssignRef(m_pQuad, quad);
    ZUN::ObjectRef::Release(quad);

    // Missing textures do not fail the set-up; they only keep the section from being ready.
    m_bTexturesMissing = !LookUpTextures();
    m_fDistortionTime = 0.0f;
    m_fTimeSpeed = 0.8f;
    m_paused[0] = m_paused[1] = false;
    m_writeIndex = 0;
    m_readIndex = 1;
    return 1;
}

bool HeatDistortionRenderSection::LookUpTextures()
{
    Base3dWorld* world = GetWorld();
    if (!world || !m_pMaterial) return false;
    const uint64_t ids[3] = {ZUN::CObjectId::HashOf("HeatMask"), ZUN::CObjectId::HashOf("HeatNoise01"),
                             ZUN::CObjectId::HashOf("HeatNoise02")};
    ZUN::ITexture* found[3] = {nullptr, nullptr, nullptr};
    ZUN::TManager<ZUN::ITexture>& textures = world->GetTextureManager();
    // The first texture with a matching name id wins, and null entries are skipped.
    for (size_t i = 0; i < textures.GetSize(); ++i)
        if (ZUN::ITexture* t = textures.GetAt(i))
            for (int k = 0; k < 3; ++k)
                if (!found[k] && t->GetNameId() == ids[k]) found[k] = t;
    // Nothing is handed to the material until all three are found, so it never gets a partial set
    // from here.
    if (!found[0] || !found[1] || !found[2]) return false;
    m_pMaterial->SetMaskTexture(found[0]);
    m_pMaterial->SetNoiseTexture1(found[1]);
    m_pMaterial->SetNoiseTexture2(found[2]);
    return true;
}

void HeatDistortionRenderSection::AddSource(const HeatDistortionSource& source)
{
    ZUN::CGrowableArray<HeatDistortionSource>& sources = m_sources[m_writeIndex];
    // Room grows in steps to avoid a new allocation for each source: a capacity below 8 becomes
    // 16, then 32, 64 and so on.
    if (sources.Count() == sources.Capacity()) sources.Reserve(sources.Capacity() < 8 ? 16 : sources.Capacity() * 2);
    sources.PushBack(source);
}

bool HeatDistortionRenderSection::IsReady() const
{
    return m_pMaterial && m_pQuad && !m_bTexturesMissing && !m_sources[m_readIndex].Empty();
}

void HeatDistortionRenderSection::SyncPhase()
{
    // Textures loaded after the section started bring it to life here.
    if (m_bTexturesMissing && m_pMaterial) m_bTexturesMissing = !LookUpTextures();
    // The swap comes first: clearing before it would throw away the sources just reported, and
    // IsReady below tests the new read side. The pause flags are not cleared, so a side keeps its
    // old flag until SetPaused writes it again.
    std::swap(m_writeIndex, m_readIndex);
    m_sources[m_writeIndex].Clear();
    if (GetEnableFlags() & kEnableUpdate) SetEnableFlags(IsReady() ? kEnableUpdate | kEnableRender : kEnableUpdate);
    else SetEnableFlags(0);
}

int HeatDistortionRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera*, const uint32_t*, uint32_t, float,
                                        float elapsed)
{
    if (!(GetEnableFlags() & kEnableRender) || !IsReady()) return 1;
    GetStateContext().SetRenderState(3, 33, 0);
    const TargetSet& targets = GetTargets();
    // The picture first goes through unchanged; the quads then bend it where it is hot.
    if (device) device->RecordBlit(targets.inputColour);
    m_pMaterial->SetSceneInputs(targets.inputColour, targets.inputDepth);
    // Time builds up from elapsed time, so a pause freezes the shimmer in place and it later goes
    // on without a jump. At speed 0.8, a step of 0.5 adds 0.4. This also happens when there is no
    // device.
    if (!m_paused[m_readIndex]) m_fDistortionTime += m_fTimeSpeed * elapsed;
    if (!device) return 1;
    ZUN::CRenderDeviceStateContext context(device);
    for (const HeatDistortionSource& source : m_sources[m_readIndex]) {
        // The matrix only moves the unit quad to the source; its size goes through the material.
        // All sources share one material and quad, so the values must be set before each draw.
        ZUN::GMatrix world = ZUN::GMatrix::IDENTITY;
        world.SetTranslation(source.position);
        device->SetTransform(ZUN::kTransformWorld, world);
        m_pMaterial->SetScale(source.scale);
        m_pMaterial->SetTimeScale(m_fDistortionTime);
        m_pMaterial->SetStrength(source.strength);
        m_pQuad->Render(&context);
    }
    return 1;
}

} // namespace RenderLib
