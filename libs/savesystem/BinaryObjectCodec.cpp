// Framing of stored objects and the check-before-read rule of loads.
#include "libs/savesystem/BinaryObjectCodec.h"

#include "libs/savesystem/BufferStream.h"

namespace SaveSystem {

namespace {

const char* const kReservedNames[4] = {"Reserved_1", "Reserved_2", "Reserved_3", "Reserved_4"};

} // namespace

bool BinaryObjectCodec::SetOptions(bool tracking, int32_t byteOrder)
{
    if (byteOrder != 0 && byteOrder != 1) return false;
    m_bTracking = tracking;
    m_iByteOrder = byteOrder;
    return true;
}

bool BinaryObjectCodec::SetVersion(uint32_t version)
{
    if (version > kCurrentVersion) return false;
    m_uiVersion = version;
    return true;
}

void BinaryObjectCodec::Process(BufferStream& stream, const ZUN::Metadata::Class* cls, void* object)
{
    // The frame's fields are values of the codec, read in the check mode too, so that a load
    // refuses a foreign image before it touches anything.
    const bool parsing = stream.IsReading() || stream.GetMode() == BufferStream::kModeCheck;
    const char magic[3] = {'B', 'S', 0};
    for (char expected : magic) {
        char c = expected;
        stream.SerializeStoredChar("Unnamed", &c);
        if (parsing && !stream.HasOverflowed() && c != expected) {
            stream.Fail(BufferStream::kErrorFormat, "not a stored object (its first bytes are not \"BS\")");
        }
    }
    // The order byte is only checked for form: the data is read little-endian whatever it says.
    char order = 'L';
    stream.SerializeStoredChar("Unnamed", &order);
    if (parsing && !stream.HasOverflowed() && order != 'L' && order != 'B')
        stream.Fail(BufferStream::kErrorFormat, "a byte-order byte other than \"L\" or \"B\"");
    stream.SetTracking(m_bTracking);
    // The first reserved word is the version of the stored form; the others stay 0.
    uint32_t version = m_uiVersion;
    stream.SerializeStoredInt(kReservedNames[0], &version);
    if (parsing && !stream.HasOverflowed()) {
        if (version > kCurrentVersion)
            stream.Fail(BufferStream::kErrorNewerVersion, "data stored by a newer version of the game");
        else stream.SetVersion(version);
    } else if (!parsing) {
        stream.SetVersion(m_uiVersion);
    }
    for (size_t i = 1; i < 4; ++i) {
        uint32_t reserved = 0;
        stream.SerializeStoredInt(kReservedNames[i], &reserved);
        if (parsing && !stream.HasOverflowed() && reserved != 0)
            stream.Fail(BufferStream::kErrorFormat, "a reserved word that is not 0");
    }
    stream.SerializeObject("Root", cls, object);
}

uint32_t BinaryObjectCodec::Finish(BufferStream& stream)
{
    uint32_t bits = stream.GetErrorBits();
    if (stream.HasOverflowed()) bits |= BufferStream::kErrorOverflow;
    if (bits == 0) {
        m_lastError.clear();
    } else {
        m_lastError = stream.GetErrorBits() ? stream.DescribeFailure()
                                            : "the data ends before the object at offset " +
                                                  std::to_string(stream.GetPosition());
    }
    return bits;
}

size_t BinaryObjectCodec::ComputeSize(const ZUN::Metadata::Class* cls, void* object)
{
    BufferStream count(m_table, BufferStream::kModeCount, nullptr, 0);
    Process(count, cls, object);
    return count.GetTotal();
}

uint32_t BinaryObjectCodec::Write(const ZUN::Metadata::Class* cls, void* object, void* buffer, size_t size)
{
    BufferStream write(m_table, BufferStream::kModeWrite, buffer, size);
    Process(write, cls, object);
    return Finish(write);
}

bool BinaryObjectCodec::Verify(const ZUN::Metadata::Class* cls, void* object, const void* buffer, size_t size)
{
    BufferStream check(m_table, BufferStream::kModeCheck, const_cast<void*>(buffer), size);
    Process(check, cls, object);
    Finish(check);
    return check.IsVerifyOk();
}

uint32_t BinaryObjectCodec::Read(const ZUN::Metadata::Class* cls, void* object, const void* buffer, size_t size)
{
    // The stream reads as it goes, so the whole image is checked first.
    BufferStream check(m_table, BufferStream::kModeCheck, const_cast<void*>(buffer), size);
    Process(check, cls, object);
    if (!check.IsVerifyOk() || check.HasFailed()) {
        Finish(check);
        // Whatever the check found, the image is not loadable data of this layout.
        return BufferStream::kErrorFormat | (check.GetErrorBits() & BufferStream::kErrorNewerVersion) |
               (check.HasOverflowed() ? BufferStream::kErrorOverflow : 0u);
    }
    BufferStream read(m_table, BufferStream::kModeRead, const_cast<void*>(buffer), size);
    Process(read, cls, object);
    return Finish(read);
}

} // namespace SaveSystem
