// A whole reflected game object carried inside a network message: from the next byte
// boundary, its byte count (4 bytes, little-endian) and its stored image (the save system's
// binary object frame and tree), at most 2048 bytes.
#pragma once
#include <cstdint>

namespace NET {
class BitStream;
}
namespace ZUN::Metadata {
class Class;
}

namespace ONLINE {

constexpr uint32_t kMaxObjectBlockBytes = 2048;

// False, and nothing written, for an object whose image does not fit the block.
bool WriteObjectBlock(NET::BitStream& stream, const ZUN::Metadata::Class* cls, void* object);
// False, and the object as it was, for a length over the block, over the bytes left in the
// message, or an image the codec refuses.
bool ReadObjectBlock(void* object, const ZUN::Metadata::Class* cls, NET::BitStream& stream);

} // namespace ONLINE
