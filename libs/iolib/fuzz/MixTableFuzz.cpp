// Fuzz target: the ".mix" header and file table, as the archive reader and the archive tool
// read them.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "libs/genericlib/ByteReader.h"
#include "libs/iolib/MixFormat.h"

// Walks the header and records directly to gather names, then looks each one up in an archive
// built over the same bytes, once for each value of the wholeFile flag.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> names;
    ZUN::ByteReader r(data, size);
    MixHeader h = ReadMixHeader(r);
    if (r.Ok() && h.tableOffset < size && r.Seek(h.tableOffset)) {
        // The count comes from the input, so the loop has a bound of its own.
        for (int32_t i = 0; i < h.entryCount && i < 100000; ++i) {
            MixTableRecord rec;
            if (!ReadMixRecord(r, rec)) break;
            MixEntryFits(rec.entry, size);
            names.push_back(rec.name);
        }
    }
    for (bool whole : {false, true}) {
        CMixerRTLib* lib = BuildArchiveOver(data, size, whole);
        if (!lib) continue;
        for (const std::string& n : names) lib->FindEntry(n.c_str());
        // A fixed name makes a lookup run even when no record could be read.
        lib->FindEntry("Data\\DB\\DB_Tracks.xml");
        CMixerRTLib::Destroy(lib);
    }
    return 0;
}
