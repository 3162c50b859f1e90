// The root of the sound library's objects (mixer, sounds, streams).
#pragma once

class CXR_ISoundObject {
public:
    virtual ~CXR_ISoundObject() = default;
};
