// Checking and writing the records of binary XML images.
#include "libs/xmllib/XmlChunkHeader.h"

#include <cstring>

#include "libs/genericlib/ByteReader.h"
#include "libs/genericlib/WideText.h"

static_assert(sizeof(char16_t) == 2, "images hold 16-bit characters");

namespace XmlImage {

namespace {

// Walks every record of an image through the bounds-checked cursor. Every offset is a
// multiple of 4 (the format rounds every string and record to 4 bytes), so the texts are
// aligned for in-place use.
class ImageChecker {
public:
    ImageChecker(const uint8_t* image, size_t size) : m_r(image, size) {}

    bool Run(uint32_t* nodeCount, std::string* error)
    {
        if (m_r.Size() < kHeaderSize + kNodeFixedSize) return Fail("image too short", 0, error);
        m_r.PeekU32At(0); // reserved, not checked
        if (m_r.PeekU32At(4) != kHeaderSize) return Fail("root offset is not 12", 4, error);
        uint32_t declared = m_r.PeekU32At(8);
        if (!Node(kHeaderSize, m_r.Size(), 0)) return Fail(m_what, m_where, error);
        if (m_r.PeekU32At(kHeaderSize + kNodeSize) != m_r.Size() - kHeaderSize)
            return Fail("root record does not end the file", kHeaderSize + kNodeSize, error);
        if (declared != m_count) return Fail("node count does not match the records", 8, error);
        if (nodeCount) *nodeCount = m_count;
        return true;
    }

private:
    bool Bad(const char* what, size_t where)
    {
        m_what = what;
        m_where = where;
        return false;
    }
    static bool Fail(const char* what, size_t where, std::string* error)
    {
        if (error) *error = std::string(what) + " (at byte " + std::to_string(where) + ")";
        return false;
    }

    // A string record at `at` that must end by `limit`; returns the offset after it.
    bool String(size_t at, size_t limit, size_t* end)
    {
        if (at % 4 || at > limit || limit - at < 4) return Bad("string record out of bounds", at);
        uint32_t len = m_r.PeekU32At(at);
        if (len < 2 || len % 2 || len > limit - at - 4) return Bad("string length out of bounds", at);
        // The character part ends with its terminating zero (or with the padding zero after
        // it), so every text stops inside its record without scanning it here.
        const uint8_t* last = m_r.Data() + at + 4 + len - 2;
        if (last[0] != 0 || last[1] != 0) return Bad("string without terminator", at);
        *end = at + 4 + len;
        return true;
    }

    // An offset field of a record of `total` bytes: 0, or a 4-aligned place after the
    // fixed part and inside the record.
    bool InnerOffset(uint32_t off, size_t total, size_t field)
    {
        if (off < kNodeFixedSize || off % 4 || off >= total) return Bad("offset outside its record", field);
        return true;
    }

    bool Node(size_t at, size_t limit, uint32_t depth)
    {
        if (depth > kMaxDepth) return Bad("nodes nested too deep", at);
        if (at % 4 || at > limit || limit - at < kNodeFixedSize) return Bad("node record out of bounds", at);
        const uint32_t total = m_r.PeekU32At(at + kNodeSize);
        if (total < kNodeFixedSize || total % 4 || total > limit - at) return Bad("node size out of bounds", at + kNodeSize);
        const size_t end = at + total;
        size_t after = 0;

        if (uint32_t name = m_r.PeekU32At(at + kNodeName)) {
            if (!InnerOffset(name, total, at + kNodeName) || !String(at + name, end, &after)) return false;
        }
        if (uint32_t content = m_r.PeekU32At(at + kNodeContent)) {
            if (!InnerOffset(content, total, at + kNodeContent) || !String(at + content, end, &after)) return false;
        }
        if (uint32_t attrs = m_r.PeekU32At(at + kNodeAttrCount)) {
            uint32_t first = m_r.PeekU32At(at + kNodeFirstAttr);
            if (!InnerOffset(first, total, at + kNodeFirstAttr)) return false;
            size_t a = at + first;
            for (uint32_t i = 0; i < attrs; ++i) {
                if (a % 4 || a > end || end - a < kAttributeFixedSize) return Bad("attribute record out of bounds", a);
                uint32_t size = m_r.PeekU32At(a);
                if (size < kAttributeFixedSize || size % 4 || size > end - a) return Bad("attribute size out of bounds", a);
                size_t valueAt = 0;
                if (!String(a + kAttributeFixedSize, a + size, &valueAt) || !String(valueAt, a + size, &after))
                    return false;
                a += size;
            }
        }
        if (uint32_t children = m_r.PeekU32At(at + kNodeChildCount)) {
            uint32_t first = m_r.PeekU32At(at + kNodeFirstChild);
            if (!InnerOffset(first, total, at + kNodeFirstChild)) return false;
            size_t c = at + first;
            for (uint32_t i = 0; i < children; ++i) {
                if (!Node(c, end, depth + 1)) return false;
                c += m_r.PeekU32At(c + kNodeSize);
            }
        }
        ++m_count;
        return m_r.Ok() || Bad("read past the end", at);
    }

    ZUN::ByteReader m_r;
    uint32_t m_count = 0;
    const char* m_what = "";
    size_t m_where = 0;
};

} // namespace

bool ValidateImage(const uint8_t* image, size_t size, uint32_t* nodeCount, std::string* error)
{
    if (!image) {
        if (error) *error = "no image";
        return false;
    }
    return ImageChecker(image, size).Run(nodeCount, error);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) { ZUN::StoreLittleEndian(out.data() + at, value); }

void Append32(std::vector<uint8_t>& out, uint32_t value) { ZUN::AppendLittleEndian(out, value); }

void AppendString(std::vector<uint8_t>& out, std::u16string_view text)
{
    const size_t len = ((text.size() + 1) * 2 + 3) & ~size_t(3);
    Append32(out, uint32_t(len));
    ZUN::AppendUtf16LittleEndian(out, text);
    out.resize(out.size() + len - text.size() * 2, 0);
}

} // namespace XmlImage

size_t CXR_XmlChunkHeader::GetTagName(char16_t* buffer, size_t size) const
{
    return GenericLib::WideCopy(buffer, size, GetName());
}
