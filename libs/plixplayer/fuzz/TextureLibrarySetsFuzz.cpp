// Fuzz entry: any bytes as "Data\UI\TextureLibrarySets.xml". Loading any set of the file,
// however nested (a set listing itself several times too), ends within its bounds.
#include <algorithm>
#include <cstdlib>

#include "libs/plixplayer/TextureLibrarySets.h"
#include "libs/plixplayer/fuzz/UiListFilesFuzz.h"

namespace {
class CountingSets : public TextureLibrarySets {
public:
    size_t loads = 0;

protected:
    void LoadLibrary(UI::TextureManager*, const std::string&) override { ++loads; }
    void UnloadLibrary(UI::TextureManager*, const std::string&) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WithFuzzXmlFile(data, size, "TextureLibrarySets.xml", [](const std::string& path) {
        CountingSets sets;
        sets.LoadPackage(path.c_str(), DB::DefaultContentId, nullptr);
        for (const auto& file : sets.LibrarySets)
            for (const auto& set : file.value.Set) {
                sets.loads = 0;
                sets.LoadSet(nullptr, set.key);
                sets.UnloadSet(nullptr, set.key);
                // However the sets nest, one call visits a bounded number of sets.
                size_t most = 0;
                for (const auto& otherFile : sets.LibrarySets)
                    for (const auto& other : otherFile.value.Set)
                        most = std::max(most, other.value.TextureList.Count());
                if (sets.loads > most * size_t(TextureLibrarySets::kMaxVisits)) std::abort();
            }
    });
    return 0;
}
