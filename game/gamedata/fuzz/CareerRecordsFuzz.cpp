// Fuzz entry: any bytes read as a saved career record (the first byte picks which: staff,
// unlock lists, a research department, a car, the player state, the palmares), then the
// record's operations run over whatever the read left: counts beyond their lists, negative
// counts and odd week numbers must never reach outside the record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/gamedata/career/CareerCarsState.h"
#include "game/gamedata/career/CareerPalmares.h"
#include "game/gamedata/career/CareerPlayerState.h"
#include "game/gamedata/career/CareerResearchContainer.h"
#include "game/gamedata/career/CareerStaffs.h"
#include "game/gamedata/career/CareerUnlockInfo.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "libs/db/SpecialIds.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/SerializerTable.h"

namespace {

// Runs six kinds of career record through the save reader and then through their own operations,
// from one libFuzzer entry point. The first byte picks the record, and Read decodes the remaining
// bytes into a freshly made one. The serializer table is built on first use and shared by all
// later runs; the records are not. No result is compared with an expected one, so a fault shows
// only when the process itself stops or a sanitizer reports it.
SaveSystem::SerializerTable& CareerRecordsTable()
{
    static SaveSystem::SerializerTable table;
    static const bool registered = (GameData::RegisterSaveSerializers(table), true);
    (void)registered;
    return table;
}

template <typename T>
void Read(T& record, const uint8_t* data, size_t size)
{
    // A heap copy of exactly the input's size, so that a sanitizer can notice a read past its end.
    std::vector<uint8_t> bytes(data, data + size);
    SaveSystem::BufferStream read(CareerRecordsTable(), SaveSystem::BufferStream::kModeRead, bytes.data(), bytes.size());
    // The stream is not asked whether it failed, so callers go on with whatever state the record
    // is in.
    read.SerializeObject("Root", T::GetMetaClass(), &record);
}

const ZUN::CObjectId kItem("FUZZ_ITEM");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without this, data[0] would be read from nothing and --size would wrap round to a huge
    // value.
    if (size == 0) return 0;
    // Gives 0 to 5: a byte of 7 picks case 1, and a remainder of 5 lands in the default case, the
    // palmares.
    const uint8_t kind = data[0] % 6;
    ++data;
    --size;
    switch (kind) {
    case 0: {
        GameData::CareerStaffs staffs;
        Read(staffs, data, size);
        for (size_t i = 0; i < staffs.GetCategoryCount(); ++i) {
            // The category id comes from the record just read, so the calls below work on
            // categories the input made up.
            const ZUN::CObjectId category = staffs.GetCategoryAt(i)->StaffCategoryId;
            staffs.Hire(category, kItem, 1);
            staffs.FireMember(category, kItem);
            (void)staffs.IsSlotFree(category, 3);
        }
        (void)staffs.GetFiredMemberTotal();
        break;
    }
    case 1: {
        GameData::CareerUnlockInfo info(4);
        Read(info, data, size);
        // The last key, 7, is larger than the 4 the record was constructed with.
        for (int32_t k : {0, 1, 2, 3, 7}) {
            (void)info.AppendDBItem(k, kItem, kItem, 1);
            for (size_t i = 0; i < 40; ++i) (void)info.GetDBItem(k, i);
        }
        info.AppendQelTeam(kItem);
        info.AppendGarageEmployee(1, kItem, 1);
        for (size_t i = 0; i < 40; ++i) (void)info.GetQelTeam(i), (void)info.GetCredits(i), (void)info.GetGarageEmployee(i);
        (void)info.IsEmpty();
        // Called after the appends, so it meets a record that already has content.
        info.Reserve(2);
        (void)info.GetOfficeSlot(1);
        break;
    }
    case 2: {
        GameData::CareerResearchSlots department;
        Read(department, data, size);
        department.StartResearchInFreeSlot(kItem, kItem, 2, kItem);
        department.AdvanceWeeks(1);
        department.AdvanceWeeks(3);
        break;
    }
    case 3: {
        GameData::SingleCarState car;
        // For this record the read itself is the whole test.
        Read(car, data, size);
        break;
    }
    case 4: {
        GameData::CareerPlayerState state;
        Read(state, data, size);
        state.AddMoney(5);
        // Far more than the 5 just added, so a small balance from the input is asked for more than
        // it holds.
        state.SpendMoney(1000);
        state.AddRespect(kItem, 3);
        break;
    }
    default: {
        GameData::CareerPalmares palmares;
        Read(palmares, data, size);
        int32_t position = 0;
        (void)palmares.RecordPalmaresResult(kItem, 2);
        (void)palmares.GetPalmaresResult(kItem, position);
        break;
    }
    }
    return 0;
}
