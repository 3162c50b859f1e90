// The one way a reflected object becomes a complete stored image and back: the frame
// ("B", "S", 0, byte order, four reserved words), then the object under "Root". Save files,
// replays, ghosts and online messages all go through it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace ZUN::Metadata {
class Class;
}

namespace SaveSystem {

class BufferStream;
class SerializerTable;

class BinaryObjectCodec {
public:
    // Bytes of the frame before the root object.
    static constexpr size_t kFrameSize = 20;
    // The frame's first reserved word carries the version of the stored form. 0 is the
    // first form, which every program reads; 1 adds the database ids of the rows of the
    // career's tables, so that a changed database finds each row again. Data of a later
    // version than this is refused with BufferStream::kErrorNewerVersion.
    static constexpr uint32_t kCurrentVersion = 1;

    explicit BinaryObjectCodec(SerializerTable& table) : m_table(table) {}

    // Shared objects written once (on by default). Only little-endian data is written:
    // byte orders 0 and 1; any other is refused and the codec keeps its setting.
    bool SetOptions(bool tracking, int32_t byteOrder);
    // The version written (0 until set): saved games write kCurrentVersion; replays, ghosts
    // and network messages keep the first form their readers expect. False, and the codec
    // keeps its setting, for a version above kCurrentVersion.
    bool SetVersion(uint32_t version);
    uint32_t GetVersion() const { return m_uiVersion; }

    // The bytes Write produces for the object.
    size_t ComputeSize(const ZUN::Metadata::Class* cls, void* object);
    // Error bits (0 = success): BufferStream::kErrorOverflow when the buffer is short.
    uint32_t Write(const ZUN::Metadata::Class* cls, void* object, void* buffer, size_t size);
    // Every stored check word matches the object's layout.
    bool Verify(const ZUN::Metadata::Class* cls, void* object, const void* buffer, size_t size);
    // Checks the whole image first (frame, counts, references, check words, length) and
    // only then reads it: a refused image leaves the object as it was. Error bits, 0 when
    // read; the reason is in GetLastError.
    uint32_t Read(const ZUN::Metadata::Class* cls, void* object, const void* buffer, size_t size);
    // Moves the frame and the root in the stream's own mode.
    void Process(BufferStream& stream, const ZUN::Metadata::Class* cls, void* object);

    // What the last Write, Verify or Read found wrong ("" after a success).
    const std::string& GetLastError() const { return m_lastError; }

private:
    uint32_t Finish(BufferStream& stream);

    SerializerTable& m_table;
    bool m_bTracking = true;
    int32_t m_iByteOrder = 0;
    uint32_t m_uiVersion = 0;
    std::string m_lastError;
};

} // namespace SaveSystem
