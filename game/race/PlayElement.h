// A play rule of a race. Only the base of its parameter records is here so far: the race
// configuration set holds them, and records of classes not yet known are left out.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

class PlayElement {
public:
    struct Params {
        virtual ~Params() = default;
        virtual uint64_t GetClassId() const;
        ZUN_METADATA_DECLARE(Params);
    };
};
