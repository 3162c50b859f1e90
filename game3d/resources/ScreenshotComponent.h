// Photo mode's hold on the world it photographs. Grabbed while a photo is taken and looked
// at, the world stops moving (it keeps drawing its last frame, so the picture captured is
// the picture on screen and stays so behind the save pages) and cannot go away under the
// capture graph, which points into its scenes. Letting go gives the world its update back.
#pragma once
#include <cstdint>

namespace RenderLib {
class Base3dWorld;
}

class ScreenshotComponent {
public:
    ScreenshotComponent() = default;
    ScreenshotComponent(const ScreenshotComponent&) = delete;
    ScreenshotComponent& operator=(const ScreenshotComponent&) = delete;
    // A component still grabbing lets go.
    ~ScreenshotComponent() { LetGo(); }

    // The world the next photo is taken of (not held until grabbed); a grabbing component
    // lets go of the world it held first.
    void SetWorld(RenderLib::Base3dWorld* world);
    RenderLib::Base3dWorld* GetWorld() const { return m_pWorld; }

    // Takes a reference on the world and switches its update off, keeping its rendering.
    // False without a world. Grabbing again changes nothing (true).
    bool Grab();
    // Gives the world back the update it had, unless the world was switched on or off by
    // someone else meanwhile (then it keeps what it was given), drops the reference and
    // forgets the world. Nothing when not grabbing.
    void LetGo();
    bool IsGrabbed() const { return m_bGrabbed; }

private:
    RenderLib::Base3dWorld* m_pWorld = nullptr;
    // The world's enable flags before the grab, and what the grab left them at.
    uint32_t m_uiFlagsBefore = 0;
    uint32_t m_uiFlagsHeld = 0;
    bool m_bGrabbed = false;
};
