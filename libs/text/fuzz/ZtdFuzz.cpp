// Fuzz entry: any bytes as a text dictionary. Offsets past the end, odd or unterminated
// texts must be refused; an accepted dictionary must answer every look-up in bounds.
#include <cstddef>
#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/text/ZTextDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_ZTextDictionary* d = CXR_ZTextDictionary::FromImage(nullptr, "Fuzz.ztd", data, size);
    if (!d) return 0;
    size_t sum = 0;
    for (uint32_t i = 0; i < d->GetEntryCount(); ++i) {
        CXR_ZTextInfo e = d->GetEntry(i);
        for (uint32_t r = 0; r < e.rowCount && r < 64; ++r) sum += ZUN::WideLength(d->GetRowText(i, r));
        sum += ZUN::WideLength(d->GetString(ZUN::CObjectId::FromHash(e.key), 0));
    }
    TextLib::TextEntry entry("MENU_TITLE", 0);
    entry.SetParamText(u"NAME", u"x");
    entry.ResolveIn(d);
    sum += ZUN::WideLength(entry.GetText(d));
    (void)sum;
    CXR_ZTextDictionary::Destroy(d);
    return 0;
}
