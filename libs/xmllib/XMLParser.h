// Base of the game's hand-written XML file readers: loads a document, hands its root to
// the reader's parse operation and closes it again.
#pragma once
#include "platform/engine/String.h"

class CXR_XmlElement;

class XMLParser {
public:
    XMLParser() = default;
    virtual ~XMLParser() = default;

    // Reads the root element; true means the file was wrong (the readers' error flag).
    virtual bool Parse(CXR_XmlElement* root) = 0;

    // An empty name, or a document that cannot be loaded, counts as nothing to read: true
    // without calling Parse. Otherwise the result of Parse.
    bool ParseFile(const ZUN::TString& fileName);
    // The attribute as UTF-8 text in the parser's buffer (valid until the next call), an
    // empty text when the element lacks it; null only for a null element or name.
    const char* ReadAttribute(const CXR_XmlElement* element, const char16_t* name);
    // The attribute read as a decimal number (0 when empty or missing) and false; true,
    // with the output untouched, only for a null element or name.
    bool ReadFloatAttribute(const CXR_XmlElement* element, const char16_t* name, float* out);
    void Destroy() {}

private:
    char m_buffer[256] = {};
};
