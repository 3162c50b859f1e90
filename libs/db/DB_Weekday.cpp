// Weekdays for data binding and data files (never saved).
#include "libs/db/DB_Weekday.h"

const ZUN::Metadata::XmlEnum* GetXmlEnum(EWeekday)
{
    // Static, as the caller gets a pointer to the table, which must outlive the call. The
    // parameter is never read; its type alone picks this overload.
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"WEEKDAY_MONDAY", 0}, {"WEEKDAY_TUESDAY", 1},  {"WEEKDAY_WEDNESDAY", 2}, {"WEEKDAY_THURSDAY", 3},
        {"WEEKDAY_FRIDAY", 4}, {"WEEKDAY_SATURDAY", 5}, {"WEEKDAY_SUNDAY", 6},    {"MAX_WEEKDAY", 7},
    };
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

ZUN_METADATA_DEFINE(CDB_Weekday, "CDB_Weekday")
{
    c.Member("Weekday", &CDB_Weekday::m_eWeekday).NotSaved();
}
