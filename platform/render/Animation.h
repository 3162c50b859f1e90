// An engine animation clip: what an animator plays. The stand-in only names it and says
// how long it lasts.
#pragma once
#include <cstdint>

#include "platform/engine/Object.h"

namespace ZUN {

class CAnimation : public Object {
public:
    static constexpr uint32_t kClassAnimation = 0xA4E1A702u;

    explicit CAnimation(float length = 0.0f) : m_fLength(length) {}
    uint32_t GetClassId() const override { return kClassAnimation; }
    float GetLength() const { return m_fLength; }

private:
    float m_fLength;
};

} // namespace ZUN
