/*
 * Keeps a small mixer for each controller row. Play checks a request against the effect table and
 * fills a free slot, SetDirectValues overwrites the row's one-shot values, and UpdateMotors
 * advances the slots, adds everything into the shared motor array and sends it to the input
 * manager. The arrays take their size from the effect table at construction, so the table has to
 * be loaded before; otherwise there are no motors to drive.
 */
#include "libs/gamelib/RumbleManager.h"

#include <algorithm>

#include "libs/gamelib/RumbleEffectTable.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/InputManager.h"

ZUN_METADATA_DEFINE(CRumbleManager, "RumbleManager")
{
    c.Member("m_bRumbleEffectsPaused", &CRumbleManager::m_bRumbleEffectsPaused);
}

namespace {
const uint64_t kRumbleManagerClassId = ZUN::Hash64("RumbleManager");

void SizeTo(ZUN::CGrowableArray<float>& values, size_t count)
{
    values.Clear();
    if (!values.Reserve(count)) return;
    for (size_t i = 0; i < count; ++i) values.PushBack(0.0f);
}
} // namespace

CRumbleManager::CRumbleManager()
{
    const size_t motors = RumbleEffectTable::Get().GetMotorCount();
    for (int r = 0; r < kRows; ++r) {
        SizeTo(m_direct[r], motors);
        m_enabled[r] = 1;
    }
    SizeTo(m_motors, motors);
}

CRumbleManager::~CRumbleManager() = default;

const uint64_t* CRumbleManager::GetClassId() const { return &kRumbleManagerClassId; }

void CRumbleManager::SetRowEnabled(int row, bool enabled)
{
    if (ValidRow(row)) m_enabled[row] = enabled ? 1 : 0;
}

bool CRumbleManager::Play(int row, const ZUN::CObjectId& id, float intensity, float duration)
{
    if (!ValidRow(row) || !m_enabled[row] || !m_bActive || id == ZUN::CObjectId("")) return false;
    const RumbleEffectTable& table = RumbleEffectTable::Get();
    // A duration of 0 would make the reciprocal infinite, and NaN is caught because it differs
    // from itself.
    if (!table.IsLoaded() || !table.Find(id) || duration == 0.0f || !(duration == duration)) return false;
    for (Slot& slot : m_slots[row]) {
        if (slot.active) continue;
        slot.active = true;
        slot.id = id;
        slot.intensity = intensity;
        slot.remaining = duration;
        slot.reciprocal = 1.0f / duration;
        // The phase carries the mode: a timed effect starts at 1 and runs up to 2, an endless one
        // starts at -1 and runs down to -2. The curve position is the distance from that start.
        slot.phase = duration > 0.0f ? 1.0f : -1.0f;
        return true;
    }
    return false;
}

float CRumbleManager::lineval(float x, const float* values, size_t count)
{
    if (!values || count == 0) return 0.0f;
    if (count == 1) return values[0];
    x = std::clamp(x, 0.0f, 1.0f);
    // With 5 values, x = 0.6 gives b = 2.4, so the result is 0.6 of values[2] plus 0.4 of
    // values[3].
    const float b = float(count - 1) * x;
    const size_t i = size_t(b);
    if (i >= count - 1) return values[count - 1];
    const float f = b - float(i);
    return values[i] * (1.0f - f) + values[i + 1] * f;
}

void CRumbleManager::SetDirectValues(int row, const ZUN::CObjectId& id, float factor)
{
    if (!ValidRow(row)) return;
    const auto* channels = RumbleEffectTable::Get().Find(id);
    if (!channels) return;
    ZUN::CGrowableArray<float>& direct = m_direct[row];
    for (size_t i = 0; i < channels->size() && i < direct.Count(); ++i)
        direct[i] = (*channels)[i].empty() ? 0.0f : (*channels)[i][0] * factor;
}

void CRumbleManager::UpdateMotors(ZUN::CInputManager* input, int row, float dt)
{
    const RumbleEffectTable& table = RumbleEffectTable::Get();
    if (!table.IsLoaded() || !ValidRow(row)) return;
    const size_t motors = m_motors.Count();
    for (size_t i = 0; i < motors; ++i) m_motors[i] = 0.0f;
    if (!m_bRumbleEffectsPaused) {
        for (Slot& slot : m_slots[row]) {
            if (!slot.active || !(dt > 0.0f)) continue;
            float t = 0.0f;
            if (slot.phase <= -1.0f) {
                if (slot.phase < -2.0f) {
                    slot.phase = -1.0f;
                    t = 0.0f;
                } else {
                    slot.phase -= dt;
                    t = -slot.phase - 1.0f;
                }
            } else {
                // A timed curve covers one second and then repeats: past 2 the phase returns to 1,
                // where t is 0 and adds nothing in that update.
                if (slot.phase > 2.0f && slot.remaining > 0.0f) slot.phase = 1.0f;
                else slot.phase += dt;
                slot.remaining -= dt;
                if (slot.remaining < 0.0f) {
                    slot = Slot();
                    continue;
                }
                t = slot.phase - 1.0f;
            }
            if (!(t > 0.0f)) continue;
            // Half way through a 2 s effect of intensity 0.8 the amplitude is 0.8 * 1 * 0.5 = 0.4.
            // An endless effect has a negative remaining time and keeps its full intensity.
            const float amplitude =
                slot.remaining >= 0.0f ? slot.intensity * slot.remaining * slot.reciprocal : slot.intensity;
            const auto* channels = table.Find(slot.id);
            if (!channels) continue;
            // Motors past the row's size (a table widened by a later read) are skipped.
            for (size_t i = 0; i < channels->size() && i < motors; ++i)
                m_motors[i] += lineval(t, (*channels)[i].data(), (*channels)[i].size()) * amplitude;
        }
        ZUN::CGrowableArray<float>& direct = m_direct[row];
        for (size_t i = 0; i < motors && i < direct.Count(); ++i) {
            m_motors[i] += direct[i];
            direct[i] = 0.0f;
        }
    }
    // The time goes over in whole milliseconds, so a dt of 0.25 is sent as 250.
    if (input) input->SetMotors(row, int(motors), m_motors.Data(), uint32_t(dt * 1000.0f));
}
