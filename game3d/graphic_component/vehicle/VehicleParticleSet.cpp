// One vehicle's particle effects and tyre marks.
#include "game3d/graphic_component/vehicle/VehicleParticleSet.h"

#include <algorithm>
#include <cmath>

#include "game3d/graphic_component/vehicle/ParticleCompanionRenderer.h"
#include "game3d/graphic_component/vehicle/ParticleEmitterSource.h"
#include "platform/render/PointEmitter.h"

namespace {

// Indexed by wheel and not in numeric order: wheel 1 has kind 54 and wheel 2 kind 53. BindEmitters
// repeats this pairing for the companions, so both must change together.
constexpr int kFordKinds[VehicleParticleSet::kMaxWheels] = {52, 54, 53, 55};
// Squared camera distances over which a splash fades out: full at 60 m, none at 1,000 m.
constexpr float kFordNearSq = 3600.0f;
constexpr float kFordFarSq = 1000000.0f;

ZUN::GVector3 Normalised(const ZUN::GVector3& v)
{
    const float l = v.Length();
    // A zero vector comes back unchanged instead of being divided by its length.
    return l > 0.0f ? v * (1.0f / l) : v;
}

ZUN::GVector3 Cross(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

ZUN::GMatrix Rows(const ZUN::GVector3& r0, const ZUN::GVector3& r1, const ZUN::GVector3& r2, const ZUN::GVector3& p)
{
    // Starting from the identity keeps the last column at (0, 0, 0, 1), since only the first three
    // columns are filled.
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    const ZUN::GVector3 rows[4] = {r0, r1, r2, p};
    for (int i = 0; i < 4; ++i) {
        m.m[i][0] = rows[i].x;
        m.m[i][1] = rows[i].y;
        m.m[i][2] = rows[i].z;
    }
    return m;
}

ZUN::GMatrix Multiply(const ZUN::GMatrix& a, const ZUN::GMatrix& b)
{
    ZUN::GMatrix out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.m[r][k] * b.m[k][c];
            // Vectors are rows here, so the product applies a first and then b.
            out.m[r][c] = s;
        }
    return out;
}

uint32_t WhiteWithAlpha(uint32_t alpha, float grey = 1.0f)
{
    // Truncates, so a grey of 0.5 gives 127. The alpha is not clamped here and must already lie in
    // 0..255.
    const uint32_t g = uint32_t(std::clamp(grey, 0.0f, 1.0f) * 255.0f);
    return (alpha << 24) | (g << 16) | (g << 8) | g;
}

// Index of the key record at `key`: both bounds the same record when one lies within 0.001,
// else the nearest below and above (-1 for none). Control points within 0.001 of each
// other count as equal and keep the earlier record.
template <typename Get>
void FindBounds(size_t count, Get controlPoint, float key, int* lower, int* upper)
{
    *lower = *upper = -1;
    // With control points 0, 0.5 and 1, a key of 0.6 gives records 1 and 2, while a key of 0.5
    // gives record 1 for both bounds. The points need not be sorted.
    for (size_t i = 0; i < count; ++i) {
        const float c = controlPoint(i);
        if (std::fabs(c - key) <= 0.001f) {
            *lower = *upper = int(i);
            return;
        }
        if (c < key && (*lower < 0 || c > controlPoint(size_t(*lower)) + 0.001f)) *lower = int(i);
        if (c > key && (*upper < 0 || c < controlPoint(size_t(*upper)) - 0.001f)) *upper = int(i);
    }
}

} // namespace

VehicleParticleSet::VehicleParticleSet(int wheelCount, bool localHuman)
    : m_iWheelCount(std::clamp(wheelCount, 0, kMaxWheels)), m_bLocalHuman(localHuman)
{
    // The per-wheel lists get their size here from the clamped count. Loops over frame wheels
    // therefore stop at the smaller of m_iWheelCount and the frame's own count.
    m_skid.resize(size_t(m_iWheelCount));
    m_ford.resize(size_t(m_iWheelCount));
    m_smoke.resize(size_t(m_iWheelCount));
    m_sand.resize(size_t(m_iWheelCount));
    m_dirt.resize(size_t(m_iWheelCount));
    m_grass.resize(size_t(m_iWheelCount));
    for (int w = 0; w < m_iWheelCount; ++w) {
        m_smoke[size_t(w)].kind = kKindSmoke;
        m_sand[size_t(w)].kind = kKindSand;
        m_dirt[size_t(w)].kind = kKindDirt;
        m_grass[size_t(w)].kind = kKindGrass;
        m_skid[size_t(w)].kind = kKindSkidSmoke;
        m_ford[size_t(w)].kind = m_iWheelCount == 2 ? (w == 0 ? 52 : 54) : kFordKinds[w];
    }
    m_engineSmoke.kind = kKindEngineSmoke;
    m_fall[0].kind = m_fall[1].kind = kKindFall;
    m_fallRider.kind = kKindFallRider;
    for (auto& m : m_exhaustRelative) m = ZUN::GMatrix::IDENTITY;
}

const VehicleParticleSet::EmitterSlot* VehicleParticleSet::GetReservedSlot(int kind, int wheel) const
{
    if (wheel < 0 || wheel >= m_iWheelCount) return nullptr;
    switch (kind) {
    case kKindSmoke: return &m_smoke[size_t(wheel)];
    case kKindSand: return &m_sand[size_t(wheel)];
    case kKindDirt: return &m_dirt[size_t(wheel)];
    case kKindGrass: return &m_grass[size_t(wheel)];
    default: return nullptr;
    }
}

void VehicleParticleSet::BindSlot(EmitterSlot& slot, int kind)
{
    slot.kind = kind;
    // Without a source or a free emitter the slot stays empty. Emit does not test for that itself,
    // so its callers check the emitter first.
    slot.emitter = m_pSource ? m_pSource->AcquireEmitter(kind) : nullptr;
    if (!slot.emitter) return;
    if (const auto* keys = m_pSource->GetEmitterKeys(slot.emitter)) {
        // The first key is the starting state, which needs a key list with at least one entry.
        // Splash slots are moved to other keys later by ApplyParameterKey.
        slot.type = keys->front().first;
        slot.system = keys->front().second;
        // The emitter wants the time between emissions: a rate of 20 gives an interval of 0.05,
        // and a rate of 0 or less gives 0 instead of a division by zero.
        slot.emitter->SetEmissionInterval(slot.system.m_fEmissionRate > 0.0f ? 1.0f / slot.system.m_fEmissionRate : 0.0f);
        slot.emitter->SetVelocity(Normalised(slot.system.m_vDirection) * slot.system.m_fVelocity);
        slot.emitter->SetEmissionParams(MakeEmissionParams(slot.type, slot.system));
    }
}

void VehicleParticleSet::RefreshSlotCache(EmitterSlot& slot)
{
    if (!slot.emitter) return;
    const float interval = slot.emitter->GetEmissionInterval();
    // An interval near 0 has no usable inverse and counts as a rate of 10. This must be read
    // before Emit runs, because Emit overwrites the emitter's interval and velocity with throttled
    // values that would then pass for the maximum.
    slot.maxRate = std::fabs(interval) < 0.001f ? 10.0f : 1.0f / interval;
    slot.referenceSpeed = slot.emitter->GetVelocity().Length();
    slot.direction = slot.emitter->GetEmissionParams().direction;
}

void VehicleParticleSet::BindEmitters(ParticleEmitterSource* source, const std::vector<EmitterGroupSetup>& setups)
{
    m_pSource = source;
    // The two index lists point into m_groups, so all three are emptied together, also when the
    // new source is null.
    m_groups.clear();
    m_terrainGroups.clear();
    m_contactGroups.clear();
    if (!source) return;
    // One group per kind, from its first set-up; each emitter of the set-up one slot.
    size_t reserved = 0;
    for (const EmitterGroupSetup& setup : setups)
        if (setup.kind >= kFirstTerrainKind && setup.kind <= kLastContactKind) ++reserved;
    // Repeated set-ups of a kind are counted too, which makes this an upper limit and keeps the
    // groups from being moved while they are added.
    m_groups.reserve(reserved);
    for (int kind = kFirstTerrainKind; kind <= kLastContactKind; ++kind) {
        // Later set-ups of the same kind are ignored.
        const auto first = std::find_if(setups.begin(), setups.end(), [&](const EmitterGroupSetup& s) { return s.kind == kind; });
        if (first == setups.end()) continue;
        EmitterGroup& group = m_groups.emplace_back();
        group.setup = *first;
        group.slots.resize(first->emitters.size());
        for (EmitterSlot& slot : group.slots) {
            BindSlot(slot, kind);
            RefreshSlotCache(slot);
            slot.companion = source->GetCompanion(kind);
        }
    }
    for (size_t i = 0; i < m_groups.size(); ++i) {
        // A group that has both terrains and collisions is entered in both lists.
        if (!m_groups[i].setup.terrains.empty()) m_terrainGroups.push_back(i);
        if (!m_groups[i].setup.collisions.empty() || m_groups[i].setup.collisionMembers != 0) m_contactGroups.push_back(i);
    }
    for (int w = 0; w < m_iWheelCount; ++w) {
        BindSlot(m_smoke[size_t(w)], kKindSmoke);
        BindSlot(m_sand[size_t(w)], kKindSand);
        BindSlot(m_dirt[size_t(w)], kKindDirt);
        BindSlot(m_grass[size_t(w)], kKindGrass);
        BindSlot(m_skid[size_t(w)], kKindSkidSmoke);
        BindSlot(m_ford[size_t(w)], m_ford[size_t(w)].kind);
        // Only the skid and splash slots need the cache among the per-wheel ones, since they go
        // through Emit. The smoke, sand, dirt and grass slots are bound here and switched off or
        // restarted elsewhere, but not driven by UpdateEmitters.
        RefreshSlotCache(m_skid[size_t(w)]);
        RefreshSlotCache(m_ford[size_t(w)]);
    }
    for (auto& e : m_exhaustEmitters) e = source->AcquireEmitter(kKindExhaust);
    BindSlot(m_fall[0], kKindFall);
    BindSlot(m_fall[1], kKindFall);
    BindSlot(m_fallRider, kKindFallRider);
    BindSlot(m_engineSmoke, kKindEngineSmoke);
    // What draws beside the exhausts and each wheel's splash.
    m_pExhaustCompanion = source->GetCompanion(kKindExhaust);
    // Clears what an earlier binding left, so a two-wheeler has a splash companion on wheel 0
    // alone.
    for (EmitterSlot& slot : m_ford) slot.companion = nullptr;
    if (m_iWheelCount > 0) m_ford[0].companion = source->GetCompanion(kFordKinds[0]);
    if (m_iWheelCount == 4) {
        m_ford[2].companion = source->GetCompanion(53);
        m_ford[1].companion = source->GetCompanion(54);
        m_ford[3].companion = source->GetCompanion(55);
    }
}

void VehicleParticleSet::SetExhausts(const std::vector<ZUN::GMatrix>& relative)
{
    // Matrices beyond kMaxExhausts are dropped. When fewer are given than before, the old ones
    // remain stored but the count keeps them out of use.
    m_iExhausts = int(std::min(relative.size(), size_t(kMaxExhausts)));
    for (int i = 0; i < m_iExhausts; ++i) m_exhaustRelative[i] = relative[size_t(i)];
}

void VehicleParticleSet::StartBackfire()
{
    m_bBurst = true;
    // A second backfire during a burst starts the count afresh instead of adding to it.
    m_iBurstFrames = kBurstFrames;
}

void VehicleParticleSet::OnCollision(const Collision& collision)
{
    if (collision.group >= 64) return;
    // Until the next emitter update takes it, only the strongest collision is kept. A newcomer
    // must exceed it by more than 0.001, so of two equal ones the first stays.
    if (m_bNewCollision && !(collision.impulse > m_collision.impulse + 0.001f)) return;
    m_collision = collision;
    m_bNewCollision = true;
}

float VehicleParticleSet::WaterFordKey(const WheelState& wheel, float speed)
{
    // The negated test also catches a NaN radius, which would otherwise reach the divisions below.
    if (!(wheel.radius > 0.0f)) return 0.0f;
    const float h = std::clamp(wheel.waterHeight, 0.0f, wheel.radius);
    // Water up to about 0.049 deep counts as dry.
    if (0.05f - h >= 0.001f) return 0.0f;
    const float s = std::clamp(speed, 0.0f, 14.0f);
    const float w = std::min(std::fabs(wheel.spin), 10.0f);
    // The larger of a term in squared speed and a term in wheel spin, both scaled by depth over
    // radius. Radius 0.4, depth 0.2, speed 14 and spin 5 give 39.2 / 78.4 = 0.5 and 1 / 4 = 0.25,
    // so the key is 0.5. A wheel spinning on the spot can thus still splash.
    const float key = std::max(s * h * s / (wheel.radius * 196.0f), w * h / (wheel.radius * 10.0f));
    return std::clamp(key, 0.0f, 1.0f);
}

void VehicleParticleSet::ApplyParameterKey(EmitterSlot& slot, float key)
{
    const auto* keys = m_pSource && slot.emitter ? m_pSource->GetEmitterKeys(slot.emitter) : nullptr;
    if (!keys) return;
    int lo = -1, hi = -1;
    FindBounds(keys->size(), [&](size_t i) { return (*keys)[i].second.m_fControlPoint; }, key, &lo, &hi);
    if (lo >= 0 || hi >= 0) {
        // Below the first or above the last control point the missing bound is replaced by the
        // other one, so the end record is used unblended.
        const ZUN_SLegacyPSystem& a = (*keys)[size_t(lo >= 0 ? lo : hi)].second;
        const ZUN_SLegacyPSystem& b = (*keys)[size_t(hi >= 0 ? hi : lo)].second;
        const float span = b.m_fControlPoint - a.m_fControlPoint;
        // Between control points 0.2 and 0.6 a key of 0.3 blends a quarter of the way, 0.1 / 0.4.
        // The span test guards the division.
        slot.system = lo == hi || lo < 0 || hi < 0 || span == 0.0f
                          ? a
                          : InterpolateParticleSystem(a, b, (key - a.m_fControlPoint) / span);
    }
    // Searched again because particle types carry control points of their own, which need not
    // match those of the systems.
    FindBounds(keys->size(), [&](size_t i) { return (*keys)[i].first.m_fControlPoint; }, key, &lo, &hi);
    if (lo >= 0 || hi >= 0) {
        const ZUN_SLegacyPType& a = (*keys)[size_t(lo >= 0 ? lo : hi)].first;
        const ZUN_SLegacyPType& b = (*keys)[size_t(hi >= 0 ? hi : lo)].first;
        const float span = b.m_fControlPoint - a.m_fControlPoint;
        slot.type = lo == hi || lo < 0 || hi < 0 || span == 0.0f ? a
                                                                  : InterpolateParticleType(a, b, (key - a.m_fControlPoint) / span);
    }
    slot.emitter->SetEmissionInterval(slot.system.m_fEmissionRate > 0.0f ? 1.0f / slot.system.m_fEmissionRate : 0.0f);
    slot.emitter->SetRateBias(0.0f);
    slot.emitter->SetVelocity(Normalised(slot.system.m_vDirection) * slot.system.m_fVelocity);
    slot.emitter->SetEmissionParams(MakeEmissionParams(slot.type, slot.system));
    // The maximum rate, reference speed and direction have just changed with the key, and the
    // following Emit works from the cached copies.
    RefreshSlotCache(slot);
}

void VehicleParticleSet::Restart(EmitterSlot& slot)
{
    if (slot.emitter) slot.emitter->SwitchOff();
    // Clearing the remembered rate matters for effects that fade by a share of it: they would
    // otherwise resume from the old strength.
    slot.currentRate = 0.0f;
    slot.linger = 0.0f;
}

void VehicleParticleSet::SwitchOff(uint32_t mask)
{
    if (mask == 0) return;
    // Stops the emitter only. Unlike Restart, it leaves the slot's remembered rate and linger time
    // as they are.
    auto off = [](EmitterSlot& s) {
        if (s.emitter) s.emitter->SwitchOff();
    };
    if (mask & kSkidOff)
        for (auto& s : m_skid) off(s);
    if (mask & kTerrainOff)
        for (EmitterGroup& g : m_groups)
            for (auto& s : g.slots) off(s);
    if (mask & kSandOff)
        for (auto& s : m_sand) off(s);
    if (mask & kGrassOff)
        for (auto& s : m_grass) off(s);
    if (mask & kDirtOff)
        for (auto& s : m_dirt) off(s);
    if (mask & kSmokeOff)
        for (auto& s : m_smoke) off(s);
    if (mask & kFallOff) {
        off(m_fall[0]);
        off(m_fall[1]);
    }
    if (mask & kFallRiderOff) off(m_fallRider);
    if (mask & kWaterFordBits)
        for (auto& s : m_ford)
            if (s.emitter) s.emitter->SwitchOff();
    if ((mask & kEngineSmokeOff) && m_engineSmoke.emitter) m_engineSmoke.emitter->SwitchOff();
    if (mask & kBackfireOff)
        for (auto* e : m_exhaustEmitters)
            if (e) e->SwitchOff();
    // A non-zero mask also ends the resume handling for this update, so the emitters still driven
    // afterwards are not switched off first.
    m_bJustResumed = false;
}

void VehicleParticleSet::Emit(EmitterSlot& slot, float rate, bool condition, float speed, float spin, float dt)
{
    ZUN::CPointEmitter* emitter = slot.emitter;
    // After a pause a running emitter is stopped before it may be started again below.
    if (m_bJustResumed && emitter->IsRunning()) emitter->SwitchOff();
    // Emission needs a rate, the caller's condition and a share in the effect slot pool; if one is
    // lacking, the emitter is stopped and the linger time runs.
    if (rate > 0.001f && condition && m_pEffectSlot) {
        SlotPool::Refresh(m_pEffectSlot, reinterpret_cast<uintptr_t>(this));
        // Rates of 1 or less are remembered as 0, which ends a fade. At a factor of 0.8, a rate of
        // 1.2 is followed by 0.96, which still emits once but leaves nothing to continue from.
        slot.currentRate = rate > 1.0f ? rate : 0.0f;
        emitter->SetLocalMatrix(slot.local);
        emitter->SwitchOn();
        emitter->SetEmissionInterval(1.0f / rate);
        ZUN::GVector3 d = slot.direction;
        // A wheel turning backwards throws its particles the other way along Z.
        if (spin < 0.0f) d.z = -d.z;
        // The throw follows the vehicle's speed between half and all of the reference: with a
        // reference of 8, a speed of 3 gives 4 and a speed of 20 gives 8.
        const float v = std::clamp(speed, slot.referenceSpeed * 0.5f, slot.referenceSpeed);
        emitter->SetVelocity(Normalised(d) * v);
        slot.linger = spin == 0.0f ? 0.5f : 1.0f;
        return;
    }
    emitter->SwitchOff();
    // The remembered rate outlives the emission by the linger time, so a short gap does not end a
    // fading effect. With 1 second left and steps of 0.25, four calls count down and the fifth
    // clears the rate.
    if (slot.linger <= 0.0f) {
        slot.currentRate = 0.0f;
        emitter->SetEmissionInterval(0.0f);
    } else {
        slot.linger -= dt;
    }
}

void VehicleParticleSet::UpdateWheelSlots(std::vector<EmitterSlot>& slots, float threshold, float dt, const Frame& frame)
{
    const int wheels = std::min(m_iWheelCount, frame.wheelCount);
    for (int w = 0; w < wheels; ++w) {
        EmitterSlot& slot = slots[size_t(w)];
        if (!slot.emitter) continue;
        const WheelState& wheel = frame.wheels[w];
        float r = 0.0f;
        bool condition = false;
        if (slot.kind == kKindSkidSmoke) {
            condition = frame.speed > 20.0f && wheel.slip > threshold && (wheel.materialBits & frame.trackTerrains) != 0;
            // Skid smoke has no ramp: it runs at the system's full rate or not at all.
            r = condition ? slot.system.m_fEmissionRate : 0.0f;
        } else {
            condition = wheel.onGround;
            if (wheel.waterHeight > 0.0f) {
                float s = 0.0f;
                if (frame.speed > 40.0f) {
                    s = slot.maxRate;
                } else if (frame.speed > 4.0f) {
                    // Between speeds 4 and 40 the splash rate rises from 5 to the maximum. At 22,
                    // k is 0.5, so a maximum of 20 gives 2.5 + 10 = 12.5.
                    const float k = (frame.speed - 4.0f) / 36.0f;
                    if (k > 0.0f) s = (1.0f - k) * 5.0f + slot.maxRate * k;
                }
                if (wheel.slip > threshold && wheel.onGround) {
                    // Slip adds a second share on top of the one from speed. The threshold must
                    // stay below 1 for this division; UpdateEmitters passes 0.3 to 0.7.
                    const float l = (wheel.slip - threshold) / (1.0f - threshold);
                    r = (1.0f - l) * 5.0f + slot.maxRate * l + s;
                } else {
                    r = s;
                }
            } else {
                // Out of the water the splash loses a fifth of its rate with each update, such as
                // 20, 16, 12.8, until Emit drops it. The fade goes by updates, not by time.
                r = slot.currentRate * 0.8f;
            }
        }
        // The emitter stands at the wheel with Y along the wheel's up and Z along its direction,
        // the axis Emit flips for backward spin.
        slot.local = Rows(Cross(wheel.up, wheel.dir), wheel.up, wheel.dir, wheel.pos);
        Emit(slot, std::min(r, slot.kind == kKindSkidSmoke ? r : std::max(r, 0.0f)), condition, frame.speed, wheel.spin, dt);
        if (slot.kind != kKindSkidSmoke) {
            if (slot.companion) slot.companion->Apply(slot.emitter, slot.type, slot.system);
            const ZUN::GVector3 root{frame.root.m[3][0], frame.root.m[3][1], frame.root.m[3][2]};
            const ZUN::GVector3 d = frame.cameraPosition - root;
            const float d2 = std::clamp(d.Dot(d), kFordNearSq, kFordFarSq);
            // The fade is linear in squared distance, so half the alpha is reached only at about
            // 708 m, not midway.
            const uint32_t alpha = uint32_t(255.0f * (1.0f - (d2 - kFordNearSq) / (kFordFarSq - kFordNearSq)));
            slot.emitter->SetColour((slot.type.m_cColorStart.ToARGB() & 0x00FFFFFFu) | (alpha << 24));
        }
    }
}

void VehicleParticleSet::UpdateTerrainGroup(EmitterGroup& group, float dt, const Frame& frame)
{
    const EmitterGroupSetup& setup = group.setup;
    if (setup.terrains.empty()) return;
    const size_t wheels = size_t(std::min(m_iWheelCount, frame.wheelCount));
    for (size_t w = 0; w < group.slots.size() && w < wheels; ++w) {
        EmitterSlot& slot = group.slots[w];
        if (!slot.emitter) continue;
        const WheelState& wheel = frame.wheels[w];
        // Water deeper than the set-up allows stops the effect, also on a matching terrain.
        const bool condition = wheel.onGround && setup.maxWaterHeight >= wheel.waterHeight;
        float r = 0.0f;
        if (condition) {
            // A group of another kind never runs as a terrain effect.
            if (slot.kind < kFirstTerrainKind || slot.kind > kLastTerrainKind) return;
            // The binary search needs the set-up's terrains in ascending order. On another
            // material the effect fades by its persistency: with 0.9, a rate of 10 goes on as 9
            // and then 8.1.
            if (!std::binary_search(setup.terrains.begin(), setup.terrains.end(), wheel.materialId)) {
                r = setup.persistency * slot.currentRate;
            } else {
                if (setup.rateBySpeed) {
                    if (frame.speed > setup.maxVehicleSpeed) {
                        r = slot.maxRate;
                    } else if (frame.speed > setup.minVehicleSpeed) {
                        // With limits 10 and 30, a speed of 20 gives t = 0.5; a minimum rate of 2
                        // and a maximum of 10 then give 6. Equal limits do not reach this
                        // division, since the two tests above leave no speed between them.
                        const float t = (frame.speed - setup.minVehicleSpeed) / (setup.maxVehicleSpeed - setup.minVehicleSpeed);
                        if (t > 0.0f) r = (1.0f - t) * setup.minRate + slot.maxRate * t;
                    }
                }
                if (setup.rateBySlip) {
                    // A block without a speed limit counts as past it once the car moves.
                    const float l = frame.speed > setup.slipMaxVehicleSpeed ? 1.0f
                                    : setup.slipMaxVehicleSpeed > 0.0f ? frame.speed / setup.slipMaxVehicleSpeed
                                                                       : 0.0f;
                    // The slip needed moves from maxSlipThreshold at rest to minSlipThreshold at
                    // the speed limit. With 0.8 and 0.4, half the limit gives 0.6, and a slip of
                    // 0.8 then lies halfway up the remaining range, so k is 0.5.
                    const float threshold = (1.0f - l) * setup.maxSlipThreshold + l * setup.minSlipThreshold;
                    const float d = wheel.slip - threshold;
                    if (d > 0.0f) {
                        // A threshold of 1 or more has no range above it: the slip counts in full.
                        const float k = threshold < 1.0f ? std::min(d / (1.0f - threshold), 1.0f) : 1.0f;
                        r += (1.0f - k) * setup.minRate + slot.maxRate * k;
                    }
                }
            }
        }
        // The speed and slip shares are added, so together they can exceed what the emitter is set
        // up for.
        r = std::min(r, slot.maxRate);
        slot.local = Rows(Cross(wheel.up, wheel.dir), wheel.up, wheel.dir, wheel.pos);
        Emit(slot, r, condition, frame.speed, wheel.spin, dt);
        PlaceWithCompanion(slot);
    }
}

void VehicleParticleSet::UpdateContactGroup(EmitterGroup& group, float dt, const Frame& frame)
{
    const EmitterGroupSetup& setup = group.setup;
    if (setup.collisions.empty() && setup.collisionMembers == 0) return;
    float water = 0.0f;
    // The deepest wheel decides for the whole group, because a collision belongs to no single
    // wheel.
    for (int w = 0; w < std::min(m_iWheelCount, frame.wheelCount); ++w) water = std::max(water, frame.wheels[w].waterHeight);
    const bool condition = setup.maxWaterHeight >= water;
    // A collision fits by its exact material, looked up in a list that must be sorted, or by a
    // material bit shared with the set-up.
    const bool matched =
        m_bNewCollision &&
        (std::binary_search(setup.collisions.begin(), setup.collisions.end(), m_collision.materialId) ||
         (m_collision.materialBit & setup.collisionMembers) != 0);
    for (size_t i = 0; i < group.slots.size(); ++i) {
        EmitterSlot& slot = group.slots[i];
        if (!slot.emitter) continue;
        float r = 0.0f;
        if (condition && slot.kind >= kFirstContactKind && slot.kind <= kLastContactKind) {
            if (!matched) {
                // No fitting collision in this update: what the last one started fades by the
                // persistency.
                r = setup.persistency * slot.currentRate;
            } else if (setup.rateByImpulse) {
                if (m_collision.impulse > setup.maxImpulse) {
                    r = slot.maxRate;
                } else if (m_collision.impulse > setup.minImpulse) {
                    // Impulses between the limits blend the two rates: with limits 100 and 300, an
                    // impulse of 200 takes half of each.
                    const float b = (m_collision.impulse - setup.minImpulse) / (setup.maxImpulse - setup.minImpulse);
                    if (b > 0.0f) r = (1.0f - b) * setup.minRate + slot.maxRate * b;
                }
            }
        }
        // Without a fitting collision the matrix is left alone, so a fading effect stays at the
        // place of the last hit.
        if (condition && matched) {
            // The emitter faces along the collision, its side axis any one across it.
            const ZUN::GVector3 n = Normalised(m_collision.orientation);
            const ZUN::GVector3 p{n.z, -n.x, n.y};
            // Taking away the part along n leaves a direction across it. For n = (0, 0, 1), p and
            // a are both (1, 0, 0) and the middle axis becomes (0, -1, 0).
            const ZUN::GVector3 a = Normalised(p - n * p.Dot(n));
            ZUN::GVector3 at = m_collision.position;
            if (i < setup.emitters.size() && setup.emitters[i].boxRatioEnabled && m_collision.hasOther) {
                const ZUN::GVector3& k = setup.emitters[i].boxRatio;
                // Shifts the origin by a share of the other body's extent on each axis: a ratio of
                // 0.5 and an extent of 2 move it by 1.
                at += ZUN::GVector3{k.x * m_collision.otherExtent.x, k.y * m_collision.otherExtent.y,
                                    k.z * m_collision.otherExtent.z};
            }
            slot.local = Rows(a, Cross(a, n), n, at);
        }
        r = std::min(r, slot.maxRate);
        // Thrown along the collision's own direction, lingering a full second.
        Emit(slot, r, condition, m_collision.velocity.Length(), 1.0f, dt);
        PlaceWithCompanion(slot);
    }
}

void VehicleParticleSet::PlaceWithCompanion(EmitterSlot& slot)
{
    // The companion is moved only for world-space systems, and only while it is active.
    if (slot.system.m_bWorldSpaceSystem && slot.companion && slot.companion->IsActive())
        slot.companion->Place(slot.emitter, slot.local);
}

void VehicleParticleSet::UpdateBackfire(const Frame& frame, bool on)
{
    for (int i = 0; i < kMaxExhausts; ++i) {
        ZUN::CPointEmitter* e = m_exhaustEmitters[i];
        if (!e) continue;
        if (i < m_iExhausts) {
            // The exhaust matrices are relative to the model's root, so they are applied before
            // the root's placement. This is done even while off, so a burst starts at the right
            // place.
            const ZUN::GMatrix at = Multiply(m_exhaustRelative[i], frame.root);
            e->SetLocalMatrix(at);
            if (m_pExhaustCompanion) m_pExhaustCompanion->Place(e, at);
        }
        // Emitters beyond the number of exhausts are held off whatever the burst says.
        if (on && i < m_iExhausts) e->SwitchOn();
        else e->SwitchOff();
    }
}

void VehicleParticleSet::UpdateEngineSmoke(const Frame& frame)
{
    EmitterSlot& slot = m_engineSmoke;
    if (!slot.emitter) return;
    // Engine smoke shows only on a nearly standing vehicle with damage above 0.4 that holds an
    // effect slot.
    if (!(m_pEffectSlot && frame.speed <= 1.0f && frame.damageLevel > 0.4f)) {
        slot.emitter->SwitchOff();
        return;
    }
    if (m_bJustResumed && slot.emitter->IsRunning()) {
        slot.emitter->SwitchOff();
        // Leaves the emitter off for this one update after a pause; the next one starts it again.
        return;
    }
    SlotPool::Refresh(m_pEffectSlot, reinterpret_cast<uintptr_t>(this));
    slot.emitter->SetVelocity(slot.system.m_vDirection);
    const uint32_t c = slot.type.m_cColorStart.ToARGB();
    const uint32_t lowest = std::min({c & 255u, (c >> 8) & 255u, (c >> 16) & 255u});
    // The same amount is taken from each colour channel. It is at most the lowest channel, so no
    // subtraction can wrap: (200, 180, 160) at damage 0.5 loses 80 and becomes (120, 100, 80).
    const uint32_t d = uint32_t(float(lowest) * std::min(frame.damageLevel, 1.0f));
    uint32_t colour = c & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) colour |= (((c >> shift) & 255u) - d) << shift;
    slot.emitter->SetColour(colour);
    slot.emitter->SwitchOn();
    slot.emitter->SetEmissionInterval(slot.system.m_fEmissionRate > 0.0f ? 1.0f / slot.system.m_fEmissionRate : 0.0f);
    // Without a dummy the smoke stands at the model's root, never drifting from frame to frame.
    ZUN::GMatrix m = m_pSmokeDummy ? *m_pSmokeDummy : frame.root;
    ZUN::GVector3 offset;
    // The offset is only turned by the matrix here; its result is then added to the position
    // already in row 3.
    slot.system.m_vFirstEmitterOffset.TransformNormal(offset, m);
    m.m[3][0] += offset.x;
    m.m[3][1] += offset.y;
    m.m[3][2] += offset.z;
    slot.emitter->SetLocalMatrix(m);
}

void VehicleParticleSet::UpdateEmitters(uint32_t mask, float dt, const Frame& frame)
{
    if (!m_pSource) return;
    if (mask == kAllOff) {
        StopAll();
        return;
    }
    // Stops the masked effects first; the sections below then skip the updates that would start
    // them again.
    SwitchOff(mask);
    SlotPool& effects = m_pSource->GetEffectSlots();
    const uintptr_t key = reinterpret_cast<uintptr_t>(this);
    if (m_pEffectSlot && m_pEffectSlot->poolId == effects.GetPoolId() && m_pEffectSlot->inUse && m_pEffectSlot->key != key &&
        m_pEffectSlot->key != 0)
        m_pEffectSlot = nullptr; // aged out and handed to another vehicle: no longer ours
    // A slot that was released, or that belongs to the pool of an earlier source, is dropped too,
    // and a new one is requested below.
    if (m_pEffectSlot && (!m_pEffectSlot->inUse || m_pEffectSlot->poolId != effects.GetPoolId()))
        m_pEffectSlot = nullptr;
    if (!m_pEffectSlot) {
        int level = 0;
        m_pEffectSlot = effects.Allocate(&level);
        SlotPool::Refresh(m_pEffectSlot, key);
    }

    const float b = frame.speed > 30.0f ? 1.0f : std::max(frame.speed, 0.0f) / 30.0f;
    // b grows from 0 at rest to 1 at speed 30. The splash threshold falls from 0.7 to 0.3 while
    // the one for skid smoke rises from 0.1 to 0.2; at speed 15 they are 0.5 and 0.15.
    const float splashThreshold = 0.3f * b + 0.7f * (1.0f - b);
    if (!(mask & kSkidSmokeNotUpdated)) UpdateWheelSlots(m_skid, 0.2f * b + 0.1f * (1.0f - b), dt, frame);
    if (!(mask & kTerrainOff)) {
        for (size_t i : m_terrainGroups) UpdateTerrainGroup(m_groups[i], dt, frame);
        for (size_t i : m_contactGroups) UpdateContactGroup(m_groups[i], dt, frame);
    }
    // Cleared only after the contact groups have all seen the collision. It also goes when the
    // mask skipped them, so an old hit is not played later.
    m_bNewCollision = false;
    if ((mask & kWaterFordBits) != kWaterFordBits) {
        const int wheels = std::min(m_iWheelCount, frame.wheelCount);
        // The key has to be applied before the slots are updated, since it sets the maximum rate
        // and reference speed they work from.
        for (int w = 0; w < wheels; ++w) ApplyParameterKey(m_ford[size_t(w)], WaterFordKey(frame.wheels[w], frame.speed));
        UpdateWheelSlots(m_ford, splashThreshold, dt, frame);
    }
    if (!(mask & kBackfireOff)) {
        UpdateBackfire(frame, m_bBurst);
        if (m_bBurst) {
            // The exhausts were already driven in this update, and the flag falls only on the
            // update that finds the count at 0. A count of 3 therefore emits for four updates.
            if (m_iBurstFrames > 0) --m_iBurstFrames;
            else m_bBurst = false;
        }
    }
    if (!(mask & kEngineSmokeOff)) UpdateEngineSmoke(frame);
    m_bJustResumed = false;
}

void VehicleParticleSet::Update(uint32_t mask, float dt, bool inView, const Frame& frame)
{
    // Compares with the previous frame's flag, so it must come before that flag is overwritten. It
    // is true only for the first frame after a pause.
    m_bJustResumed = m_bPausedLastFrame && !frame.paused;
    m_bPausedLastFrame = frame.paused;
    for (FurrowEntry& entry : m_furrows)
        for (MarkSegment& s : entry.segments) s.updated = false;
    // Replay steps skip the emitters but still run the marks below. On the resuming frame the
    // emitters get a time step of 0, so linger times do not shrink.
    if (m_iTrackSurfaceMode != 0 && !frame.replayStep) UpdateEmitters(mask, m_bJustResumed ? 0.0f : dt, frame);
    UpdateMarks(false, (mask & kSkidOff) != 0, dt, inView, frame);
    UpdateMarks(true, (mask & kFurrowOff) != 0, dt, inView, frame);
}

void VehicleParticleSet::EdgePoints(int wheel, const WheelState& w, ZUN::GVector3* left, ZUN::GVector3* right) const
{
    float a = w.width * 0.5f;
    // On four-wheelers, wheels 0 and 1 are offset along their side axis in the opposite direction
    // to wheels 2 and 3.
    if (m_iWheelCount == 4 && wheel < 2) a = -a;
    const ZUN::GVector3 c = w.contactNoBump + w.side * a;
    const ZUN::GVector3 h = w.pos + w.up * w.radius + w.side * a;
    const ZUN::GVector3& d = w.contactDirection;
    // The centre goes 35% of the way towards the wheel's top point in x and z only. Its height
    // stays with the contact point, raised by 0.01 and moved like the rest by a tenth of the
    // contact direction.
    const ZUN::GVector3 centre{c.x + 0.35f * (h.x - c.x) + 0.1f * d.x, c.y + 0.01f + 0.1f * d.y,
                               c.z + 0.35f * (h.z - c.z) + 0.1f * d.z};
    *left = centre + w.side * w.contactWidth;
    *right = centre - w.side * w.contactWidth;
}

// Each wheel has one skid and one furrow state that goes from idle through started and laying to
// ending and back to idle. A frame first decides whether the state moves on, then whether a
// segment is due, and a forced segment closes the mark.
void VehicleParticleSet::UpdateMarks(bool furrow, bool stop, float dt, bool inView, const Frame& frame)
{
    if (!m_bLocalHuman) return;
    const float hf = frame.speed > 30.0f ? 1.0f : std::max(frame.speed, 0.0f) / 30.0f;
    const float threshold = 0.7f * (1.0f - hf) + 0.3f * hf;
    const FurrowEntry::Kind wanted = furrow ? FurrowEntry::Kind::kFurrow : FurrowEntry::Kind::kSkid;
    const int wheels = std::min(m_iWheelCount, frame.wheelCount);
    for (int i = 0; i < wheels; ++i) {
        const WheelState& w = frame.wheels[i];
        MarkState& m = furrow ? m_furrowMarks[i] : m_skidMarks[i];
        FurrowEntry* entry = FindFurrowEntry(m_furrows, w.materialId);
        const bool ours = entry && entry->kind == wanted;
        bool active, proceed;
        if (!furrow) {
            const bool laying = w.slip > threshold && ours && w.onGround;
            active = laying;
            // An ending skid mark keeps going without slip until its end time has passed, which is
            // what lets it run out.
            proceed = laying || m.state == kEnding;
        } else {
            active = (ours || m.state == kEnding) && w.onGround;
            proceed = active;
        }
        if (!inView) {
            // Out of view the mark is dropped at once, without a closing segment.
            m.state = kIdle;
            proceed = false;
        }
        bool segment = false;
        // A skid that runs onto a material without skid marks gets one more segment in this same
        // frame.
        if (!furrow && !ours && m.state == kLaying) {
            m.state = kEnding;
            segment = true;
        } else if (!proceed) {
            if (inView && (m.state == kLaying || m.state == kStarted)) {
                m.state = kEnding;
                // Gives a skid mark one more second of clock time to run out; furrows have no such
                // time and close with their next segment.
                if (!furrow) m.endTime = m.clock + 1.0f;
            }
        } else if (m.state == kIdle) {
            m.state = kStarted;
            m.startTime = m.clock;
            // Marks begin with alpha 0, so the first segment fades in from nothing.
            m.colour = 0x00FFFFFFu;
            ZUN::GVector3 l, r;
            EdgePoints(i, w, &l, &r);
            if (entry) {
                MarkSegment& s = entry->segments[i];
                s.positions[0] = m.lastLeft;
                s.positions[1] = m.lastRight;
                s.positions[2] = l;
                s.positions[3] = r;
                for (uint32_t& c : s.colours) c = m.colour;
                s.updated = true;
            }
            m.lastVLeft = m.lastVRight = 0.0f;
            m.lastLeft = l;
            m.lastRight = r;
        } else {
            segment = true;
        }

        if (segment) {
            // A forced segment is written however short it is, and it ends the mark below.
            const bool force = furrow ? (m.state == kEnding || stop) : ((m.state == kEnding && m.clock > m.endTime) || stop);
            ZUN::GVector3 l, r;
            EdgePoints(i, w, &l, &r);
            const ZUN::GVector3 delta = l - m.lastLeft;
            const float D = delta.Length();
            ZUN::GVector3 n = delta;
            float dot = 1.0f;
            if (m.state != kStarted && D > 0.0f) {
                n = delta * (1.0f / D);
                dot = n.Dot(m.lastDirection);
            }
            m.lastDirection = n;
            // A segment is due after 0.2 of travel, at a bend of more than about 37 degrees
            // (cosine below 0.8) or when forced. Otherwise the last edge stays, and the next frame
            // measures from the same place.
            if (D > 0.2f || dot < 0.8f || force) {
                uint32_t newColour;
                if (!furrow) {
                    float A = m.state == kEnding ? 127.0f : 180.0f;
                    // During the first half second the strength is also scaled by the mark's age:
                    // at 0.25 seconds 180 becomes 45.
                    if (m.clock - m.startTime < 0.5f) A *= m.clock - m.startTime;
                    const float e = force ? 0.0f : w.slip > 1.0f ? 180.0f : std::max(w.slip, 0.05f) * A;
                    // Wetness takes away its share: a slip of 0.5 on an older mark gives 90 when
                    // dry and 45 at a wetness of 0.5.
                    const uint32_t alpha = uint32_t(std::clamp((1.0f - w.wetPercentage) * e, 0.0f, 255.0f));
                    m.grey = std::min(m.grey, 1.0f);
                    newColour = WhiteWithAlpha(alpha, m.grey);
                } else {
                    if (m.state == kEnding) m.colour = 0;
                    newColour = WhiteWithAlpha(force || m.state == kStarted ? 0u : 255u);
                }
                if (D > 5.0f && !furrow) newColour &= 0x00FFFFFFu; // a jump leaves no visible mark
                FurrowEntry* target = nullptr;
                ZUN::GVector3 newLeft = l, newRight = r;
                if (m.lastMaterial != 0 && m.lastMaterial != w.materialId) {
                    // After a change of material the old material's strip gets a short end piece
                    // fading to alpha 0, 1 unit long for skids and 0.05 for furrows. The new strip
                    // continues from there.
                    target = FindFurrowEntry(m_furrows, m.lastMaterial);
                    const float step = furrow ? 0.05f : 1.0f;
                    newLeft = m.lastLeft + n * step;
                    newRight = m.lastRight + n * step;
                    newColour = 0x00FFFFFFu;
                } else if (ours) {
                    target = entry;
                }
                if (furrow && D > 5.0f) newColour &= 0x00FFFFFFu;
                if (ours) m.lastMaterial = w.materialId;
                if (target) {
                    MarkSegment& s = target->segments[i];
                    // The first two corners repeat the previous edge and its colour, so
                    // neighbouring segments join without a gap or a colour step.
                    s.positions[0] = m.lastLeft;
                    s.positions[1] = m.lastRight;
                    s.positions[2] = newLeft;
                    s.positions[3] = newRight;
                    s.colours[0] = s.colours[1] = m.colour;
                    s.colours[2] = s.colours[3] = newColour;
                    s.uvs[0] = ZUN::GVector2{0.0f, m.lastVLeft};
                    s.uvs[1] = ZUN::GVector2{1.0f, m.lastVRight};
                    // V grows with the distance covered, so the texture keeps its scale whatever
                    // the segment length: 0.25 of travel after 2.0 runs from 2.0 to 2.25.
                    s.uvs[2] = ZUN::GVector2{0.0f, m.lastVLeft + D};
                    s.uvs[3] = ZUN::GVector2{1.0f, m.lastVRight + D};
                    s.updated = true;
                    ++target->meshes[i].segments;
                }
                // The edge moves on even when no strip took the segment, so a later one does not
                // reach back across the gap.
                m.lastLeft = newLeft;
                m.lastRight = newRight;
                m.colour = newColour;
                m.lastVLeft += D;
                m.lastVRight += D;
                m.length += D;
            }
            if (force) {
                m.state = kIdle;
                if (entry) entry->meshes[i].end = true;
            } else if (active && m.state != kEnding) {
                m.state = kLaying;
            }
        }
        // Only skid marks read the clock, for their fade-in and end time, so furrow states leave
        // it standing.
        if (!furrow) m.clock += dt;
    }
}

void VehicleParticleSet::ClearMarks()
{
    for (FurrowEntry& entry : m_furrows)
        for (MarkMeshState& mesh : entry.meshes) mesh.restart = true;
    // Covers kMaxWheels, not just the wheels in use, so no state is left over.
    for (int i = 0; i < kMaxWheels; ++i) {
        for (MarkState* m : {&m_skidMarks[i], &m_furrowMarks[i]}) {
            const uint64_t material = m->lastMaterial;
            *m = MarkState{};
            // The material survives the clearing, so the next mark still detects a change from it.
            m->lastMaterial = material;
        }
    }
    StopAll();
}

void VehicleParticleSet::Reset()
{
    // The burst is ended before ClearMarks, which itself only deals with marks and stops the
    // emitters.
    m_bBurst = false;
    m_iBurstFrames = 0;
    ClearMarks();
}

void VehicleParticleSet::Shutdown()
{
    for (FurrowEntry& entry : m_furrows)
        for (MarkMeshState& mesh : entry.meshes) mesh = MarkMeshState{};
    // The slot goes back to the pool before the pointer is dropped, so another vehicle can take it
    // without waiting for it to age out.
    if (m_pSource && m_pEffectSlot) m_pSource->GetEffectSlots().Release(m_pEffectSlot);
    m_pEffectSlot = nullptr;
    // The slots keep their emitters and stay bound; only their running state is cleared.
    for (auto& s : m_skid) Restart(s);
    for (auto& s : m_ford) Restart(s);
    for (auto* slots : {&m_smoke, &m_sand, &m_dirt, &m_grass})
        for (auto& s : *slots) Restart(s);
    for (EmitterGroup& g : m_groups)
        for (auto& s : g.slots) Restart(s);
    Restart(m_fall[0]);
    Restart(m_fall[1]);
    Restart(m_fallRider);
    Restart(m_engineSmoke);
}
