/*
 * Turns per-wheel samples into ground quads and draws them. Init reads the parameters, sets up the
 * material and, through BuildGeometry, writes the texture coordinates and indices once, as these
 * stay fixed. After that AddWheelSample gathers one instance's wheels in m_samples and has
 * BuildInstance rewrite only positions and alpha in m_vertices. UploadVertices, run by the
 * synchronisation hook, copies the filled part to the vertex buffer not last used and sets the
 * counts that Render draws with. The caller must mark the data ready after the last wheel, or the
 * upload leaves everything as it was.
 */
#include "libs/zunutils/WheelOcclusion.h"

#include <cstring>

#include <new>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/DdsHeader.h"
#include "libs/zunutils/ObjectUtilities.h"
#include "libs/zunutils/RenderStateCodes.h"
#include "libs/zunutils/WheelOcclusionUpdate.h"
#include "libs/zunutils/WheelOcclusion_Metadata.h"
#include "platform/render/Effect.h"
#include "platform/render/Engine.h"
#include "platform/render/IndexBufferManager.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/VertexBufferManager.h"
#include "platform/render/VertexDeclaration.h"

namespace {

using ZUN::GVector3;
using ZUN::Graphics::ParamSemantic;

// Must match Vertex field for field: position at byte 0, uv at 12, colour at 20. Its 24-byte size
// is the stride Render passes.
constexpr ZUN::SVertexElement kElements[] = {
    {0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0},
    {12, ZUN::CVertexDeclaration::kTypeFloat2, ZUN::CVertexDeclaration::kUsageTexCoord, 0},
    {20, ZUN::CVertexDeclaration::kTypeColour, ZUN::CVertexDeclaration::kUsageColour, 0},
    {0, ZUN::CVertexDeclaration::kTypeEnd, 255, 0},
};

// Used only to report keys absent from the file. The names must equal those registered in
// WheelOcclusion_Metadata, or a key that was read would be listed as missing.
constexpr const char* kKeys[] = {"Sizes", "FrontLeftUV", "RearRightUV", "Alpha", "Height", "ZBias", "TextureFile"};

GVector3 Cross(const GVector3& a, const GVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector comes back unchanged instead of being divided by its zero length. This happens
// when the forward direction is parallel to the ground normal, or when two wheel centres coincide;
// the footprint then has no extent along that axis.
GVector3 Normalised(GVector3 v)
{
    const float lengthSq = v.LengthSq();
    return lengthSq > 0.0f ? v.Normalize() : v;
}

// Leaves uv and the colour bytes alone, since BuildGeometry has already set them for the whole
// array.
void SetPosition(CWheelOcclusion::Vertex& v, const GVector3& p, uint8_t alpha)
{
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = p.z;
    v.colour[3] = alpha;
}

// Colour is white, so alpha is the only part of it that varies later.
void SetUv(CWheelOcclusion::Vertex& v, float u, float w, uint8_t alpha)
{
    v.uv[0] = u;
    v.uv[1] = w;
    v.colour[0] = v.colour[1] = v.colour[2] = 255;
    v.colour[3] = alpha;
}

// Nulling the pointer lets Release run twice, as it does when BuildGeometry fails and the
// destructor follows, without giving up the same reference again.
template <typename T>
void ReleaseAs(T*& object)
{
    ZUN::ObjectRef::Release(object);
    object = nullptr;
}

} // namespace

void CWheelOcclusion::RegisterClass()
{
    if (auto* registry = ZUN::TRegistry<ZUN::CObject3d>::GetInstance())
        registry->RegisterCreator(kClassId, []() -> ZUN::CObject3d* { return new (std::nothrow) CWheelOcclusion(); });
}

CWheelOcclusion::CWheelOcclusion()
{
    SetNameId(ZUN::CObjectId("WheelOcclusion").Get64());
    // The vertices are world positions that move with the vehicle, so the box is made huge rather
    // than refitted to them.
    SetBoundingBox({{-1000000.0f, -1000000.0f, -1000000.0f}, {1000000.0f, 1000000.0f, 1000000.0f}});
    MatchOrSetObjectCategory(this, "WheelOcclusionOverlay");
    MatchOrSetObjectProperty(this, "EnvCast", ZUN::GVariant::FromBool(true));
}

CWheelOcclusion::~CWheelOcclusion()
{
    Release();
}

void CWheelOcclusion::Release()
{
    ReleaseAs(m_pDeclaration);
    ReleaseAs(m_pMaterial);
    ReleaseAs(m_pVertexBuffers[0]);
    ReleaseAs(m_pVertexBuffers[1]);
    ReleaseAs(m_pIndexBuffer);
    ReleaseAs(m_pTexture);
    m_vertices.clear();
    m_uiFilledInstances = 0;
    m_uiSampleCount = 0;
    m_uiVertexCount = 0;
    m_uiPrimitiveCount = 0;
    // The thread manager owns the hook: it frees it once removed.
    if (m_pUpdate) {
        // The owner is cleared before removal because the hook's destructor calls ForgetUpdateHook
        // on its owner, which would null m_pUpdate and m_pThreads while this block still uses
        // them. If the thread manager went first, that same call has already nulled m_pUpdate and
        // the block is skipped.
        m_pUpdate->SetOwner(nullptr);
        if (m_pThreads) m_pThreads->Remove(m_pUpdate);
        m_pUpdate = nullptr;
    }
}

uint32_t CWheelOcclusion::SamplesPerInstance(uint32_t mode)
{
    return mode == 0 ? 1 : mode == 1 ? 2 : mode == 2 ? 4 : 0;
}

// One wheel is a plain quad, two wheels are four rows of two vertices, and four wheels are a 4 by
// 4 grid.
uint32_t CWheelOcclusion::VerticesPerInstance(uint32_t mode)
{
    return mode == 0 ? 4 : mode == 1 ? 8 : mode == 2 ? 16 : 0;
}

// Six indices per quad: 1, 3 or 9 quads, hence 6, 18 or 54. BuildGeometry must write exactly this
// many for each instance, and TrianglesPerInstance is a third of it.
uint32_t CWheelOcclusion::IndicesPerInstance(uint32_t mode)
{
    return mode == 0 ? 6 : mode == 1 ? 18 : mode == 2 ? 54 : 0;
}

uint32_t CWheelOcclusion::TrianglesPerInstance(uint32_t mode)
{
    return mode == 0 ? 2 : mode == 1 ? 6 : mode == 2 ? 18 : 0;
}

bool CWheelOcclusion::Init(ZUN::CEngine* engine, uint32_t mode, uint32_t maxInstances, const char* paramFile,
                           std::string* why)
{
    m_pEngine = engine;
    m_uiMaxInstances = maxInstances;
    m_missingKeys.clear();
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (!engine || !engine->GetRenderDevice()) return fail("no engine");

    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = paramFile ? mng->Open(paramFile, true) : nullptr;
    if (!doc) return fail(std::string(paramFile ? paramFile : "(none)") + " cannot be opened");
    WheelOcclusion_Metadata* params = nullptr;
    XmlMetadataSerializer reader;
    // The missing keys are gathered here because root belongs to the document, which is closed
    // just below. A key counts as present whether it is an attribute or a child element.
    if (mng->LoadDocument(doc, false)) {
        const CXR_XmlElement* root = doc->GetRootElement();
        params = static_cast<WheelOcclusion_Metadata*>(
            reader.ReadRootObject(root, WheelOcclusion_Metadata::GetMetaClass()));
        if (params)
            for (const char* key : kKeys)
                if (!root->HasAttribute(key) && !root->FindChild(key)) m_missingKeys.emplace_back(key);
    }
    mng->Close(doc);
    if (!params) return fail(reader.GetError().empty() ? std::string(paramFile) + " cannot be loaded" : reader.GetError());

    m_sizes = params->Sizes;
    m_frontLeftUV = params->FrontLeftUV;
    m_rearRightUV = params->RearRightUV;
    m_uiAlpha = params->Alpha;
    m_fHeight = params->Height;
    m_fZBias = params->ZBias;
    m_textureFile = params->TextureFile;
    // The fields have been copied into members by now, so the record goes back to the instancer
    // that belongs to its metaclass.
    WheelOcclusion_Metadata::GetMetaClass()->GetInstancer()->Destroy(params);

    ZUN::CRenderDevice* device = engine->GetRenderDevice();
    // Must come before SetResource below, which binds m_pTexture. A failed load does not stop
    // Init; the reason stays in m_textureError.
    LoadTexture(paramFile);
    m_pMaterial = new ZUN::Material(kMaterialClass);
    ZUN::ObjectRef::AddRef(m_pMaterial);
    m_pMaterial->SetNameId(ZUN::CObjectId("WheelOcclusion").Get64());
    // Creates the bias parameter with the file's value; Render writes the same parameter again
    // before each draw.
    m_pMaterial->AddUnknownParam(ParamSemantic(kBiasParameter), sizeof(float), &m_fZBias);
    if (ZUN::CEffect* effect = device->LoadEffect(kEffectFile)) {
        m_pMaterial->SetEffect(effect);
        m_pMaterial->SetTechniqueByName("Generic");
        ZUN::ObjectRef::Release(effect);
    }
    const auto slot = ParamSemantic::FromId(kTextureSemantic);
    m_pMaterial->AddResourceSlot(slot);
    m_pMaterial->SetResource(slot, m_pTexture);

    m_uiMode = mode;
    // An unknown mode still succeeds, but without buffers or hook: AddWheelSample returns at once
    // and Render finds no vertices.
    if (SamplesPerInstance(mode) == 0) return true;
    return BuildGeometry(why);
}

void CWheelOcclusion::LoadTexture(const char* paramFile)
{
    ReleaseAs(m_pTexture);
    m_textureError.clear();
    if (m_textureFile.empty()) {
        m_textureError = std::string(paramFile) + ": no TextureFile";
        return;
    }
    // A name with a folder is an installation path; a bare name sits beside the parameters.
    std::string path = m_textureFile;
    const std::string file(paramFile);
    const size_t slash = file.find_last_of("/\\");
    // Only a bare name is moved to the parameter file's folder: "cars/a.xml" with "foot.dds" gives
    // "cars/foot.dds". The slash is kept by the + 1. If the parameter file has no folder either,
    // the name is used as it stands.
    if (m_textureFile.find_first_of("/\\") == std::string::npos && slash != std::string::npos)
        path = file.substr(0, slash + 1) + m_textureFile;
    m_pTexture = LoadDdsTexture(path.c_str(), m_textureFile.c_str(), &m_textureError);
}

bool CWheelOcclusion::BuildGeometry(std::string* why)
{
    const uint32_t v = VerticesPerInstance(m_uiMode);
    const uint32_t n = m_uiMaxInstances;
    for (auto& buffer : m_pVertexBuffers) buffer = ZUN::CVertexBufferManager::Create(kVertexUsage, n * v, kElements, 0);
    m_pIndexBuffer = ZUN::CIndexBufferManager::Create(kIndexUsage, n * IndicesPerInstance(m_uiMode), 0);
    m_pDeclaration = m_pEngine->GetRenderDevice()->CreateVertexDeclaration(kElements);
    if (!m_pVertexBuffers[0] || !m_pVertexBuffers[1] || !m_pIndexBuffer || !m_pDeclaration) {
        // Release also drops the material and texture, so Render returns 0 afterwards; resetting
        // the mode makes every per-instance count 0.
        Release();
        m_uiMode = kNoMode;
        if (why) *why = "the wheel occlusion buffers cannot be made";
        return false;
    }
    m_pThreads = m_pEngine->GetThreadManager();
    // Made through the engine allocator: the thread manager frees it once removed.
    if (m_pThreads && (m_pUpdate = MemNew<CWheelOcclusionUpdate>()) != nullptr) {
        m_pUpdate->SetOwner(this);
        m_pUpdate->CopyIdentityFrom(*m_pThreads);
        m_pThreads->Add(m_pUpdate);
    }
    m_uiSamplesPerInstance = SamplesPerInstance(m_uiMode);
    m_uiSampleCount = 0;

    m_vertices.assign(size_t(n) * v, Vertex{});
    // The inner columns and rows pass through the wheels' centre lines, so the outer cells hold
    // the texture's margins whatever the distance between the wheels.
    const float columns[4] = {0.0f, m_frontLeftUV.x, m_rearRightUV.x, 1.0f};
    const float rows[4] = {0.0f, m_frontLeftUV.y, m_rearRightUV.y, 1.0f};
    for (uint32_t i = 0; i < n; ++i) {
        Vertex* out = &m_vertices[size_t(i) * v];
        if (m_uiMode == 0) {
            SetUv(out[0], 0, 0, 255);
            SetUv(out[1], 1, 0, 255);
            SetUv(out[2], 0, 1, 255);
            SetUv(out[3], 1, 1, 255);
        } else if (m_uiMode == 1) {
            for (int r = 0; r < 4; ++r) {
                SetUv(out[2 * r], 0, rows[r], 255);
                SetUv(out[2 * r + 1], 1, rows[r], 255);
            }
        } else {
            // Alpha starts at 0 here, so a grid stays transparent until BuildInstance gives it its
            // wheels' alphas.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) SetUv(out[4 * r + c], columns[c], rows[r], 0);
        }
    }

    auto* indices = static_cast<uint16_t*>(m_pIndexBuffer->Lock(ZUN::IIndexBuffer::kLockDiscard));
    if (indices) {
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t b = i * v;
            // Splits a quad into triangles (a, c, d) and (d, c, e), which share the edge c-d. The
            // captured pointer moves on by six, so successive calls fill the buffer without gaps.
            auto quad = [&indices](uint32_t a, uint32_t c, uint32_t d, uint32_t e) {
                const uint16_t q[6] = {uint16_t(a), uint16_t(c), uint16_t(d), uint16_t(d), uint16_t(c), uint16_t(e)};
                std::memcpy(indices, q, sizeof(q));
                indices += 6;
            };
            if (m_uiMode == 0) quad(b, b + 1, b + 2, b + 3);
            else if (m_uiMode == 1)
                for (uint32_t r = 0; r < 3; ++r) quad(b + 2 * r, b + 2 * r + 1, b + 2 * r + 2, b + 2 * r + 3);
            else
                for (uint32_t r = 0; r < 3; ++r)
                    for (uint32_t k = 0; k < 3; ++k) {
                        // Upper left vertex of a grid cell; the row below starts four vertices
                        // later. For instance 1, row 1, column 2, c is 16 + 4 + 2 = 22 and the
                        // quad is 22, 23, 26, 27.
                        const uint32_t c = b + 4 * r + k;
                        quad(c, c + 1, c + 4, c + 5);
                    }
        }
        m_pIndexBuffer->Unlock();
    }
    return true;
}

// Samples are stored in call order, and BuildInstance gives that order a meaning: front then rear
// for two wheels; for four, 0 and 1 share the front row, 2 and 3 the rear, with 0 and 2 in the
// same column. N must have length 1, as the projections onto it are not divided by its length.
void CWheelOcclusion::AddWheelSample(const GVector3& P, const GVector3& Q, const GVector3& V, const float& w,
                                     const GVector3& O, const GVector3& N)
{
    if (m_uiSamplesPerInstance == 0) return;
    // Signed height of the wheel above the ground plane, negative when it is below.
    const float d = (P - O).Dot(N);
    // Removes the part of the axle direction along the normal, so the half-width shift stays
    // parallel to the ground.
    const GVector3 q = Q - N * Q.Dot(N);
    const GVector3 centre = P + q * (0.5f * w) - N * d;
    // Fades with the square of the remaining height. At d = 0.25, f is 0.5, squared 0.25, so an
    // opacity of 160 becomes 40. A wheel below the plane is clamped to full opacity, and one at
    // 0.5 or higher to none.
    float f = 1.0f - d / kFadeHeight;
    if (f < 0.001f) f = 0.0f;
    if (f > 0.999f) f = 1.0f;
    f *= f;
    const GVector3 side = Normalised(Cross(V, N));
    WheelOcclusionSample& s = m_samples[m_uiSampleCount];
    s.centre = centre;
    s.lateral = side * m_sizes.x;
    // Crossing with N twice turns the forward direction round, so this points to the rear. With V
    // = (0, 0, 1) and N = (0, 1, 0), side is (-1, 0, 0) and this is (0, 0, -1) times the
    // half-length. That is why subtracting it gives the front edge, texture row 0.
    s.longitudinal = Normalised(Cross(side, N)) * m_sizes.y;
    s.alpha = uint8_t(float(m_uiAlpha) * f);
    if (++m_uiSampleCount < m_uiSamplesPerInstance) return;
    // Reset before the capacity check, so that an instance dropped because the array is full does
    // not leave the next sample writing past m_samples.
    m_uiSampleCount = 0;
    if (m_uiFilledInstances >= m_uiMaxInstances) return;
    BuildInstance(m_uiFilledInstances);
    ++m_uiFilledInstances;
}

void CWheelOcclusion::BuildInstance(uint32_t instance)
{
    const uint32_t v = VerticesPerInstance(m_uiMode);
    Vertex* out = &m_vertices[size_t(instance) * v];
    // The lift is along world Y, not along the ground normal.
    const GVector3 up = GVector3{0.0f, 1.0f, 0.0f} * m_fHeight;
    if (m_uiMode == 0) {
        const WheelOcclusionSample& s = m_samples[0];
        if (s.alpha == 0) return;
        const GVector3 c = s.centre + up;
        const GVector3 &x = s.lateral, &y = s.longitudinal;
        SetPosition(out[0], c - x - y, s.alpha);
        SetPosition(out[1], c + x - y, s.alpha);
        SetPosition(out[2], c - x + y, s.alpha);
        SetPosition(out[3], c + x + y, s.alpha);
    } else if (m_uiMode == 1) {
        const WheelOcclusionSample &s0 = m_samples[0], &s1 = m_samples[1];
        if (s0.alpha == 0 && s1.alpha == 0) return;
        const GVector3 c0 = s0.centre + up, c1 = s1.centre + up;
        // Doubled because each wheel's strip reaches outwards only, from its centre line to the
        // front or rear end. With a half-length of 0.4 the footprint starts 0.8 ahead of the front
        // wheel; the middle quad spans the gap between the wheels.
        const GVector3 y0 = s0.longitudinal * 2.0f, y1 = s1.longitudinal * 2.0f;
        SetPosition(out[0], c0 - s0.lateral - y0, s0.alpha);
        SetPosition(out[1], c0 + s0.lateral - y0, s0.alpha);
        SetPosition(out[2], c0 - s0.lateral, s0.alpha);
        SetPosition(out[3], c0 + s0.lateral, s0.alpha);
        SetPosition(out[4], c1 - s1.lateral, s1.alpha);
        SetPosition(out[5], c1 + s1.lateral, s1.alpha);
        SetPosition(out[6], c1 - s1.lateral + y1, s1.alpha);
        SetPosition(out[7], c1 + s1.lateral + y1, s1.alpha);
    } else {
        if (!m_samples[0].alpha && !m_samples[1].alpha && !m_samples[2].alpha && !m_samples[3].alpha) return;
        GVector3 p[4];
        for (int i = 0; i < 4; ++i) p[i] = m_samples[i].centre + up;
        // With four wheels the axes come from the wheel centres, not from the samples' own lateral
        // and longitudinal vectors, so the grid follows the real track and wheelbase. a and b run
        // across the front and rear pairs, e and f from front to rear on each side.
        const GVector3 a = Normalised(p[1] - p[0]) * m_sizes.x;
        const GVector3 b = Normalised(p[3] - p[2]) * m_sizes.x;
        const GVector3 e = Normalised(p[2] - p[0]) * m_sizes.y;
        const GVector3 f = Normalised(p[3] - p[1]) * m_sizes.y;
        const GVector3 grid[16] = {p[0] - a - e, p[0] - e, p[1] - f, p[1] + a - f, p[0] - a, p[0], p[1], p[1] + a,
                                   p[2] - b,     p[2],     p[3],     p[3] + b,     p[2] - b + e, p[2] + e, p[3] + f,
                                   p[3] + b + f};
        for (int i = 0; i < 16; ++i) {
            // Each 2 x 2 corner block takes its wheel's alpha.
            const int wheel = (i / 8) * 2 + ((i % 4) / 2);
            SetPosition(out[i], grid[i], m_samples[wheel].alpha);
        }
    }
    ++m_uiBuiltInstances;
}

void CWheelOcclusion::UploadVertices()
{
    // Without the flag, filled instances stay in the array and the previous counts go on being
    // drawn.
    if (!m_bDataReady) return;
    m_bDataReady = false;
    // Taken before the fill count is reset below. Two instances of four wheels give 32 vertices
    // and 36 triangles; none gives zeros, which makes Render draw nothing.
    m_uiVertexCount = m_uiFilledInstances * VerticesPerInstance(m_uiMode);
    m_uiPrimitiveCount = m_uiFilledInstances * TrianglesPerInstance(m_uiMode);
    if (m_uiFilledInstances == 0) return;
    m_uiFilledInstances = 0;
    // Switching first keeps the write away from the buffer drawn so far. The index starts at 1, so
    // the first upload goes to buffer 0.
    m_uiCurrentBuffer = uint8_t(1 - m_uiCurrentBuffer);
    ZUN::IVertexBuffer* buffer = m_pVertexBuffers[m_uiCurrentBuffer];
    void* memory = buffer ? buffer->Lock(ZUN::IVertexBuffer::kLockDiscard) : nullptr;
    if (!memory) return;
    std::memcpy(memory, m_vertices.data(), size_t(m_uiVertexCount) * sizeof(Vertex));
    buffer->Unlock();
}

int CWheelOcclusion::Render(void* stateContext, void* device, void* camera, int)
{
    if (m_uiVertexCount == 0 || m_uiPrimitiveCount == 0 || !m_pMaterial) return 0;
    auto* context = static_cast<ZUN::CRenderDeviceStateContext*>(stateContext);
    // The pass's own device is preferred; the argument serves only when the context is null or has
    // no device.
    ZUN::CRenderDevice* dev = context && context->GetDevice() ? context->GetDevice()
                                                              : static_cast<ZUN::CRenderDevice*>(device);
    if (!dev) return 0;
    ZUN::CRenderDeviceStateContext states(dev);
    states.SetRenderState(RenderStateCodes::kPixelTest, 2, 0);
    states.SetRenderState(RenderStateCodes::kBlend, RenderStateCodes::kBlendSource, 0);
    // The ground keeps the share that alpha leaves over: at alpha 40 that is 1 - 40/255, about 84
    // percent.
    states.SetRenderState(RenderStateCodes::kBlend, RenderStateCodes::kBlendDestination,
                          RenderStateCodes::kInverseSourceAlpha);
    float bias = m_fOcclusionBias;
    if (const auto* cam = static_cast<const ZUN::CObject3d*>(camera)) {
        const ZUN::GMatrix& m = cam->GetLocalMatrix();
        // The fourth row of the camera's matrix is its position. Distances are compared squared,
        // 100 for a limit of 10, which saves a square root; without a camera the bias is kept.
        const GVector3 eye{m.m[3][0], m.m[3][1], m.m[3][2]};
        if ((eye - m_samples[0].centre).LengthSq() > kBiasDistance * kBiasDistance) bias = 0.0f;
    }
    m_pMaterial->SetUnknownParamRaw(ParamSemantic(kBiasParameter), &bias, sizeof(bias));
    // The vertices are already in world space, so any other world transform would move the
    // footprint off the wheels.
    dev->SetTransform(ZUN::kTransformWorld, ZUN::GMatrix::IDENTITY);
    dev->SetStreamSource(0, m_pVertexBuffers[m_uiCurrentBuffer], 0, sizeof(Vertex));
    dev->SetIndices(nullptr);
    dev->SetInstanceBuffer(nullptr, 0, 1, 1);
    dev->SetVertexDeclaration(m_pDeclaration);
    m_pMaterial->Begin(&states);
    m_pMaterial->BeginPass(0);
    dev->DrawIndexedPrimitive(1, 0, 0, m_uiVertexCount, 0, m_uiPrimitiveCount);
    m_pMaterial->EndPass();
    m_pMaterial->End();
    return 1;
}
