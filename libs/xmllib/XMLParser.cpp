// The XML reader base.
#include "libs/xmllib/XMLParser.h"

#include <cstdlib>
#include <cstring>

#include "libs/xmllib/XmlMng.h"

bool XMLParser::ParseFile(const ZUN::TString& fileName)
{
    if (fileName.empty()) return true;
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open(fileName.c_str(), true);
    if (!doc) return true;
    if (!mng->LoadDocument(doc, false)) {
        mng->Close(doc);
        return true;
    }
    // Parse must finish before Close, since the root belongs to the document; a reader must not
    // keep element pointers.
    bool result = Parse(doc->GetRootElement());
    mng->Close(doc);
    return result;
}

const char* XMLParser::ReadAttribute(const CXR_XmlElement* element, const char16_t* name)
{
    if (!element || !name) return nullptr;
    std::string text = ZUN::Utf16ToUtf8(element->GetAttribute(name));
    // At most 255 bytes are kept, leaving room for the terminating zero, so longer values arrive
    // shortened.
    const size_t n = ZUN::Utf8CutPoint(text, sizeof m_buffer - 1);
    std::memcpy(m_buffer, text.data(), n);
    m_buffer[n] = 0;
    return m_buffer;
}

bool XMLParser::ReadFloatAttribute(const CXR_XmlElement* element, const char16_t* name, float* out)
{
    // Goes through the shared buffer, so text from an earlier ReadAttribute call is overwritten.
    // atof stops at the first character that does not fit: "1.5x" gives 1.5.
    const char* text = ReadAttribute(element, name);
    if (!text) return true;
    *out = float(std::atof(text));
    return false;
}
