// Dates of the database files and their registration for data binding (never saved).
#include "libs/db/DB_Date.h"

#include <cstdio>

#include "libs/xmllib/XmlElement.h"

void CDB_Date::ReadText(const CXR_XmlElement* element)
{
    const CXR_XmlElement* child = element ? element->GetFirstChild() : nullptr;
    if (!child) return;
    // Longer texts are cut to 31 characters before the numbers are read.
    std::string text = ZUN::Utf16ToUtf8(std::u16string_view(child->GetText()).substr(0, 31));
    int day = 0, month = 0, year = 0;
    if (std::sscanf(text.c_str(), "%d/%d/%d", &day, &month, &year) != 3) return;
    m_ucDay = uint8_t(day);
    m_ucMonth = uint8_t(month);
    m_usYear = uint16_t(year);
}

bool CDB_Date::ReadElement(const CXR_XmlElement* element, const char16_t* name)
{
    if (!element || !name || !ZUN::EqualsNoCaseAscii(std::u16string_view(element->GetName()), name)) return false;
    ReadText(element);
    return true;
}

ZUN_METADATA_DEFINE(CDB_Date, "CDB_Date")
{
    c.SavedByDefault(false);
    c.Member("Day", &CDB_Date::m_ucDay);
    c.Member("Month", &CDB_Date::m_ucMonth);
    c.Member("Year", &CDB_Date::m_usYear);
}
