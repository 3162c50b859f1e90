// Fuzz entry: any bytes as the binary image of the content browser's configuration, read
// into the sources, then a session opened on each category the sample names and run for a
// few frames with its window moved about. Nothing may crash or hang, whatever the pools say.
#include <cstddef>
#include <cstdint>

#include "libs/contentbrowser/ContentBrowser.h"
#include "libs/contentbrowser/IBrowserUser.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/xmllib/XmlMng.h"

namespace {

struct QuietUser : IBrowserUser {
    void OnOperationFinished(uint64_t, const ZUN::CObjectId&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("FuzzContentBrowser.xml", true);
    if (!doc) return 0;
    if (doc->LoadBinaryImage(data, size) && doc->GetRootElement()) {
        ContentBrowser browser;
        browser.LoadConfiguration(nullptr, "NoSuchContentBrowser.xml");
        browser.ReadConfiguration(*doc->GetRootElement());
        QuietUser users[3];
        const char* categories[3] = {"Photos", "Shots", ""};
        for (int i = 0; i < 3; ++i) browser.OpenSession(&users[i], ZUN::CObjectId(categories[i]), nullptr);
        for (int frame = 0; frame < 6; ++frame) {
            browser.Update(1.f / 30.f);
            for (QuietUser& user : users)
                if (SlidingWindow* window = browser.GetWindow(&user)) {
                    window->SetItemCount(40);
                    window->MoveTo(frame * 7 % 40, frame == 0);
                }
        }
        for (QuietUser& user : users) browser.CloseSession(&user, true);
        for (int frame = 0; frame < 3; ++frame) browser.Update(1.f / 30.f);
    }
    mng->Close(doc);
    return 0;
}
