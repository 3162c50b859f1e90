/*
 * Simulates water and dirt drops on a lens and draws them, with up to two wipers, through one
 * effect. Each kind lives in its own fixed pool, where a negative size marks a free slot and count
 * must equal the slots in use. Parameters, wipers and surfaces are set from outside; SyncPhase
 * then latches masks, splash and fade, turns the wiper blades and applies a pending camera cut.
 * Render or RenderOnMeshes leads to RenderDrops, which steps both pools when there is a camera,
 * sets the effect's constants and draws each enabled kind.
 */
#include "libs/renderlib/scene/DropManager.h"

#include <algorithm>
#include <cmath>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Random.h"
#include "platform/engine/Threads.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/Texture.h"

namespace RenderLib {

using WaterParamGroup = CXR_DropManager::WaterParamGroup;
using DirtParamGroup = CXR_DropManager::DirtParamGroup;

// The strings are the names the members are registered under, so their exact spelling is part of
// the data format and must not change with a rename in code.
ZUN_METADATA_DEFINE(WaterParamGroup, "RenderLib::CXR_DropManager::WaterParamGroup")
{
    c.Member("SpeedExitFactor", &WaterParamGroup::SpeedExitFactor);
    c.Member("ViscousFritction", &WaterParamGroup::ViscousFritction);
    c.Member("InclinationNewDrops", &WaterParamGroup::InclinationNewDrops);
    c.Member("SpeedNewDrops", &WaterParamGroup::SpeedNewDrops);
    c.Member("StillNewDrops", &WaterParamGroup::StillNewDrops);
    c.Member("SplashNewDrops", &WaterParamGroup::SplashNewDrops);
    c.Member("TextureCount", &WaterParamGroup::TextureCount);
    c.Member("MaxSize", &WaterParamGroup::MaxSize);
    c.Member("MinSize", &WaterParamGroup::MinSize);
    c.Member("SizeNonLinearity", &WaterParamGroup::SizeNonLinearity);
    c.Member("MaxSquaredSpeed", &WaterParamGroup::MaxSquaredSpeed);
    c.Member("MinSquaredSpeed", &WaterParamGroup::MinSquaredSpeed);
    c.Member("MaxSquaredStep", &WaterParamGroup::MaxSquaredStep);
    c.Member("Gravity", &WaterParamGroup::Gravity);
    c.Member("AirDensity", &WaterParamGroup::AirDensity);
    c.Member("DoRender", &WaterParamGroup::DoRender);
    c.Member("DoDropBorn", &WaterParamGroup::DoDropBorn);
    c.Member("KillAllOnReset", &WaterParamGroup::KillAllOnReset);
    c.Member("Alpha", &WaterParamGroup::Alpha);
    c.Member("SpecularExp", &WaterParamGroup::SpecularExp);
    c.Member("SpecularPower", &WaterParamGroup::SpecularPower);
    c.Member("NormalPersistence", &WaterParamGroup::NormalPersistence);
    c.Member("AlphaPersistence", &WaterParamGroup::AlphaPersistence);
    c.Member("DistortionConstant", &WaterParamGroup::DistortionConstant);
    c.Member("Noise", &WaterParamGroup::Noise);
    c.Member("KillWhenExitBounds", &WaterParamGroup::KillWhenExitBounds);
    c.Member("MaxLife", &WaterParamGroup::MaxLife);
    c.Member("WaterDropName", &WaterParamGroup::WaterDropName);
    c.Member("NumActualDrops", &WaterParamGroup::NumActualDrops);
    c.Member("NumDrawCall", &WaterParamGroup::NumDrawCall);
}

ZUN_METADATA_DEFINE(DirtParamGroup, "RenderLib::CXR_DropManager::DirtParamGroup")
{
    c.Member("StillNewDrops", &DirtParamGroup::StillNewDrops);
    c.Member("SplashNewDrops", &DirtParamGroup::SplashNewDrops);
    c.Member("MinSize", &DirtParamGroup::MinSize);
    c.Member("MaxSize", &DirtParamGroup::MaxSize);
    c.Member("TextureCount", &DirtParamGroup::TextureCount);
    c.Member("DoRender", &DirtParamGroup::DoRender);
    c.Member("DoDropBorn", &DirtParamGroup::DoDropBorn);
    c.Member("KillAllOnReset", &DirtParamGroup::KillAllOnReset);
    c.Member("Alpha", &DirtParamGroup::Alpha);
    c.Member("Decay", &DirtParamGroup::Decay);
    c.Member("MaxLife", &DirtParamGroup::MaxLife);
    c.Member("DirtDropName", &DirtParamGroup::DirtDropName);
    c.Member("NumActualDrops", &DirtParamGroup::NumActualDrops);
    c.Member("NumDrawCall", &DirtParamGroup::NumDrawCall);
}

namespace {

// Clock time in microseconds, cut to its low 32 bits: 30,000,000 ticks at 10,000,000 a second give
// 3,000,000. Going through 64 bits first keeps the conversion from double defined once the value
// outgrows 32 bits. 0 when the clock cannot be read.
uint32_t ClockSeed()
{
    int64_t count = 0, frequency = 0;
    if (!ZUN::QueryPerformanceCounter(&count) || !ZUN::QueryPerformanceFrequency(&frequency) || frequency <= 0)
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<double>(count) / double(frequency) * 1000000.0));
}

// Shared by all managers but read only in the constructor, so a change leaves existing managers
// with the seeds they have.
CXR_DropManager::SeedSource s_seedSource = &ClockSeed;


// Rows 0 to 2 of a camera's world matrix are its axes and row 3 its position; the fourth column is
// dropped.
ZUN::GVector3 Row(const ZUN::GMatrix& m, int r) { return ZUN::GVector3{m.m[r][0], m.m[r][1], m.m[r][2]}; }
float Dot(const ZUN::GVector3& a, const ZUN::GVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Spawn budgets: a count that computes below zero spawns nothing, one above the free
// slots fills the pool.
int Budget(double wanted, int count)
{
    // Written as a negated test so that NaN also spawns nothing. Fractions are cut off: 2.9 wanted
    // gives 2. Comparing with the free slots before the cast keeps a huge value from overflowing
    // the int.
    if (!(wanted > 0.0)) return 0;
    const int free = CXR_DropManager::kPoolSize - count;
    return wanted >= double(free) ? free : static_cast<int>(wanted);
}

// Projects p onto the segment and picks the nearer end when the projection falls outside it. For p
// (1, 2) and a segment from (0, 0) to (4, 0), along is 4 and length2 is 16, giving 5 - 16 / 16 =
// 4, a distance of 2. A segment of no length has along = 0 and leaves by the first return, so
// nothing divides by zero.
float SquaredDistanceToSegment(const ZUN::GVector2& p, const ZUN::GVector2& a, const ZUN::GVector2& b)
{
    const float px = p.x - a.x, py = p.y - a.y;
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float along = px * ex + py * ey;
    if (along <= 0.0f) return px * px + py * py;
    const float length2 = ex * ex + ey * ey;
    if (along >= length2) return (p.x - b.x) * (p.x - b.x) + (p.y - b.y) * (p.y - b.y);
    return px * px + py * py - along * along / length2;
}

} // namespace

// Takes the settings of the other group but keeps this one's texture name and two counters, which
// are saved around the whole-struct assignment. A member added later is copied unless it is saved
// here too.
void CXR_DropManager::WaterParamGroup::CopyFrom(const WaterParamGroup& o)
{
    const ZUN::TString name = WaterDropName;
    const int actual = NumActualDrops, calls = NumDrawCall;
    *this = o;
    WaterDropName = name;
    NumActualDrops = actual;
    NumDrawCall = calls;
}

// The three OR-ed flags can be switched on by a blend but never off, and like KillWhenExitBounds
// they ignore x. TextureCount, the drop name and the counters are left as they were.
void CXR_DropManager::WaterParamGroup::BlendTowards(const WaterParamGroup& o, float x)
{
    DoRender = DoRender || o.DoRender;
    DoDropBorn = DoDropBorn || o.DoDropBorn;
    KillAllOnReset = KillAllOnReset || o.KillAllOnReset;
    KillWhenExitBounds = o.KillWhenExitBounds;
    // The braced list deduces a single pointer-to-member type, so only members of that same type
    // can join it.
    for (auto member : {&WaterParamGroup::SpeedExitFactor, &WaterParamGroup::ViscousFritction,
                        &WaterParamGroup::InclinationNewDrops, &WaterParamGroup::SpeedNewDrops,
                        &WaterParamGroup::StillNewDrops, &WaterParamGroup::SplashNewDrops, &WaterParamGroup::MaxSize,
                        &WaterParamGroup::MinSize, &WaterParamGroup::SizeNonLinearity,
                        &WaterParamGroup::MaxSquaredSpeed, &WaterParamGroup::MinSquaredSpeed,
                        &WaterParamGroup::MaxSquaredStep, &WaterParamGroup::Gravity, &WaterParamGroup::AirDensity,
                        &WaterParamGroup::Alpha, &WaterParamGroup::SpecularExp, &WaterParamGroup::SpecularPower,
                        &WaterParamGroup::NormalPersistence, &WaterParamGroup::AlphaPersistence,
                        &WaterParamGroup::DistortionConstant, &WaterParamGroup::Noise, &WaterParamGroup::MaxLife})
        this->*member = AfxBlend(this->*member, o.*member, x);
}

void CXR_DropManager::DirtParamGroup::CopyFrom(const DirtParamGroup& o)
{
    const ZUN::TString name = DirtDropName;
    const int actual = NumActualDrops, calls = NumDrawCall;
    *this = o;
    DirtDropName = name;
    NumActualDrops = actual;
    NumDrawCall = calls;
}

// Works as the water blend does, with OR-ed flags that ignore x; TextureCount, the name and the
// counters stay untouched.
void CXR_DropManager::DirtParamGroup::BlendTowards(const DirtParamGroup& o, float x)
{
    DoRender = DoRender || o.DoRender;
    DoDropBorn = DoDropBorn || o.DoDropBorn;
    KillAllOnReset = KillAllOnReset || o.KillAllOnReset;
    for (auto member : {&DirtParamGroup::StillNewDrops, &DirtParamGroup::SplashNewDrops, &DirtParamGroup::MinSize,
                        &DirtParamGroup::MaxSize, &DirtParamGroup::Alpha, &DirtParamGroup::Decay,
                        &DirtParamGroup::MaxLife})
        this->*member = AfxBlend(this->*member, o.*member, x);
}

// Each pool draws from its own seed, so the number of draws for one kind does not disturb the
// other.
float CXR_DropManager::DropPool::Random() { return RandomUnitFloat(&seed); }

// Normally distributed with mean 0 and deviation 1, by the polar method: points in the square are
// redrawn until one lies in the unit circle. Zero must be refused as well, since the logarithm and
// the division both fail there. The second value the method could give is not kept.
float CXR_DropManager::DropPool::RandomNormal()
{
    float u, v, s;
    do {
        u = 2.0f * Random() - 1.0f;
        v = 2.0f * Random() - 1.0f;
        s = u * u + v * v;
    } while (!(s > 0.0f && s <= 1.0f));
    return v * std::sqrt(-2.0f * std::log(s) / s);
}

// Only the size is reset; the other fields of a free slot are stale until Spawn writes them again.
void CXR_DropManager::DropPool::KillAll()
{
    for (Drop& d : drops) d.size = -1.0f;
    count = 0;
}

void CXR_DropManager::DropPool::StopAll()
{
    for (Drop& d : drops) d.vel.Set(0.0f, 0.0f);
}

// Returns the source that was in use, so a caller can put it back later. Null selects the clock
// again.
CXR_DropManager::SeedSource CXR_DropManager::SetSeedSource(SeedSource source)
{
    SeedSource old = s_seedSource;
    s_seedSource = source ? source : &ClockSeed;
    return old;
}

CXR_DropManager::CXR_DropManager() : m_pWater(MemNew<DropPool>()), m_pDirt(MemNew<DropPool>())
{
    m_pWater->seed = s_seedSource();
    m_pDirt->seed = s_seedSource();
}

// Wipers are not deleted, as they belong to others; the surface references release themselves.
CXR_DropManager::~CXR_DropManager()
{
    ZUN::ObjectRef::Release(m_pEffect);
    MemDeleteObject(m_pWater);
    MemDeleteObject(m_pDirt);
}

// Starts afresh: the old effect is released, both pools are emptied and the wipers are forgotten,
// so SetWipers has to be called again afterwards. The cast is unchecked and relies on kEffectId
// naming a water drop effect.
ZUN::AfterFXBase* CXR_DropManager::CreateEffect()
{
    ZUN::ObjectRef::Release(m_pEffect);
    m_pEffect = static_cast<ZUN::AFX_EffectBased_WaterDrops*>(ZUN::AfterFXManager::Create(kEffectId));
    ZUN::ObjectRef::AddRef(m_pEffect);
    m_pWater->KillAll();
    m_pDirt->KillAll();
    m_pWipers[0] = m_pWipers[1] = nullptr;
    return m_pEffect;
}

// Replaces everything, names and counters included, unlike CopyFrom.
void CXR_DropManager::SetParams(const WaterParamGroup& water, const DirtParamGroup& dirt)
{
    m_water = water;
    m_dirt = dirt;
}

// Plain pointers that SyncPhase and the drawing read later: a wiper must outlive its use here or
// be replaced by null first.
void CXR_DropManager::SetWipers(CXR_Wiper* wiper0, CXR_Wiper* wiper1)
{
    m_pWipers[0] = wiper0;
    m_pWipers[1] = wiper1;
}

// A null argument leaves the object set earlier in that place; it does not clear it.
void CXR_DropManager::SetSurfaceObjects(ZUN::CObject3d* a, ZUN::CObject3d* b)
{
    if (a) m_surfaces[0] = ZUN::TRef<ZUN::CObject3d>(a);
    if (b) m_surfaces[1] = ZUN::TRef<ZUN::CObject3d>(b);
}

// Only notes the cut; SyncPhase applies it. Without this call a jump of the camera would count as
// movement in a single frame and drive the water drops across the lens.
void CXR_DropManager::ResetReferencePosition(const ZUN::GVector3& cameraPosition)
{
    m_cutPosition = cameraPosition;
    m_bCameraCutPending = true;
}

// 1 is water, 2 is dirt, and any other kind gives null. The text belongs to the parameter group
// and lasts only as long as that name is unchanged.
const char* CXR_DropManager::GetDropName(int kind) const
{
    if (kind == 1) return m_water.WaterDropName.c_str();
    if (kind == 2) return m_dirt.DirtDropName.c_str();
    return nullptr;
}

// 0 tests the live mask, any other value the one latched by the last SyncPhase. A kind counts only
// when both its DoRender flag and its mask bit are set.
bool CXR_DropManager::IsRenderEnabled(int which) const
{
    const uint32_t mask = which == 0 ? m_uiEmissionMask : m_uiLatchedMask;
    return (m_water.DoRender && (mask & kMaskWater)) || (m_dirt.DoRender && (mask & kMaskDirt));
}

void CXR_DropManager::SyncPhase()
{
    m_uiLatchedMask = m_uiEmissionMask;
    m_fLatchedSplash = m_fSplashAmount;
    m_fLatchedFade = m_fFade;
    if (m_water.DoRender || m_dirt.DoRender) {
        for (int i = 0; i < 2; ++i) {
            WiperBlade& blade = m_blades[i];
            const CXR_Wiper* wiper = m_pWipers[i];
            if (!wiper || !wiper->m_bActive) {
                blade.active = false;
                continue;
            }
            blade.active = true;
            // The former ends are kept because RenderWiperQuads fills the area between the old and
            // new blade.
            blade.prevA = blade.a;
            blade.prevB = blade.b;
            const float c = std::cos(wiper->m_fAngle), s = std::sin(wiper->m_fAngle);
            // Rotates about the pivot: with the pivot at (0, -1), the point (1, 0) after a quarter
            // turn lands at (0, 0).
            auto turn = [&](const ZUN::GVector2& p) {
                return ZUN::GVector2{wiper->m_vPivotPos.x + p.x * c - p.y * s, wiper->m_vPivotPos.y + p.x * s + p.y * c};
            };
            blade.a = turn(wiper->m_vStartPos);
            blade.b = turn(wiper->m_vEndPos);
        }
    }
    if (m_bCameraCutPending) {
        m_bCameraCutPending = false;
        // The next movement is measured from the cut position. Each pool is then either emptied or
        // merely brought to rest, by its own KillAllOnReset.
        m_previousCameraPosition = m_cutPosition;
        if (m_water.KillAllOnReset) m_pWater->KillAll();
        else m_pWater->StopAll();
        if (m_dirt.KillAllOnReset) m_pDirt->KillAll();
        else m_pDirt->StopAll();
    }
}

// A drop near a blade is carried to the blade's b end, stopped and halved, so 0.4 becomes 0.2. The
// first blade that touches it settles the matter. The size never turns negative here, so the slot
// stays in use.
void CXR_DropManager::Wipe(Drop& drop) const
{
    for (const WiperBlade& blade : m_blades) {
        if (!blade.active || SquaredDistanceToSegment(drop.pos, blade.a, blade.b) >= kWipeDistanceSq) continue;
        drop.pos = blade.b;
        drop.vel.Set(0.0f, 0.0f);
        drop.size *= 0.5f;
        return;
    }
}

void CXR_DropManager::Spawn(DropPool& pool, Drop& drop, float minSize, float maxSize, float nonLinearity,
                            int textureCount, bool water)
{
    // Drawn in a statement of its own because the evaluation order of function arguments is
    // unspecified; this keeps x on the first random number and y on the second.
    const float x = 2.0f * pool.Random() - 1.0f;
    drop.pos.Set(x, 2.0f * pool.Random() - 1.0f);
    drop.vel.Set(0.0f, 0.0f);
    drop.age = 0.0f;
    if (water) {
        // An exponent above 1 favours small drops. With sizes 0.2 to 1 and exponent 2, a draw of
        // 0.5 gives 0.8 * 0.25 + 0.01 = 0.21, while 0.1 gives 0.018 and is raised to 0.2.
        float size = (maxSize - minSize) * std::pow(pool.Random(), nonLinearity) + 0.01f;
        if (size < minSize) size = minSize;
        else if (size > maxSize) size = maxSize;
        drop.size = size;
    } else {
        drop.size = pool.Random() * (maxSize - minSize) + minSize;
    }
    if (textureCount > 1) {
        // Picks one cell of a horizontal strip: with 4 textures a draw of 0.6 gives cell 2,
        // covering u 0.5 to 0.75. The clamp keeps a draw of exactly 1 inside the last cell.
        const int cell = std::clamp(static_cast<int>(pool.Random() * float(textureCount)), 0, textureCount - 1);
        const float w = 1.0f / float(textureCount);
        drop.rect[0] = w * float(cell);
        drop.rect[1] = 0.0f;
        drop.rect[2] = w * float(cell) + w;
        drop.rect[3] = 1.0f;
    } else {
        drop.rect[0] = drop.rect[1] = 0.0f;
        drop.rect[2] = drop.rect[3] = 1.0f;
    }
    // A size computing below zero would read as a free slot; such a drop is not made.
    if (drop.size < 0.0f) return;
    ++pool.count;
}

// Spawns into free slots and moves the drops in use, in a single pass. The vector d is the
// camera's movement since the last step, split along the camera's axes.
void CXR_DropManager::UpdateWaterPool(float dt, float splash, const ZUN::GVector3& d, const ZUN::GMatrix& camera)
{
    const WaterParamGroup& p = m_water;
    DropPool& pool = *m_pWater;
    const ZUN::GVector3 a1 = Row(camera, 0), a2 = Row(camera, 1), a3 = Row(camera, 2);
    // Moving backwards counts as no forward movement, and an axis tilted below the horizon as no
    // tilt.
    const float forward = std::max(0.0f, Dot(d, a3));
    const float tilt = std::max(0.0f, a3.y);
    int budget = 0;
    if (p.DoDropBorn) {
        const float g = pool.RandomNormal();
        const float k = std::fabs(g + 1.0f) * 0.5f + 0.01f;
        // With 1 still drop, splash 0.5 times 4, g = 1 (so k = 1.01), no tilt and 2 * 1.5 from
        // speed, the sum is 1 + 2 + 3.03 = 6.03, so 6 drops are born.
        budget = Budget(double(p.StillNewDrops + splash * p.SplashNewDrops +
                               k * (tilt * p.InclinationNewDrops + p.SpeedNewDrops * forward)),
                        pool.count);
    }
    const float airX = Dot(d, a1) * (p.AirDensity * dt), airY = Dot(d, a2) * (p.AirDensity * dt);
    // Multiplied by the drop's position below, so it pushes away from the centre, harder towards
    // the edge and not at all in the middle.
    const float exit = p.SpeedExitFactor * dt * forward;
    for (Drop& drop : pool.drops) {
        if (drop.size < 0.0f) {
            if (budget > 0) {
                --budget;
                Spawn(pool, drop, p.MinSize, p.MaxSize, p.SizeNonLinearity, p.TextureCount, true);
            }
            // A new drop is first moved in the next update, and a slot freed later in this pass
            // also waits until then.
            continue;
        }
        Wipe(drop);
        // A drop swept down to nothing still divides by a size.
        const float size = std::max(drop.size, 1e-6f);
        const float ax = airX + drop.pos.x * exit;
        // Gravity is scaled by the size here and divided by it below, so it moves all sizes alike,
        // while air and exit push small drops harder.
        const float ay = airY + drop.pos.y * exit + p.Gravity * dt * drop.size;
        drop.vel.x += ax * (dt / size);
        drop.vel.y += ay * (dt / size);
        const float s2 = drop.vel.x * drop.vel.x + drop.vel.y * drop.vel.y;
        if (s2 > p.MaxSquaredSpeed) {
            // Scales the velocity down to the limit and keeps its direction: (0.3, 0.4) with a
            // limit of 0.04 has s2 = 0.25, so f = 0.4 and the result is (0.12, 0.16).
            const float f = std::sqrt(p.MaxSquaredSpeed / s2);
            drop.vel.x *= f;
            drop.vel.y *= f;
        }
        // Slower drops stick where they are and take no noise, though their velocity carries on to
        // the next update. Velocity is a step per update, so dt is not applied again.
        if (s2 >= p.MinSquaredSpeed) {
            drop.pos.x += drop.vel.x;
            drop.pos.y += drop.vel.y;
            const float r1 = pool.Random();
            const float r2 = pool.Random();
            drop.pos.x += (r2 - 0.5f) * (p.Noise / size);
            drop.pos.y += (r1 - 0.5f) * (p.Noise / size);
        }
        // This is the share of velocity kept at each update: 1 loses nothing, 0 stops the drop.
        drop.vel.x *= p.ViscousFritction;
        drop.vel.y *= p.ViscousFritction;
        drop.age += dt;
        // A MaxLife of zero or less means that water does not die of age.
        const bool expired = p.MaxLife > 0.0f && drop.age > p.MaxLife;
        const bool outside = p.KillWhenExitBounds && (std::fabs(drop.pos.x) >= 1.0f || std::fabs(drop.pos.y) >= 1.0f);
        if (expired || outside) {
            drop.size = -1.0f;
            --pool.count;
        }
    }
}

// Dirt does not move by itself; only a wiper shifts it. The budget is counted before the pass, so
// it cannot exceed the slots free at the start.
void CXR_DropManager::UpdateDirtPool(float dt, float splash)
{
    const DirtParamGroup& p = m_dirt;
    DropPool& pool = *m_pDirt;
    int budget = 0;
    if (p.DoDropBorn) budget = Budget(double(p.StillNewDrops + splash * p.SplashNewDrops), pool.count);
    for (Drop& drop : pool.drops) {
        // A negative MaxLife clears the drops already there, while zero lets them live without
        // limit.
        if (drop.size >= 0.0f && p.MaxLife < 0.0f) {
            drop.size = -1.0f;
            --pool.count;
        }
        if (drop.size >= 0.0f) {
            Wipe(drop);
            drop.age += dt;
            if (p.MaxLife > 0.0f && drop.age > p.MaxLife) {
                drop.size = -1.0f;
                --pool.count;
            }
        }
        // Tested after the removals, so a slot freed just above can be filled again in the same
        // pass.
        if (drop.size < 0.0f && budget > 0) {
            --budget;
            Spawn(pool, drop, p.MinSize, p.MaxSize, 1.0f, p.TextureCount, false);
        }
    }
}

// Draws each drop, with copies trailing behind those whose squared velocity exceeds q; a q of zero
// or less turns trails off. Positions go from -1..1 to the 0..1 the effect is given. Returns the
// number of sprites drawn.
int CXR_DropManager::DrawPool(const DropPool& pool, float q, float alpha)
{
    if (pool.count == 0 || !m_pEffect) return 0;
    int drawn = 0;
    auto draw = [&](float x, float y, const Drop& drop) {
        m_pEffect->DrawDrop((x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, drop.rect, alpha, drop.size * 0.05f);
        // False makes the callers return at once, so drops in later slots are not drawn in that
        // pass.
        return ++drawn <= kMaxSpritesPerPass;
    };
    for (const Drop& drop : pool.drops) {
        if (!(drop.size > 0.0f)) continue;
        const float s2 = drop.vel.x * drop.vel.x + drop.vel.y * drop.vel.y;
        if (q > 0.0f && s2 > q) {
            // With s2 sixteen times q, m is 4, and copies are drawn a quarter and a half of a step
            // back before the drop itself. The cap keeps the conversion to int in range when q is
            // tiny.
            const int m = std::max(1, static_cast<int>(std::min(std::sqrt(s2 / q), 1.0e6f)));
            for (int j = 1; j == 1 || j < m - 1; ++j) {
                const float t = float(j) / float(m);
                if (!draw(drop.pos.x - drop.vel.x * t, drop.pos.y - drop.vel.y * t, drop)) return drawn;
            }
        }
        if (!draw(drop.pos.x, drop.pos.y, drop)) return drawn;
    }
    return drawn;
}

// Draws the area each active blade crossed between the last two latched positions. RenderDrops has
// already checked m_pEffect, which is used here without a test.
void CXR_DropManager::RenderWiperQuads(ZUN::CRenderDevice* device)
{
    for (int i = 0; i < 2; ++i) {
        const WiperBlade& blade = m_blades[i];
        if (!blade.active) continue;
        // The blade is latched but the wiper pointer is live, so it may have become null since
        // SyncPhase.
        const bool outward = m_pWipers[i] && m_pWipers[i]->m_fDirection > 0.0f;
        ZUN::GVector2 quad[4];
        if (outward) {
            // Both orders follow the same cycle of corners, begun at blade.a going out and at
            // blade.prevB coming back.
            quad[0] = blade.a, quad[1] = blade.prevA, quad[2] = blade.prevB, quad[3] = blade.b;
        } else {
            quad[0] = blade.prevB, quad[1] = blade.b, quad[2] = blade.a, quad[3] = blade.prevA;
        }
        for (ZUN::GVector2& p : quad) p.y = -p.y;
        m_pEffect->RenderWiper(device, quad);
    }
}

void CXR_DropManager::RenderDrops(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    // Nothing is simulated or drawn until the effect has its drop sprite.
    if (!m_pEffect || !m_pEffect->GetDropSprite() || !device) return;
    const bool waterOn = m_water.DoRender && (m_uiLatchedMask & kMaskWater);
    const bool dirtOn = m_dirt.DoRender && (m_uiLatchedMask & kMaskDirt);
    // Both pools advance even if just one kind is shown. Without a camera they stand still, but
    // are drawn all the same.
    if (camera) {
        const ZUN::GMatrix& world = camera->GetWorldMatrix();
        const ZUN::GVector3 position = Row(world, 3);
        const ZUN::GVector3 d{position.x - m_previousCameraPosition.x, position.y - m_previousCameraPosition.y,
                              position.z - m_previousCameraPosition.z};
        UpdateWaterPool(m_fFrameTime, m_fLatchedSplash, d, world);
        UpdateDirtPool(m_fFrameTime, m_fLatchedSplash);
        // Stored after the water update has used the difference; otherwise the same movement would
        // be counted again next time.
        m_previousCameraPosition = position;
    }
    m_pEffect->Set("SetFading", {m_fLatchedFade});
    m_pEffect->Set("SetSpecularExp", {m_water.SpecularExp});
    m_pEffect->Set("SetSpecularPower", {m_water.SpecularPower});
    m_pEffect->Set("SetDistortionConstant", {m_water.DistortionConstant});
    m_pEffect->Set("SetDecay", {m_water.NormalPersistence, m_water.AlphaPersistence, m_dirt.Decay});
    // Water adds 1 and dirt adds 2, so 3 means both and 0 neither.
    m_pEffect->Set("SetFinalRenderMode", {float((waterOn ? 1 : 0) + (dirtOn ? 2 : 0))});
    if (waterOn) {
        m_pEffect->BeginDropUpdate(device, 1);
        DrawPool(*m_pWater, m_water.MaxSquaredStep, m_water.Alpha);
        RenderWiperQuads(device);
        m_pEffect->EndDropUpdate();
    }
    if (dirtOn) {
        m_pEffect->BeginDropUpdate(device, 2);
        // The negative threshold switches trails off for dirt.
        DrawPool(*m_pDirt, -1.0f, m_dirt.Alpha);
        RenderWiperQuads(device);
        m_pEffect->EndDropUpdate();
    }
}

void CXR_DropManager::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    if (!IsRenderEnabled(1) || !device) return;
    // A copy, so the caller's viewport can be put back after the changes below.
    const ZUN::SViewport viewport = device->GetViewport();
    if (ZUN::ITexture* target = device->GetBoundColor(0)) {
        // When the viewport covers only part of the target, it is widened for the clear so that
        // the whole target turns opaque black, then narrowed again for the drops.
        if (viewport.X != 0 || viewport.Y != 0 || viewport.Width != target->GetWidth() ||
            viewport.Height != target->GetHeight()) {
            ZUN::SViewport whole = viewport;
            whole.X = whole.Y = 0;
            whole.Width = target->GetWidth();
            whole.Height = target->GetHeight();
            device->SetViewport(whole);
            device->ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF000000u), 1.0f, 0);
            device->SetViewport(viewport);
        }
    }
    RenderDrops(device, camera);
    device->SetViewport(viewport);
}

// One object with a mesh array that is not hidden is enough. The same conditions pick the objects
// in RenderOnMeshes.
bool CXR_DropManager::HasShownSurface() const
{
    for (const ZUN::TRef<ZUN::CObject3d>& object : m_surfaces)
        if (object && object->GetMeshArray() && !object->IsHiddenInHierarchy()) return true;
    return false;
}

void CXR_DropManager::RenderOnMeshes(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    if (!m_pEffect) return;
    if (!HasShownSurface()) {
        // Plainly, with no glass in view (none given, or the cockpit that holds it hidden
        // from a camera outside): the drops over the whole view, as on the lens.
        Render(device, camera);
        m_pEffect->Render(device, camera, 0);
        return;
    }
    if (!IsRenderEnabled(1) || !device) return;
    // The drops are simulated and drawn as on the lens, kept, and laid on each glass.
    m_pEffect->KeepPasses(true);
    // Called once, ahead of the loops, so the drops advance a single step however many meshes show
    // them.
    RenderDrops(device, camera);
    m_pEffect->KeepPasses(false);
    for (const ZUN::TRef<ZUN::CObject3d>& object : m_surfaces) {
        if (!object || object->IsHiddenInHierarchy()) continue;
        const auto* meshes = object->GetMeshArray();
        if (!meshes) continue;
        for (const ZUN::TRef<ZUN::CMesh>& mesh : *meshes)
            m_pEffect->RenderDropsOnMesh(device, camera, 0, mesh.Get(), object->GetWorldMatrix());
    }
}

} // namespace RenderLib
