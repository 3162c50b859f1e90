// A calendar date as the database files write it ("25/12/2010": day, month, year); the
// career's event dates are read into it.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

class CXR_XmlElement;

class CDB_Date {
public:
    uint8_t m_ucDay = 0;
    uint8_t m_ucMonth = 0;
    uint16_t m_usYear = 0;

    // Reads "day/month/year" from the element's text. A date stays as it was when the
    // element has no text or the text does not hold all three numbers.
    void ReadText(const CXR_XmlElement* element);
    // False, and nothing read, when the element has another name (a-z in any case).
    bool ReadElement(const CXR_XmlElement* element, const char16_t* name);

    ZUN_METADATA_DECLARE(CDB_Date);
};
