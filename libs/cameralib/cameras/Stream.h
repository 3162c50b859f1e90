// The serialisation interface of camera data: named objects, integers, floats and raw bytes.
// A reading stream fills the values; a stream without a source stores zeros.
#pragma once
#include <cstddef>
#include <cstdint>

namespace cameralib {

class Stream {
public:
    virtual ~Stream() = default;
    // The object's stored version.
    virtual int BeginObject(const char* name, int version) = 0;
    virtual void EndObject() = 0;
    virtual void SerializeBytes(const char* name, void* bytes, size_t size) = 0;
    virtual void SerializeInt(const char* name, int32_t& value) = 0;
    virtual void SerializeUInt(const char* name, uint32_t& value) = 0;
    virtual void SerializeFloat(const char* name, float& value) = 0;
    virtual bool IsWriting() const = 0;
    // Bytes left to read; -1 when the stream cannot tell.
    virtual int64_t GetRemaining() const { return -1; }
};

} // namespace cameralib
