/*
 * Keeps a frame's log of render operations and the device state they run under. A call first
 * changes the state or appends an event to m_events, then fills in the bound targets' serials,
 * notes which textures are read or written, and ends by passing the event to Emit. Data too large
 * for an event goes into a list per kind, and the event holds a one-based index into it that its
 * getters resolve. BeginFrame empties the log and those lists together, while bindings and states
 * carry over. The rest is the arithmetic of the picture effects, the engine values copied for
 * passes and draws, and effect loading under a lock.
 */
#include "platform/render/RenderDevice.h"

#include <cmath>
#include <cstring>

#include "platform/engine/FileSystem.h"
#include "platform/engine/Log.h"
#include "platform/render/Effect.h"
#include "platform/render/IndexBuffer.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderStates.h"
#include "platform/render/VertexBuffer.h"

namespace ZUN {

static const LogContext s_effectLog("Render/Effects");

// Enough for a race frame; a frame that records more grows the log once and keeps it.
static constexpr size_t kInitialLogCapacity = 4096;

CRenderDevice::CRenderDevice(uint32_t displayWidth, uint32_t displayHeight)
{
    m_events.reserve(kInitialLogCapacity);
    for (auto& kind : m_states)
        for (uint32_t& s : kind) s = 0;
    // Every colour channel is written until a caller masks some off (0 writes none).
    m_states[RenderStates::kPixelTest][RenderStates::kColourWrite] = 0xF;
    // Identity, so that a draw made before the first SetTransform records matrices that change
    // nothing.
    for (GMatrix& m : m_transforms) m = GMatrix::IDENTITY;
    m_params.displayWidth = displayWidth;
    m_params.displayHeight = displayHeight;
    auto* display = static_cast<CTexture2D*>(CTextureManager::Create(kClassTexture2D));
    display->Create(displayWidth, displayHeight, 1, kFormatColor, 0, 1, kUsageRenderTarget, 0, 0);
    m_pDisplay = display;
    auto* depth = static_cast<CDepthBuffer*>(CTextureManager::Create(kClassDepthBuffer));
    depth->Create(displayWidth, displayHeight, kUsageSceneDepth, kFormatDepthStencil, 0, this);
    m_pDepthStencil = depth;
    m_viewport.Width = displayWidth;
    m_viewport.Height = displayHeight;
}

CRenderDevice::~CRenderDevice()
{
    ZUN_CHECK(m_openStateContexts == 0 && m_openTargetContexts == 0, "CRenderDevice::~CRenderDevice",
              "a context is still open");
    // Each slot is emptied through AssignRef, not merely forgotten, so that the references the
    // device took while binding are given up with it.
    for (ITexture*& t : m_colour) AssignRef<ITexture>(t, nullptr);
    AssignRef<ITexture>(m_pDepth, nullptr);
    for (ITexture*& t : m_stages) AssignRef<ITexture>(t, nullptr);
    AssignRef<ITexture>(m_pShadowMap, nullptr);
    AssignRef<ITexture>(m_pHeightMap, nullptr);
    AssignRef<ITexture>(m_pReflectionMap, nullptr);
    for (Object*& l : m_lights) AssignRef(l, static_cast<Object*>(nullptr));
    AssignRef<ITexture>(m_pDisplay, nullptr);
    AssignRef<ITexture>(m_pDepthStencil, nullptr);
    ReleaseBufferDrawing();
}

// The log and the side lists must be emptied together: events hold indices into the lists, so
// clearing a list alone would leave events naming entries that are gone. Whatever a getter
// returned for an event of the last frame ends here too.
void CRenderDevice::BeginFrame()
{
    m_events.clear();
    m_bufferDraws.clear();
    m_quads.clear();
    m_passes.clear();
    m_grades.clear();
    m_vignettes.clear();
    m_rains.clear();
    m_lensDropSets.clear();
    m_lensDrops.clear();
    m_lensDropCorners.clear();
    m_flares.clear();
    m_flareSprites.clear();
    m_motionBlurs.clear();
    m_hazes.clear();
    m_blooms.clear();
    m_occlusions.clear();
    m_particleSets.clear();
    m_particles.clear();
    m_passValues.clear();
    // It is an index into the log just emptied, so a pass left open would otherwise point at an
    // unrelated event.
    m_passEvent = -1;
    // Event indices start again each frame, so textures note their reads and writes with the frame
    // number beside the index.
    ++m_frame;
}

// The stored index is one-based, with 0 for no record. Several kinds share m_iBufferDraw and each
// indexes its own list, so the kind must be tested first: 3 means m_bufferDraws[2] on a draw but
// m_rains[2] on a rain event. Where there is no match the caller gets an empty static record,
// never null.
const SBufferDraw& RenderEvent::GetBufferDraw() const
{
    static const SBufferDraw kNone;
    return m_iBufferDraw && m_pOwner && kind == RenderEventKind::kDraw ? m_pOwner->m_bufferDraws[m_iBufferDraw - 1]
                                                                      : kNone;
}

// Quads have an index of their own, so no test of the kind is needed, and a draw can be told to be
// a quad or a buffer draw by which index is set.
const SUserQuad& RenderEvent::GetQuad() const
{
    static const SUserQuad kNone;
    return m_iQuad && m_pOwner ? m_pOwner->m_quads[m_iQuad - 1] : kNone;
}

const SPassRecord& RenderEvent::GetPass() const
{
    static const SPassRecord kNone;
    return m_iBufferDraw && m_pOwner && kind == RenderEventKind::kPassBegin ? m_pOwner->m_passes[m_iBufferDraw - 1]
                                                                            : kNone;
}

// HasGrade stands where the other getters compare the kind. Without a grade the index must not be
// followed.
const SColourGrade& RenderEvent::GetGrade() const
{
    static const SColourGrade kNone;
    return HasGrade() && m_pOwner ? m_pOwner->m_grades[m_iBufferDraw - 1] : kNone;
}

const SVignette& RenderEvent::GetVignette() const
{
    static const SVignette kNone;
    return m_iBufferDraw && m_pOwner && kind == RenderEventKind::kVignette ? m_pOwner->m_vignettes[m_iBufferDraw - 1]
                                                                           : kNone;
}

const SRain& RenderEvent::GetRain() const
{
    static const SRain kNone;
    return m_iBufferDraw && m_pOwner && kind == RenderEventKind::kRain ? m_pOwner->m_rains[m_iBufferDraw - 1] : kNone;
}

const SLensDrops& RenderEvent::GetLensDrops() const
{
    static const SLensDrops kNone;
    return m_iBufferDraw && m_pOwner && kind == RenderEventKind::kLensDrops ? m_pOwner->m_lensDropSets[m_iBufferDraw - 1]
                                                                            : kNone;
}

// The drops of all sets lie in one list, and a set holds its first position and count. With first
// 10 and count 4, i = 3 gives entry 13 and i = 4 gives null. The owner is followed only when i is
// below the count, which relies on the empty set having a count of 0.
const SLensDrop* RenderEvent::GetLensDrop(uint32_t i) const
{
    const SLensDrops& set = GetLensDrops();
    return i < set.count ? &m_pOwner->m_lensDrops[set.first + i] : nullptr;
}

const SLensDropCorner* RenderEvent::GetLensDropCorner(uint32_t i) const
{
    const SLensDrops& set = GetLensDrops();
    return i < set.cornerCount ? &m_pOwner->m_lensDropCorners[set.firstCorner + i] : nullptr;
}

const SFlare& RenderEvent::GetFlare() const
{
    static const SFlare kNone;
    return m_iBufferDraw && m_pOwner && kind == RenderEventKind::kFlare ? m_pOwner->m_flares[m_iBufferDraw - 1] : kNone;
}

const SFlareSprite* RenderEvent::GetFlareSprite(uint32_t i) const
{
    const SFlare& flare = GetFlare();
    return i < flare.count ? &m_pOwner->m_flareSprites[flare.first + i] : nullptr;
}

const SMotionBlur& RenderEvent::GetMotionBlur() const
{
    static const SMotionBlur kNone;
    return m_iBufferDraw && m_pOwner && kind == RenderEventKind::kMotionBlur ? m_pOwner->m_motionBlurs[m_iBufferDraw - 1]
                                                                             : kNone;
}

const SHaze& RenderEvent::GetHaze() const
{
    static const SHaze kNone;
    return m_iBufferDraw && m_pOwner && kind == RenderEventKind::kHaze ? m_pOwner->m_hazes[m_iBufferDraw - 1] : kNone;
}

const SBloom& RenderEvent::GetBloom() const
{
    static const SBloom kNone;
    return m_iBufferDraw && m_pOwner && kind == RenderEventKind::kBloom ? m_pOwner->m_blooms[m_iBufferDraw - 1] : kNone;
}

const SAmbientOcclusion& RenderEvent::GetAmbientOcclusion() const
{
    static const SAmbientOcclusion kNone;
    return m_iBufferDraw && m_pOwner && kind == RenderEventKind::kAmbientOcclusion
               ? m_pOwner->m_occlusions[m_iBufferDraw - 1]
               : kNone;
}

// The scale goes straight from 1 at the eye to farScale at farDistance and stays there beyond it.
// With farScale 0.5 and farDistance 100, a distance of 50 gives 0.75. When farDistance is not
// above 0 the whole farScale holds everywhere, which also avoids the division.
float SAmbientOcclusion::ScaleAt(float distance) const
{
    const float along = farDistance > 0.0f ? std::fmin(std::fmax(distance / farDistance, 0.0f), 1.0f) : 1.0f;
    return 1.0f + (farScale - 1.0f) * along;
}

// The light left after occlusion, 1 being unoccluded. It is kept between 1 - maxAperture and 1,
// and the darkening then weakens with distance. With multiplier 1, adder 0, maxAperture 0.8 and
// hidden 0.5, lit is 0.5; at distance 10 with distanceFade 0.1 the darkening is halved, giving
// 0.75.
float SAmbientOcclusion::TermAt(float hidden, float distance) const
{
    const float lit = std::fmin(std::fmax(multiplier * (1.0f - hidden) + adder, 1.0f - maxAperture), 1.0f);
    return 1.0f - (1.0f - lit) / (1.0f + distanceFade * std::fmax(distance, 0.0f));
}

namespace {
// Both comparisons fail for a NaN, which therefore comes back unchanged.
float Clamp01(float x) { return x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x; }
// 0 at a, 1 at b, straight between (a step at a when they meet).
float Ramp(float x, float a, float b) { return b > a ? Clamp01((x - a) / (b - a)) : (x >= a ? 1.0f : 0.0f); }
} // namespace

float SHaze::FarnessAt(float distance) const { return Ramp(distance, nearDistance, farDistance); }

// Haze grows in two straight stretches that meet at nearStrength, so there is no jump at
// nearDistance. With deadZone 10, near 50 at strength 0.2 and far 250 at strength 0.8, a distance
// of 30 gives 0.1, 150 gives 0.5 and anything past 250 stays at 0.8.
float SHaze::ShareAt(float distance, float height) const
{
    // Written as a negation so that a distance that is NaN also yields no haze.
    if (!(distance > deadZone)) return 0.0f;
    float share = distance < nearDistance ? nearStrength * Ramp(distance, deadZone, nearDistance)
                                          : nearStrength + (farStrength - nearStrength) * FarnessAt(distance);
    // Height thins the haze above the horizon level, which is either absolute or relative to the
    // eye. With falloff 40, a point 30 above that level keeps a quarter of its share and one 40
    // above keeps none; at or below the level nothing is taken off.
    if (falloff > 0.0f) {
        const float above = height - (absoluteHorizon ? horizon : eye.y + horizon);
        share *= 1.0f - Clamp01(above / falloff);
    }
    return Clamp01(share);
}

float SRain::FlashShare() const { return Clamp01(lightning + lightningAmbient); }

// How much of a pixel feeds the glow. The weights sum to 1, so white gives a luminance equal to
// preMultiplier. With start 0.6 and gamma 2, a luminance of 0.8 is half way over the threshold and
// yields 0.25.
float SBloom::ShareOf(float r, float g, float b) const
{
    const float luminance = preMultiplier * (0.299f * r + 0.587f * g + 0.114f * b);
    // A start of 1 or more lets nothing through, which also keeps the divisor below above zero.
    // The negated tests send NaN the same way.
    if (!(luminance > start) || !(start < 1.0f)) return 0.0f;
    const float over = Clamp01((luminance - start) / (1.0f - start));
    // The exponent is held at 0.01 or more, since a zero one would turn every pixel over the
    // threshold, however slightly, into a full share.
    return Clamp01(std::pow(over, gamma > 0.01f ? gamma : 0.01f));
}

// The step in texture coordinates from where a point was in the previous view to where it is now,
// times multiplier and no longer than maxStep.
GVector2 SMotionBlur::StepAt(float u, float v, float depth) const
{
    // The pixel in clip space (y up), then where the previous view put the same point.
    const float x = 2.0f * u - 1.0f, y = 1.0f - 2.0f * v;
    // Points are row vectors, so the translation sits in elements 12 to 15 and each output
    // component takes every fourth element.
    const float* m = &toPrevious.m[0][0];
    const float px = x * m[0] + y * m[4] + depth * m[8] + m[12];
    const float py = x * m[1] + y * m[5] + depth * m[9] + m[13];
    const float pw = x * m[3] + y * m[7] + depth * m[11] + m[15];
    // A point on or behind the previous eye has no usable position there; dividing by its w would
    // mirror it or blow it up, so it gets no blur.
    if (!(pw > 1e-6f)) return GVector2{0.0f, 0.0f};
    const float previousU = 0.5f * (px / pw + 1.0f), previousV = 0.5f * (1.0f - py / pw);
    float su = (u - previousU) * multiplier, sv = (v - previousV) * multiplier;
    const float length = std::sqrt(su * su + sv * sv);
    // The step is shortened along its own direction. A step of (0.06, 0.08) is 0.1 long, and with
    // maxStep 0.05 it becomes (0.03, 0.04). A maxStep that is not positive scales the step to
    // zero.
    if (!(length <= maxStep)) {
        const float scale = length > 0.0f && maxStep > 0.0f ? maxStep / length : 0.0f;
        su *= scale;
        sv *= scale;
    }
    return GVector2{su, sv};
}

// Samples the corners, edge middles and centre at depth 1 and keeps the longest step. The steps
// come from StepAt, so multiplier and maxStep are already in the result. Nearer points can move
// further than this estimate says.
float SMotionBlur::LongestStep() const
{
    float longest = 0.0f;
    for (const float u : {0.0f, 0.5f, 1.0f})
        for (const float v : {0.0f, 0.5f, 1.0f}) {
            const GVector2 s = StepAt(u, v, 1.0f);
            const float length = std::sqrt(s.x * s.x + s.y * s.y);
            if (length > longest) longest = length;
        }
    return longest;
}

// Undoes the current view-projection, then applies the previous one; with row vectors the inverse
// must stand on the left. For a current matrix that cannot be inverted the identity is returned,
// under which StepAt finds the previous position equal to the present one: u = 0.75 becomes x =
// 0.5 and returns to 0.75, so nothing is blurred.
GMatrix SMotionBlur::Reprojection(const GMatrix& current, const GMatrix& previous)
{
    GMatrix inverse, out;
    if (!D3DXMatrixInverse(&inverse, nullptr, &current)) return GMatrix::IDENTITY;
    D3DXMatrixMultiply(&out, &inverse, &previous);
    return out;
}

// The vignette's cover at a point, 0 for none and 1 for full. Both shapes reduce the point to a
// distance from the border and put it through the same band.
float SVignette::CoverAt(float u, float v) const
{
    const auto band = [this](float b, float width) {
        if (!(width > 0.0f)) return 0.0f;
        // Cover is full up to start and fades to nothing at start + width. With start 0.1 and
        // width 0.2, a distance of 0.05 gives 1, 0.2 gives 0.5 and 0.3 gives 0.
        const float cover = (start + width - b) / width;
        return cover < 0.0f ? 0.0f : cover > 1.0f ? 1.0f : cover;
    };
    // The round shape measures from the centre: the root is 0 there and 1 in a corner, so the
    // distance passed to the band is 1 in the middle and 0 in the corners. The middle of an edge
    // still has about 0.29, so the corners are covered first.
    if (!rectangular) {
        const float x = 2.0f * u - 1.0f, y = 2.0f * v - 1.0f;
        return band(1.0f - std::sqrt((x * x + y * y) * 0.5f), extent);
    }
    // The widths are in the order u = 0, u = 1, v = 0, v = 1. The greatest cover is taken and not
    // the sum, so a corner where two bands cross is no more covered than the stronger of them.
    const float covers[4] = {band(u, edges[0]), band(1.0f - u, edges[1]), band(v, edges[2]), band(1.0f - v, edges[3])};
    float cover = 0.0f;
    for (float c : covers) cover = c > cover ? c : cover;
    return cover;
}

bool SVignette::CoversNothing() const
{
    if (colour.a == 0) return true;
    // A band of no width, or one whose cover has faded out by the border, covers nothing.
    const auto none = [this](float width) { return !(width > 0.0f) || !(start + width > 0.0f); };
    if (!rectangular) return none(extent);
    for (float width : edges)
        if (!none(width)) return false;
    return true;
}

// The reference points into the log, and a further Record may move the log's storage. Finish
// filling and emitting one event before recording the next.
RenderEvent& CRenderDevice::Record(RenderEventKind kind)
{
    RenderEvent& e = m_events.emplace_back();
    e.kind = kind;
    return e;
}

// Events keep serials and not pointers, with 0 for an empty slot, so a log entry holds no texture
// alive.
void CRenderDevice::FillBound(RenderEvent& e) const
{
    for (uint32_t i = 0; i < 4; ++i) e.targets[i] = m_colour[i] ? m_colour[i]->GetSerial() : 0;
    e.count = m_boundCount;
    e.depth = m_pDepth ? m_pDepth->GetSerial() : 0;
}

// Must run after Record, since the write is noted at the index of the last event. Called earlier
// it would credit the write to the operation before.
void CRenderDevice::NoteBoundWritten()
{
    int64_t at = LastEventIndex();
    for (uint32_t i = 0; i < m_boundCount && i < 4; ++i)
        if (m_colour[i]) m_colour[i]->NoteWrite(m_frame, at);
    if (m_pDepth) m_pDepth->NoteWrite(m_frame, at);
}

// Scenes do not nest: a second begin, or an end with none open, returns 0 and leaves the log
// untouched.
int CRenderDevice::BeginScene(const char* name)
{
    if (m_bInScene) return 0;
    m_bInScene = true;
    RenderEvent& e = Record(RenderEventKind::kBeginScene);
    e.name = name;
    Emit(e);
    return 1;
}

int CRenderDevice::EndScene()
{
    if (!m_bInScene) return 0;
    m_bInScene = false;
    Emit(Record(RenderEventKind::kEndScene));
    return 1;
}

// Every bound target and the depth count as written whichever flags are set; the flags are kept in
// the event for whoever carries out the clear.
int CRenderDevice::ClearRenderTarget(uint32_t flags, GColor colour, float z, uint32_t stencil)
{
    RenderEvent& e = Record(RenderEventKind::kClear);
    FillBound(e);
    e.flags = flags;
    e.colour = colour;
    e.z = z;
    e.stencil = stencil;
    NoteBoundWritten();
    Emit(e);
    return 1;
}

int CRenderDevice::Resolve(uint32_t mask)
{
    RenderEvent& e = Record(RenderEventKind::kResolve);
    FillBound(e);
    e.flags = mask;
    NoteBoundWritten();
    Emit(e);
    return 1;
}

int CRenderDevice::SetViewport(const SViewport& viewport)
{
    // State is changed before the event is emitted, because a backend reads the device's state as
    // it stands at that event. The other setters keep the same order.
    m_viewport = viewport;
    RenderEvent& e = Record(RenderEventKind::kViewport);
    e.viewport = viewport;
    Emit(e);
    return 1;
}

int CRenderDevice::SetTransform(uint32_t type, const GMatrix& matrix)
{
    // The 2D matrix lives in a member of its own, so it is handled before the range test on the
    // array. In both branches the event names only the type; the matrix itself is read back
    // through GetTransform.
    if (type == kTransformScreen2d) {
        m_screen2d = matrix;
        RenderEvent& e = Record(RenderEventKind::kTransform);
        e.flags = type;
        Emit(e);
        return 1;
    }
    if (type >= kTransformCount) return 0;
    m_transforms[type] = matrix;
    RenderEvent& e = Record(RenderEventKind::kTransform);
    e.flags = type;
    Emit(e);
    return 1;
}

const GMatrix& CRenderDevice::GetTransform(uint32_t type) const
{
    if (type == kTransformScreen2d) return m_screen2d;
    // Worked out afresh on every call from the current projection into one shared member, so a
    // reference kept from an earlier call changes with the next one. Copy the matrix if it has to
    // last. A projection without an inverse gives the identity.
    if (type == kTransformInverseProjection) {
        if (!D3DXMatrixInverse(&m_inverseProjection, nullptr, &m_transforms[kTransformProjection]))
            m_inverseProjection = GMatrix::IDENTITY;
        return m_inverseProjection;
    }
    // A type out of range reads slot 0 instead of running past the array.
    return m_transforms[type < kTransformCount ? type : 0];
}

// A null light empties the slot, and WriteEngineValue then writes zeros for it.
int CRenderDevice::SetLight(uint32_t index, Object* light)
{
    if (index >= kMaxLights) return 0;
    AssignRef(m_lights[index], light);
    RenderEvent& e = Record(RenderEventKind::kLight);
    e.flags = index;
    Emit(e);
    return 1;
}

void CRenderDevice::SetGlobalTextureLODBias(float bias)
{
    m_lodBias = bias;
    RenderEvent& e = Record(RenderEventKind::kGlobal);
    e.flags = kGlobalLodBias;
    Emit(e);
}

void CRenderDevice::SetShadowMap(ITexture* texture)
{
    AssignRef(m_pShadowMap, texture);
    RenderEvent& e = Record(RenderEventKind::kGlobal);
    e.flags = kGlobalShadowMap;
    e.source = texture ? texture->GetSerial() : 0;
    Emit(e, texture);
}

void CRenderDevice::SetShadowCasting(bool on)
{
    m_bCastingShadows = on;
    RenderEvent& e = Record(RenderEventKind::kGlobal);
    e.flags = kGlobalShadowCasting;
    e.value = on ? 1u : 0u;
    Emit(e);
}

void CRenderDevice::SetDynamicReflectionMap(ITexture* texture)
{
    AssignRef(m_pReflectionMap, texture);
    RenderEvent& e = Record(RenderEventKind::kGlobal);
    e.flags = kGlobalReflectionMap;
    e.source = texture ? texture->GetSerial() : 0;
    Emit(e, texture);
}

void CRenderDevice::SetGlobalAmbient(const GVector4& ambient)
{
    m_ambient = ambient;
    RenderEvent& e = Record(RenderEventKind::kGlobal);
    e.flags = kGlobalAmbient;
    Emit(e);
}

void CRenderDevice::SetLightProbes(const GVector4* coefficients, uint32_t count, float scale)
{
    // More coefficients than the store holds are cut off. Entries past a smaller new count keep
    // their old values, so readers must go by m_probeCount, as WriteEngineValue does.
    if (count > kMaxLightProbes) count = kMaxLightProbes;
    for (uint32_t i = 0; i < count; ++i) m_probes[i] = coefficients[i];
    m_probeCount = count;
    m_probeScale = scale;
    RenderEvent& e = Record(RenderEventKind::kGlobal);
    e.flags = kGlobalLightProbes;
    Emit(e);
}

void CRenderDevice::SetTimes(float totalTime, float elapsedTime)
{
    m_totalTime = totalTime;
    m_elapsedTime = elapsedTime;
    RenderEvent& e = Record(RenderEventKind::kGlobal);
    e.flags = kGlobalTimes;
    Emit(e);
}

void CRenderDevice::SetClearColor(GColor colour)
{
    m_clearColor = colour;
    RenderEvent& e = Record(RenderEventKind::kGlobal);
    e.flags = kGlobalClearColor;
    e.colour = colour;
    Emit(e);
}

void CRenderDevice::SetEngineParameter(uint32_t slot, const GVector4& value)
{
    // A slot out of range is dropped without an event, and GetEngineParameter answers such a slot
    // with a default vector.
    if (slot >= kMaxEngineParameters) return;
    m_engineParameters[slot] = value;
    RenderEvent& e = Record(RenderEventKind::kGlobal);
    e.flags = kGlobalEngineParameter;
    e.value = slot;
    Emit(e);
}

GVector4 CRenderDevice::GetEngineParameter(uint32_t slot) const
{
    return slot < kMaxEngineParameters ? m_engineParameters[slot] : GVector4{};
}

// The value is stored whether or not it is recorded. With record false neither the log nor the
// backend gets an event, so the change is seen only by whoever reads the state later.
void CRenderDevice::SetRenderStateRaw(uint32_t kind, uint32_t state, uint32_t value, bool record)
{
    if (kind >= kStateKinds || state >= kMaxRenderStates) return;
    m_states[kind][state] = value;
    if (!record) return;
    RenderEvent& e = Record(RenderEventKind::kState);
    e.stateKind = kind;
    e.flags = state;
    e.value = value;
    Emit(e);
}

// Binding leaves no event; a draw names what stage 0 holds when it is recorded.
int CRenderDevice::SetTexture(uint32_t stage, ITexture* texture)
{
    if (stage >= kMaxTextureStages) return 0;
    AssignRef(m_stages[stage], texture);
    return 1;
}

int CRenderDevice::DrawUserQuad(const SUserQuad& quad)
{
    RenderEvent& e = Record(RenderEventKind::kDraw);
    FillBound(e);
    // Two triangles make the quad.
    e.value = 2;
    e.source = m_stages[0] ? m_stages[0]->GetSerial() : 0;
    SUserQuad& q = m_quads.emplace_back(quad);
    // The stored copy takes the state and the pass in force now, over whatever the caller had in
    // those fields, so later changes do not reach it.
    q.colourWrite = m_states[1][0];
    q.passEvent = m_passEvent;
    e.m_pOwner = this;
    // The size after appending is the one-based index: the first quad gets 1, and 0 stays free to
    // mean none.
    e.m_iQuad = uint32_t(m_quads.size());
    const int64_t at = LastEventIndex();
    if (m_stages[0]) m_stages[0]->NoteRead(m_frame, at);
    NoteBoundWritten();
    Emit(e, m_stages[0]);
    return 1;
}

// Only the primitive count is recorded. The vertex and index memory is tested for null but never
// read or kept, so the caller may reuse it at once.
int CRenderDevice::DrawIndexedPrimitiveUP(uint32_t, uint32_t, uint32_t vertexCount, uint32_t primitiveCount,
                                          const void* indices, uint32_t, const void* vertices, uint32_t)
{
    if (!indices || !vertices || vertexCount == 0) return 0;
    RenderEvent& e = Record(RenderEventKind::kDraw);
    FillBound(e);
    e.value = primitiveCount;
    e.source = m_stages[0] ? m_stages[0]->GetSerial() : 0;
    int64_t at = LastEventIndex();
    // Any bound stage may be sampled by such a draw, so all of them are noted as read and not just
    // stage 0.
    for (ITexture* t : m_stages)
        if (t) t->NoteRead(m_frame, at);
    NoteBoundWritten();
    Emit(e, m_stages[0]);
    return 1;
}

int CRenderDevice::RecordBlit(ITexture* source, const SColourGrade* grade)
{
    if (!source) return 0;
    RenderEvent& e = Record(RenderEventKind::kBlit);
    FillBound(e);
    e.source = source->GetSerial();
    source->NoteRead(m_frame, LastEventIndex());
    // The grade is optional. Its first table is also named in the event itself, while the complete
    // set stays in the stored copy; every table present is noted as read.
    if (grade) {
        m_grades.push_back(*grade);
        e.m_pOwner = this;
        e.m_iBufferDraw = uint32_t(m_grades.size());
        if (ITexture* first = grade->tables[0]) {
            e.value = first->GetSerial();
            e.subject = first;
        }
        for (ITexture* table : grade->tables)
            if (table) table->NoteRead(m_frame, LastEventIndex());
        if (grade->HasRadialGlow()) grade->radialGlow->NoteRead(m_frame, LastEventIndex());
    }
    NoteBoundWritten();
    Emit(e, source);
    return 1;
}

int CRenderDevice::RecordRain(const SRain& rain, ITexture* sceneDepth)
{
    RenderEvent& e = Record(RenderEventKind::kRain);
    FillBound(e);
    // The mist reads the scene's depth; without it none is laid.
    e.value = sceneDepth ? sceneDepth->GetSerial() : 0u;
    if (sceneDepth) sceneDepth->NoteRead(m_frame, LastEventIndex());
    m_rains.push_back(rain);
    e.m_pOwner = this;
    e.m_iBufferDraw = uint32_t(m_rains.size());
    NoteBoundWritten();
    Emit(e, sceneDepth);
    return 1;
}

int CRenderDevice::RecordLensDrops(int kind, float fade, const SLensDrop* drops, uint32_t count,
                                   const SLensWiperQuad* wipers, uint32_t wiperCount, const SLensDropCorner* corners,
                                   uint32_t cornerCount, float refraction)
{
    if (!drops || count == 0) return 0;
    // The glass's whole triangles whose corners are numbers, as many as a set keeps; given a
    // glass of which none is left, the drops lie nowhere.
    const auto finiteCorner = [](const SLensDropCorner& c) {
        return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(c.w) &&
               std::isfinite(c.u) && std::isfinite(c.v);
    };
    const uint32_t firstCorner = uint32_t(m_lensDropCorners.size());
    uint32_t kept = 0;
    // Walks whole triangles and leaves out a triangle when any corner is not finite, so the kept
    // corners still group in threes. With cornerCount 8 the loop takes t = 0 and t = 3 and ignores
    // the last two corners.
    for (uint32_t t = 0; corners && t + 3 <= cornerCount && kept + 3 <= SLensDrops::kMaxCorners; t += 3) {
        if (!finiteCorner(corners[t]) || !finiteCorner(corners[t + 1]) || !finiteCorner(corners[t + 2])) continue;
        m_lensDropCorners.insert(m_lensDropCorners.end(), corners + t, corners + t + 3);
        kept += 3;
    }
    // Decided before Record, so a refused set leaves no event. With nothing kept, nothing was
    // appended to the corner list either, and there is nothing to undo.
    if (corners && cornerCount && kept == 0) return 0;
    RenderEvent& e = Record(RenderEventKind::kLensDrops);
    FillBound(e);
    SLensDrops set;
    // A kind other than 2 is taken as 1. A fade that is not finite counts as 1, and refraction
    // applies to kind 1 alone; a NaN fails the test against 0 and gives none.
    set.kind = kind == 2 ? 2 : 1;
    set.fade = std::isfinite(fade) ? std::fmax(0.0f, std::fmin(1.0f, fade)) : 1.0f;
    set.refraction = set.kind == 1 && refraction > 0.0f ? std::fmin(1.0f, refraction) : 0.0f;
    set.first = uint32_t(m_lensDrops.size());
    set.count = count;
    set.firstCorner = firstCorner;
    set.cornerCount = kept;
    // Wiper quads with a coordinate that is not finite are left out and the later ones move up, so
    // wipers[0] to wipers[wiperCount - 1] are all filled. Those beyond kMaxWipers are ignored.
    for (uint32_t w = 0; wipers && w < wiperCount && set.wiperCount < SLensDrops::kMaxWipers; ++w) {
        bool finite = true;
        for (int k = 0; k < 4; ++k) finite = finite && std::isfinite(wipers[w].x[k]) && std::isfinite(wipers[w].y[k]);
        if (finite) set.wipers[set.wiperCount++] = wipers[w];
    }
    m_lensDrops.insert(m_lensDrops.end(), drops, drops + count);
    m_lensDropSets.push_back(set);
    e.value = count;
    e.m_pOwner = this;
    e.m_iBufferDraw = uint32_t(m_lensDropSets.size());
    NoteBoundWritten();
    Emit(e);
    return 1;
}

// Returns 0, with no event, only when there are no sprites, no glow radius, no depth to measure
// against and no glow target.
int CRenderDevice::RecordFlare(const SFlare& flare, const SFlareSprite* sprites, uint32_t count)
{
    // A flare with nothing to show is still laid while it measures its sun.
    if ((!sprites || count == 0) && !(flare.glow.radius > 0.0f) && !flare.depth && !flare.glowTarget) return 0;
    if (flare.glowTarget) {
        // The glow alone into its own picture: the bound target is neither read nor written.
        RenderEvent& e = Record(RenderEventKind::kFlare);
        FillBound(e);
        // The copy drops the sprites and the depth, so whoever reads the record finds only the
        // glow to draw. The write is noted on glowTarget, and NoteBoundWritten is left out on
        // purpose: the bound target's content is unchanged.
        SFlare kept = flare;
        kept.first = uint32_t(m_flareSprites.size());
        kept.count = 0;
        kept.depth = nullptr;
        m_flares.push_back(kept);
        e.value = 0;
        e.source = 0;
        flare.glowTarget->NoteWrite(m_frame, LastEventIndex());
        e.m_pOwner = this;
        e.m_iBufferDraw = uint32_t(m_flares.size());
        Emit(e, nullptr);
        return 1;
    }
    // A count passed with null sprites must not reach the insert below or the record.
    if (!sprites) count = 0;
    RenderEvent& e = Record(RenderEventKind::kFlare);
    FillBound(e);
    SFlare kept = flare;
    kept.first = uint32_t(m_flareSprites.size());
    kept.count = count;
    if (count) m_flareSprites.insert(m_flareSprites.end(), sprites, sprites + count);
    m_flares.push_back(kept);
    e.value = count;
    e.source = flare.depth ? flare.depth->GetSerial() : 0u;
    if (flare.depth) flare.depth->NoteRead(m_frame, LastEventIndex());
    e.m_pOwner = this;
    e.m_iBufferDraw = uint32_t(m_flares.size());
    NoteBoundWritten();
    Emit(e, flare.depth);
    return 1;
}

int CRenderDevice::RecordVignette(const SVignette& vignette)
{
    RenderEvent& e = Record(RenderEventKind::kVignette);
    FillBound(e);
    e.colour = vignette.colour;
    m_vignettes.push_back(vignette);
    e.m_pOwner = this;
    e.m_iBufferDraw = uint32_t(m_vignettes.size());
    NoteBoundWritten();
    Emit(e);
    return 1;
}

// The source picture is required, but the depth may be missing. The event names the source in
// source and the depth in value, with 0 standing for no depth.
int CRenderDevice::RecordMotionBlur(ITexture* source, ITexture* depth, const SMotionBlur& blur)
{
    if (!source) return 0;
    RenderEvent& e = Record(RenderEventKind::kMotionBlur);
    FillBound(e);
    e.source = source->GetSerial();
    e.value = depth ? depth->GetSerial() : 0u;
    source->NoteRead(m_frame, LastEventIndex());
    if (depth) depth->NoteRead(m_frame, LastEventIndex());
    m_motionBlurs.push_back(blur);
    e.m_pOwner = this;
    e.m_iBufferDraw = uint32_t(m_motionBlurs.size());
    NoteBoundWritten();
    Emit(e, source);
    return 1;
}

int CRenderDevice::RecordHaze(ITexture* depth, const SHaze& haze)
{
    RenderEvent& e = Record(RenderEventKind::kHaze);
    FillBound(e);
    e.value = depth ? depth->GetSerial() : 0u;
    e.colour = haze.farColour;
    if (depth) depth->NoteRead(m_frame, LastEventIndex());
    m_hazes.push_back(haze);
    e.m_pOwner = this;
    e.m_iBufferDraw = uint32_t(m_hazes.size());
    NoteBoundWritten();
    Emit(e, depth);
    return 1;
}

int CRenderDevice::RecordAmbientOcclusion(ITexture* invertedDepth, const SAmbientOcclusion& occlusion)
{
    // Without the inverted depth there is nothing to work from, so no event is made. The random
    // normals are optional and leave a serial of 0 when absent.
    if (!invertedDepth) return 0;
    RenderEvent& e = Record(RenderEventKind::kAmbientOcclusion);
    FillBound(e);
    e.value = invertedDepth->GetSerial();
    e.source = occlusion.randomNormals ? occlusion.randomNormals->GetSerial() : 0u;
    invertedDepth->NoteRead(m_frame, LastEventIndex());
    if (occlusion.randomNormals) occlusion.randomNormals->NoteRead(m_frame, LastEventIndex());
    m_occlusions.push_back(occlusion);
    e.m_pOwner = this;
    e.m_iBufferDraw = uint32_t(m_occlusions.size());
    NoteBoundWritten();
    Emit(e, invertedDepth);
    return 1;
}

int CRenderDevice::RecordDepthInversion(ITexture* depth)
{
    RenderEvent& e = Record(RenderEventKind::kDepthInversion);
    FillBound(e);
    e.value = depth ? depth->GetSerial() : 0u;
    if (depth) depth->NoteRead(m_frame, LastEventIndex());
    NoteBoundWritten();
    Emit(e, depth);
    return 1;
}

// The picture is only read. The bound targets are listed in the event but not noted as written,
// since measuring draws nothing into them.
int CRenderDevice::RecordLuminanceMeasure(ITexture* picture)
{
    if (!picture) return 0;
    RenderEvent& e = Record(RenderEventKind::kLuminanceMeasure);
    FillBound(e);
    e.source = picture->GetSerial();
    picture->NoteRead(m_frame, LastEventIndex());
    Emit(e, picture);
    return 1;
}

int CRenderDevice::RecordBloom(ITexture* source, const SBloom& bloom)
{
    if (!source || !bloom.glow) return 0;
    RenderEvent& e = Record(RenderEventKind::kBloom);
    FillBound(e);
    e.source = source->GetSerial();
    e.value = bloom.glow->GetSerial();
    source->NoteRead(m_frame, LastEventIndex());
    // The glow, and the work texture if there is one, are written by the bloom itself; the source
    // is only read.
    bloom.glow->NoteWrite(m_frame, LastEventIndex());
    if (bloom.work) bloom.work->NoteWrite(m_frame, LastEventIndex());
    m_blooms.push_back(bloom);
    e.m_pOwner = this;
    e.m_iBufferDraw = uint32_t(m_blooms.size());
    // The bound target changes only when the glow is laid over it. Noting a write otherwise would
    // make its content look newer than it is.
    if (bloom.composite) NoteBoundWritten();
    Emit(e, source);
    return 1;
}

// How many indices a draw consumes: 4 triangles take 12 as a list and 6 as a strip. An empty strip
// must give 0 and not the 2 the sum would yield. Unknown types also give 0.
uint32_t CRenderDevice::IndicesOf(uint32_t primitiveType, uint32_t primitiveCount)
{
    switch (primitiveType) {
    case CMesh::kTriangleList: return primitiveCount * 3;
    case CMesh::kTriangleStrip: return primitiveCount ? primitiveCount + 2 : 0;
    case CMesh::kLineList: return primitiveCount * 2;
    case CMesh::kLineStrip: return primitiveCount ? primitiveCount + 1 : 0;
    default: return 0;
    }
}

int CRenderDevice::DrawIndexedPrimitive(uint32_t primitiveType, int32_t baseVertex, uint32_t minIndex,
                                        uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount)
{
    if (vertexCount == 0) return 0;
    RenderEvent& e = Record(RenderEventKind::kDraw);
    FillBound(e);
    e.value = primitiveCount;
    e.source = m_stages[0] ? m_stages[0]->GetSerial() : 0;
    // With no buffer on stream 0 there is nothing to describe, so the draw is logged with
    // kDrawNoBuffers and has no buffer record, yet it still counts as writing the targets.
    if (!m_streams[0].buffer) {
        e.flags = kDrawNoBuffers;
        NoteBoundWritten();
        Emit(e, m_stages[0]);
        return 1;
    }
    SBufferDraw& d = AddBufferDraw(e);
    d.primitiveType = primitiveType;
    // A negative base vertex wraps to a huge number here; the signed original is tested further
    // down, and the draw is then refused.
    d.firstVertex = static_cast<uint32_t>(baseVertex);
    d.vertexCount = vertexCount;
    d.minIndex = minIndex;
    d.startIndex = startIndex;
    d.indexCount = IndicesOf(primitiveType, primitiveCount);
    for (uint32_t i = 0; i < kMaxStreams; ++i) {
        const StreamSource& s = m_streams[i];
        SStreamBinding& b = d.streams[i];
        if (!s.buffer) continue;
        b.buffer = s.buffer;
        b.serial = s.buffer->GetSerial();
        b.offset = s.offset;
        // A stride of 0 in the binding means the buffer's own.
        b.stride = s.stride ? s.stride : s.buffer->GetStride();
        b.perInstance = s.buffer->IsPerInstance();
    }
    d.buffer = d.streams[0].serial;
    d.pBuffer = m_streams[0].buffer;
    d.pIndices = m_pIndices;
    d.indices = m_pIndices ? m_pIndices->GetSerial() : 0;
    d.indexSize = m_pIndices ? m_pIndices->GetIndexSize() : 0;
    d.declaration = m_pDeclaration;
    d.stride = m_pDeclaration ? m_pDeclaration->GetStride() : 0;
    d.passEvent = m_passEvent;
    // Engine values are copied again for each draw of a pass, because transforms, lights or the
    // skin palette may have changed since the pass began. This is done only if the pass had such
    // values at its start; the caller's own values are not repeated and stay with the pass record.
    if (m_passEvent >= 0) {
        const RenderEvent& begin = m_events[size_t(m_passEvent)];
        if (begin.m_iBufferDraw && m_passes[begin.m_iBufferDraw - 1].engineBytes) {
            d.engineOffset = uint32_t(m_passValues.size());
            d.engineBytes = AppendEngineValues(m_passes[begin.m_iBufferDraw - 1].pass);
        }
    }
    d.instanceStream = m_pInstanceBuffer;
    d.instances = m_instanceCount;
    d.shadowCaster = m_bCastingShadows;
    // The matrices in force now go into the record, so one pass can hold many draws with different
    // world matrices.
    d.world = m_transforms[kTransformWorld];
    d.view = m_transforms[kTransformView];
    d.projection = m_transforms[kTransformProjection];
    d.skinPalette = m_pSkinPalette;
    d.skinMatrices = m_pSkinPalette ? m_skinMatrices : 0;
    e.flags = m_pIndices ? uint32_t(kDrawIndexed) : 0u;
    ITexture* sampled = m_stages[0];
    if (IsBufferDraw()) sampled = FillDefault2dDraw(e, d);
    // A refused draw stays in the log, flagged and counted, so that it can be seen, but the
    // targets are not noted as written and the caller gets 0.
    if (baseVertex < 0 || !BufferDrawFits(d)) {
        e.flags |= kDrawRefused;
        ++m_refusedDraws;
        Emit(e);
        return 0;
    }
    NoteBoundWritten();
    Emit(e, sampled);
    return 1;
}

int CRenderDevice::SetInstanceBuffer(const IVertexBuffer* buffer, uint32_t offset, uint32_t instances, uint32_t indexRepeat)
{
    // Has to be worked out before the member is overwritten. Taking away a buffer when none was
    // set changes nothing and leaves no event.
    const bool record = buffer || m_pInstanceBuffer;
    m_pInstanceBuffer = buffer;
    m_instanceCount = buffer ? instances : 0;
    if (!record) return 1;
    RenderEvent& e = Record(RenderEventKind::kInstanceBuffer);
    e.subject = buffer;
    e.flags = offset;
    e.value = instances;
    e.count = indexRepeat;
    Emit(e);
    return 1;
}

// Only the pointer is kept. WriteEngineValue reads through it at later pass begins and draws, so
// the matrices must stay alive until another palette, or null, is set. As with the instance
// buffer, null over null is not recorded.
int CRenderDevice::SetSkinMatrixPalette(const GMatrix* palette, uint32_t count)
{
    const bool record = palette || m_pSkinPalette;
    m_pSkinPalette = palette;
    m_skinMatrices = palette ? count : 0;
    if (!record) return 1;
    RenderEvent& e = Record(RenderEventKind::kSkinPalette);
    e.subject = palette;
    e.value = count;
    Emit(e);
    return 1;
}

// The effect is told first that changes are pending, then the event is logged with the parameter
// set in its flags. A null effect is still logged.
static void UpdateParameters(CRenderDevice* device, CEffect* effect, eParameterSet which)
{
    if (effect) effect->MarkChangesPending();
    device->RecordEffectEvent(RenderEventKind::kParameters, effect, which);
}

void CRenderDevice::UpdateSharedParameters(CEffect* effect) { UpdateParameters(this, effect, kParametersShared); }
void CRenderDevice::UpdateMatrixParameters(CEffect* effect) { UpdateParameters(this, effect, kParametersMatrix); }
void CRenderDevice::UpdateInstanceParameters(CEffect* effect) { UpdateParameters(this, effect, kParametersInstance); }

void CRenderDevice::RecordEffectEvent(RenderEventKind kind, const void* subject, uint32_t value)
{
    RenderEvent& e = Record(kind);
    e.subject = subject;
    if (kind == RenderEventKind::kParameters) e.flags = value;
    else e.value = value;
    // Draws store this index to find their pass. The end of a technique closes the pass as well,
    // so a draw after it belongs to none even if no pass end was recorded.
    if (kind == RenderEventKind::kPassBegin) m_passEvent = LastEventIndex();
    else if (kind == RenderEventKind::kPassEnd || kind == RenderEventKind::kTechniqueEnd) m_passEvent = -1;
    // A pass begin is handed over once its record is complete (RecordPassBegin).
    if (!m_bRecordingPass) Emit(e);
}

void CRenderDevice::RecordPassBegin(const void* material, uint32_t pass, const SPassRecord& record,
                                    const void* values, uint32_t valueBytes)
{
    // Holds back the Emit inside RecordEffectEvent. Without it the backend would get the pass
    // twice, the first time without its record and values.
    m_bRecordingPass = true;
    RecordEffectEvent(RenderEventKind::kPassBegin, material, pass);
    m_bRecordingPass = false;
    RenderEvent& e = m_events.back();
    SPassRecord& r = m_passes.emplace_back(record);
    // Two runs of bytes follow each other in the shared store: the caller's values, then the
    // engine's. If 100 bytes are already there and the caller gives 48, valueOffset is 100 and
    // engineOffset 148. Each offset must be taken just before its own bytes are appended.
    r.valueOffset = uint32_t(m_passValues.size());
    r.valueBytes = values ? valueBytes : 0;
    if (values && valueBytes)
        m_passValues.insert(m_passValues.end(), static_cast<const uint8_t*>(values),
                            static_cast<const uint8_t*>(values) + valueBytes);
    r.engineOffset = uint32_t(m_passValues.size());
    r.engineBytes = AppendEngineValues(record.pass);
    e.m_pOwner = this;
    e.m_iBufferDraw = uint32_t(m_passes.size());
    const int64_t at = LastEventIndex();
    // The record knows its textures by serial only, so the bound stages are searched for the
    // objects to note the read on. A texture named by the pass but bound to no stage gets no note.
    for (uint32_t i = 0; i < r.textureCount && i < SPassRecord::kMaxSamplers; ++i)
        for (ITexture* t : m_stages)
            if (t && t->GetSerial() == r.textures[i]) t->NoteRead(m_frame, at);
    Emit(e);
}

// Appends the engine's values for a pass in the order of its uniforms, without padding and leaving
// out those that come from elsewhere. A reader has to walk the uniforms in that same order to find
// a value. Returns the number of bytes added, 0 without a pass.
uint32_t CRenderDevice::AppendEngineValues(const void* passDesc)
{
    const auto* pass = static_cast<const CEffect::Pass*>(passDesc);
    if (!pass) return 0;
    const size_t start = m_passValues.size();
    for (const CEffect::Uniform& u : pass->uniforms) {
        if (u.source != CEffect::kFromEngine) continue;
        const size_t at = m_passValues.size();
        // Growing the store may move it, so the write address is formed from the offset
        // afterwards. New bytes are zero, so whatever WriteEngineValue leaves unwritten reads as
        // 0.
        m_passValues.resize(at + u.byteSize);
        WriteEngineValue(u.engine, u.count, m_passValues.data() + at);
    }
    return uint32_t(m_passValues.size() - start);
}

// A share of light an effect multiplies by: no number, or below none, is none; at most a million.
static float EngineLightShare(float v) { return std::isfinite(v) && v > 0.0f ? std::fmin(v, 1e6f) : 0.0f; }

static void PutMatrix(const GMatrix& m, uint8_t* out) { std::memcpy(out, &m.m[0][0], sizeof m.m); }

static void PutVector(float x, float y, float z, float w, uint8_t* out)
{
    const float v[4] = {x, y, z, w};
    std::memcpy(out, v, sizeof v);
}

// Writes one engine value as packed floats, 16 bytes a vector and 64 a matrix. It is not told the
// room at out, so the uniform's byteSize must cover what its count asks for: a palette of 3
// matrices writes 192 bytes.
void CRenderDevice::WriteEngineValue(eEngineValue value, uint32_t count, uint8_t* out) const
{
    const GMatrix& world = m_transforms[kTransformWorld];
    const GMatrix& view = m_transforms[kTransformView];
    const GMatrix& projection = m_transforms[kTransformProjection];
    GMatrix m;
    switch (value) {
    case eEngineValue::kWorld: PutMatrix(world, out); return;
    case eEngineValue::kView: PutMatrix(view, out); return;
    case eEngineValue::kProjection: PutMatrix(projection, out); return;
    case eEngineValue::kWorldView: PutMatrix(world * view, out); return;
    case eEngineValue::kViewProjection: PutMatrix(view * projection, out); return;
    // Row vectors again: the world matrix is applied first and so stands on the left.
    case eEngineValue::kWorldViewProjection: PutMatrix(world * view * projection, out); return;
    case eEngineValue::kInverseView:
        if (!D3DXMatrixInverse(&m, nullptr, &view)) m = GMatrix::IDENTITY;
        PutMatrix(m, out);
        return;
    // Matrices past the end of the palette, or all of them when none is set, are written as zeros,
    // so the shader never gets leftovers of an earlier draw.
    case eEngineValue::kSkinPalette:
        for (uint32_t i = 0; i < count; ++i) {
            if (m_pSkinPalette && i < m_skinMatrices) PutMatrix(m_pSkinPalette[i], out + 64 * i);
            else std::memset(out + 64 * i, 0, 64);
        }
        return;
    case eEngineValue::kAmbient: PutVector(m_ambient.x, m_ambient.y, m_ambient.z, m_ambient.w, out); return;
    case eEngineValue::kLightDirections:
    case eEngineValue::kLightColours:
        for (uint32_t i = 0; i < count; ++i) {
            // An index past the slots, an empty slot and an object that is not a CLight all end as
            // a zero vector. For directions, w tells the two apart: 1 for a light, 0 for none.
            const auto* light = i < kMaxLights ? dynamic_cast<const CLight*>(m_lights[i]) : nullptr;
            if (!light) {
                PutVector(0.0f, 0.0f, 0.0f, 0.0f, out + 16 * i);
            } else if (value == eEngineValue::kLightDirections) {
                const GVector3 d = light->GetDirection();
                PutVector(d.x, d.y, d.z, 1.0f, out + 16 * i);
            } else {
                const GColor c = light->GetColor();
                // Channels go from 0..255 to shares of 1 and are multiplied by the intensity, so
                // they may pass 1: red 128 at intensity 2 gives about 1.004. Alpha is converted
                // but not multiplied by the intensity.
                const float k = light->GetIntensity() / 255.0f;
                PutVector(c.r * k, c.g * k, c.b * k, c.a / 255.0f, out + 16 * i);
            }
        }
        return;
    case eEngineValue::kLightProbes:
        // Each coefficient times the probes' scale and their intensity scale, channel by channel.
        for (uint32_t i = 0; i < count; ++i) {
            // Entries beyond the probes that were set are zero. The fourth component takes the
            // set's scale but not the scale per channel.
            const GVector4 p = i < m_probeCount ? m_probes[i] * m_probeScale : GVector4{0.0f, 0.0f, 0.0f, 0.0f};
            PutVector(p.x * m_shProbesScale.x, p.y * m_shProbesScale.y, p.z * m_shProbesScale.z, p.w, out + 16 * i);
        }
        return;
    case eEngineValue::kTimes: {
        const float times[2] = {m_totalTime, m_elapsedTime};
        std::memcpy(out, times, sizeof times);
        return;
    }
    case eEngineValue::kShadowMapMatrix:
        // Where the shadow map in force lies over the world, cascade by cascade (all zero
        // without one; the first is the map's own placing however many were drawn).
        for (uint32_t i = 0; i < count; ++i)
            PutMatrix(i == 0 ? m_shadowShading.worldToMap
                             : i < m_shadowShading.drawnCascades ? m_shadowShading.drawn[i].worldToMap : GMatrix(),
                      out + 64 * i);
        return;
    case eEngineValue::kShadowMapShading:
        for (uint32_t i = 0; i < count; ++i) {
            // The first entry uses the map's own biases even when no cascades were drawn; later
            // entries are zero unless their cascade was.
            const bool first = i == 0, drawn = i < m_shadowShading.drawnCascades;
            PutVector(m_shadowShading.texelWidth, m_shadowShading.texelHeight,
                      first ? m_shadowShading.depthBias : drawn ? m_shadowShading.drawn[i].depthBias : 0.0f,
                      first ? m_shadowShading.slopeBias : drawn ? m_shadowShading.drawn[i].slopeBias : 0.0f,
                      out + 16 * i);
        }
        return;
    case eEngineValue::kShadowCascadeReach: {
        float reach[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // All reaches share one vector, hence the limit of four; a cascade that was not drawn
        // keeps a reach of 0.
        for (uint32_t i = 0; i < m_shadowShading.drawnCascades && i < 4; ++i) reach[i] = m_shadowShading.drawn[i].reach;
        PutVector(reach[0], reach[1], reach[2], reach[3], out);
        return;
    }
    case eEngineValue::kAmbientProbe:
        for (uint32_t i = 0; i < count && i < 6; ++i) {
            const GVector4& c = m_ambientProbe[i];
            PutVector(EngineLightShare(c.x), EngineLightShare(c.y), EngineLightShare(c.z), 0.0f, out + 16 * i);
        }
        return;
    case eEngineValue::kProbeScales:
        // The lights' scale for what the probes light; the probes' own times the set's scale.
        PutVector(EngineLightShare(m_shLightsScale.x), EngineLightShare(m_shLightsScale.y),
                  EngineLightShare(m_shLightsScale.z), 0.0f, out);
        // A second vector is written only if the uniform has room for it. The wet and water
        // surfaces follow the same rule.
        if (count > 1)
            PutVector(EngineLightShare(m_shProbesScale.x * m_probeScale), EngineLightShare(m_shProbesScale.y * m_probeScale),
                      EngineLightShare(m_shProbesScale.z * m_probeScale), 0.0f, out + 16);
        return;
    case eEngineValue::kShadowFading:
        // A fade over no distance, or over one that is no number, is none.
        PutVector(std::isfinite(m_shadowFading.x) ? m_shadowFading.x : 0.0f,
                  std::isfinite(m_shadowFading.y) && m_shadowFading.y > 0.0f ? m_shadowFading.y : 0.0f, 0.0f, 0.0f, out);
        return;
    case eEngineValue::kWetSurface: {
        const SWetSurface& w = m_wetSurface;
        PutVector(w.wetness, w.reflection, w.fresnelWeight, w.darkening, out);
        if (count > 1) PutVector(w.sky[0], w.sky[1], w.sky[2], 0.0f, out + 16);
        return;
    }
    case eEngineValue::kWaterSurface: {
        const SWaterSurface& w = m_waterSurface;
        PutVector(w.horizon[0], w.horizon[1], w.horizon[2], w.reflection, out);
        if (count > 1) PutVector(w.zenith[0], w.zenith[1], w.zenith[2], 0.0f, out + 16);
        return;
    }
    case eEngineValue::kHeightMapRect:
        PutVector(m_heightMapRect.x, m_heightMapRect.y, m_heightMapRect.z, m_heightMapRect.w, out);
        return;
    case eEngineValue::kHeightMapStartRange:
        PutVector(m_heightMapStartRange.x, m_heightMapStartRange.y, 0.0f, 0.0f, out);
        return;
    case eEngineValue::kHeightMapTesselUV:
        PutVector(m_heightMapTesselUV.x, m_heightMapTesselUV.y, m_heightMapTesselUV.z, m_heightMapTesselUV.w, out);
        return;
    case eEngineValue::kTargetSize: {
        // With no colour target bound the display's size is used. A target of 1280 by 720 gives
        // 1280, 720, 1/1280 and 1/720, the last two being the size of one pixel in texture
        // coordinates; a side of 0 gives 0 instead of a division by zero.
        const ITexture* target = m_boundCount && m_colour[0] ? m_colour[0] : m_pDisplay;
        const float w = float(target->GetWidth()), h = float(target->GetHeight());
        PutVector(w, h, w > 0.0f ? 1.0f / w : 0.0f, h > 0.0f ? 1.0f / h : 0.0f, out);
        return;
    }
    }
}

// Sets a state without an event and returns the one before it, so passing the answer to a second
// call puts the state back.
uint32_t CRenderDevice::ExchangeRenderState(uint32_t kind, uint32_t state, uint32_t value)
{
    const uint32_t old = GetRenderState(kind, state);
    SetRenderStateRaw(kind, state, value, false);
    return old;
}

int CRenderDevice::BindTargets(ITexture* const* colours, uint32_t count, ITexture* depth, bool record)
{
    if (count > 4) count = 4;
    // Slots past count are emptied, so no target of the previous binding lingers. m_boundCount is
    // the number asked for, null entries included.
    for (uint32_t i = 0; i < 4; ++i) AssignRef(m_colour[i], i < count ? colours[i] : nullptr);
    AssignRef(m_pDepth, depth);
    m_boundCount = count;
    // A binding put back without a record (a target context closing) reaches the backend all
    // the same, as an event outside the log.
    RenderEvent bind;
    bind.kind = RenderEventKind::kBind;
    // Both sides are existing objects, so e refers to the log entry or to the local event and
    // copies neither. An unrecorded binding therefore leaves the event indices as they were.
    RenderEvent& e = record ? Record(RenderEventKind::kBind) : bind;
    FillBound(e);
    Emit(e);
    return 1;
}

// Declaring a name again, in whatever case, replaces its techniques, so a file has one entry and
// LoadEffect finds the latest.
void CRenderDevice::DeclareEffect(std::string_view fileName, std::string_view techniques)
{
    std::lock_guard<std::mutex> hold(m_effectLock);
    for (auto& effect : m_effects)
        if (EqualsNoCaseAscii(effect.first, fileName)) {
            effect.second = TString(techniques);
            return;
        }
    m_effects.emplace_back(TString(fileName), TString(techniques));
}

// A declared manifest is used before the file is tried. Null is returned for a null name or a
// failed load, and only the latter sets the error text.
CEffect* CRenderDevice::LoadEffect(const char* fileName, const void*)
{
    if (!fileName) return nullptr;
    CEffect* loaded = nullptr;
    {
        // The lock covers only the search. It must be released before the load below, because
        // DeclareEffect takes the same mutex, which a thread cannot lock twice; it also keeps
        // other threads from waiting on the file.
        std::lock_guard<std::mutex> hold(m_effectLock);
        for (const auto& effect : m_effects)
            if (EqualsNoCaseAscii(effect.first, fileName)) {
                loaded = new CEffect(fileName);
                loaded->LoadManifest(effect.second);
                // Counts the reference the caller receives, which the caller has to give back.
                ObjectRef::AddRef(loaded);
                m_effectError.clear();
                return loaded;
            }
    }
    TString error, manifest;
    loaded = CEffect::LoadFromFile(fileName, &error, &manifest);
    // A manifest read once stands for its file from then on, as a declared one does.
    if (loaded && loaded->GetTechniqueCount() && !manifest.empty()) DeclareEffect(fileName, manifest);
    std::lock_guard<std::mutex> hold(m_effectLock);
    // A successful load clears the message, so the text describes the latest load on this device,
    // whichever thread made it.
    m_effectError = loaded ? TString() : error;
    if (!loaded) s_effectLog.Log(2, "%s", error.c_str());
    return loaded;
}

// Returns a copy made under the lock, since a load on another thread may replace the text at any
// time.
TString CRenderDevice::GetLastEffectError() const
{
    std::lock_guard<std::mutex> hold(m_effectLock);
    return m_effectError;
}

} // namespace ZUN
