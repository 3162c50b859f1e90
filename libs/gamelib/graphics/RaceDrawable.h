// Something the race draws besides the vehicles (finish lines, the drive path, a ghost's
// path): the race graphics manager updates it every frame with the camera, re-applies its
// visibility at the race's set-up when asked to, and resets it when the race resets.
#pragma once

namespace ZUN {
class CCamera;
}

class RaceDrawable {
public:
    virtual ~RaceDrawable() = default;
    virtual void Update(float frameTime, float steppedTime, const ZUN::CCamera* camera) = 0;
    // Gives back what it built for the race; it may be built again.
    virtual void Reset() = 0;
    virtual void SetVisible(bool visible) { m_bVisible = visible; }
    bool IsVisible() const { return m_bVisible; }

private:
    bool m_bVisible = true;
};
