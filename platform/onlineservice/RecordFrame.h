// Record fields and field-name lists as the record-storage frames carry them: a u32
// count, then per field its name (text), its value type (u8) and the value (i32 for int
// and bool, i64 as two u32 words low first for int64 and date and time, the float's bits
// as a u32, texts as texts).
#pragma once
#include <string>
#include <vector>

#include "platform/onlineservice/RecordStore.h"
#include "platform/onlineservice/ServiceFrame.h"

namespace OnlineService {

void WriteRecordValues(FrameWriter& out, const RecordValues& values);
// False (sticky on the reader) on a count beyond kMaxRecordFields, an unknown type or a
// cut field.
bool ReadRecordValues(FieldReader& in, RecordValues& out);
void WriteFieldNames(FrameWriter& out, const std::vector<std::string>& names);
bool ReadFieldNames(FieldReader& in, std::vector<std::string>& out);
// At most kMaxSearchRecords records of fields.
void WriteRecords(FrameWriter& out, const std::vector<RecordValues>& records);
bool ReadRecords(FieldReader& in, std::vector<RecordValues>& out);

} // namespace OnlineService
