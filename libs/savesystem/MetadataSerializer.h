// The default serializer: every saved member of one class, in declaration order, as its
// element count followed by the elements.
#pragma once
#include "libs/savesystem/Serializer.h"

namespace SaveSystem {

class MetadataSerializer : public ISerializer {
public:
    void Serialize(SerializeContext& context) override;
};

} // namespace SaveSystem
