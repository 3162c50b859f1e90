// The headless particle system: structure-of-arrays storage, seeded emission by period and
// the affector pass, counted for the tests.
#include "platform/render/ParticleSystem.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace ZUN {

namespace {

// A particle lives while it has a scale (its first two values).
bool IsAlive(const SParticleVec4& s) { return s.x != 0.0f || s.y != 0.0f; }

} // namespace

// Sizes the parallel arrays, where index i is the same particle in each. The zeroed scales make
// every particle start dead. Returns 0, or -1 when memory runs out.
int CParticleSystem::Initialize(uint32_t emitterCount, uint32_t capacity, int mode, const char* effectFile,
                                void* texture, int /*unknown*/, int flag, float uvSize, float frameRate)
{
    m_emitterCountHint = emitterCount;
    m_initMode = mode;
    m_effectFile = effectFile ? effectFile : "";
    m_pTexture = texture;
    m_flag = flag;
    m_fUvSize = uvSize;
    m_fFrameRate = frameRate;
    try {
        m_position.assign(capacity, SParticleVec4{});
        m_velocity.assign(capacity, SParticleVec4{});
        m_scaleRotation.assign(capacity, SParticleVec4{});
        m_colour.assign(capacity, SParticleVec4{});
        m_age.assign(capacity, 0.0f);
        m_emitterOf.assign(capacity, nullptr);
    } catch (const std::bad_alloc&) {
        // Some arrays may already have the new length when a later one fails, so all are emptied
        // together to keep their lengths equal.
        m_position.clear();
        m_velocity.clear();
        m_scaleRotation.clear();
        m_colour.clear();
        m_age.clear();
        m_emitterOf.clear();
        return -1;
    }
    m_uiNextFree = 0;
    m_bNoneAlive = true;
    return 0;
}

void CParticleSystem::AddEmitter(CPointEmitter* emitter)
{
    if (emitter) m_emitters.emplace_back(emitter);
}

float CParticleSystem::NextRandom()
{
    // xorshift32: the same seed gives the same spreads on every machine.
    uint32_t x = m_uiSeed;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_uiSeed = x;
    // The top 24 bits fit a float exactly, so the result stays in [0, 1): the largest is 16777215
    // / 16777216. Converting all 32 bits could round up to 1.
    return float(x >> 8) * (1.0f / 16777216.0f);
}

// Puts one new particle in the first dead slot found from m_uiNextFree onwards, wrapping round.
// With every slot alive the particle is dropped and counted; living ones are not replaced.
void CParticleSystem::Emit(CPointEmitter& emitter)
{
    const uint32_t n = GetCapacity();
    uint32_t slot = n;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t i = (m_uiNextFree + k) % n;
        if (m_scaleRotation[i].x == 0.0f && m_scaleRotation[i].y == 0.0f) {
            slot = i;
            break;
        }
    }
    // Also taken when the capacity is 0, which keeps the modulo below from dividing by zero.
    if (slot == n) {
        ++m_uiDropped;
        return;
    }
    m_uiNextFree = (slot + 1) % n;
    const SPointEmissionParams& p = emitter.GetEmissionParams();
    // Centred spreads lie in [-1, 1), the others in [0, 1). Each call takes the next number of the
    // seeded sequence, so reordering the draws below changes the effect a given seed produces.
    auto spread = [this](bool centred) { return centred ? NextRandom() * 2.0f - 1.0f : NextRandom(); };
    const GMatrix& at = emitter.GetLocalMatrix();
    // One draw serves all three axes, so starting points spread along the line of the bias vector
    // and do not fill a box.
    const float pb = spread(p.positionBiasCentred);
    m_position[slot] = {at.m[3][0] + p.positionBias.x * pb, at.m[3][1] + p.positionBias.y * pb,
                        at.m[3][2] + p.positionBias.z * pb, 0.0f};
    const float db = spread(p.directionBiasCentred);
    const float speed = p.velocity + p.velocityBias * spread(p.velocityBiasCentred);
    const GVector3 inherited = emitter.GetVelocity();
    m_velocity[slot] = {(p.direction.x + p.directionBias.x * db) * speed + inherited.x * p.inheritVelocity,
                        (p.direction.y + p.directionBias.y * db) * speed + inherited.y * p.inheritVelocity,
                        (p.direction.z + p.directionBias.z * db) * speed + inherited.z * p.inheritVelocity, 0.0f};
    // Width and height share this draw and so vary together. The two rotation draws follow in the
    // order written, as a braced list is evaluated left to right.
    const float sb = NextRandom();
    m_scaleRotation[slot] = {p.sizeStartX + p.sizeStartBiasX * sb, p.sizeStartY + p.sizeStartBiasY * sb,
                             p.rotationStart + p.rotationStartBias * NextRandom(),
                             p.rotationSpeed + p.rotationSpeedBias * NextRandom()};
    // The colour is packed with alpha in the top byte, then red, green and blue: 0x80FF0000 gives
    // red 1, green and blue 0, alpha 128 / 255, about 0.5.
    const uint32_t c = p.colourStart;
    m_colour[slot] = {float((c >> 16) & 255u) / 255.0f, float((c >> 8) & 255u) / 255.0f, float(c & 255u) / 255.0f,
                      float(c >> 24) / 255.0f};
    m_age[slot] = 0.0f;
    m_emitterOf[slot] = &emitter;
    m_bNoneAlive = false;
    ++m_uiEmitted;
}

// Emits first, then runs the affectors over old and new particles alike, and last works out
// whether anything is left to draw. A zero, negative or non-finite dt skips only the emission; the
// affectors still run and receive it.
void CParticleSystem::Update(float dt)
{
    ++m_uiUpdates;
    if (GetCapacity() > 0 && std::isfinite(dt) && dt > 0.0f) {
        for (auto& e : m_emitters) {
            const float period = e->GetEmissionInterval();
            // Written as a negated comparison so that a NaN period is skipped too. A skipped
            // emitter's clock keeps its value and goes on from there later.
            if (!e->IsSwitchedOn() || !(period > 0.0f) || !std::isfinite(period)) continue;
            float& clock = e->EmissionClock();
            clock += dt;
            // At most a full system per frame: a tiny period cannot stall the frame.
            for (uint32_t k = 0; clock >= period && k < GetCapacity(); ++k) {
                // The remainder carries over to the next frame: with a period of 0.25 and a clock
                // at 0.6, two particles are emitted and about 0.1 stays.
                clock -= period;
                Emit(*e);
            }
            // Reached with time left only when the cap stopped the loop; the backlog is discarded
            // so that it does not carry into later frames.
            if (clock >= period) clock = 0.0f;
        }
    }
    CParticleUpdateArray arrays = Arrays();
    // Whether every particle is still known dead after each affector.
    bool noneAlive = m_bNoneAlive;
    for (IParticleAffector* a : m_affectors) {
        arrays.noneAlive = noneAlive;
        a->Update(arrays, dt, 0.0f);
        // Once one affector may have revived a particle, the flag stays false for those after it,
        // whatever they report.
        noneAlive = noneAlive && a->RevivesNone();
    }
    // The scan is skipped while all particles are known dead. m_bNoneAlive is true only when that
    // is certain; false before this point means merely that nobody has looked.
    const bool alive = !noneAlive && HasAliveParticles();
    m_bNoneAlive = !alive;
    SetActiveRenderingParticles(alive);
}

// Zero scales are what make the slots free again. The emitters, their clocks and the running
// counters are left as they are.
void CParticleSystem::ResetParticles()
{
    for (uint32_t i = 0; i < GetCapacity(); ++i) {
        m_position[i] = m_velocity[i] = m_scaleRotation[i] = m_colour[i] = SParticleVec4{};
        m_age[i] = 0.0f;
        m_emitterOf[i] = nullptr;
    }
    m_uiNextFree = 0;
    m_bNoneAlive = true;
    SetActiveRenderingParticles(false);
}

CParticleUpdateArray CParticleSystem::GetParticleArrays()
{
    // The caller can write scales through these pointers and so revive particles, hence the
    // known-dead flag is dropped and the next Update scans again. Internal code uses Arrays, which
    // leaves the flag alone.
    m_bNoneAlive = false;
    return Arrays();
}

CParticleUpdateArray CParticleSystem::Arrays()
{
    CParticleUpdateArray a;
    a.position = m_position.data();
    a.velocity = m_velocity.data();
    a.scaleRotation = m_scaleRotation.data();
    a.colour = m_colour.data();
    a.age = m_age.data();
    a.emitter = m_emitterOf.data();
    a.count = GetCapacity();
    return a;
}

uint32_t CParticleSystem::CountAliveParticles() const
{
    uint32_t alive = 0;
    for (const SParticleVec4& s : m_scaleRotation) alive += IsAlive(s) ? 1u : 0u;
    return alive;
}

// Index of the first living particle in [from, end), or end when there is none. The start need not
// be a multiple of 4.
uint32_t CParticleSystem::FirstAlive(const SParticleVec4* scales, uint32_t from, uint32_t end)
{
    // A scale is non-zero when its bits other than the sign are not all clear (a NaN too, as
    // for the comparison with 0), so four particles are dead when the or of their scales'
    // bits, x and y read together, is clear but for the signs.
    const auto xy = [](const SParticleVec4& s) {
        uint64_t bits;
        std::memcpy(&bits, &s, sizeof bits);
        return bits;
    };
    static_assert(offsetof(SParticleVec4, x) == 0 && offsetof(SParticleVec4, y) == sizeof(float));
    constexpr uint64_t kNoSigns = 0x7fffffff7fffffffull;
    uint32_t i = from;
    for (; i + 4 <= end; i += 4) {
        const SParticleVec4* s = scales + i;
        if (!((xy(s[0]) | xy(s[1]) | xy(s[2]) | xy(s[3])) & kNoSigns)) continue;
        // Something in this group is non-zero; the particles are tested in order because callers
        // need the lowest index.
        for (uint32_t k = 0; k < 4; ++k)
            if (IsAlive(s[k])) return i + k;
    }
    for (; i < end; ++i)
        if (IsAlive(scales[i])) return i;
    return end;
}

bool CParticleSystem::HasAliveParticles() const
{
    const uint32_t n = GetCapacity();
    if (n == 0) return false;
    // The particle emitted last is the likeliest to live still.
    if (IsAlive(m_scaleRotation[(m_uiNextFree + n - 1) % n])) return true;
    return FirstAlive(m_scaleRotation.data(), 0, n) < n;
}

// Gathers the living particles into one packed list of sprites for the device. The device pointer
// must really be a CRenderDevice, as the cast from void cannot check it.
int CParticleSystem::Render(void* stateContext, void* device, void* camera, int flags)
{
    CObject3d::Render(stateContext, device, camera, flags);
    if (!device || !AnyActiveRenderingParticles()) return 1;
    // The sprites of one system at a time: the room stays from frame to frame.
    thread_local std::vector<SParticleSprite> sprites;
    sprites.clear();
    const uint32_t n = GetCapacity();
    // Each search resumes just after the last particle found, so groups of dead ones are passed
    // four at a time.
    for (uint32_t i = FirstAlive(m_scaleRotation.data(), 0, n); i < n; i = FirstAlive(m_scaleRotation.data(), i + 1, n)) {
        const SParticleVec4& p = m_position[i];
        const SParticleVec4& s = m_scaleRotation[i];
        const SParticleVec4& c = m_colour[i];
        SParticleSprite sprite;
        sprite.position = {p.x, p.y, p.z};
        // A negative scale still counts as alive, so its size is drawn without the sign.
        sprite.width = std::fabs(s.x);
        sprite.height = std::fabs(s.y);
        sprite.rotation = s.z;
        sprite.colour[0] = c.x;
        sprite.colour[1] = c.y;
        sprite.colour[2] = c.z;
        sprite.colour[3] = c.w;
        sprites.push_back(sprite);
    }
    // The list is reused by the next system rendered on this thread, so the pointer is good only
    // until then.
    static_cast<CRenderDevice*>(device)->RecordParticles(sprites.data(), uint32_t(sprites.size()));
    return 1;
}

} // namespace ZUN
