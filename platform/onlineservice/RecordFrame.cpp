#include "platform/onlineservice/RecordFrame.h"

#include <cstring>

namespace OnlineService {

void WriteRecordValues(FrameWriter& out, const RecordValues& values)
{
    out.U32(uint32_t(values.size()));
    for (const RecordValue& v : values) {
        out.Text(v.name).U8(v.type);
        if (v.type == kRecordValueInt || v.type == kRecordValueBool) out.I32(int32_t(v.integer));
        else if (v.type == kRecordValueInt64 || v.type == kRecordValueDateTime)
            out.U32(uint32_t(uint64_t(v.integer))).U32(uint32_t(uint64_t(v.integer) >> 32));
        else if (v.type == kRecordValueFloat) {
            uint32_t bits = 0;
            std::memcpy(&bits, &v.real, sizeof bits);
            out.U32(bits);
        } else
            out.Text(v.text);
    }
}

bool ReadRecordValues(FieldReader& in, RecordValues& out)
{
    out.clear();
    const uint32_t count = in.U32();
    if (!in.Ok() || count > kMaxRecordFields) return false;
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        RecordValue v;
        v.name = in.Text();
        v.type = in.U8();
        if (!in.Ok() || !IsRecordValueType(v.type)) return false;
        if (v.type == kRecordValueInt || v.type == kRecordValueBool) v.integer = in.I32();
        else if (v.type == kRecordValueInt64 || v.type == kRecordValueDateTime) {
            const uint64_t low = in.U32();
            const uint64_t high = in.U32();
            v.integer = int64_t(low | (high << 32));
        } else if (v.type == kRecordValueFloat) {
            const uint32_t bits = in.U32();
            std::memcpy(&v.real, &bits, sizeof bits);
        } else
            v.text = in.Text();
        if (!in.Ok()) return false;
        out.push_back(std::move(v));
    }
    return true;
}

void WriteFieldNames(FrameWriter& out, const std::vector<std::string>& names)
{
    out.U32(uint32_t(names.size()));
    for (const std::string& n : names) out.Text(n);
}

bool ReadFieldNames(FieldReader& in, std::vector<std::string>& out)
{
    out.clear();
    const uint32_t count = in.U32();
    if (!in.Ok() || count > kMaxRecordFields) return false;
    for (uint32_t i = 0; i < count && in.Ok(); ++i) out.push_back(in.Text());
    return in.Ok();
}

void WriteRecords(FrameWriter& out, const std::vector<RecordValues>& records)
{
    out.U32(uint32_t(records.size()));
    for (const RecordValues& r : records) WriteRecordValues(out, r);
}

bool ReadRecords(FieldReader& in, std::vector<RecordValues>& out)
{
    out.clear();
    const uint32_t count = in.U32();
    if (!in.Ok() || count > uint32_t(kMaxSearchRecords)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        RecordValues r;
        if (!ReadRecordValues(in, r)) return false;
        out.push_back(std::move(r));
    }
    return true;
}

} // namespace OnlineService
