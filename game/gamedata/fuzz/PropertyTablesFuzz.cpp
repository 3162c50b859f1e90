// Fuzz entry: any bytes read as the saved form of each of the career's property tables,
// sized as a career sizes them, straight from the stream, in the check pass and through the
// codec as loaders read. A read must never touch memory outside the buffer or the table,
// and a read that fails must leave the table exactly as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/gamedata/career/PropertyTableDBExtension.h"
#include "game/gamedata/career/PropertyTableNewUpgrade.h"
#include "game/gamedata/career/TPropertyTableDBExtension.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/SerializerTable.h"

namespace {

using GameData::PropertyTableDBExtension;
using GameData::PropertyTableNewUpgrade;
using GameData::TPropertyTableDBExtension;

const ZUN::CObjectId kNew("New");
const ZUN::CObjectId kBought("Bought");
const ZUN::CObjectId kSponsorXp("SponsorXP");
const ZUN::CObjectId kRespect("Respect");

SaveSystem::SerializerTable& Table()
{
    static SaveSystem::SerializerTable table;
    static const bool registered = (GameData::RegisterSaveSerializers(table), true);
    (void)registered;
    return table;
}

std::vector<uint8_t> Bytes(const ZUN::CBitArray& map)
{
    return std::vector<uint8_t>(map.Data(), map.Data() + map.GetByteSize());
}

struct Flags {
    PropertyTableDBExtension t;
    Flags()
    {
        t.Init(10, 3);
        t.DefineProperty(0, kNew, true);
        t.DefineProperty(1, kBought, false);
        t.Set(kBought, 4, true);
    }
    std::vector<uint8_t> State() const
    {
        std::vector<uint8_t> s = Bytes(t.GetFlagMap());
        s.push_back(uint8_t(t.GetItemCount()));
        s.push_back(uint8_t(t.GetPropertiesCount()));
        return s;
    }
};

struct Upgrades {
    PropertyTableNewUpgrade t;
    Upgrades()
    {
        t.Init(4, 3, 5);
        t.SetUpgradeId(1, ZUN::CObjectId("U_BRAKES"));
        t.Set(3, ZUN::CObjectId("U_BRAKES"), 2, true);
    }
    std::vector<uint8_t> State() const
    {
        std::vector<uint8_t> s = Bytes(t.GetFlagMap());
        s.push_back(uint8_t(t.GetMaxLevelCount()));
        return s;
    }
};

struct Columns {
    TPropertyTableDBExtension t;
    Columns()
    {
        t.Init(3, 3);
        t.AddColumn(0, kSponsorXp, 100);
        t.AddColumn(2, kRespect, 7);
    }
    std::vector<uint8_t> State() const
    {
        std::vector<uint8_t> s;
        for (int32_t c = 0; c < t.GetColumnCount(); ++c) {
            const uint64_t id = t.GetColumnId(c).Get64();
            for (int b = 0; b < 8; ++b) s.push_back(uint8_t(id >> (8 * b)));
            for (int32_t r = 0; r < 3; ++r) {
                unsigned int v = 0xFFFFFFFFu;
                if (t.GetColumn(c)) t.GetValue(t.GetColumnId(c), r, v);
                for (int b = 0; b < 4; ++b) s.push_back(uint8_t(v >> (8 * b)));
            }
        }
        s.push_back(uint8_t(t.GetItemCount()));
        return s;
    }
};

template <typename Holder>
void ReadAsTable(const uint8_t* data, size_t size)
{
    using T = decltype(Holder::t);
    SaveSystem::SerializerTable& table = Table();
    {
        Holder h;
        const std::vector<uint8_t> before = h.State();
        // A copy of exactly the input's size, so a read past its end is caught.
        std::vector<uint8_t> bytes(data, data + size);
        SaveSystem::BufferStream read(table, SaveSystem::BufferStream::kModeRead, bytes.data(), bytes.size());
        read.SerializeObject("Root", T::GetMetaClass(), &h.t);
        if (read.HasFailed() && h.State() != before) std::abort();
        SaveSystem::BufferStream check(table, SaveSystem::BufferStream::kModeCheck, bytes.data(), bytes.size());
        check.SerializeObject("Root", T::GetMetaClass(), &h.t);
    }
    {
        Holder h;
        const std::vector<uint8_t> before = h.State();
        SaveSystem::BinaryObjectCodec codec(table);
        codec.Verify(T::GetMetaClass(), &h.t, data, size);
        if (h.State() != before) std::abort();
        if (codec.Read(T::GetMetaClass(), &h.t, data, size) != 0 && h.State() != before) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadAsTable<Flags>(data, size);
    ReadAsTable<Upgrades>(data, size);
    ReadAsTable<Columns>(data, size);
    return 0;
}
