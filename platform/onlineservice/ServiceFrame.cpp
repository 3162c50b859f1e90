// Frame bytes of the kit and the local online service.
#include "platform/onlineservice/ServiceFrame.h"

#include "libs/genericlib/LittleEndian.h"

namespace OnlineService {

FrameWriter::FrameWriter(FrameKind kind, uint32_t requestId)
{
    // Holds the place of the length, which Finish fills in once the size is known.
    ZUN::AppendLittleEndian<uint32_t>(m_bytes, 0);
    U8(uint8_t(kind));
    U32(requestId);
}

FrameWriter& FrameWriter::U8(uint8_t v)
{
    m_bytes.push_back(v);
    return *this;
}

FrameWriter& FrameWriter::U16(uint16_t v)
{
    ZUN::AppendLittleEndian<uint16_t>(m_bytes, v);
    return *this;
}

FrameWriter& FrameWriter::U32(uint32_t v)
{
    ZUN::AppendLittleEndian<uint32_t>(m_bytes, v);
    return *this;
}

FrameWriter& FrameWriter::I32(int32_t v)
{
    // The cast keeps the bit pattern, so -1 goes out as four 0xFF bytes and ReadI32 can restore
    // it.
    return U32(uint32_t(v));
}

FrameWriter& FrameWriter::Text(const std::string& text)
{
    // The cut counts bytes, not characters, so it can split a multi-byte character. The limit also
    // keeps the count within a u16.
    const size_t n = text.size() < kMaxTextLength ? text.size() : kMaxTextLength;
    U16(uint16_t(n));
    m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + std::ptrdiff_t(n));
    return *this;
}

FrameWriter& FrameWriter::Bytes(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
    return *this;
}

std::vector<uint8_t> FrameWriter::Finish()
{
    // The length leaves out its own four bytes: a frame without fields is 9 bytes long and claims
    // 5.
    ZUN::StoreLittleEndian<uint32_t>(m_bytes.data(), uint32_t(m_bytes.size() - 4));
    return std::move(m_bytes);
}

std::string FieldReader::Text()
{
    const uint16_t n = m_reader.ReadU16();
    // Checked before the string is allocated; failing the reader makes Ok() and Done() false from
    // here on.
    if (n > kMaxTextLength) {
        m_reader.Fail();
        return {};
    }
    std::string text(n, '\0');
    if (!m_reader.ReadBytes(text.data(), n)) return {};
    return text;
}

void FrameAssembler::Feed(const uint8_t* data, size_t size)
{
    // Damage is permanent: nothing clears m_error, so later bytes are ignored.
    if (Damaged() || size == 0) return;
    // Drop what was taken before growing, so a long session does not keep every frame.
    if (m_start > 0 && m_start == m_bytes.size()) {
        m_bytes.clear();
        m_start = 0;
    } else if (m_start > 65536) {
        // Erasing moves the unread bytes to the front, so it waits until more than 64 KiB has been
        // taken.
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + std::ptrdiff_t(m_start));
        m_start = 0;
    }
    m_bytes.insert(m_bytes.end(), data, data + size);
    // A frame too long for this stream is refused once its length is known, and nothing
    // more is held of it.
    if (!CheckHead()) {
        m_bytes.clear();
        m_start = 0;
    }
}

bool FrameAssembler::CheckHead()
{
    if (Damaged()) return false;
    // An incomplete length is no error yet; true here means only that nothing wrong is known.
    if (Pending() < 4) return true;
    const uint32_t length = ZUN::LoadLittleEndian<uint32_t>(m_bytes.data() + m_start);
    if (length < kFrameHeaderLength || length > m_most) {
        m_error = "frame at stream offset " + std::to_string(m_offset) + " claims " + std::to_string(length) +
                  " bytes (allowed " + std::to_string(kFrameHeaderLength) + " to " + std::to_string(m_most) + ")";
        return false;
    }
    return true;
}

bool FrameAssembler::Next(Frame& out)
{
    if (Damaged() || Pending() < 4) return false;
    // Feed checks only the frame then at the front, so one that arrived behind it has its length
    // checked here first.
    if (!CheckHead()) return false;
    const uint32_t length = ZUN::LoadLittleEndian<uint32_t>(m_bytes.data() + m_start);
    // Pending() is at least 4 here, so the subtraction cannot wrap.
    if (Pending() - 4 < length) return false;
    const uint8_t* p = m_bytes.data() + m_start + 4;
    out.kind = FrameKind(p[0]);
    out.requestId = ZUN::LoadLittleEndian<uint32_t>(p + 1);
    // CheckHead guarantees a length of at least 5, so this range is never reversed; exactly 5
    // gives empty fields.
    out.fields.assign(p + kFrameHeaderLength, p + length);
    // The bytes stay in the buffer until a later Feed drops them. m_offset keeps counting over the
    // whole stream even when m_start returns to 0.
    m_start += 4 + size_t(length);
    m_offset += 4 + uint64_t(length);
    return true;
}

} // namespace OnlineService
