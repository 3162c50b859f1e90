// The reader of the online layer's variant XML documents.
#include "libs/zunutils/variantxml/VariantXmlReader.h"

#include "libs/xmllib/XmlMng.h"

namespace {

// Turns a parsed XML document into trees of named values, one per child of the root named
// "element", each stored under that child's key. Load opens a file and passes its root to Read;
// Read starts each tree afresh and Fill goes down it recursively, taking attributes, templates and
// children in document order. An element with an over-long text or nested too deep goes to Drop,
// which counts it, and reading goes on with the next sibling. Tag and attribute names match
// regardless of case, while keys are looked up exactly.
bool IsNamed(const CXR_XmlElement* element, std::string_view name)
{
    const char16_t* own = element->GetName();
    return own && XmlNames::EqualsUtf8(own, name, true);
}

// The UTF-8 text of an XML attribute (names compared ignoring the case of a-z); empty when
// the tag lacks it.
ZUN::TString AttributeText(const CXR_XmlElement* element, std::string_view name)
{
    const size_t count = element->GetAttributeCount();
    for (size_t i = 0; i < count; ++i) {
        const char16_t* own = element->GetAttributeName(i);
        if (own && XmlNames::EqualsUtf8(own, name, true)) {
            const char16_t* value = element->GetAttributeValue(i);
            return value ? ZUN::Utf16ToUtf8(value) : ZUN::TString();
        }
    }
    return {};
}

// Whether every attribute text of the tag fits a node's fixed text.
bool TextsFit(const CXR_XmlElement* element)
{
    // Lengths are those of the UTF-8 form, so with a limit of 63 a text of 32 two-byte letters (64
    // bytes) does not fit.
    const size_t count = element->GetAttributeCount();
    for (size_t i = 0; i < count; ++i) {
        const char16_t* name = element->GetAttributeName(i);
        const char16_t* value = element->GetAttributeValue(i);
        if (name && ZUN::Utf16ToUtf8(name).size() > VariantXmlReader::kMaxTextLength) return false;
        if (value && ZUN::Utf16ToUtf8(value).size() > VariantXmlReader::kMaxTextLength) return false;
    }
    return true;
}

// Folds only A-Z by hand, so "Struct" matches and "structs" already fails on its length.
bool IsStructType(std::string_view type)
{
    constexpr std::string_view kStruct = "struct";
    if (type.size() != kStruct.size()) return false;
    for (size_t i = 0; i < type.size(); ++i) {
        char c = type[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != kStruct[i]) return false;
    }
    return true;
}

// A value read from a tag's "type" and "value"; a type the variant does not know, or a
// text that does not read as the type, leaves it as the variant leaves it.
ZUN::GVariant TypedValue(const CXR_XmlElement* element)
{
    ZUN::GVariant value;
    value.FromString(AttributeText(element, "value").c_str(), AttributeText(element, "type").c_str());
    return value;
}

} // namespace

VariantXmlReader& VariantXmlReader::GetInstance()
{
    // Allocated and never deleted, so the reader can still be used while other static objects are
    // being destroyed.
    static VariantXmlReader* s_reader = new VariantXmlReader();
    return *s_reader;
}

bool VariantXmlReader::Load(const char* path, ZUN::TString* error)
{
    ScopedXmlDocument document(path ? path : "");
    if (!document.IsLoaded() || !document.GetRoot()) {
        if (error) {
            const CXR_XmlDoc* doc = document.GetDocument();
            *error = doc && !doc->GetLastError().empty() ? doc->GetLastError() : ZUN::TString("the document has no root element");
        }
        return false;
    }
    // The stored trees are first touched here, so a load that failed above leaves them as they
    // were.
    Read(document.GetRoot());
    return true;
}

void VariantXmlReader::Read(const CXR_XmlElement* root)
{
    if (!root) return;
    for (const CXR_XmlElement* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!child->IsElement() || !IsNamed(child, "element")) continue;
        if (!TextsFit(child)) {
            Drop(child, "a text is longer than 63 characters");
            continue;
        }
        const ZUN::TString key = AttributeText(child, "key");
        NamedParameterList& node = m_Documents[key];
        // Assigning a fresh tree discards what the key held; without it Fill would add to the old
        // children. Of two elements with the same key the later wins, and one without a key is
        // stored under the empty key.
        node = NamedParameterList(key);
        Fill(node, child, 1);
    }
}

void VariantXmlReader::Fill(NamedParameterList& node, const CXR_XmlElement* element, size_t depth)
{
    // Values a template declares, given as the tag's own attributes.
    for (NamedParameterList::Attribute& a : node.GetAttributes()) {
        // On a child these attributes are the template copies its parent added just before the
        // call; a top-level tree starts with none, so nothing happens here.
        const size_t count = element->GetAttributeCount();
        for (size_t i = 0; i < count; ++i) {
            const char16_t* name = element->GetAttributeName(i);
            if (!name || !XmlNames::EqualsUtf8(name, a.m_szName, true)) continue;
            const char16_t* text = element->GetAttributeValue(i);
            // The template's type is kept and the tag supplies only the text: "8" for an integer
            // template becomes the integer 8.
            a.m_Value.FromString(ZUN::Utf16ToUtf8(text ? text : u"").c_str(), a.m_Value.GetType());
            break;
        }
    }
    if (!IsStructType(AttributeText(element, "type"))) node.SetValue(TypedValue(element));

    // Templates last as long as the element that declares them.
    NamedParameterList templates;
    for (const CXR_XmlElement* child = element->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!child->IsElement()) continue;
        if (IsNamed(child, "childattributes")) {
            for (const CXR_XmlElement* t = child->GetFirstChild(); t; t = t->GetNextSibling()) {
                if (!t->IsElement() || !IsNamed(t, "attribute")) continue;
                if (!TextsFit(t)) {
                    Drop(t, "a text is longer than 63 characters");
                    continue;
                }
                // Templates gather across several blocks and are copied when a child is met, so
                // children that came earlier do not get them.
                templates.AddAttribute(AttributeText(t, "key"), TypedValue(t));
            }
        } else if (IsNamed(child, "attribute")) {
            if (!TextsFit(child)) {
                Drop(child, "a text is longer than 63 characters");
                continue;
            }
            node.AddAttribute(AttributeText(child, "key"), TypedValue(child));
        } else if (IsNamed(child, "element")) {
            if (!TextsFit(child)) {
                Drop(child, "a text is longer than 63 characters");
                continue;
            }
            // The top-level element has depth 1, so with a limit of 64 the element at depth 65 is
            // dropped, along with all it contains.
            if (depth >= kMaxDepth) {
                Drop(child, "it is nested too deeply");
                continue;
            }
            NamedParameterList& sub = node.AddChild(AttributeText(child, "key"));
            for (const NamedParameterList::Attribute& t : templates.GetAttributes()) sub.AddAttribute(t.m_szName, t.m_Value);
            // The recursion adds children to sub and not to node, so the reference stays good
            // until it returns.
            Fill(sub, child, depth + 1);
        }
    }
}

void VariantXmlReader::Drop(const CXR_XmlElement* element, const char* reason)
{
    // Counted before the message limit is checked, so the count stays exact when messages are no
    // longer kept.
    ++m_uDropped;
    if (m_aMessages.size() >= kMaxMessages) return;
    const char16_t* name = element->GetName();
    ZUN::TString key = AttributeText(element, "key");
    // The key may itself be the text that was too long, so the message holds only its start.
    if (key.size() > kMaxTextLength) key = key.substr(0, kMaxTextLength) + "...";
    m_aMessages.push_back("variant XML: dropped <" + ZUN::Utf16ToUtf8(name ? name : u"") + "> \"" + key + "\": " + reason);
}

bool VariantXmlReader::Contains(std::string_view key) const
{
    return m_Documents.find(key) != m_Documents.end();
}

NamedParameterList& VariantXmlReader::GetContainer(std::string_view key)
{
    auto it = m_Documents.find(key);
    if (it != m_Documents.end()) return it->second;
    return m_Documents.emplace(std::string(key), NamedParameterList(key)).first->second;
}

void VariantXmlReader::Clear()
{
    // References handed out by GetContainer end here, whereas adding other keys leaves them valid.
    m_Documents.clear();
    m_aMessages.clear();
    m_uDropped = 0;
}
