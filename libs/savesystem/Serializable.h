// Objects that move their own fields in their own order (settings records, blocks of raw
// bytes) instead of being walked member by member.
#pragma once
#include "libs/genericlib/Metadata.h"
#include "libs/savesystem/Serializer.h"

namespace SaveSystem {

class Serializable {
public:
    virtual ~Serializable() = default;
    // Reads the stream's mode and moves the fields with the stream's typed helpers.
    virtual void Serialize(SerializeContext* context) = 0;

    // Every such object is stored under this one class ("save_game_Serializable"); its one
    // member is never written.
    bool s_bFakeBool = false;
    ZUN_METADATA_DECLARE(Serializable);
};

// The serializer registered for that class: hands the stream to the object.
class SerializableSerializer : public ISerializer {
public:
    void Serialize(SerializeContext& context) override
    {
        if (context.pObject) static_cast<Serializable*>(context.pObject)->Serialize(&context);
    }
};

} // namespace SaveSystem
