// Fuzz entry: a slot's stored "Header" file read through the save target into the header
// of the mode the first byte names (the rest of the bytes are the file). A damaged header
// must be refused with a reason and leave the header as it was; a header that reads must
// keep its texts within their arrays and its content list within the file's size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "libs/savesystem/MetadataElementTarget.h"
#include "libs/savesystem/SaveHeaders.h"
#include "libs/savesystem/SerializerTable.h"
#include "platform/engine/String.h"

namespace {

using namespace SaveGame;

template <typename Header>
void ReadInto(SaveSystem::SerializerTable& table, const uint8_t* data, size_t size)
{
    Header header;
    SaveSystem::MetadataElementTarget target(table);
    target.SetObject(&header, Header::GetMetaClass());
    target.SetIncomingSize(size);
    uint8_t* buffer = nullptr;
    if (target.Begin(SaveSystem::ElementTarget::kDestination, &buffer) != SaveSystem::kResultSuccess) return;
    if (size) std::memcpy(buffer, data, size);
    const SaveSystem::EResult result = target.End();
    if (result != SaveSystem::kResultSuccess) {
        // Refused: nothing of the file reached the header, and the reason is given.
        if (target.GetLastError().empty()) __builtin_trap();
        if (header.WasSaved()) __builtin_trap();
        return;
    }
    if constexpr (requires { header.m_aDLCDependency; }) {
        if (header.m_aDLCDependency.Count() > size) __builtin_trap();
    }
    if constexpr (requires { header.m_PlayerName; }) {
        // Read to their size at most, whether or not the file ended them.
        volatile size_t lengths = ZUN::WideLengthN(header.m_PlayerName, CareerSaveHeader::kNameLength) +
                                  ZUN::WideLengthN(header.m_TeamName, CareerSaveHeader::kNameLength);
        (void)lengths;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SaveSystem::SerializerTable table;
    if (size == 0) return 0;
    // A copy of exactly the file's size, so a read past its end is caught.
    const std::vector<uint8_t> file(data + 1, data + size);
    switch (data[0] % 5) {
    case 0: ReadInto<SingleRallySaveHeader>(table, file.data(), file.size()); break;
    case 1: ReadInto<PartyRallySaveHeader>(table, file.data(), file.size()); break;
    case 2: ReadInto<SingleChampSaveHeader>(table, file.data(), file.size()); break;
    case 3: ReadInto<PartyChampSaveHeader>(table, file.data(), file.size()); break;
    default: ReadInto<CareerSaveHeader>(table, file.data(), file.size()); break;
    }
    return 0;
}
