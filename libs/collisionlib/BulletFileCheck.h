// Checks a serialised Bullet world (".bullet") before Bullet's own parser sees it. That
// parser trusts every length, count and reference in the file; this check reads the file
// through one bounds-checked cursor and lets through only a file whose header, chunk chain,
// type description (Bullet's own, as its serializer writes it) and references agree, and
// whose records are of the kinds a ragdoll uses.
#pragma once
#include <cstddef>

#include "platform/engine/String.h"

namespace Physics {

class BulletFileCheck {
public:
    // True when the bytes may be handed to Bullet's importer; otherwise false with the
    // reason in o_error.
    static bool Check(const void* data, size_t size, ZUN::TString* o_error = nullptr);
};

} // namespace Physics
