// Something that feeds the sound system once a frame. Attach (re)connects it to what it
// listens to at each race start, restart or respawn.
#pragma once

class ISoundInputProvider {
public:
    virtual ~ISoundInputProvider() = default;
    virtual void Update(float dt) = 0;
    virtual void Attach() = 0;
};
