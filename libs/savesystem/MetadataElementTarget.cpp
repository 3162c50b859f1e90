// Reflected objects as save files.
#include "libs/savesystem/MetadataElementTarget.h"

#include <new>

#include "libs/genericlib/MetadataClass.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/BufferStream.h"

namespace SaveSystem {

void MetadataElementTarget::Invoke(const char* action)
{
    if (IsReady()) m_pClass->ResolveDynamicClass(m_pObject)->InvokeAction(m_pObject, action);
}

bool MetadataElementTarget::PrepareSize()
{
    if (!IsReady()) return false;
    Invoke("OnCalculateSize");
    m_uiOwnSize = BinaryObjectCodec(m_table).ComputeSize(m_pClass, m_pObject);
    return true;
}

EResult MetadataElementTarget::Begin(Direction direction, uint8_t** buffer)
{
    if (buffer) *buffer = nullptr;
    m_lastError.clear();
    if (direction == kSource) {
        if (!IsReady()) return kResultNothingBound;
        Invoke("OnPreSave");
        BinaryObjectCodec codec(m_table);
        const size_t size = codec.ComputeSize(m_pClass, m_pObject);
        try {
            m_buffer.assign(size, 0);
        } catch (const std::bad_alloc&) {
            m_lastError = "no memory for the object's bytes";
            return kResultReadWriteError;
        }
        const uint32_t bits = codec.Write(m_pClass, m_pObject, m_buffer.data(), m_buffer.size());
        Invoke("OnPostSave");
        if (bits != 0) {
            m_lastError = codec.GetLastError();
            m_buffer.clear();
            return bits == BufferStream::kErrorFormat ? kResultCorrupted : kResultReadWriteError;
        }
        // What the device writes is exactly what was encoded now.
        m_uiOwnSize = m_buffer.size();
    } else {
        Invoke("OnPreLoad");
        try {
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

EResult MetadataElementTarget::End()
{
    EResult result = kResultSuccess;
    if (m_eDirection == kDestination) {
        if (!IsReady()) {
            result = kResultNothingBound;
        } else {
            BinaryObjectCodec codec(m_table);
            // The read checks the whole image before it changes the object.
            const uint32_t bits = codec.Read(m_pClass, m_pObject, m_buffer.data(), m_buffer.size());
            if (bits != 0) {
                m_lastError = codec.GetLastError();
                result = (bits & BufferStream::kErrorFormat) ? kResultCorrupted : kResultReadWriteError;
            } else {
                Invoke("OnPostLoad");
            }
        }
    }
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_eDirection = kIdle;
    m_uiIncomingSize = 0;
    return result;
}

} // namespace SaveSystem
