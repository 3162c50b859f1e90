// A countdown on the performance counter, the game's clock (WallTimer: the same on the real
// clock, for time-outs against the online service and other players). Readings are
// microseconds since the start mark, kept in 64 bits.
#pragma once
#include <cstdint>

class QpcTimer {
public:
    // The clock a countdown reads: the game's (the frame clock of a fixed-frame-time run) or
    // the real one.
    enum class Clock { kGame, kWall };

    // Starts a countdown of the given milliseconds now.
    explicit QpcTimer(uint32_t milliseconds = 0, Clock clock = Clock::kGame);

    // Set the duration and take the current reading as the new start mark.
    void StartSeconds(uint32_t seconds);
    // Returns the new start mark.
    uint64_t StartMilliseconds(uint32_t milliseconds);
    // A new start mark, the duration kept.
    void Restart() { m_uiStartUs = Now(); }
    Clock GetClock() const { return m_eClock; }

    uint64_t GetElapsedMicroseconds() const;
    uint64_t GetElapsedMilliseconds() const { return GetElapsedMicroseconds() / 1000; }
    uint64_t GetElapsedSeconds() const { return GetElapsedMicroseconds() / 1000000; }

    // The duration's seconds minus the whole seconds elapsed; 0 once that is not positive.
    uint64_t GetRemainingSeconds() const;
    // The same in milliseconds.
    uint64_t GetRemainingMilliseconds() const;
    // The countdown has run out.
    bool HasExpired() const { return GetElapsedMicroseconds() >= m_uiDurationUs; }
    uint64_t GetDurationMicroseconds() const { return m_uiDurationUs; }

protected:
    uint64_t Now() const;

    Clock m_eClock = Clock::kGame;
    uint64_t m_uiDurationUs = 0;
    uint64_t m_uiStartUs = 0;
};
