// Shared by the online data tests: the database the game ships (the sample installation's
// points tables, cars, drivers and categories), online records built in one line, and a
// small packer that spells out a stream's expected bits field by field.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/gamedata/results/EventResult.h"
#include "libs/db/Database.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/network/base/BitStream.h"
#include "platform/engine/FilePaths.h"

namespace onlinetest {

inline std::string SampleDbFolder()
{
    namespace fs = std::filesystem;
    return fs::weakly_canonical(fs::path(QEL_TEST_DATA) / "../../../../sample/installation/files/Data/DB").string() +
           "/";
}

// The shipped lists the online data reads.
class ShippedDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedRoot = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot("/");
        DB::Database* db = DB::CreateDatabase(SampleDbFolder().c_str());
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(db->LoadList(db->m_PointsTableList, "DB_PointsTables.xml"));
        ASSERT_TRUE(db->LoadList(db->m_VehicleList, "DB_Vehicles.xml"));
        ASSERT_TRUE(db->LoadList(db->m_PilotList, "DB_Pilots.xml"));
        ASSERT_TRUE(db->LoadList(db->m_CategoryList, "DB_Categories.xml"));
    }
    void TearDown() override
    {
        DB::DestroyDatabase();
        ZUN::SetInstallRoot(m_savedRoot.c_str());
    }

private:
    dbtest::ParseXmlText m_parse;
    std::string m_savedRoot;
};

// Bits as the stream writes them: each byte from its top bit down, values low byte first,
// a last part of fewer than 8 bits as the top bits of the next byte.
class BitPacker {
public:
    BitPacker& Bits(uint64_t value, int n)
    {
        for (; n >= 8; n -= 8, value >>= 8) Raw(value & 0xFF, 8);
        if (n) Raw(value & ((1u << n) - 1), n);
        return *this;
    }
    BitPacker& Bit(bool b) { return Raw(b ? 1 : 0, 1); }
    BitPacker& Byte(uint8_t b) { return Bits(b, 8); }
    BitPacker& Float(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return Bits(u, 32);
    }
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out((m_bits.size() + 7) / 8, 0);
        for (size_t i = 0; i < m_bits.size(); ++i)
            if (m_bits[i]) out[i / 8] |= uint8_t(0x80 >> (i % 8));
        return out;
    }
    size_t BitCount() const { return m_bits.size(); }

private:
    BitPacker& Raw(uint64_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i) m_bits.push_back((v >> i) & 1);
        return *this;
    }
    std::vector<bool> m_bits;
};

inline std::vector<uint8_t> Written(const NET::BitStream& s)
{
    return std::vector<uint8_t>(s.GetData(), s.GetData() + s.GetByteLength());
}

inline GameData::OLPlayerData Player(uint64_t id, uint8_t type = 0)
{
    GameData::OLPlayerData p;
    p.m_uiPlayerId = id;
    p.m_uiParticipantType = type;
    return p;
}

// A finished (time > 0) or unfinished (time <= 0, metres from the end) record.
inline GameData::OLSingleStageItemResult Row(uint64_t id, float total, float toEnd = 0.0f, bool out = false,
                                             uint8_t type = 0)
{
    GameData::OLSingleStageItemResult r;
    r.GetPlayer() = Player(id, type);
    r.GetPlayer().m_bDisconnected = out;
    r.GetLapResults().SetTotalLapTime(total);
    r.GetLapResults().SetDistanceToEnd(toEnd);
    return r;
}

// An online race's results in the given order (the first the winner).
inline void FillRace(GameData::EventResult& result, const std::vector<GameData::OLSingleStageItemResult>& rows)
{
    if (result.GetMaxDim() == 0) result.CreateOLSingleStageItems(16);
    result.Clear(false);
    for (const auto& row : rows) {
        ASSERT_TRUE(result.AddParticipantResult(row.GetPlayer()));
        auto* item = static_cast<GameData::OLSingleStageItemResult*>(result.GetResult(result.GetCount() - 1));
        item->GetLapResults() = row.GetLapResults();
        item->GetPlayer().m_bDisconnected = row.GetPlayer().m_bDisconnected;
    }
}

} // namespace onlinetest
