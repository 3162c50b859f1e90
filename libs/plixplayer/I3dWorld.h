// A 3D world a UI movie can show (the menu's car world, the navigator's map world): the camera
// matrices of the 3D content it shows and the texture it is drawn into. The player files such
// worlds under a name ("MenuWorld", "GPSWorld"); views find them there and hand the render
// target to their movie.
#pragma once
#include <cstddef>

#include "libs/genericlib/Memory.h"
#include "platform/engine/Math.h"

class I3dWorld {
public:
    virtual ~I3dWorld() = default;
    // Worlds live in blocks of the engine allocator, as the game's objects do; without a
    // block the new expression gives null and the world is not made.
    static void* operator new(std::size_t size) noexcept { return MemAlloc(size); }
    static void operator delete(void* block) noexcept { MemFreeKind(block, ZUN::kAllocObject); }

    virtual ZUN::GMatrix GetViewMatrix() = 0;
    virtual ZUN::GMatrix GetProjectionMatrix() = 0;
    // The texture the world draws into, or null while it draws nothing.
    virtual const void* GetRenderTarget() const { return nullptr; }
};
