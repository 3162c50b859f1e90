// Fuzz entry: any bytes as the compressed downloadable-content table the online service
// sends, and the same bytes as its inflated form. A damaged block is refused; what is taken
// must read into records without touching memory outside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "libs/db/OnlineContentInfo.h"
#include "libs/db/StageRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DB::OnlineContentInfo info;
    if (info.SetFromBlock(data, size)) {
        for (const auto& track : info.GetTracks())
            if (!info.FindPackage(track->GetId())) std::abort();
    }
    DB::OnlineContentInfo inflated;
    if (inflated.SetFromInflated(data, size) && inflated.GetTrailingBlock().size() > size) std::abort();
    return 0;
}
