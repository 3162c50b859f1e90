// The small rotating map of the stage in a corner of the race's overprint. What stands of
// it so far is where it takes the cars' places from (a data provider that the hosting view
// installs: the offline one, or the online race's), the scales the race asks for and
// whether it turns and shows the other cars.
// Vectors are world positions.
#pragma once
#include <algorithm>

#include "platform/engine/Math.h"

class CXR_ZOGOTrackMap {
public:
    class IDataProvider {
    public:
        virtual ~IDataProvider() = default;
        // The player's car, around which the map is centred.
        virtual ZUN::GVector3& GetPlayerPosition(ZUN::GVector3& out) = 0;
        // Where the player's car points; the map turns it to the top.
        virtual ZUN::GVector3& GetPlayerDirection(ZUN::GVector3& out) = 0;
        virtual int GetOpponentCount() = 0;
        // (0, 0, 0) outside the opponents.
        virtual ZUN::GVector3& GetOpponentPosition(ZUN::GVector3& out, int index) = 0;
    };

    static constexpr float kMinScale = 0.01f;
    static constexpr float kMaxScale = 100.0f;

    // Not owned: the hosting view keeps it.
    void SetDataProvider(IDataProvider* provider) { m_pProvider = provider; }
    IDataProvider* GetDataProvider() const { return m_pProvider; }

    // Each kept within kMinScale..kMaxScale: a stage's data may ask for anything.
    void SetScale(float x, float y)
    {
        m_fScaleX = std::clamp(x, kMinScale, kMaxScale);
        m_fScaleY = std::clamp(y, kMinScale, kMaxScale);
    }
    float GetScaleX() const { return m_fScaleX; }
    float GetScaleY() const { return m_fScaleY; }

    // Off while the car's navigator has lost its signal: the map stands still, no markers.
    void SetMarkersShown(bool on) { m_bMarkersShown = on; }
    void SetRotating(bool on) { m_bRotating = on; }
    bool AreMarkersShown() const { return m_bMarkersShown; }
    bool IsRotating() const { return m_bRotating; }

private:
    IDataProvider* m_pProvider = nullptr;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    bool m_bMarkersShown = true;
    bool m_bRotating = true;
};
