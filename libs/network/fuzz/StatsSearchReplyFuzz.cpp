// Fuzz target: whatever records the kit's search reply hands the statistics reader (any
// number of fields, of any kit type and name, fewer or more than asked for). The read ends
// with one row per record, each holding exactly the requested columns and a name of at most
// 32 characters, and a count reply never leaves the reader busy.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "libs/iolib/RamDrive.h"
#include "libs/network/service/GS_NetStatsManager.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"

namespace {

// Table 1 holds columns 10 and 11, table 2 holds column 20; the requests built below use exactly
// these ids.
const char* const kDescription = "<GameSpy><tables>"
                                 "<t class=\"Player\" name=\"P\" id=\"1\" preset=\"true\" atlascategory=\"P\"/>"
                                 "<t class=\"Game\" name=\"G\" id=\"2\" atlascategory=\"G\"/></tables><Atlas>"
                                 "<Stat category=\"P\" name=\"STAT_A\" id=\"10\"/><Stat category=\"P\" name=\"STAT_B\" id=\"11\"/>"
                                 "<Stat category=\"G\" name=\"STAT_C\" id=\"20\"/></Atlas></GameSpy>";
// Eight entries, because the low three bits of a field's kind byte index the array without a range
// check.
const char* const kNames[] = {"STAT_A", "STAT_B", "STAT_C", "row", "ownerid", "STAT_NICK", "", "other"};

struct Cursor {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Past the end of the input this yields 0, so a short input still decodes to a complete
    // request and record set.
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int32_t Int()
    {
        uint32_t v = 0;
        // The first byte read ends up highest: 00 00 01 02 gives 258.
        for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
        return int32_t(v);
    }
};

class Storage : public OnlineKit::RecordStorage {
public:
    uint32_t SearchForRecords(const OnlineKit::RecordSearchInput&, SearchHandler handler) override
    {
        // The handler is kept instead of being called, so the reply arrives only when the target
        // chooses, after Read has returned.
        search = std::move(handler);
        return 1;
    }
    uint32_t GetRecordCount(const OnlineKit::RecordCountInput&, CountHandler handler) override
    {
        count = std::move(handler);
        return 2;
    }
    SearchHandler search;
    CountHandler count;
};

class Service : public NET::IStatsService {
public:
    bool IsLoggedIn() const override { return true; }
    OnlineKit::RecordStorage* GetRecordStorage() override { return &storage; }
    Storage storage;
};

class Handler : public NET::CStatsCallbackHandler {
public:
    void OnStatsResult(int32_t code, const NET::StatsResultSet* result, bool success) override
    {
        ++calls;
        // Code 0, the success flag and a result set must come together; an error code must come
        // with neither of the other two.
        if ((code == 0) != success || (result != nullptr) != success) std::abort();
        if (!result) return;
        if (result->GetRowCount() != expectedRows) std::abort();
        for (uint32_t i = 0; i < result->GetRowCount(); ++i) {
            const NET::StatsResultRow& row = result->GetRow(i);
            if (row.m_aValues.size() != columns || row.m_sName.size() > 32) std::abort();
        }
    }
    int calls = 0;
    uint32_t expectedRows = 0;
    size_t columns = 0;
};

const NET::AtlasRuleset& Ruleset()
{
    // Built on the first run and kept for the whole process, as later runs hand the same pointer
    // to the manager. The RAM drive file is needed only while Load reads it.
    static NET::AtlasRuleset* ruleset = [] {
        auto* r = new NET::AtlasRuleset;
        PutXmlDocument("FuzzReaderRuleset.xml", reinterpret_cast<const uint8_t*>(kDescription), std::strlen(kDescription));
        if (!r->Load("FuzzReaderRuleset.xml")) std::abort();
        CXR_RamDrive::GetInstance()->RemoveFile("FuzzReaderRuleset.xml");
        return r;
    }();
    return *ruleset;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536) return 0;
    NET::CGS_NetStatsManager::SetRuleset(&Ruleset());
    Cursor in{data, size};
    const uint8_t setup = in.Byte();
    const bool playerTable = setup & 1;
    NET::StatsReadRequest request;
    request.AddTable(playerTable ? 1 : 2);
    const size_t columns = (setup >> 1) & 3;
    // Zero to three columns. Three from the player table are 10, 11 and 10 again, and the game
    // table repeats 20, so duplicate columns are covered too.
    for (size_t i = 0; i < columns; ++i) request.AddColumn(playerTable ? 10 + int32_t(i % 2) : 20, "c", 0);
    request.SetQueryKind((setup >> 3) & 3);
    request.AddPlayerId(uint64_t(in.Int()));
    request.SetRowCount(in.Byte());
    request.SetFirstRow(in.Byte());

    OnlineKit::RecordSearchOutput output;
    const size_t records = in.Byte() % 48;
    for (size_t r = 0; r < records; ++r) {
        // Zero to eight fields, chosen without regard to the columns asked for, so a record can be
        // too short or too long for the request.
        OnlineKit::Record record(in.Byte() % 9);
        for (OnlineKit::RecordField& field : record) {
            const uint8_t kind = in.Byte();
            // Bits 0-2 of the kind pick the name and bits 3-5 the type: 0x0A gives STAT_C with
            // kRecordFloat.
            field.m_sName = kNames[kind & 7];
            static const int32_t kTypes[] = {OnlineKit::kRecordInt, OnlineKit::kRecordFloat, OnlineKit::kRecordText,
                                             OnlineKit::kRecordInt64, 0, 7, -1, 99};
            field.m_iType = kTypes[(kind >> 3) & 7];
            field.m_iInt = in.Int();
            // The float takes the integer's bit pattern, which makes NaN and the infinities
            // reachable.
            std::memcpy(&field.m_fFloat, &field.m_iInt, sizeof(float));
            // The integer becomes the low half. Its cast to uint32_t keeps a negative value's sign
            // bits from filling the high half.
            field.m_iInt64 = int64_t(uint64_t(uint32_t(in.Int())) << 32 | uint32_t(field.m_iInt));
            // Up to 79 characters, well past the 32 a row's name may hold.
            const size_t textLength = in.Byte() % 80;
            for (size_t i = 0; i < textLength; ++i) field.m_sText.push_back(char(in.Byte()));
        }
        output.m_aRecords.push_back(std::move(record));
    }

    Service service;
    Handler handler;
    handler.expectedRows = uint32_t(records);
    handler.columns = columns;
    {
        NET::CGS_NetStatsManager manager(nullptr, &service);
        if (!manager.Read(request, &handler)) std::abort();
        manager.GetReader().UpdateTask();
        // The search fails with code 1 only when the top three bits of the set-up byte are all
        // set: 0xE0 fails, 0xC0 succeeds.
        if (service.storage.search) service.storage.search(int32_t(setup >> 5 == 7), output);
        if (service.storage.count) service.storage.count(int32_t(in.Byte() & 1), in.Int());
        manager.Update(0.016f);
        if (manager.IsBusy() && service.storage.search) std::abort();
        // Anything still out times out.
        manager.Update(NET::CGS_Stats::kTimeOut);
        // Answered or timed out, the request must have reported to the handler exactly once.
        if (manager.IsBusy() || handler.calls != 1) std::abort();
    }
    NET::CGS_NetStatsManager::SetRuleset(nullptr);
    return 0;
}
