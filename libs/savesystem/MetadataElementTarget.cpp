// Reflected objects as save files.
#include "libs/savesystem/MetadataElementTarget.h"

#include <new>

#include "libs/genericlib/MetadataClass.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/BufferStream.h"

namespace SaveSystem {

namespace {

// A newer version wins over a format error when both bits are set; bits without either of them
// count as a read or write error.
EResult FromReadBits(uint32_t bits)
{
    if (bits & BufferStream::kErrorNewerVersion) return kResultNewerVersion;
    return (bits & BufferStream::kErrorFormat) ? kResultCorrupted : kResultReadWriteError;
}

} // namespace

void MetadataElementTarget::Invoke(const char* action)
{
    // The action is looked up on the object's dynamic class, which may be derived from the bound
    // one.
    if (IsReady()) m_pClass->ResolveDynamicClass(m_pObject)->InvokeAction(m_pObject, action);
}

bool MetadataElementTarget::PrepareSize()
{
    if (!IsReady()) return false;
    // A snapshot's size is that of its bytes; the object may have changed since.
    if (m_bSnapshot) return true;
    // Runs before the measuring, so that anything the action changes in the object is counted.
    Invoke("OnCalculateSize");
    BinaryObjectCodec codec(m_table);
    codec.SetVersion(BinaryObjectCodec::kCurrentVersion);
    m_uiOwnSize = codec.ComputeSize(m_pClass, m_pObject);
    return true;
}

// Works in two passes with the same codec: measure, then write into a buffer of exactly that size.
// On failure the output is left empty, which Restore relies on to tell that there is no backup.
EResult MetadataElementTarget::Encode(std::vector<uint8_t>& out)
{
    BinaryObjectCodec codec(m_table);
    codec.SetVersion(BinaryObjectCodec::kCurrentVersion);
    const size_t size = codec.ComputeSize(m_pClass, m_pObject);
    try {
        out.assign(size, 0);
    } catch (const std::bad_alloc&) {
        m_lastError = "no memory for the object's bytes";
        out.clear();
        return kResultReadWriteError;
    }
    const uint32_t bits = codec.Write(m_pClass, m_pObject, out.data(), out.size());
    if (bits != 0) {
        m_lastError = codec.GetLastError();
        out.clear();
        return bits == BufferStream::kErrorFormat ? kResultCorrupted : kResultReadWriteError;
    }
    return kResultSuccess;
}

EResult MetadataElementTarget::Snapshot()
{
    m_lastError.clear();
    m_bSnapshot = false;
    if (!IsReady()) return kResultNothingBound;
    Invoke("OnPreSave");
    const EResult made = Encode(m_buffer);
    // Called before the result is looked at, so OnPreSave is followed by OnPostSave even when the
    // encoding failed.
    Invoke("OnPostSave");
    if (made != kResultSuccess) return made;
    m_uiOwnSize = m_buffer.size();
    m_bSnapshot = true;
    return kResultSuccess;
}

EResult MetadataElementTarget::Begin(Direction direction, uint8_t** buffer)
{
    if (buffer) *buffer = nullptr;
    if (direction == kSource) {
        if (!m_bSnapshot) {
            // Taken now when the requester did not take it before (a save run on its thread).
            const EResult taken = Snapshot();
            if (taken != kResultSuccess) return taken;
        }
        m_lastError.clear();
    } else {
        m_lastError.clear();
        // Staged bytes share m_buffer with the new load, so an earlier load that was not applied
        // is given up here.
        m_bHasStaged = false;
        // A staged load touches the object only when it is applied.
        if (!IsStaged()) Invoke("OnPreLoad");
        try {
            // The incoming size has to be set before each load, because End resets it to 0.
            m_buffer.assign(size_t(m_uiIncomingSize), 0);
        } catch (const std::bad_alloc&) {
            m_lastError = "no memory for the stored bytes";
            return kResultReadWriteError;
        }
    }
    m_eDirection = direction;
    if (buffer) *buffer = GetBuffer();
    return kResultSuccess;
}

EResult MetadataElementTarget::Decode(const std::vector<uint8_t>& bytes)
{
    BinaryObjectCodec codec(m_table);
    // The read checks the whole image before it changes the object.
    const uint32_t bits = codec.Read(m_pClass, m_pObject, bytes.data(), bytes.size());
    if (bits == 0) return kResultSuccess;
    m_lastError = codec.GetLastError();
    return FromReadBits(bits);
}

// A direct load reaches the object here, and OnPostLoad follows only when the decoding succeeded,
// although OnPreLoad already ran in Begin. For a save only the buffer is released.
EResult MetadataElementTarget::End()
{
    EResult result = kResultSuccess;
    if (m_eDirection == kDestination) {
        if (IsStaged()) {
            // Kept for the requester's thread.
            m_bHasStaged = true;
            m_eDirection = kIdle;
            m_uiIncomingSize = 0;
            return kResultSuccess;
        }
        if (!IsReady()) {
            result = kResultNothingBound;
        } else {
            result = Decode(m_buffer);
            if (result == kResultSuccess) Invoke("OnPostLoad");
        }
    }
    // A snapshot serves one save; the next Begin as a source takes a new one unless Snapshot was
    // called before it.
    m_bSnapshot = false;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_eDirection = kIdle;
    m_uiIncomingSize = 0;
    return result;
}

// A trial run of the codec over the staged bytes in check mode. They stay staged, so ApplyStaged
// can follow.
EResult MetadataElementTarget::CheckStaged()
{
    if (!m_bHasStaged) return kResultSuccess;
    if (!IsReady()) return kResultNothingBound;
    m_lastError.clear();
    BinaryObjectCodec codec(m_table);
    BufferStream check(m_table, BufferStream::kModeCheck, m_buffer.data(), m_buffer.size());
    codec.Process(check, m_pClass, m_pObject);
    if (check.IsVerifyOk() && !check.HasFailed()) return kResultSuccess;
    m_lastError = check.GetErrorBits() ? check.DescribeFailure() : "the stored object does not suit the game's";
    // A failed verification may set no error bits, and 0 alone would map to kResultReadWriteError.
    // With the format bit added it becomes kResultCorrupted, while a newer version is still
    // reported as such.
    return FromReadBits(check.GetErrorBits() | BufferStream::kErrorFormat);
}

// Must run before ApplyStaged, which clears the staged flag. The old backup goes first, so Restore
// cannot bring back the state of an earlier load.
EResult MetadataElementTarget::Backup()
{
    m_backup.clear();
    if (!m_bHasStaged) return kResultSuccess;
    if (!IsReady()) return kResultNothingBound;
    return Encode(m_backup);
}

EResult MetadataElementTarget::ApplyStaged()
{
    if (!m_bHasStaged) return kResultSuccess;
    if (!IsReady()) return kResultNothingBound;
    // Cleared before decoding, so the bytes are applied once whatever the outcome; a second call
    // changes nothing and returns success.
    m_bHasStaged = false;
    Invoke("OnPreLoad");
    const EResult result = Decode(m_buffer);
    if (result == kResultSuccess) Invoke("OnPostLoad");
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    return result;
}

void MetadataElementTarget::Restore()
{
    if (m_backup.empty() || !IsReady()) return;
    // A failing Decode overwrites the error text, so the reason that led to the restore is kept
    // aside and put back.
    const std::string why = m_lastError;
    Invoke("OnPreLoad");
    if (Decode(m_backup) == kResultSuccess) Invoke("OnPostLoad");
    m_lastError = why;
    m_backup.clear();
}

} // namespace SaveSystem
