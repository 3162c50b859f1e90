// Told by a car's attachable part links when a detachable part comes off or flies free.
#pragma once
#include <cstdint>

namespace GCLib {

struct AttachablePartLink;

class IAttachablePartObserver {
public:
    virtual ~IAttachablePartObserver() {}
    virtual void OnAttachedChanged(uint8_t attached, const AttachablePartLink& link) = 0;
    virtual void OnDetachableFlagChanged(uint8_t free, const AttachablePartLink& link) = 0;
};

} // namespace GCLib
