// Fuzz target: reading every entry of an archive, stored or deflated, in pieces and with
// seeks, and the whole-block inflater of the asynchronous path.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "libs/genericlib/ByteReader.h"
#include "libs/iolib/MixFormat.h"
#include "libs/iolib/MixerWrapper.h"
#include "libs/iolib/RawInflater.h"

// Reads the entry table once on its own to learn names and extents, then opens the same bytes as
// an archive and reads each of those entries through a wrapper by name. No result is compared: the
// target only looks for crashes and sanitizer reports. The archive is destroyed before returning,
// while the input bytes still exist.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<MixTableRecord> records;
    ZUN::ByteReader r(data, size);
    MixHeader h = ReadMixHeader(r);
    if (r.Ok() && h.tableOffset < size && r.Seek(h.tableOffset)) {
        for (int32_t i = 0; i < h.entryCount && i < 64; ++i) {
            MixTableRecord rec;
            if (!ReadMixRecord(r, rec)) break;
            records.push_back(rec);
        }
    }
    CMixerRTLib* lib = BuildArchiveOver(data, size, false);
    if (!lib) return 0;
    std::vector<uint8_t> buf(70000);
    for (const MixTableRecord& rec : records) {
        // The limit of 1 MiB keeps a forged size from making the target allocate gigabytes.
        if (rec.entry.compressed && !rec.entry.external && MixEntryFits(rec.entry, size) && rec.entry.size <= 1 << 20) {
            std::vector<uint8_t> whole(size_t(rec.entry.size));
            InflateRawBlock(data + rec.entry.dataOffset, size_t(rec.entry.storedSize), whole.data(), whole.size());
        }
        CMixerWrapper* w = CreateEntryWrapper(lib, rec.name.c_str(), true);
        if (!w) continue;
        int64_t total = 0;
        for (int step = 0; step < 64; ++step) {
            // Lengths run from 1 to 65536 and so fit the buffer: step 1 asks for 7920, step 9 for
            // 1 + 71271 % 65536 = 5736.
            int64_t n = w->Read(buf.data(), 1 + (step * 7919) % 65536);
            if (n <= 0) break;
            total += n;
        }
        w->Seek(total / 2);
        w->Read(buf.data(), 100);
        w->Seek(0);
        w->Read(buf.data(), 100);
        w->Release();
    }
    CMixerRTLib::Destroy(lib);
    return 0;
}
