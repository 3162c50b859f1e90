// What the photo-mode page asks of the race's macro controller: the world its snapshot is
// captured from, with the scene that holds the photo capture section.
#pragma once
#include <cstdint>

namespace RenderLib {
class Base3dWorld;
}

class IPhotoModeHost {
public:
    virtual ~IPhotoModeHost() = default;
    // The running race's world; null while no race is built.
    virtual RenderLib::Base3dWorld* GetPhotoWorld() const = 0;
    // The id of the world's scene the photo is captured in.
    virtual uint64_t GetPhotoSceneId() const = 0;
};
