// Fuzz entry: any bytes as "Data\PreloadFiles.xml". Every record kept names a plain
// relative path of at most 63 characters.
#include <cstdlib>

#include "libs/plixplayer/PlixPreloader.h"
#include "libs/plixplayer/fuzz/UiListFilesFuzz.h"
#include "libs/zunutils/DataRoot.h"

// Aborts when a kept record breaks the rules for names, page types or page count. Only the
// contexts under the three keys below are examined.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WithFuzzXmlFile(data, size, "PreloadFiles.xml", [](const std::string& path) {
        CXR_ZPlixPreloader preloader;
        preloader.LoadPackage(path.c_str(), DB::DefaultContentId, nullptr);
        for (const char* key : {"Menu", "A", ""}) {
            const CXR_ZPlixPreloader::Context* c = preloader.FindContext(DB::DefaultContentId, ZUN::CObjectId(key));
            // An input need not define the key, so a missing context is no failure.
            if (!c) continue;
            for (size_t i = 0; i < c->files.GetCount(); ++i)
                if (!IsPlainDataName(c->files[i].name) || c->files[i].name.size() >= 64) std::abort();
            // A page's type must be 0 to 3; its name has no length check here, unlike a file's.
            for (size_t i = 0; i < c->pages.GetCount(); ++i)
                if (!IsPlainDataName(c->pages[i].name) || c->pages[i].type < 0 || c->pages[i].type > 3) std::abort();
            if (c->pages.GetCount() > 100000) std::abort();
        }
        // Reports are static and would otherwise pile up from input to input.
        CXR_ZPlixPreloader::ClearReports();
    });
    return 0;
}
