// Element queries over image records and parsed libxml2 nodes.
#include "libs/xmllib/XmlElement.h"

#include <libxml/tree.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "libs/xmllib/XmlChunkHeader.h"
#include "libs/xmllib/XmlDoc.h"

namespace {

// Answers queries on one XML node from its binary image record or from UTF-16 copies of its
// libxml2 node, the record winning when both are present. Init or BindRecord sets the source and
// the getters test m_pRecord first. Typed getters convert the first child's text.
// PrecomputeBinaryData reads through the same getters, so it can serialise a tree bound to either
// source. Texts returned in place point into the record or the copies and last only as long as
// those do.
constexpr char16_t kEmpty[] = u"";

// The writer refuses attribute names and values longer than these (UTF-8 characters), as
// the game's tools always have.
constexpr size_t kMaxAttributeNameChars = 1023;
constexpr size_t kMaxAttributeValueChars = 4095;

ZUN::TWString FromXml(const xmlChar* text)
{
    return text ? ZUN::Utf8ToUtf16(reinterpret_cast<const char*>(text)) : ZUN::TWString();
}

// The value of an attribute node: its text children joined. Entity references are not
// expanded (documents are parsed without entity substitution).
ZUN::TWString AttributeText(const xmlAttr* attr)
{
    std::string utf8;
    for (const xmlNode* c = attr->children; c; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            utf8 += reinterpret_cast<const char*>(c->content);
    return ZUN::Utf8ToUtf16(utf8);
}

size_t Utf8CharCount(std::u16string_view text)
{
    // Characters as libxml2 counts them in UTF-8: code points (a surrogate pair is one).
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one takes two units but counts once, so "A" plus one
        // such pair is 3 units and gives 2. An unpaired surrogate counts as one.
        if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            ++i;
        ++n;
    }
    return n;
}

} // namespace

// Exists only for an element that Init gave a libxml2 node. The getters hand out pointers into
// these strings.
struct CXR_XmlElement::NodeTexts {
    ZUN::TWString name;
    ZUN::TWString content;
    // Tells empty content from none: GetContent answers null only in the second case.
    bool hasContent = false;
    std::vector<std::pair<ZUN::TWString, ZUN::TWString>> attributes;
    // The node was created in memory and is not linked into the tree yet.
    bool ownsNode = false;
};

namespace XmlNames {

bool EqualsUtf8(std::u16string_view a, std::string_view b, bool ignoreAsciiCase)
{
    // Plain ASCII names are compared unit by unit without allocating; only a name with a byte of
    // 0x80 or more is converted first.
    bool ascii = true;
    for (char c : b)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii) {
        ZUN::TWString wide = ZUN::Utf8ToUtf16(b);
        return ignoreAsciiCase ? ZUN::EqualsNoCaseAscii(a, wide) : a == std::u16string_view(wide);
    }
    // ASCII has one byte per UTF-16 unit, so different lengths already mean different names.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = char16_t(static_cast<unsigned char>(b[i]));
        if (ignoreAsciiCase ? ZUN::UpperAscii(x) != ZUN::UpperAscii(y) : x != y) return false;
    }
    return true;
}

const char16_t* CopyOut(std::u16string_view text, char16_t* buffer, size_t size)
{
    // With size 0 there is no room even for the terminator, and size - 1 below would wrap.
    if (!buffer || size == 0) return buffer;
    // One place is kept for the terminator: "abcdef" into a buffer of 4 gives "abc" and a zero.
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    for (size_t i = 0; i < n; ++i) buffer[i] = text[i];
    buffer[n] = 0;
    return buffer;
}

// Cuts at the first character that is not ASCII instead of skipping it, so digits on either side
// of one are never joined into a wrong number.
std::string NarrowAscii(std::u16string_view text, size_t maxBytes)
{
    std::string out;
    for (char16_t c : text) {
        if (c == 0 || c >= 0x80 || out.size() >= maxBytes) break;
        out.push_back(char(c));
    }
    return out;
}

} // namespace XmlNames

namespace {

// A text answered in place, or copied into the caller's buffer when one is given; null
// reads as empty.
const char16_t* AnswerText(const char16_t* text, char16_t* buffer, size_t size)
{
    if (!text) text = kEmpty;
    return buffer ? XmlNames::CopyOut(text, buffer, size) : text;
}

// The record of the attribute at `index` of an image node (which has that many).
const uint8_t* AttributeRecordAt(const uint8_t* node, size_t index)
{
    // Attributes are reached by stepping over those before them, so fetching by index costs more
    // the higher the index is.
    const uint8_t* a = CXR_XmlChunkHeader(node).GetFirstAttribute();
    for (size_t i = 0; i < index; ++i) a = CXR_XmlChunkHeader::NextAttribute(a);
    return a;
}

} // namespace

// The link to the next sibling lives in the element itself, so an element can be in one list only.
// Appending it to a second list would cut the first one off after it.
void CXR_XmlList::Append(CXR_XmlElement* element)
{
    if (!element) return;
    element->m_pNextSibling = nullptr;
    if (m_last) m_last->m_pNextSibling = element;
    else m_first = element;
    m_last = element;
    ++m_count;
}

// Defined below NodeTexts because the unique_ptr member needs the complete type to destroy it.
CXR_XmlElement::CXR_XmlElement() = default;

CXR_XmlElement::~CXR_XmlElement()
{
    // A node made in memory and never linked into the tree is not freed with the tree.
    if (m_pTexts && m_pTexts->ownsNode && m_pNode && !m_pNode->parent) xmlFreeNode(m_pNode);
}

// A null node is accepted and leaves an element without texts, ready for BindRecord. Any earlier
// record and copies are dropped.
bool CXR_XmlElement::Init(_xmlNode* node, CXR_XmlDoc* document)
{
    m_pDoc = document;
    m_pNode = node;
    m_pRecord = nullptr;
    m_pTexts.reset();
    if (!node) return true;
    m_pTexts = std::make_unique<NodeTexts>();
    m_pTexts->name = FromXml(node->name);
    // An element node keeps its text in child nodes, so content is copied only for the other
    // kinds.
    if (node->type != XML_ELEMENT_NODE && node->content) {
        m_pTexts->content = FromXml(node->content);
        m_pTexts->hasContent = true;
    }
    if (node->type == XML_ELEMENT_NODE)
        for (const xmlAttr* a = node->properties; a; a = a->next)
            m_pTexts->attributes.emplace_back(FromXml(a->name), AttributeText(a));
    return true;
}

// Keeps the pointer without copying the record, so the image must outlive the binding. The node
// and its copies stay in place, and ReleaseRecord falls back to them.
void CXR_XmlElement::BindRecord(const uint8_t* record, CXR_XmlDoc* document)
{
    m_pRecord = record;
    m_pDoc = document;
}

void CXR_XmlElement::SetOwnsNode(bool owns)
{
    if (m_pTexts) m_pTexts->ownsNode = owns;
}

// Gives 0 when there is neither record nor node. IsElement is then still true, being defined as
// neither text nor comment.
uint32_t CXR_XmlElement::GetType() const
{
    if (m_pRecord) return CXR_XmlChunkHeader(m_pRecord).GetType();
    if (m_pNode) return uint32_t(m_pNode->type);
    return 0;
}

const char16_t* CXR_XmlElement::GetContent() const
{
    if (m_pRecord) return CXR_XmlChunkHeader(m_pRecord).GetContent();
    if (m_pTexts && m_pTexts->hasContent) return m_pTexts->content.c_str();
    return nullptr;
}

const char16_t* CXR_XmlElement::GetName(char16_t* buffer, size_t size) const
{
    const char16_t* name = nullptr;
    if (m_pRecord) name = CXR_XmlChunkHeader(m_pRecord).GetName();
    else if (m_pTexts) name = m_pTexts->name.c_str();
    return AnswerText(name, buffer, size);
}

size_t CXR_XmlElement::GetAttributeCount() const
{
    if (!IsElement()) return 0;
    if (m_pRecord) return CXR_XmlChunkHeader(m_pRecord).GetAttributeCount();
    return m_pTexts ? m_pTexts->attributes.size() : 0;
}

const char16_t* CXR_XmlElement::GetAttributeName(size_t index) const
{
    // An index that passes implies a record or m_pTexts, since the count is 0 without both. That
    // is why m_pTexts is used unchecked below.
    if (index >= GetAttributeCount()) return nullptr;
    if (m_pRecord) return CXR_XmlChunkHeader::AttributeName(AttributeRecordAt(m_pRecord, index));
    return m_pTexts->attributes[index].first.c_str();
}

const char16_t* CXR_XmlElement::GetAttributeValue(size_t index) const
{
    if (index >= GetAttributeCount()) return nullptr;
    if (m_pRecord) return CXR_XmlChunkHeader::AttributeValue(AttributeRecordAt(m_pRecord, index));
    return m_pTexts->attributes[index].second.c_str();
}

// Matches exactly, case included, unlike FindChild. It walks the records once instead of calling
// the index getters, which would start from the first attribute each time.
const char16_t* CXR_XmlElement::FindAttribute(std::u16string_view name) const
{
    if (!IsElement()) return nullptr;
    if (m_pRecord) {
        CXR_XmlChunkHeader h(m_pRecord);
        const uint8_t* a = h.GetFirstAttribute();
        for (uint32_t i = 0, n = h.GetAttributeCount(); i < n; ++i, a = CXR_XmlChunkHeader::NextAttribute(a))
            if (name == CXR_XmlChunkHeader::AttributeName(a)) return CXR_XmlChunkHeader::AttributeValue(a);
        return nullptr;
    }
    if (m_pTexts)
        for (const auto& [n, v] : m_pTexts->attributes)
            if (n == name) return v.c_str();
    return nullptr;
}

// An attribute with an empty value still counts as present, because only a null pointer means it
// is missing.
bool CXR_XmlElement::HasAttribute(const char16_t* name) const
{
    return name && FindAttribute(name) != nullptr;
}

const char16_t* CXR_XmlElement::GetAttribute(const char16_t* name, char16_t* buffer, size_t size) const
{
    return AnswerText(name ? FindAttribute(name) : nullptr, buffer, size);
}

const char16_t* CXR_XmlElement::FindAttribute(std::string_view name) const
{
    // Goes through the index getters, so one loop serves both sources.
    for (size_t i = 0, n = GetAttributeCount(); i < n; ++i)
        if (XmlNames::EqualsUtf8(GetAttributeName(i), name)) return GetAttributeValue(i);
    return nullptr;
}

const char16_t* CXR_XmlElement::GetAttribute(std::string_view name) const
{
    const char16_t* value = FindAttribute(name);
    return value ? value : kEmpty;
}

bool CXR_XmlElement::SetAttribute(const char16_t* name, const char16_t* value)
{
    // Init creates m_pTexts together with any node it is given, so the node test also covers the
    // use of m_pTexts below.
    if (!m_pNode || !name || !value || m_pNode->type != XML_ELEMENT_NODE) return false;
    std::string n = ZUN::Utf16ToUtf8(name), v = ZUN::Utf16ToUtf8(value);
    xmlAttr* attr = xmlSetProp(m_pNode, reinterpret_cast<const xmlChar*>(n.c_str()),
                               reinterpret_cast<const xmlChar*>(v.c_str()));
    if (!attr) return false;
    // xmlSetProp replaces an attribute of the same name, and the copies must do the same: a second
    // entry would leave FindAttribute returning the old value.
    for (auto& [an, av] : m_pTexts->attributes)
        if (an == name) {
            av = value;
            return true;
        }
    m_pTexts->attributes.emplace_back(name, value);
    return true;
}

// CDATA has a type of its own and reads as empty here; its content comes from GetContent.
const char16_t* CXR_XmlElement::GetText(char16_t* buffer, size_t size) const
{
    return AnswerText(IsText() ? GetContent() : nullptr, buffer, size);
}

const char16_t* CXR_XmlElement::GetComment(char16_t* buffer, size_t size) const
{
    return AnswerText(IsComment() ? GetContent() : nullptr, buffer, size);
}

std::u16string_view CXR_XmlElement::GetValue(char16_t* buffer, size_t size) const
{
    const CXR_XmlElement* first = GetFirstChild();
    std::u16string_view text = first ? std::u16string_view(first->GetText()) : std::u16string_view();
    // Needs two characters, so a lone quote stays as it is, while a pair of quotes with nothing
    // between gives an empty view. After stripping, the view's data still runs on to the closing
    // quote, so callers must use its length and not look for a terminator.
    if (text.size() > 1 && text.front() == u'"' && text.back() == u'"') text = text.substr(1, text.size() - 2);
    // Copies only when the whole text and its terminator fit: 4 characters need a size of at least
    // 5. Otherwise the buffer is left untouched, and the returned view is complete either way.
    if (buffer && text.size() < size) XmlNames::CopyOut(text, buffer, size);
    return text;
}

bool CXR_XmlElement::GetBool(bool def, bool* out) const
{
    // Text other than "true" or "false", such as "1", also leaves the default.
    bool value = def;
    if (const CXR_XmlElement* first = GetFirstChild()) {
        std::u16string_view t = first->GetText();
        if (ZUN::EqualsNoCaseAscii(t, u"true")) value = true;
        else if (ZUN::EqualsNoCaseAscii(t, u"false")) value = false;
    }
    if (out) *out = value;
    return value;
}

namespace {

// A number held by an element's first child: read from the child's ASCII text (at most
// `maxBytes` of it) when there is a child, else `def`; also stored in `out` when given.
template <typename T, typename Convert>
T ChildNumber(const CXR_XmlElement* element, T def, T* out, size_t maxBytes, Convert convert)
{
    // The default stands only when there is no child. A child whose text is empty or not a number
    // goes through the conversion, which gives 0.
    T value = def;
    if (const CXR_XmlElement* first = element->GetFirstChild())
        value = convert(XmlNames::NarrowAscii(first->GetText(), maxBytes));
    if (out) *out = value;
    return value;
}

} // namespace

int32_t CXR_XmlElement::GetInt(int32_t def, int32_t* out) const
{
    return ChildNumber(this, def, out, 63, [](const std::string& s) {
        long long v = std::strtoll(s.c_str(), nullptr, 10);
        // Clamps instead of truncating: "3000000000" gives 2147483647.
        return int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    });
}

uint32_t CXR_XmlElement::GetUInt(uint32_t def, uint32_t* out) const
{
    return ChildNumber(this, def, out, 63, [](const std::string& s) {
        unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
        // strtoull negates a signed input in 64 bits, so "-1" becomes the largest 64-bit value and
        // the cast keeps its low half, 4294967295; "-2" gives 4294967294. Without a minus sign,
        // large values clamp: "5000000000" gives 4294967295.
        return uint32_t(v > UINT32_MAX && s.find('-') == std::string::npos ? UINT32_MAX : v);
    });
}

// Values past 64 bits saturate at the largest one, as strtoull does.
uint64_t CXR_XmlElement::GetUInt64(uint64_t def, uint64_t* out) const
{
    return ChildNumber(this, def, out, 63,
                       [](const std::string& s) { return uint64_t(std::strtoull(s.c_str(), nullptr, 10)); });
}

float CXR_XmlElement::GetFloat(float def, float* out) const
{
    return ChildNumber(this, def, out, 127,
                       [](const std::string& s) { return float(std::strtod(s.c_str(), nullptr)); });
}

bool CXR_XmlElement::GetColor(uint32_t* out) const
{
    // GetValue has already removed surrounding quotes, so a quoted colour parses too.
    std::string s = XmlNames::NarrowAscii(GetValue(), 99);
    int c[4] = {0, 0, 0, 0};
    // The count of converted numbers decides the form. A space in the format matches any amount of
    // white space, including none, so "1,2,3" is accepted as well.
    int n = std::sscanf(s.c_str(), "%d, %d, %d, %d", &c[0], &c[1], &c[2], &c[3]);
    uint32_t color = 0xFFFFFFFFu;
    bool ok = n == 3 || n == 4;
    if (ok) {
        uint32_t a = n == 4 ? uint32_t(c[3]) & 0xFF : 0xFF;
        // "255, 128, 0" gives 0xFFFF8000, and "255, 128, 0, 64" gives 0x40FF8000. Each component
        // keeps its low 8 bits, so 300 becomes 44.
        color = a << 24 | (uint32_t(c[0]) & 0xFF) << 16 | (uint32_t(c[1]) & 0xFF) << 8 | (uint32_t(c[2]) & 0xFF);
    }
    if (out) *out = color;
    return ok;
}

// Walks the sibling links from the first child, so GetFirstChild with GetNextSibling is cheaper
// for visiting all children.
CXR_XmlElement* CXR_XmlElement::GetChild(ptrdiff_t index) const
{
    if (index < 0 || size_t(index) >= m_children.GetCount()) return nullptr;
    CXR_XmlElement* c = m_children.GetFirst();
    for (ptrdiff_t i = 0; c && i < index; ++i) c = c->m_pNextSibling;
    return c;
}

CXR_XmlElement* CXR_XmlElement::FindChild(const char16_t* name) const
{
    if (!name) return nullptr;
    // Children are tried in document order, so the first of several with the same name wins.
    for (CXR_XmlElement* c = m_children.GetFirst(); c; c = c->m_pNextSibling)
        if (ZUN::EqualsNoCaseAscii(c->GetName(), name)) return c;
    return nullptr;
}

CXR_XmlElement* CXR_XmlElement::FindChild(std::string_view name) const
{
    for (CXR_XmlElement* c = m_children.GetFirst(); c; c = c->m_pNextSibling)
        if (XmlNames::EqualsUtf8(c->GetName(), name, true)) return c;
    return nullptr;
}

bool CXR_XmlElement::AddChild(CXR_XmlElement* child)
{
    if (!child) return false;
    child->m_pParent = this;
    m_children.Append(child);
    // The element list is linked in every state, the libxml2 nodes only in a document built in
    // memory. The state must therefore be kCreated before children are added, or the nodes stay
    // apart.
    if (m_pDoc && m_pDoc->GetState() == CXR_AbsXmlDoc::kCreated && m_pNode && child->m_pNode) {
        // When it merges texts, xmlAddChild frees the node passed in, so only the returned pointer
        // may be used afterwards.
        xmlNode* linked = xmlAddChild(m_pNode, child->m_pNode);
        if (!linked) return false;
        // libxml2 merges a text into a text before it; the element then stands for the
        // merged node.
        child->m_pNode = linked;
        // A linked node is freed with its tree, so the element gives up ownership here.
        if (child->m_pTexts) child->m_pTexts->ownsNode = false;
    }
    return true;
}

// Appends the record in the order fixed part, name, attributes, content, children, and fills in
// offsets and sizes as they become known. On -1 a partial record stays in the vector, so the
// caller has to discard the output.
int CXR_XmlElement::PrecomputeBinaryData(std::vector<uint8_t>& out, uint32_t* written)
{
    using namespace XmlImage;
    // Offsets in a record count from its own start. Fields are written by index because the vector
    // may move its storage as it grows.
    const size_t start = out.size();
    // The zero fill matters: the first attribute, content and first child offsets stay 0 when the
    // node has none.
    out.resize(start + kNodeFixedSize, 0);
    const uint32_t type = GetType();
    Put32(out, start + kNodeType, type >= 1 && type <= 20 ? type : 0);

    Put32(out, start + kNodeName, uint32_t(kNodeFixedSize));
    AppendString(out, GetName());

    const size_t attrs = GetAttributeCount();
    for (size_t i = 0; i < attrs; ++i) {
        std::u16string_view name = GetAttributeName(i), value = GetAttributeValue(i);
        if (Utf8CharCount(name) > kMaxAttributeNameChars || Utf8CharCount(value) > kMaxAttributeValueChars) return -1;
        const size_t at = out.size();
        if (i == 0) Put32(out, start + kNodeFirstAttr, uint32_t(at - start));
        out.resize(at + kAttributeFixedSize, 0);
        AppendString(out, name);
        AppendString(out, value);
        // The size goes in the attribute's first field and is known only once both strings are
        // appended.
        Put32(out, at, uint32_t(out.size() - at));
    }
    Put32(out, start + kNodeAttrCount, uint32_t(attrs));

    if (const char16_t* content = GetContent()) {
        Put32(out, start + kNodeContent, uint32_t(out.size() - start));
        AppendString(out, content);
    }

    // Counts this node and all written below it: an element with two text children and a comment
    // returns 3.
    int nodes = 1;
    uint32_t childCount = 0;
    for (CXR_XmlElement* c = GetFirstChild(); c; c = c->GetNextSibling()) {
        // Comments are not part of an image.
        if (c->IsComment()) continue;
        // Must be taken before the child is appended, while the end of the output is still where
        // its record will begin.
        if (childCount == 0) Put32(out, start + kNodeFirstChild, uint32_t(out.size() - start));
        uint32_t childSize = 0;
        int n = c->PrecomputeBinaryData(out, &childSize);
        if (n < 0) return -1;
        nodes += n;
        ++childCount;
    }
    Put32(out, start + kNodeChildCount, childCount);

    const size_t total = out.size() - start;
    // No offset stored above exceeds the total, so this one check also catches any that would have
    // been cut to 32 bits.
    if (total > UINT32_MAX) return -1;
    Put32(out, start + kNodeSize, uint32_t(total));
    if (written) *written = uint32_t(total);
    return nodes;
}
