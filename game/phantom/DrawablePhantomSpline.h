// The drawn path of one ghost ahead of the player: built from the ghost's recorded path,
// shown or hidden, started and stopped, and advanced with the player's covered distance.
// Its geometry is a chain of textured squares, one per record of the ghost's drive, laid
// in chunks; the chunks around the ghost's present place are not drawn. The geometry is
// built and taken apart by the path's scheduler at the engine's hooks, one command every
// other frame, so the render side never sees it change under its feet.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "game/phantom/SampledTexturedCurve.h"
#include "platform/engine/Math.h"
#include "platform/engine/ThreadSync.h"

class PhantomSplineBuilder;

class DrawablePhantomSpline {
public:
    static constexpr int kChunks = 50;
    static constexpr int kSamplesPerChunk = 100;
    // Where the unused squares of the last chunk go: well below the track.
    static constexpr float kTailDrop = -500.0f;

    // One record of the ghost's drive as the path takes it.
    struct Record {
        ZUN::GMatrix m_mTransform = ZUN::GMatrix::IDENTITY;
        uint8_t m_ucFlags = 0;
        float m_fTime = 0.0f; // seconds of race time
    };

    // Builds and clears the path's geometry at the engine's hook, one command at a time with
    // an idle frame after each (and after the queue empties).
    class Scheduler : public ZUN::ThreadSync {
    public:
        enum Command { kRebuild = 0, kReady = 1, kClear = 2 };
        explicit Scheduler(DrawablePhantomSpline* spline) : m_pSpline(spline) {}
        void Push(Command command) { m_queue.push_back(command); }
        // Queued commands are dropped, not run.
        void DropAll() { m_queue.clear(); }
        void SetPaused(bool paused) { m_bPaused = paused; }
        bool IsPaused() const { return m_bPaused; }
        bool IsReady() const { return m_bReady; }
        size_t GetQueueLength() const { return m_queue.size(); }
        int GetDelay() const { return m_iDelay; }
        // The hook's work: nothing while paused or with nothing queued; a pending delay
        // counts down instead of running a command.
        void Step();

    protected:
        void SecondHook() override { Step(); }

    private:
        DrawablePhantomSpline* m_pSpline;
        std::deque<Command> m_queue;
        bool m_bPaused = false;
        bool m_bReady = false;
        int m_iDelay = 0;
    };

    DrawablePhantomSpline();
    ~DrawablePhantomSpline();
    DrawablePhantomSpline(const DrawablePhantomSpline&) = delete;
    DrawablePhantomSpline& operator=(const DrawablePhantomSpline&) = delete;

    // Takes the ghost's trail (not owned) with the trail's edge length and height offset.
    void Build(const PhantomSplineBuilder* path, float edgeLength, float yOffset)
    {
        m_pPath = path;
        m_fEdgeLength = edgeLength;
        m_fYOffset = yOffset;
        ++m_builds;
    }
    void SetVisible(bool visible) { m_bVisible = visible; }
    void Start() { m_bActive = true; }
    void Stop() { m_bActive = false; }
    bool IsActive() const { return m_bActive; }
    bool IsVisible() const { return m_bVisible; }
    void Update(float coveredDistance) { m_fDistance = coveredDistance; }
    float GetDistance() const { return m_fDistance; }
    const PhantomSplineBuilder* GetPath() const { return m_pPath; }
    float GetEdgeLength() const { return m_fEdgeLength; }
    float GetYOffset() const { return m_fYOffset; }
    int GetBuildCount() const { return m_builds; }

    // --- The drawn squares
    // Added to every record's position.
    void SetOffset(const ZUN::GVector3& offset) { m_vOffset = offset; }
    // One square per record, its texture cell (of five in a strip) chosen by the record's
    // flags: bit 3 the fifth, else bit 1 the first, bit 0 the third, bit 2 the fourth, none
    // the second.
    void SampleGhost(const Record* records, size_t count);
    const std::vector<SampledTexturedCurve::Sample>& GetSamples() const { return m_samples; }
    // Once: the squares get their width, the geometry is asked for and the scheduler made;
    // false (nothing done) when already active.
    bool Activate(float width);
    // The geometry built again, then the path marked ready.
    void RequestRebuild();
    // Only while active: queued work is dropped and the geometry's teardown goes to the
    // scheduler's next hook; the path is no longer active.
    void Deactivate();
    // The chunk around the ghost at the race time (with more than three records): the
    // first attached chunk whose next chunk starts later than the time, else the last.
    void SetCurrentTime(float time);
    // Every chunk drawn, or only those away from the ghost.
    void SetShowAll(bool showAll) { m_curve.SetShowAll(showAll); }
    bool IsShowAll() const { return m_curve.IsShowAll(); }
    SampledTexturedCurve& GetCurve() { return m_curve; }
    Scheduler* GetScheduler() const { return m_pScheduler.get(); }

private:
    friend class Scheduler;
    void RebuildGeometry() { m_curve.Build(m_samples.data(), m_samples.size(), true); }
    void ClearGeometry() { m_curve.Unbuild(); }

    const PhantomSplineBuilder* m_pPath = nullptr;
    float m_fEdgeLength = 0.0f;
    float m_fYOffset = 0.0f;
    float m_fDistance = 0.0f;
    bool m_bVisible = false;
    bool m_bActive = false;
    int m_builds = 0;

    ZUN::GVector3 m_vOffset;
    float m_fWidth = 0.0f;
    bool m_bSquaresActive = false;
    std::vector<SampledTexturedCurve::Sample> m_samples;
    std::vector<float> m_times;
    SampledTexturedCurve m_curve;
    std::unique_ptr<Scheduler> m_pScheduler;
};
