/*
 * Turns a ghost's records into textured squares and leaves building and clearing their geometry to
 * a command queue stepped at the engine's hook. SampleGhost fills m_samples and m_times, and
 * Activate sets the width and queues the rebuild. The rebuild reads m_samples only when its
 * command runs, so sampling has to come before that hook. SetCurrentTime then looks chunk starts
 * up in m_times, which shares its indices with m_samples.
 */
#include "game/phantom/DrawablePhantomSpline.h"

void DrawablePhantomSpline::Scheduler::Step()
{
    // The queue test comes before the countdown, so the delay left by the last command stays until
    // the next push, whose command then runs on the second hook.
    if (m_bPaused || m_queue.empty()) return;
    if (m_iDelay > 0) {
        --m_iDelay;
        return;
    }
    const Command command = m_queue.front();
    m_queue.pop_front();
    switch (command) {
    case kRebuild: m_pSpline->RebuildGeometry(); break;
    case kClear: m_pSpline->ClearGeometry(); break;
    case kReady: m_bReady = true; break;
    }
    m_iDelay = 1;
}

DrawablePhantomSpline::DrawablePhantomSpline()
{
    m_curve.Setup(kChunks, kSamplesPerChunk);
    m_curve.SetTailOffset({0.0f, kTailDrop, 0.0f});
}

DrawablePhantomSpline::~DrawablePhantomSpline()
{
    // Nothing draws the path any more: what the scheduler had left to do goes now.
    m_pScheduler.reset();
    m_curve.Clear();
}

void DrawablePhantomSpline::SampleGhost(const Record* records, size_t count)
{
    m_samples.assign(records ? count : 0, SampledTexturedCurve::Sample{});
    m_times.assign(m_samples.size(), 0.0f);
    for (size_t i = 0; i < m_samples.size(); ++i) {
        const Record& r = records[i];
        SampledTexturedCurve::Sample& s = m_samples[i];
        s.m_mTransform = r.m_mTransform;
        s.m_mTransform.m[3][0] += m_vOffset.x;
        s.m_mTransform.m[3][1] += m_vOffset.y;
        s.m_mTransform.m[3][2] += m_vOffset.z;
        // Earlier tests win: flags 0x03 take cell 0 through bit 1 (u from 0 to 0.2), and no bit
        // set gives cell 1 (0.2 to 0.4).
        const int cell = (r.m_ucFlags & 0x08) ? 4 : (r.m_ucFlags & 0x02) ? 0 : (r.m_ucFlags & 0x01) ? 2 : (r.m_ucFlags & 0x04) ? 3 : 1;
        const float a = 0.2f * float(cell), b = a + 0.2f;
        const float uv[8] = {b, 0.0f, b, 1.0f, a, 1.0f, a, 0.0f};
        for (int k = 0; k < 8; ++k) s.m_afUV[k] = uv[k];
        m_times[i] = r.m_fTime;
    }
}

bool DrawablePhantomSpline::Activate(float width)
{
    if (m_bSquaresActive) return false;
    m_fWidth = width;
    m_curve.SetQuad(width);
    // A scheduler kept from an earlier activation may still hold a clear, which then runs before
    // the new rebuild.
    if (!m_pScheduler) m_pScheduler = std::make_unique<Scheduler>(this);
    RequestRebuild();
    m_bSquaresActive = true;
    return true;
}

void DrawablePhantomSpline::RequestRebuild()
{
    if (!m_pScheduler) return;
    m_pScheduler->Push(Scheduler::kRebuild);
    m_pScheduler->Push(Scheduler::kReady);
}

void DrawablePhantomSpline::Deactivate()
{
    if (!m_bSquaresActive) return;
    // The render side may still be drawing the geometry: its teardown waits for the hook.
    m_pScheduler->DropAll();
    m_pScheduler->Push(Scheduler::kClear);
    m_bSquaresActive = false;
}

// With chunk starts 0, 100 and 200 whose records lie at 0, 10 and 20 s, time 12 picks chunk 1 and
// time 25 chunk 2.
void DrawablePhantomSpline::SetCurrentTime(float time)
{
    if (!m_curve.IsBuilt() || m_times.size() <= 3) return;
    const int attached = m_curve.GetAttachedCount();
    int chunk = attached - 1;
    for (int i = 0; i + 1 < attached; ++i) {
        const int next = m_curve.GetChunkStart(i + 1);
        if (next >= 0 && size_t(next) < m_times.size() && time < m_times[size_t(next)]) {
            chunk = i;
            break;
        }
    }
    m_curve.SetCurrentChunk(chunk);
}
