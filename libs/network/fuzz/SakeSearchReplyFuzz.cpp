// Fuzz entry: any bytes as the record storage's answers to a search. Each frame the kit
// accepts as a records reply is stored in a search's record set the way the reply handler
// does: one value per asked field in every record, whatever the reply held.
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/network/service/GSSearchSake.h"
#include "platform/onlinekit/KitReply.h"

namespace {

class Search : public NET::GSSearchSake {
public:
    void Ask() { StartSearch("Photos", {"recordid", "ownerid", "STAT_NICK", "STAT_CREATION", "STAT_IMAGE_THUMB.size"}, nullptr); }
};

OnlineKit::RecordField ToKit(const OnlineService::RecordValue& v)
{
    OnlineKit::RecordField f;
    f.m_sName = v.name;
    f.m_iType = v.type;
    f.m_iInt = int32_t(v.integer);
    f.m_iInt64 = v.integer;
    f.m_fFloat = v.real;
    f.m_sText = v.text;
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace OnlineService;
    static const bool pool = CreateLockedHeap();
    if (!pool) return 0;
    FrameAssembler assembler;
    assembler.Feed(data, size);
    Frame frame;
    while (assembler.Next(frame)) {
        OnlineKit::KitReply reply;
        std::string error;
        if (!OnlineKit::ReadKitReply(frame, reply, error)) {
            if (error.empty()) __builtin_trap();
            continue;
        }
        if (reply.kind != FrameKind::RecordsReply) continue;
        if (reply.records.size() > size_t(kMaxSearchRecords)) __builtin_trap();
        std::vector<OnlineKit::Record> records;
        for (const RecordValues& r : reply.records) {
            if (r.size() > kMaxRecordFields) __builtin_trap();
            OnlineKit::Record record;
            for (const RecordValue& v : r) record.push_back(ToKit(v));
            records.push_back(std::move(record));
        }
        SharedHandle<Search> search = SharedHandle<Search>::Make();
        if (!search.Get()) return 0;
        search->Ask();
        search->StoreRecords(records);
        const NET::SakeRecordSet& set = search->GetRecordSet();
        if (set.GetRecordCount() != records.size() || set.GetColumns().size() != 5) __builtin_trap();
        for (size_t i = 0; i < set.GetRecordCount(); ++i)
            if (set.GetRecord(i)->size() != 5 || !set.GetFieldValue(i, "STAT_NICK")) __builtin_trap();
    }
    return 0;
}
