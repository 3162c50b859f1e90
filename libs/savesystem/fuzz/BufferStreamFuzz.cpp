// Fuzz entry: any bytes read as a saved record with values of every width, nested records,
// a growable array, pointers and links
// (references to objects the data carries elsewhere). A damaged image must fail the read and never touch memory
// outside the buffer or the record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/savesystem/tests/StreamRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SaveSystem::SerializerTable table;
    // A copy of exactly the input's size, so a read past its end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    StreamRecords::Split leader;
    StreamRecords::Stage stage;
    stage.m_pLeader = &leader;
    stage.m_pSecond = &leader;
    SaveSystem::BufferStream read(table, SaveSystem::BufferStream::kModeRead, bytes.data(), bytes.size());
    read.SerializeObject("Root", StreamRecords::Stage::GetMetaClass(), &stage);
    SaveSystem::BufferStream check(table, SaveSystem::BufferStream::kModeCheck, bytes.data(), bytes.size());
    check.SerializeObject("Root", StreamRecords::Stage::GetMetaClass(), &stage);
    // The same bytes as nodes linking to splits: a link may only ever land on a split.
    StreamRecords::Split owned;
    StreamRecords::Chain chain;
    chain.m_pOwned = &owned;
    SaveSystem::BufferStream links(table, SaveSystem::BufferStream::kModeRead, bytes.data(), bytes.size());
    links.SerializeObject("Root", StreamRecords::Chain::GetMetaClass(), &chain);
    for (const StreamRecords::Node* node : {&chain.m_First, &chain.m_Second})
        if (node->m_pSplit && node->m_pSplit != &owned && node->m_pSplit != &chain.m_Split) __builtin_trap();
    // Through the codec as loaders read: framed, checked whole, then read.
    StreamRecords::Split leaderAgain;
    StreamRecords::Stage framed;
    framed.m_pLeader = &leaderAgain;
    framed.m_pSecond = &leaderAgain;
    SaveSystem::BinaryObjectCodec codec(table);
    codec.Verify(StreamRecords::Stage::GetMetaClass(), &framed, bytes.data(), bytes.size());
    codec.Read(StreamRecords::Stage::GetMetaClass(), &framed, bytes.data(), bytes.size());
    return 0;
}
