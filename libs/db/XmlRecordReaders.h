// The small typed readers every database record reader is built from. A record reader
// offers each child element of its record to the readers of its fields in turn; the
// first whose name matches (ignoring the case of a-z) takes the value.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/db/RefusedValues.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class CXR_XmlDoc;
class CXR_XmlElement;

namespace TextLib {
class TextEntry;
}

namespace DB {

// Texts read into strings keep at most this many characters; text names at most 127.
inline constexpr size_t kMaxReadText = 1023;
inline constexpr size_t kMaxTextEntryName = 127;

} // namespace DB

// Each reader compares the element's name with `name` ignoring the case of a-z: another
// name answers false and leaves the target alone. A matching element stores its value.
// A float that is not finite (NaN, infinite) is refused: the target keeps its value.
bool XmlReadFloatIfNamed(float* out, const CXR_XmlElement* element, const char16_t* name);
bool XmlReadIntIfNamed(int32_t* out, const CXR_XmlElement* element, const char16_t* name);
// A count (laps, items): a negative value is refused and the target keeps its value.
bool XmlReadCountIfNamed(int32_t* out, const CXR_XmlElement* element, const char16_t* name);
// The low 8 bits of the integer.
bool XmlReadByteIfNamed(uint8_t* out, const CXR_XmlElement* element, const char16_t* name);
bool XmlReadUIntIfNamed(uint32_t* out, const CXR_XmlElement* element, const char16_t* name);
// "yes"/"true" and "no"/"false" in any letter case; any other text (or none) is no match.
bool XmlReadBoolIfNamed(bool* out, const CXR_XmlElement* element, const char16_t* name);
// The element's text; no match when the element holds none.
bool XmlReadStringIfNamed(ZUN::TString* out, const CXR_XmlElement* element, const char16_t* name);
// The element's text in a block of exactly its size from the engine allocator, owned by the
// record (free it with MemFree); a block held before is freed.
bool XmlReadCStringIfNamed(char** out, const CXR_XmlElement* element, const char16_t* name);
// <NAME entry="TEXT_NAME" row="n"/>.
bool XmlReadTextEntryIfNamed(TextLib::TextEntry* out, const CXR_XmlElement* element, const char16_t* name);
// The id of the element's text (the empty id for an empty text); no match without text.
bool XmlReadIdIfNamed(ZUN::CObjectId* out, const CXR_XmlElement* element, const char16_t* name);

// Whether the element has that name (a-z in any case): the test of the list fields.
bool XmlIsNamed(const CXR_XmlElement* element, const char16_t* name);
// The same with the exact name (a-z case counts), the test of sub-record lists.
bool XmlIsExactly(const CXR_XmlElement* element, const char16_t* name);
// List fields: a matching element appends its text, or the id of its text, to the list.
bool XmlAppendStringIfNamed(ZUN::CGrowableArray<ZUN::TString>* out, const CXR_XmlElement* element,
                            const char16_t* name);
bool XmlAppendIdIfNamed(ZUN::CGrowableArray<ZUN::CObjectId>* out, const CXR_XmlElement* element, const char16_t* name);

// Attribute readers: false, and nothing changed, for a null element or a missing attribute.
bool XmlReadStringAttribute(ZUN::TString* out, const CXR_XmlElement* element, const char16_t* name);
bool XmlReadIdAttribute(ZUN::CObjectId* out, const CXR_XmlElement* element, const char16_t* name);
// A value that is not a finite number is refused (the target keeps its value).
bool XmlNodeReadFloat(float* out, const CXR_XmlElement* element, const char16_t* name);

// The attribute's text as UTF-8 into a fixed buffer of `size` bytes, cut at a whole
// character and terminated; false, and the buffer unchanged, when the attribute is missing.
bool XmlReadCharsAttribute(char* out, size_t size, const CXR_XmlElement* element, const char16_t* name);

// Opens and loads a document through the XML manager; null (and the document released)
// when it cannot be loaded, with the reason in `error` when one is given.
CXR_XmlDoc* XmlOpenDocument(const char* fileName, CXR_XmlElement** root, ZUN::TString* error = nullptr);
void XmlCloseDocument(CXR_XmlDoc* document);

namespace DB {

// Hands each child element of a record (comments and texts skipped) to `read`, in order.
template <typename F>
void ForEachChildElement(const CXR_XmlElement* element, F&& read);

// Opens the document, hands its root to `read` and closes it; false, with the reason, when
// it cannot be loaded (`read` is then not called).
template <typename F>
bool ReadXmlFile(const char* path, ZUN::TString* error, F&& read);

// Allocates a sub-record owned by its holder, reads it from the element and appends it.
template <typename R>
void AppendNewRecord(ZUN::CGrowableArray<R*>& list, const CXR_XmlElement* element);

} // namespace DB

#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlElement.h"

template <typename R>
void DB::AppendNewRecord(ZUN::CGrowableArray<R*>& list, const CXR_XmlElement* element)
{
    R* record = MemNew<R>();
    if (!record) return;
    record->LoadFromXml(element);
    if (!list.PushBack(record)) MemDeleteObject(record);
}

template <typename F>
bool DB::ReadXmlFile(const char* path, ZUN::TString* error, F&& read)
{
    CXR_XmlElement* root = nullptr;
    CXR_XmlDoc* doc = XmlOpenDocument(path, &root, error);
    if (!doc) return false;
    read(root);
    XmlCloseDocument(doc);
    return true;
}

template <typename F>
void DB::ForEachChildElement(const CXR_XmlElement* element, F&& read)
{
    if (!element) return;
    for (const CXR_XmlElement* child = element->GetFirstChild(); child; child = child->GetNextSibling())
        if (child->IsElement()) read(child);
}
