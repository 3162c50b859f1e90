// The drawn path of one ghost ahead of the player: built from the ghost's recorded path,
// shown or hidden, started and stopped, and advanced with the player's covered distance.
#pragma once

class VehicleReplay;

class DrawablePhantomSpline {
public:
    // Takes the path (not owned) with the trail's edge length and height offset.
    void Build(const VehicleReplay* path, float edgeLength, float yOffset)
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
    const VehicleReplay* GetPath() const { return m_pPath; }
    float GetEdgeLength() const { return m_fEdgeLength; }
    float GetYOffset() const { return m_fYOffset; }
    int GetBuildCount() const { return m_builds; }

private:
    const VehicleReplay* m_pPath = nullptr;
    float m_fEdgeLength = 0.0f;
    float m_fYOffset = 0.0f;
    float m_fDistance = 0.0f;
    bool m_bVisible = false;
    bool m_bActive = false;
    int m_builds = 0;
};
