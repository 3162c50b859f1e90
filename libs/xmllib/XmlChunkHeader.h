// The records of a binary XML image (".bml"): a pre-parsed element tree with every name and
// text already in UTF-16, checked once when the image is loaded and then read in place.
//
// Layout (all integers 32-bit little-endian, offsets from the start of their record):
//   file header   0: reserved 0 | 4: root offset (12) | 8: node count
//   string        0: byte length L of the characters ((chars + 1) x 2 rounded up to 4)
//                 4: UTF-16LE characters, a zero character, padding to L
//   node          0: reserved 0 | 4: name offset (36, or 0) | 8: total size (= offset of the
//                 next sibling) | 12: node type | 16: content offset (or 0) | 20: attribute
//                 count | 24: first attribute offset | 28: child count | 32: first child
//                 offset | 36: name, attributes, content, children
//   attribute     0: total size | 4: reserved 0 | 8: name string, value string
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libs/genericlib/LittleEndian.h"

namespace XmlImage {

constexpr size_t kHeaderSize = 12;
constexpr size_t kNodeFixedSize = 36;
constexpr size_t kAttributeFixedSize = 8;
// Element trees from the parser are far shallower (libxml2 stops at 256 levels); an image
// nested deeper than this is refused rather than walked.
constexpr uint32_t kMaxDepth = 1024;

// Node field offsets.
constexpr size_t kNodeName = 4;
constexpr size_t kNodeSize = 8;
constexpr size_t kNodeType = 12;
constexpr size_t kNodeContent = 16;
constexpr size_t kNodeAttrCount = 20;
constexpr size_t kNodeFirstAttr = 24;
constexpr size_t kNodeChildCount = 28;
constexpr size_t kNodeFirstChild = 32;

inline uint32_t Get32(const uint8_t* p) { return ZUN::LoadLittleEndian<uint32_t>(p); }

// Checks a whole image: header, every record, string and offset inside the file, the node
// count equal to the records found, the file ending with the root record. Only an image
// that passes is ever read in place. On failure `error` says what is wrong.
bool ValidateImage(const uint8_t* image, size_t size, uint32_t* nodeCount, std::string* error);

// Appends the string record of a UTF-16 text.
void AppendString(std::vector<uint8_t>& out, std::u16string_view text);
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value);
void Append32(std::vector<uint8_t>& out, uint32_t value);

} // namespace XmlImage

// A view of one node record of a checked image.
class CXR_XmlChunkHeader {
public:
    explicit CXR_XmlChunkHeader(const uint8_t* record) : m_p(record) {}

    const uint8_t* Record() const { return m_p; }
    uint32_t GetType() const { return XmlImage::Get32(m_p + XmlImage::kNodeType); }
    uint32_t GetTotalSize() const { return XmlImage::Get32(m_p + XmlImage::kNodeSize); }
    // The name in place (an empty text when the record has none).
    const char16_t* GetName() const { return StringAt(XmlImage::Get32(m_p + XmlImage::kNodeName)); }
    // The content in place, or null when the record has none.
    const char16_t* GetContent() const
    {
        uint32_t off = XmlImage::Get32(m_p + XmlImage::kNodeContent);
        return off ? StringAt(off) : nullptr;
    }
    uint32_t GetAttributeCount() const { return XmlImage::Get32(m_p + XmlImage::kNodeAttrCount); }
    const uint8_t* GetFirstAttribute() const
    {
        return GetAttributeCount() ? m_p + XmlImage::Get32(m_p + XmlImage::kNodeFirstAttr) : nullptr;
    }
    uint32_t GetChildCount() const { return XmlImage::Get32(m_p + XmlImage::kNodeChildCount); }
    const uint8_t* GetFirstChild() const
    {
        return GetChildCount() ? m_p + XmlImage::Get32(m_p + XmlImage::kNodeFirstChild) : nullptr;
    }
    const uint8_t* GetNextSibling() const { return m_p + GetTotalSize(); }

    // Copies the name into a buffer of `size` characters (cut to fit, always terminated);
    // returns the characters copied.
    size_t GetTagName(char16_t* buffer, size_t size) const;

    // Attribute records, walked by their sizes.
    static const uint8_t* NextAttribute(const uint8_t* attr) { return attr + XmlImage::Get32(attr); }
    static const char16_t* AttributeName(const uint8_t* attr) { return Chars(attr + XmlImage::kAttributeFixedSize); }
    static const char16_t* AttributeValue(const uint8_t* attr)
    {
        const uint8_t* name = attr + XmlImage::kAttributeFixedSize;
        return Chars(name + 4 + XmlImage::Get32(name));
    }

private:
    static const char16_t* Chars(const uint8_t* stringRecord)
    {
        return reinterpret_cast<const char16_t*>(stringRecord + 4);
    }
    const char16_t* StringAt(uint32_t off) const { return off ? Chars(m_p + off) : u""; }

    const uint8_t* m_p;
};
