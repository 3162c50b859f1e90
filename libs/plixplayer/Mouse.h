// The UI's mouse pointer. The game is played with pads and the keyboard: the pointer is
// never enabled and has no texture, so it draws nothing and the input manager passes it
// over. It remembers the pointer icon the UI selects.
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"

class CXR_ZMouse : public IObject {
public:
    static constexpr int kIconCount = 3;

    CXR_ZMouse();
    // Selects the pointer icon (0 standard, 1 and 2 the others); false for an index out of
    // range, which leaves the icon as it was.
    bool AddIcon(int index);
    int GetIcon() const { return m_iIcon; }
    bool IsEnabled() const { return m_bEnabled; }
    float GetStandbyTime() const { return m_fStandbyTime; }
    void Update(float dt) {}

private:
    float m_fStandbyTime;
    int m_iIcon = 0;
    bool m_bEnabled = false;
};
