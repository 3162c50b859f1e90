// A 3D world a UI movie can show (the menu's car world, the map world): views find it by
// name through the player and hand its render target to their movie.
#pragma once

class I3dWorld {
public:
    virtual ~I3dWorld() = default;
    // The texture the world draws into, or null while it draws nothing.
    virtual const void* GetRenderTarget() const { return nullptr; }
};
