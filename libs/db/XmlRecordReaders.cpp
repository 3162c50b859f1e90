// Typed readers of database record elements.
#include "libs/db/XmlRecordReaders.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "libs/genericlib/Memory.h"
#include "libs/text/TextEntry.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// Every child of a record is offered to a dozen readers in turn: the names are compared in
// place, without measuring them first.
bool IsNamed(const CXR_XmlElement* element, const char16_t* name)
{
    // A null element or name counts as no match, so the named readers below can use the element
    // freely once this has answered true.
    if (!element || !name) return false;
    const char16_t* own = element->GetName();
    for (;; ++own, ++name) {
        // The terminators are compared too, so a prefix is no match: Icon against IconBig stops at
        // index 4, where 0 meets B, and neither string is read past its end.
        if (ZUN::UpperAscii(*own) != ZUN::UpperAscii(*name)) return false;
        // Both characters are equal at this point, so a 0 here ends both names at once.
        if (*own == 0) return true;
    }
}

// The text of the element's first child node, or null when it has no child.
const char16_t* FirstChildText(const CXR_XmlElement* element)
{
    // The first child alone counts; text that follows another node inside the element is not
    // looked at.
    const CXR_XmlElement* child = element->GetFirstChild();
    return child ? child->GetText() : nullptr;
}

ZUN::TString Narrow(std::u16string_view text, size_t maxCharacters)
{
    // The limit applies to the UTF-16 text before conversion, so the result can hold more bytes
    // than maxCharacters: 1023 letters é become 2046 bytes.
    return ZUN::Utf16ToUtf8(text.substr(0, ZUN::Utf16CutPoint(text, maxCharacters)));
}

// The same into a string the record keeps, copied in place when the text is ASCII.
void NarrowInto(ZUN::TString* out, std::u16string_view text, size_t maxCharacters)
{
    size_t n = text.size() < maxCharacters ? text.size() : maxCharacters;
    out->resize(n);
    for (size_t i = 0; i < n; ++i) {
        // From 0x80 on, a character needs more than one byte in UTF-8. The part already copied is
        // dropped and the whole text converted anew, so the result is never a mixture of the two
        // ways.
        if (text[i] >= 0x80) {
            *out = Narrow(text, maxCharacters);
            return;
        }
        (*out)[i] = char(text[i]);
    }
}

// The id of a text cut to `maxCharacters`. Keys are plain ASCII: those are hashed from a
// buffer on the stack, anything else through the UTF-8 conversion.
ZUN::CObjectId IdOfText(std::u16string_view text, size_t maxCharacters)
{
    char ascii[DB::kMaxReadText];
    // Keeps the writes below within the stack buffer, whatever limit the caller passes.
    if (maxCharacters > DB::kMaxReadText) maxCharacters = DB::kMaxReadText;
    size_t n = text.size() < maxCharacters ? text.size() : maxCharacters;
    for (size_t i = 0; i < n; ++i) {
        // ASCII has the same bytes in UTF-8, so both ways give the same id for the same text. That
        // has to stay so, or ids read from attributes would no longer match those read from
        // element text.
        if (text[i] >= 0x80) return ZUN::CObjectId(Narrow(text, maxCharacters));
        ascii[i] = char(text[i]);
    }
    // The buffer has no terminator; the view carries the length.
    return ZUN::CObjectId(std::string_view(ascii, n));
}

} // namespace

bool XmlReadFloatIfNamed(float* out, const CXR_XmlElement* element, const char16_t* name)
{
    if (!IsNamed(element, name)) return false;
    // Read into a local first, so that a refused number cannot reach the field.
    float value = element->GetFloat(*out);
    if (!std::isfinite(value)) {
        DB::RefusedValues::Report(element->GetParent(), element->GetName(), element->GetValue(), "is not a finite number");
        // Refused, yet still true: the element was this field's, and the caller's chain should end
        // here. The result does not tell a stored value from a refused one.
        return true;
    }
    *out = value;
    return true;
}

bool XmlReadIntIfNamed(int32_t* out, const CXR_XmlElement* element, const char16_t* name)
{
    if (!IsNamed(element, name)) return false;
    *out = element->GetInt(*out);
    return true;
}

bool XmlReadCountIfNamed(int32_t* out, const CXR_XmlElement* element, const char16_t* name)
{
    if (!IsNamed(element, name)) return false;
    int32_t value = element->GetInt(*out);
    // Zero is a valid count. With a field at 5, an element holding -3 is reported and the field
    // stays 5.
    if (value < 0) {
        DB::RefusedValues::Report(element->GetParent(), element->GetName(), element->GetValue(), "is below 0");
        return true;
    }
    *out = value;
    return true;
}

bool XmlReadByteIfNamed(uint8_t* out, const CXR_XmlElement* element, const char16_t* name)
{
    // The conversion wraps modulo 256: 300 is stored as 44 and -1 as 255.
    if (!IsNamed(element, name)) return false;
    *out = uint8_t(element->GetInt(*out));
    return true;
}

bool XmlReadUIntIfNamed(uint32_t* out, const CXR_XmlElement* element, const char16_t* name)
{
    if (!IsNamed(element, name)) return false;
    *out = element->GetUInt(*out);
    return true;
}

bool XmlReadBoolIfNamed(bool* out, const CXR_XmlElement* element, const char16_t* name)
{
    if (!IsNamed(element, name)) return false;
    const char16_t* text = FirstChildText(element);
    // True means a value was stored: an element with the right name but no text answers false and
    // the flag keeps its value.
    if (!text) return false;
    std::u16string_view t(text);
    if (ZUN::EqualsNoCaseAscii(t, u"yes") || ZUN::EqualsNoCaseAscii(t, u"true")) {
        *out = true;
        return true;
    }
    if (ZUN::EqualsNoCaseAscii(t, u"no") || ZUN::EqualsNoCaseAscii(t, u"false")) {
        *out = false;
        return true;
    }
    // Other words and digits end here: a text of 1 is not taken as true, and the flag stays as it
    // was.
    return false;
}

bool XmlReadStringIfNamed(ZUN::TString* out, const CXR_XmlElement* element, const char16_t* name)
{
    if (!IsNamed(element, name)) return false;
    const char16_t* text = FirstChildText(element);
    // An element without text does not clear the string; the earlier value remains.
    if (!text) return false;
    NarrowInto(out, text, DB::kMaxReadText);
    return true;
}

bool XmlReadCStringIfNamed(char** out, const CXR_XmlElement* element, const char16_t* name)
{
    if (!IsNamed(element, name)) return false;
    const char16_t* text = FirstChildText(element);
    if (!text) return false;
    // The full text is converted, without the kMaxReadText cut that the TString reader applies.
    ZUN::TString narrow = ZUN::Utf16ToUtf8(text);
    char* block = static_cast<char*>(MemAlloc(narrow.size() + 1));
    // When no memory is left the old block stays in place and remains owned by the record.
    if (!block) return false;
    std::memcpy(block, narrow.c_str(), narrow.size() + 1);
    // The old block goes only after the new one is filled. The pointer must therefore be
    // initialised before the first call, since whatever it holds is passed to MemFree.
    MemFree(*out);
    *out = block;
    return true;
}

bool XmlReadTextEntryIfNamed(TextLib::TextEntry* out, const CXR_XmlElement* element, const char16_t* name)
{
    if (!IsNamed(element, name)) return false;
    uint32_t row = 0;
    // Reads the leading digits and stops at the first other character: 12a gives 12, while an
    // empty text or -3 gives 0.
    for (const char16_t* d = element->GetAttribute(u"row"); *d >= u'0' && *d <= u'9'; ++d) row = row * 10 + uint32_t(*d - u'0');
    // The row is kept in 16 bits, so rows in the data have to stay at or below 65535.
    out->SetId(IdOfText(element->GetAttribute(u"entry"), DB::kMaxTextEntryName), uint16_t(row));
    return true;
}

bool XmlReadIdIfNamed(ZUN::CObjectId* out, const CXR_XmlElement* element, const char16_t* name)
{
    if (!IsNamed(element, name)) return false;
    const char16_t* text = FirstChildText(element);
    // Without text the id is left alone instead of becoming the id of an empty text.
    if (!text) return false;
    *out = ZUN::CObjectId(Narrow(text, DB::kMaxReadText));
    return true;
}

bool XmlIsNamed(const CXR_XmlElement* element, const char16_t* name) { return IsNamed(element, name); }

bool XmlIsExactly(const CXR_XmlElement* element, const char16_t* name)
{
    // Unlike IsNamed, vehicle and Vehicle differ here.
    return element && name && std::u16string_view(element->GetName()) == name;
}

bool XmlAppendStringIfNamed(ZUN::CGrowableArray<ZUN::TString>* out, const CXR_XmlElement* element,
                            const char16_t* name)
{
    ZUN::TString value;
    // False from the reader can mean another name or the right name without text, so the name is
    // checked again. A matching element without text appends nothing but answers true, which ends
    // the caller's chain.
    if (!XmlReadStringIfNamed(&value, element, name)) return IsNamed(element, name);
    out->PushBack(std::move(value));
    return true;
}

bool XmlAppendIdIfNamed(ZUN::CGrowableArray<ZUN::CObjectId>* out, const CXR_XmlElement* element, const char16_t* name)
{
    ZUN::CObjectId value;
    // As with strings: an element of this name without text adds no id to the list, yet counts as
    // taken.
    if (!XmlReadIdIfNamed(&value, element, name)) return IsNamed(element, name);
    out->PushBack(value);
    return true;
}

bool XmlReadStringAttribute(ZUN::TString* out, const CXR_XmlElement* element, const char16_t* name)
{
    // A null element is treated like an absent attribute. The name itself must not be null, since
    // the view is built from it.
    const char16_t* value = element ? element->FindAttribute(std::u16string_view(name)) : nullptr;
    if (!value) return false;
    // An attribute that is present but empty is a value: the string becomes empty and the answer
    // is true.
    NarrowInto(out, value, DB::kMaxReadText);
    return true;
}

bool XmlReadIdAttribute(ZUN::CObjectId* out, const CXR_XmlElement* element, const char16_t* name)
{
    const char16_t* value = element ? element->FindAttribute(std::u16string_view(name)) : nullptr;
    if (!value) return false;
    *out = IdOfText(value, DB::kMaxReadText);
    return true;
}

bool XmlNodeReadFloat(float* out, const CXR_XmlElement* element, const char16_t* name)
{
    const char16_t* value = element ? element->FindAttribute(std::u16string_view(name)) : nullptr;
    if (!value) return false;
    float v = 0.0f;
    std::string digits = XmlNames::NarrowAscii(value, 255);
    // A leading number is enough, so 1.5s reads as 1.5. Text without a number leaves the target
    // alone but still answers true, because the attribute exists.
    if (std::sscanf(digits.c_str(), "%f", &v) != 1) return true;
    // The %f conversion also accepts the words inf and nan, so a successful scan does not yet mean
    // a usable number.
    if (!std::isfinite(v)) DB::RefusedValues::Report(element, name, value, "is not a finite number");
    else *out = v;
    return true;
}

bool XmlReadCharsAttribute(char* out, size_t size, const CXR_XmlElement* element, const char16_t* name)
{
    const char16_t* value = element ? element->FindAttribute(std::u16string_view(name)) : nullptr;
    // A buffer of size 0 has no room for the terminator, and size - 1 below would wrap round.
    if (!value || size == 0) return false;
    std::u16string_view text(value);
    // A first cut by characters spares converting a long text in full. It loses nothing that would
    // fit, as a character takes at least one byte.
    ZUN::TString narrow = ZUN::Utf16ToUtf8(text.substr(0, ZUN::Utf16CutPoint(text, size - 1)));
    // The second cut is by bytes. For aéé and a size of 5, the 5 bytes are limited to 4; byte 4 is
    // the second half of the last é, so n steps back to 3 and the buffer receives aé and the
    // terminator.
    size_t n = narrow.size() < size - 1 ? narrow.size() : size - 1;
    // Never leave half of a character behind.
    if (n < narrow.size())
        while (n > 0 && (uint8_t(narrow[n]) & 0xC0) == 0x80) --n;
    std::memcpy(out, narrow.data(), n);
    // In range because n is at most size - 1. Bytes after the terminator keep their old content.
    out[n] = 0;
    return true;
}

CXR_XmlDoc* XmlOpenDocument(const char* fileName, CXR_XmlElement** root, ZUN::TString* error)
{
    // Cleared first, so the caller finds null here on each failing path.
    if (root) *root = nullptr;
    CXR_XmlDoc* doc = GetXmlManager()->Open(fileName, true);
    if (!doc) {
        if (error) *error = "the file name is not usable";
        return nullptr;
    }
    // The root is asked for only after a successful load; a document that loads but has no root
    // counts as a failure too.
    if (!GetXmlManager()->LoadDocument(doc, false) || !doc->GetRootElement()) {
        // The message is copied before Close, since it is read from the document being released.
        if (error) *error = doc->GetLastError().empty() ? "the document has no root element" : doc->GetLastError();
        GetXmlManager()->Close(doc);
        return nullptr;
    }
    // The root belongs to the document: it may be used until XmlCloseDocument and must not be kept
    // afterwards.
    if (root) *root = doc->GetRootElement();
    return doc;
}

void XmlCloseDocument(CXR_XmlDoc* document)
{
    // Null is accepted, so the result of a failed XmlOpenDocument can be passed on without a
    // check.
    if (document) GetXmlManager()->Close(document);
}
