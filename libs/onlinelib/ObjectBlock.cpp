/*
 * Moves an object through a message by way of a fixed local buffer, with the codec turning it into
 * bytes and back. Both functions check the size before the buffer is filled, and both align the
 * stream first, so that the length is read from the place where it was written.
 */
#include "libs/onlinelib/ObjectBlock.h"

#include "libs/network/base/BitStream.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/SerializerTable.h"

namespace ONLINE {

bool WriteObjectBlock(NET::BitStream& stream, const ZUN::Metadata::Class* cls, void* object)
{
    if (!cls || !object) return false;
    SaveSystem::SerializerTable table;
    SaveSystem::BinaryObjectCodec codec(table);
    const size_t size = codec.ComputeSize(cls, object);
    if (size == 0 || size > kMaxObjectBlockBytes) return false;
    uint8_t buffer[kMaxObjectBlockBytes] = {};
    // Encoding finishes before the first stream call, so a refused object leaves the message as it
    // was.
    if (codec.Write(cls, object, buffer, size) != 0) return false;
    stream.AlignForWrite();
    stream.WriteInt32(int32_t(size));
    stream.WriteBytes(buffer, int32_t(size));
    return !stream.WriteFailed();
}

bool ReadObjectBlock(void* object, const ZUN::Metadata::Class* cls, NET::BitStream& stream)
{
    if (!cls || !object) return false;
    stream.AlignForRead();
    const int32_t size = stream.ReadInt32();
    // Stays 0 when the cursor is at or past the end, where the unsigned subtraction would wrap to
    // a huge count.
    const uint32_t left = stream.GetByteLength() > stream.GetCursorByte() ? stream.GetByteLength() - stream.GetCursorByte() : 0;
    if (stream.ReadFailed() || size <= 0 || uint32_t(size) > kMaxObjectBlockBytes || uint32_t(size) > left) return false;
    uint8_t buffer[kMaxObjectBlockBytes] = {};
    stream.ReadBytes(buffer, size);
    if (stream.ReadFailed()) return false;
    SaveSystem::SerializerTable table;
    SaveSystem::BinaryObjectCodec codec(table);
    return codec.Read(cls, object, buffer, uint32_t(size)) == 0;
}

} // namespace ONLINE
