// Fuzz entry: any bytes as a text dictionary's source (a translator's, or a listing of a
// built dictionary). A source the builder takes must build a dictionary the game reads with
// every row of every text as written, and each row written back as a listing's line (its
// key in brackets, its text escaped) must read back to the same text: what ztdtool dump
// prints, ztdtool build takes back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/ZTextDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TextDictionaryBuilder builder;
    std::string error;
    if (!builder.ParseSource(std::string_view(reinterpret_cast<const char*>(data), size), &error)) return 0;
    std::vector<uint8_t> image;
    if (!builder.Build(&image, &error)) return 0;
    CXR_ZTextDictionary* d = CXR_ZTextDictionary::FromImage(nullptr, "Fuzz.ztd", image.data(), image.size(), &error);
    if (!d) std::abort(); // the builder's own image refused by the game
    for (const TextDictionaryBuilder::Entry& e : builder.GetEntries()) {
        const uint32_t key = TextDictionaryBuilder::KeyOf(e.name);
        int64_t at = -1;
        for (uint32_t i = 0; i < d->GetEntryCount() && at < 0; ++i)
            if (d->GetEntry(i).key == key) at = i;
        if (at < 0 || d->GetEntry(uint32_t(at)).rowCount != e.rows.size()) std::abort();
        for (size_t r = 0; r < e.rows.size(); ++r) {
            const std::u16string_view stored = d->GetRowText(uint32_t(at), uint32_t(r));
            if (stored != e.rows[r]) std::abort();
            TextDictionaryBuilder again;
            const std::string line = TextDictionaryBuilder::KeyName(TextDictionaryBuilder::KeyOf(e.name)) + " = " +
                                     TextDictionaryBuilder::Escape(stored) + "\n";
            if (!again.ParseSource(line, &error) || again.GetEntries().size() != 1 ||
                again.GetEntries()[0].rows.size() != 1 || again.GetEntries()[0].rows[0] != e.rows[r])
                std::abort();
        }
    }
    CXR_ZTextDictionary::Destroy(d);
    return 0;
}
