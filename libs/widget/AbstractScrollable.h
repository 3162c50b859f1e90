// The range logic of scroll bars: a current value kept between a minimum and a maximum.
#pragma once
#include <cstdint>

class AbstractScrollable {
public:
    // What the bar does with its own visibility: shown while it has a range (hidden
    // without), always hidden, or left alone.
    enum VisibilityMode : int32_t {
        kShowWithRange = 0,
        kAlwaysHidden = 2,
    };

    virtual ~AbstractScrollable() = default;
    // Not 0: the track runs along x; 0: along y.
    virtual void SetOrientation(int32_t orientation) { m_iOrientation = orientation; }
    virtual void Update() = 0;

    // Stores both, clamps, updates.
    void SetRange(int32_t minimum, int32_t maximum);
    // Nothing when unchanged; else stores, clamps, updates.
    void SetCurrent(int32_t current);
    bool CanDecrease() const { return m_iMinimum < m_iCurrent; }
    bool CanIncrease() const { return m_iCurrent < m_iMaximum; }
    bool HasRange() const { return m_iMinimum < m_iMaximum; }
    void SetVisibilityMode(int32_t mode) { m_iVisibilityMode = mode; }

    int32_t GetMinimum() const { return m_iMinimum; }
    int32_t GetMaximum() const { return m_iMaximum; }
    int32_t GetCurrent() const { return m_iCurrent; }
    int32_t GetOrientation() const { return m_iOrientation; }
    int32_t GetVisibilityMode() const { return m_iVisibilityMode; }

private:
    void Clamp();

    int32_t m_iMinimum = 0;
    int32_t m_iMaximum = 0;
    int32_t m_iStep = 1;
    int32_t m_iCurrent = 0;
    int32_t m_iOrientation = 0;
    int32_t m_iVisibilityMode = kShowWithRange;
};
