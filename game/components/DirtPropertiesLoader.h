// Reads "Data/DirtProperties.xml" into the race's dirt properties: dirt types, the ford
// settings and the per-part influence lists. A fault ends the reading; what was read
// before it stays, and the reason is kept.
#pragma once
#include <string>

#include "libs/xmllib/XMLParser.h"

class DirtProperties;

class DirtPropertiesLoader : public XMLParser {
public:
    explicit DirtPropertiesLoader(DirtProperties& properties) : m_properties(properties) {}

    // True means a fault (the reason in GetError).
    bool Parse(CXR_XmlElement* root) override;
    // Why the reading ended early; empty when the file was read whole. A file that cannot be
    // opened reads as that.
    const std::string& GetError() const { return m_error; }

    bool ParseDirtType(const CXR_XmlElement* element);
    bool ParseFord(const CXR_XmlElement* element);
    bool ParseInfluences(const CXR_XmlElement* element);

    // "0.5, 2, -1" -> 0.5, 1, 0: every comma-separated number, trimmed, held to 0..1 (a
    // token that is no number reads as 0). The text is read whole, however long.
    static void ReadInfluences(const std::string& text, ZUN::CGrowableArray<float>* out);

private:
    bool Fail(std::string reason);
    // The attribute as a decimal number; false (with the reason kept) when missing or not a
    // finite number.
    bool ReadNumber(const CXR_XmlElement* element, const char16_t* name, const char* what, float* out);

    DirtProperties& m_properties;
    bool m_bFordRead = false;
    std::string m_error;
};
