// The configuration an enclosing event or a game mode hands to an event container (the
// stages of a rally, the pairs of a tournament ...); each kind of event derives its own and
// containers test the kind before they read one.
#pragma once
#include <cstdint>

#include "game/gamedata/reflection/TypeDescriptors.h"
#include "libs/genericlib/Metadata.h"

namespace GameData {

class EventConfig {
public:
    virtual const ZUN::TypeDescriptor& GetTypeDescriptor() const { return kEventConfigType; }
    virtual ~EventConfig() = default;
    // "ClassID": the id of the record's kind.
    uint64_t GetClassId() const { return StructIdOf(GetTypeDescriptor()); }

    ZUN_METADATA_DECLARE(EventConfig);
};

} // namespace GameData
