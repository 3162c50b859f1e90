// A day of the week, read and shown by its name ("WEEKDAY_MONDAY" ...).
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

enum EWeekday : int32_t {
    WEEKDAY_MONDAY = 0,
    WEEKDAY_TUESDAY = 1,
    WEEKDAY_WEDNESDAY = 2,
    WEEKDAY_THURSDAY = 3,
    WEEKDAY_FRIDAY = 4,
    WEEKDAY_SATURDAY = 5,
    WEEKDAY_SUNDAY = 6,
    MAX_WEEKDAY = 7,
};
const ZUN::Metadata::XmlEnum* GetXmlEnum(EWeekday);

class CDB_Weekday {
public:
    EWeekday m_eWeekday = WEEKDAY_MONDAY;
    ZUN_METADATA_DECLARE(CDB_Weekday);
};
