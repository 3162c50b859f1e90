// Reads the ghost trail's configuration file into a PhantomSplineConfig.
#pragma once
#include <string>

#include "game/phantom/PhantomSplineConfig.h"
#include "libs/xmllib/XMLParser.h"

class PhantomSplineXMLParser : public XMLParser {
public:
    explicit PhantomSplineXMLParser(PhantomSplineConfig& config) : m_rConfig(config) {}

    // On a root named "PhantomSplineConfiguration": reads "samplesTimeDistance",
    // "minSamplesSpaceDistance" and "minJumpHeight" (an attribute left out keeps its value)
    // and answers false. Any other root: nothing read, true. A value that is no finite
    // number, or a time spacing not above 0 (the trail would never move on), is refused and
    // keeps its value; GetRefusals names each.
    bool Parse(CXR_XmlElement* root) override;

    // One line per refused attribute, empty when none was.
    const std::string& GetRefusals() const { return m_sRefusals; }

private:
    void ReadValue(const CXR_XmlElement& root, const char16_t* name, const char* label, bool positive, float& field);

    PhantomSplineConfig& m_rConfig;
    std::string m_sRefusals;
};
