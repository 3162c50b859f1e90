// Variants as record members: a value of any kind, reached as a member (its address and
// element count) but with neither a member class nor a value class, so nothing converts
// it to or from text.
#pragma once
#include "libs/genericlib/MetadataRegistration.h"

namespace ZUN {
class GVariant;
}

namespace ZUN::Metadata {

template <>
struct ClassOf<GVariant> {
    static Class* Get() { return nullptr; }
};

} // namespace ZUN::Metadata
