// One node of a loaded XML document: what every XML reader of the game walks (names,
// attributes with exact names, typed values, children by index or by name, UTF-16 texts).
// A node reads from its record in the document's binary image when it has one, else from
// the parsed libxml2 node.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/String.h"

struct _xmlNode;
class CXR_AbsXmlDoc;
class CXR_XmlDoc;
class CXR_XmlElement;

// Node kinds as libxml2 numbers them.
enum XmlNodeType : uint32_t {
    kXmlElementNode = 1,
    kXmlTextNode = 3,
    kXmlCDataNode = 4,
    kXmlPINode = 7,
    kXmlCommentNode = 8,
};

// The children of an element, in document order.
class CXR_AbsXmlList {
public:
    virtual ~CXR_AbsXmlList() = default;
    virtual void Append(CXR_XmlElement* element) = 0;
    virtual size_t GetCount() const = 0;
    virtual CXR_XmlElement* GetFirst() const = 0;
};

class CXR_XmlList final : public CXR_AbsXmlList {
public:
    void Append(CXR_XmlElement* element) override;
    size_t GetCount() const override { return m_count; }
    CXR_XmlElement* GetFirst() const override { return m_first; }
    CXR_XmlElement* GetLast() const { return m_last; }

private:
    CXR_XmlElement* m_first = nullptr;
    CXR_XmlElement* m_last = nullptr;
    size_t m_count = 0;
};

// Texts come back as zero-terminated UTF-16 that stays valid until the document is closed
// (image texts are used in place). A buffer argument, with its size in characters, asks
// for a copy instead, cut to fit and always terminated. A missing attribute or text reads
// as the empty text, never null.
class CXR_AbsXmlElement {
public:
    virtual ~CXR_AbsXmlElement() = default;
    virtual bool Init(_xmlNode* node, CXR_XmlDoc* document) = 0;
    virtual bool SetAttribute(const char16_t* name, const char16_t* value) = 0;
    virtual const char16_t* GetName(char16_t* buffer = nullptr, size_t size = 0) const = 0;
    virtual bool HasAttribute(const char16_t* name) const = 0;
    virtual const char16_t* GetAttribute(const char16_t* name, char16_t* buffer = nullptr, size_t size = 0) const = 0;
    virtual const char16_t* GetText(char16_t* buffer = nullptr, size_t size = 0) const = 0;
    virtual std::u16string_view GetValue(char16_t* buffer = nullptr, size_t size = 0) const = 0;
    virtual bool GetBool(bool def, bool* out = nullptr) const = 0;
    virtual int32_t GetInt(int32_t def, int32_t* out = nullptr) const = 0;
    virtual uint32_t GetUInt(uint32_t def, uint32_t* out = nullptr) const = 0;
    virtual uint64_t GetUInt64(uint64_t def, uint64_t* out = nullptr) const = 0;
    virtual float GetFloat(float def, float* out = nullptr) const = 0;
    virtual bool GetColor(uint32_t* out) const = 0;
    virtual const char16_t* GetComment(char16_t* buffer = nullptr, size_t size = 0) const = 0;
    virtual bool IsText() const = 0;
    virtual bool IsComment() const = 0;
    // A proper element: neither a text nor a comment.
    virtual bool IsElement() const { return !IsText() && !IsComment(); }
    virtual int PrecomputeBinaryData(std::vector<uint8_t>& out, uint32_t* written) = 0;
    virtual bool AddChild(CXR_XmlElement* child) = 0;
    virtual size_t GetAttributeCount() const = 0;
    // Null when the index is not below the attribute count.
    virtual const char16_t* GetAttributeName(size_t index) const = 0;
};

class CXR_XmlElement final : public CXR_AbsXmlElement {
public:
    CXR_XmlElement();
    ~CXR_XmlElement() override;
    CXR_XmlElement(const CXR_XmlElement&) = delete;
    CXR_XmlElement& operator=(const CXR_XmlElement&) = delete;

    bool Init(_xmlNode* node, CXR_XmlDoc* document) override;
    // Binds the element to a node record of its document's image (which wins over a node).
    void BindRecord(const uint8_t* record, CXR_XmlDoc* document);
    // Forgets the image record; the element then reads from its libxml2 node, if any.
    void ReleaseRecord() { m_pRecord = nullptr; }

    bool SetAttribute(const char16_t* name, const char16_t* value) override;
    const char16_t* GetName(char16_t* buffer = nullptr, size_t size = 0) const override;
    bool HasAttribute(const char16_t* name) const override;
    const char16_t* GetAttribute(const char16_t* name, char16_t* buffer = nullptr, size_t size = 0) const override;
    // The node's content when it is a text node, else the empty text.
    const char16_t* GetText(char16_t* buffer = nullptr, size_t size = 0) const override;
    // The text of the first child, without the double quotes around it when it has them.
    std::u16string_view GetValue(char16_t* buffer = nullptr, size_t size = 0) const override;
    // Typed readings of the first child's text; the default when there is no child.
    bool GetBool(bool def, bool* out = nullptr) const override;
    int32_t GetInt(int32_t def, int32_t* out = nullptr) const override;
    uint32_t GetUInt(uint32_t def, uint32_t* out = nullptr) const override;
    uint64_t GetUInt64(uint64_t def, uint64_t* out = nullptr) const override;
    float GetFloat(float def, float* out = nullptr) const override;
    // "R, G, B" gives 0xFFRRGGBB, "R, G, B, A" 0xAARRGGBB; anything else false and all bits set.
    bool GetColor(uint32_t* out) const override;
    const char16_t* GetComment(char16_t* buffer = nullptr, size_t size = 0) const override;
    bool IsText() const override { return GetType() == kXmlTextNode; }
    bool IsComment() const override { return GetType() == kXmlCommentNode; }
    // Appends this element's record (and its children's) to an image under construction;
    // returns the number of node records written, or -1 when a name or value is too long.
    int PrecomputeBinaryData(std::vector<uint8_t>& out, uint32_t* written) override;
    bool AddChild(CXR_XmlElement* child) override;
    size_t GetAttributeCount() const override;
    const char16_t* GetAttributeName(size_t index) const override;
    const char16_t* GetAttributeValue(size_t index) const;

    // Narrow-name forms (UTF-8 names, compared with the same rules).
    bool HasAttribute(std::string_view name) const { return FindAttribute(name) != nullptr; }
    const char16_t* GetAttribute(std::string_view name) const;
    CXR_XmlElement* FindChild(std::string_view name) const;
    // The attribute's value, or null when the element has no attribute of that name.
    const char16_t* FindAttribute(std::string_view name) const;
    const char16_t* FindAttribute(std::u16string_view name) const;

    uint32_t GetType() const;
    // Content of any node (text, CDATA, processing instruction); null when it has none.
    const char16_t* GetContent() const;
    std::u16string_view GetNameView() const { return GetName(); }
    std::u16string_view GetTextView() const { return GetText(); }

    // Navigation.
    CXR_XmlElement* GetFirstChild() const { return m_children.GetFirst(); }
    CXR_XmlElement* GetNextSibling() const { return m_pNextSibling; }
    CXR_XmlElement* GetParent() const { return m_pParent; }
    size_t GetChildCount() const { return m_children.GetCount(); }
    // The child at a position (counting from 0); null when negative or past the end.
    CXR_XmlElement* GetChild(ptrdiff_t index) const;
    // The first child whose name equals `name`, ignoring the case of the letters a-z only.
    CXR_XmlElement* FindChild(const char16_t* name) const;
    CXR_XmlDoc* GetDocument() const { return m_pDoc; }
    _xmlNode* GetNode() const { return m_pNode; }
    const uint8_t* GetRecord() const { return m_pRecord; }

private:
    friend class CXR_XmlList;
    friend class CXR_XmlDoc;
    struct NodeTexts;
    // Marks a node made in memory and not linked yet, which the element frees if it never is.
    void SetOwnsNode(bool owns);

    CXR_XmlDoc* m_pDoc = nullptr;
    const uint8_t* m_pRecord = nullptr;
    _xmlNode* m_pNode = nullptr;
    // UTF-16 copies of a libxml2 node's name, content and attributes.
    std::unique_ptr<NodeTexts> m_pTexts;
    CXR_XmlElement* m_pParent = nullptr;
    CXR_XmlElement* m_pNextSibling = nullptr;
    CXR_XmlList m_children;
};

// Wide comparisons of element and attribute names.
namespace XmlNames {
// A UTF-16 name against a UTF-8 one, exactly or ignoring the case of a-z.
bool EqualsUtf8(std::u16string_view a, std::string_view b, bool ignoreAsciiCase = false);
// Copies a text into a caller buffer of `size` characters (cut, always terminated).
const char16_t* CopyOut(std::u16string_view text, char16_t* buffer, size_t size);
// The characters of a UTF-16 text below 0x80 as narrow text, stopping at the first other
// one (enough for the numbers, flags and colours the data holds).
std::string NarrowAscii(std::u16string_view text, size_t maxBytes);
} // namespace XmlNames
