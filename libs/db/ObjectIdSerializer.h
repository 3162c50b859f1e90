// How an object id is stored in saves: its two words as one 64-bit value.
#pragma once
#include "libs/savesystem/Serializer.h"

namespace DB {

class ObjectIdSerializer : public SaveSystem::ISerializer {
public:
    void Serialize(SaveSystem::SerializeContext& context) override;
};

} // namespace DB
