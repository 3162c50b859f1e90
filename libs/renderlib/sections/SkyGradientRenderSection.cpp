/*
 * Draws an analytic daylight sky on a flat grid, with the sky model's constants worked out on the
 * CPU and handed to an effect as material parameters. Initialize builds the material, the effect's
 * parameters and the grid, and must succeed before anything is drawn. SyncPhase compares the
 * editable parameters with the last ones used and recomputes the derived values only after a
 * change. Render recomputes none of these; it uploads what the last SyncPhase left, together with
 * the matrices of the current view.
 */
#include "libs/renderlib/sections/SkyGradientRenderSection.h"

#include <cmath>

#include "libs/renderlib/sections/RenderRegistries.h"
#include <vector>

#include "libs/renderlib/sections/SectionMesh.h"
#include "platform/render/Effect.h"
#include "platform/render/MaterialManager.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"

namespace RenderLib {

// Constructing this static is what registers the kind under its class id; nothing else here refers
// to it.
static ZUN::TRegistrar<CWorldRenderSection, SkyGradientRenderSection, unsigned int> s_skyGradientKind(
    SkyGradientRenderSection::kClassId);

// The order must match the enum below, which indexes both this table and the stored parameter
// indices. It does not follow the numbers in the names: CHANNELVALUEVECTOR0 stands sixth, at
// kParamSun.
const char* const SkyGradientRenderSection::kParamNames[kParamCount] = {
    "CHANNELVALUEVECTOR1", "CHANNELVALUEVECTOR2", "CHANNELVALUEVECTOR3", "CHANNELVALUEVECTOR4", "CHANNELVALUEVECTOR5",
    "CHANNELVALUEVECTOR0", "CHANNELVALUEVECTOR6", "CHANNELVALUEVECTOR7", "CHANNELVALUEVECTOR8", "CHANNELVALUE0",
    "CHANNELVALUE1",       "CHANNELVALUEMATRIX1", "CHANNELVALUEMATRIX2"};

namespace {

// Places in kParamNames.
enum : int {
    kParamA = 0, // A..E follow
    kParamSun = 5,
    kParamZenithDirection = 6,
    kParamZenithValue = 7,
    kParamNormaliser = 8,
    kParamExposure = 9,
    kParamDesaturation = 10,
    kParamInverseView = 11,
    kParamProjection = 12,
};

// Relies on the enum's order: places 0 to 8 are three-float vectors (12 bytes), 9 and 10 single
// floats (4), 11 and 12 four-by-four matrices (64). A parameter inserted out of its group would
// get the wrong size.
uint32_t ParamBytes(int i) { return i >= kParamInverseView ? 64u : i >= kParamExposure ? 4u : 12u; }

constexpr double kPi = 3.14159265358979323846;

// Scales to unit length, or returns false and leaves the vector untouched when its length is zero,
// infinite or NaN. The negated test is what catches NaN, since every ordered comparison with it is
// false.
bool Normalise(ZUN::GVector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0.0f) || !std::isfinite(length)) return false;
    v.Set(v.x / length, v.y / length, v.z / length);
    return true;
}

// Exact comparison, meant for detecting edits. A NaN component never equals itself, so such a
// vector counts as changed.
bool Same(const ZUN::GVector3& a, const ZUN::GVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

} // namespace

SkyGradientRenderSection::~SkyGradientRenderSection()
{
    ZUN::AssignRef(m_pEffect, static_cast<ZUN::CEffect*>(nullptr));
    ZUN::AssignRef(m_pMaterial, static_cast<ZUN::Material*>(nullptr));
    ZUN::AssignRef(m_pMesh, static_cast<ZUN::CMesh*>(nullptr));
}

// Returns 1 when all is built, the base class's result if that is not 1, and -1 when the material,
// effect or mesh cannot be made. What was already assigned before a failure stays in the members
// until the destructor drops it.
int SkyGradientRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world)
{
    const int result = CWorldRenderSection::Initialize(device, threads, world);
    if (result != 1) return result;
    ZUN::Material* material = ZUN::CMaterialManager::Create(kMaterialClass, 1);
    if (!material) return -1;
    ZUN::AssignRef(m_pMaterial, material);
    // The member keeps its own reference, so the local one from creation is given back. The effect
    // and the mesh follow the same pattern.
    ZUN::ObjectRef::Release(material);
    ZUN::CEffect* effect = device ? device->LoadEffect(kEffectFile) : nullptr;
    if (!effect) return -1;
    ZUN::AssignRef(m_pEffect, effect);
    ZUN::ObjectRef::Release(effect);
    m_pMaterial->SetEffect(m_pEffect);
    m_pMaterial->SetTechniqueByName(kTechnique);
    // The effect's own parameters become the material's; their indices are taken once all
    // are known.
    for (int i = 0; i < kParamCount; ++i)
        m_pMaterial->AddUnknownParam(ZUN::Graphics::ParamSemantic(kParamNames[i]), ParamBytes(i));
    for (int i = 0; i < kParamCount; ++i)
        m_paramIndices[i] = m_pMaterial->GetUnknownParamIndex(ZUN::Graphics::ParamSemantic(kParamNames[i]));

    // Vertices in one row, one more than the cells. The grid spans -1 to 1 in x and y, with z just
    // under 1, the far end of Direct3D's depth range.
    constexpr uint32_t c = kColumns + 1;
    std::vector<float> vertices;
    vertices.reserve(size_t(c) * (kRows + 1) * 3);
    for (uint32_t j = 0; j <= kRows; ++j)
        for (uint32_t i = 0; i <= kColumns; ++i)
            vertices.insert(vertices.end(), {2.0f * float(i) / float(kColumns) - 1.0f,
                                             2.0f * float(j) / float(kRows) - 1.0f, 0.9999989867210388f});
    // Two triangles per cell, sharing a diagonal: the first cell gives 0, 1, c and then c, 1, c +
    // 1. The indices are 16 bits wide, so the grid may not exceed 65536 vertices.
    std::vector<uint16_t> indices;
    indices.reserve(size_t(kColumns) * kRows * 6);
    for (uint32_t j = 0; j < kRows; ++j)
        for (uint32_t i = 0; i < kColumns; ++i)
            indices.insert(indices.end(), {uint16_t(c * j + i), uint16_t(c * j + i + 1), uint16_t(c * (j + 1) + i),
                                           uint16_t(c * (j + 1) + i), uint16_t(c * j + i + 1),
                                           uint16_t(c * (j + 1) + i + 1)});
    const ZUN::SVertexElement elements[] = {
        {0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0},
        {0, ZUN::CVertexDeclaration::kTypeEnd, 255, 0},
    };
    ZUN::CMesh* mesh = BuildSectionMesh("SkyPlane", ZUN::CMesh::kTriangleList, elements, vertices.data(),
                                        uint32_t(vertices.size() / 3), indices.data(), uint32_t(indices.size()),
                                        m_pMaterial);
    if (!mesh) return -1;
    ZUN::AssignRef(m_pMesh, mesh);
    ZUN::ObjectRef::Release(mesh);
    return 1;
}

// The turbidity and sun steps run first, because the zenith colour and the normaliser need the
// results of both.
void SkyGradientRenderSection::SyncPhase()
{
    CWorldRenderSection::SyncPhase();
    const float t = m_params.SkyTurbidity;
    if (t != m_fLastTurbidity) m_bTurbidityChanged = true;
    if (!Same(m_params.SunDirection, m_lastSun)) m_bSunChanged = true;
    if (m_bSunChanged) {
        // A sun without a direction keeps the last one; it would make every value NaN.
        if (!Normalise(m_params.SunDirection)) m_params.SunDirection = m_lastSun;
        // Both vectors must have unit length for their dot product to be the cosine of the sun's
        // angle from the zenith. The normalised sun is written back to the parameters and
        // remembered, so the next comparison finds no change.
        Normalise(m_zenithDirection);
        const ZUN::GVector3& s = m_params.SunDirection;
        m_fSunCos = s.x * m_zenithDirection.x + s.y * m_zenithDirection.y + s.z * m_zenithDirection.z;
        // Rounding can push the dot product slightly beyond 1, where acos would return NaN.
        m_fSunAngle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, m_fSunCos)));
        m_fSunAngle2 = m_fSunAngle * m_fSunAngle;
        m_fSunAngle3 = m_fSunAngle2 * m_fSunAngle;
        m_lastSun = m_params.SunDirection;
    }
    if (m_bTurbidityChanged) {
        // The coefficients A to E of the sky's distribution function, linear in turbidity, with
        // chromaticity x, chromaticity y and luminance in the three components. At turbidity 2, A
        // is (-0.2978, -0.2942, -1.1056).
        m_coefficients[0].Set(-0.0193f * t - 0.2592f, -0.0167f * t - 0.2608f, 0.1787f * t - 1.4630f);
        m_coefficients[1].Set(-0.0665f * t + 0.0008f, -0.0950f * t + 0.0092f, -0.3554f * t + 0.4275f);
        m_coefficients[2].Set(-0.0004f * t + 0.2125f, -0.0079f * t + 0.2102f, -0.0227f * t + 5.3251f);
        m_coefficients[3].Set(-0.0641f * t - 0.8989f, -0.0441f * t - 1.6537f, 0.1206f * t - 2.5771f);
        m_coefficients[4].Set(-0.0033f * t + 0.0452f, -0.0109f * t + 0.0529f, -0.0670f * t + 0.3703f);
        m_fLastTurbidity = t;
    }
    if (m_bTurbidityChanged || m_bSunChanged) {
        ++m_recomputes;
        // Zenith chromaticity is a cubic in the sun's angle whose factors are quadratic in
        // turbidity, so a change of either input requires it anew.
        const float a = m_fSunAngle, a2 = m_fSunAngle2, a3 = m_fSunAngle3, t2 = t * t;
        const float x = t2 * (0.00165f * a3 - 0.00375f * a2 + 0.00209f * a) +
                        t * (-0.02903f * a3 + 0.06377f * a2 - 0.03202f * a + 0.00394f) +
                        (0.11693f * a3 - 0.21196f * a2 + 0.06052f * a + 0.25886f);
        const float y = t2 * (0.00275f * a3 - 0.0061f * a2 + 0.00317f * a) +
                        t * (-0.04214f * a3 + 0.0897f * a2 - 0.04153f * a + 0.00516f) +
                        (0.15346f * a3 - 0.26756f * a2 + 0.0667f * a + 0.26688f);
        // Zenith luminance. With turbidity 2 and the sun overhead, chi is about 1.344 and the
        // luminance about 15.5; with the sun on the horizon chi is 0 and about 1.99 remains.
        const double chi = (4.0 / 9.0 - t / 120.0) * (kPi - 2.0 * a);
        const float luminance = static_cast<float>((4.0453 * t - 4.971) * std::tan(chi) - 0.2155 * t + 2.4192);
        m_zenith.Set(x, y, luminance);
        const float cos2 = m_fSunCos * m_fSunCos;
        // The distribution function evaluated at the zenith itself: the view angle's cosine is 1,
        // which reduces exp(B / cosine) to exp(B), and the angle to the sun is the sun's own
        // zenith angle. Dividing the function by this value makes it 1 at the zenith.
        auto normaliser = [&](float A, float B, float C, float D, float E) {
            return (1.0f + A * std::exp(B)) * (1.0f + C * std::exp(D * a) + E * cos2);
        };
        const ZUN::GVector3* k = m_coefficients;
        m_normaliser.Set(normaliser(k[0].x, k[1].x, k[2].x, k[3].x, k[4].x),
                         normaliser(k[0].y, k[1].y, k[2].y, k[3].y, k[4].y),
                         normaliser(k[0].z, k[1].z, k[2].z, k[3].z, k[4].z));
    }
    m_bTurbidityChanged = m_bSunChanged = false;
}

// Returns 1 even when nothing is drawn. Exposure and desaturation go straight from the parameters
// to the material, so editing them needs no recomputation.
int SkyGradientRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera*, const uint32_t*, uint32_t, float,
                                     float)
{
    // A section whose material, effect or grid failed has nothing to draw with.
    if (!(GetEnableFlags() & kEnableRender) || !CanDraw() || !device) return 1;
    auto set = [&](int param, const void* data) {
        m_pMaterial->SetUnknownParamRawByIndex(m_paramIndices[param], data, ParamBytes(param));
    };
    for (int k = 0; k < 5; ++k) set(kParamA + k, &m_coefficients[k]);
    set(kParamZenithValue, &m_zenith);
    set(kParamZenithDirection, &m_zenithDirection);
    set(kParamSun, &m_params.SunDirection);
    set(kParamNormaliser, &m_normaliser);
    set(kParamExposure, &m_params.Exposure);
    set(kParamDesaturation, &m_params.Desaturation);

    // The view's rotation only (mirrored for a reflection), inverted: view rays from the grid.
    ZUN::GMatrix view = device->GetTransform(ZUN::kTransformView);
    // Row 1 holds the image of the world's y axis, as the matrices act on row vectors; negating it
    // mirrors the world vertically.
    if (GetReflectionMode() != kReflectionNone)
        for (int k = 0; k < 4; ++k) view.m[1][k] = -view.m[1][k];
    // Row 3 is the translation. Clearing it keeps the sky independent of the camera's position,
    // and must come before the inversion.
    view.m[3][0] = view.m[3][1] = view.m[3][2] = 0.0f;
    ZUN::GMatrix inverse = ZUN::GMatrix::IDENTITY;
    D3DXMatrixInverse(&inverse, nullptr, &view);
    set(kParamInverseView, &inverse);
    set(kParamProjection, &device->GetTransform(ZUN::kTransformInverseProjection));

    ZUN::CRenderDeviceStateContext context(device);
    m_pMesh->Render(&context);
    return 1;
}

} // namespace RenderLib
