// Fuzz entry: any bytes as a page document. A refused document gives a reason and nothing
// else; a page that is taken is a tree (no object with two owners), and starts, updates,
// lays out, draws into a renderer without frames and goes without touching memory it does
// not own. The same bytes are read as a page list and a resource dictionary (the race reads
// its overprint's lists so) and let go.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"
#include "ui/page/Page.h"
#include "ui/page/PageLoader.h"
#include "ui/page/PageManger.h"
#include "ui/page/ResourceDictionary.h"
#include "ui/page/Widget.h"
#include "ui/render/MT_Renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzPage.xml";
    if (!PutXmlDocument(kName, data, size)) return 0;
    {
        XmlMetadataSerializer loader;
        const ZUN::Metadata::Class* cls = UI::PageManger::PageList::GetMetaClass();
        if (auto* list = static_cast<UI::PageManger::PageList*>(loader.LoadObject(kName, cls))) {
            size_t named = 0;
            for (const UI::PageManger::PageEntry& entry : list->Entries)
                named += entry.PageFileName.size() + entry.ResourceFile.size();
            (void)named;
            cls->GetInstancer()->Destroy(list);
        }
        std::string why;
        UI::ResourceDictionary* dictionary = UI::PageLoader::LoadDictionary(kName, &why);
        if (!dictionary && why.empty()) std::abort();
        MemDeleteObject(dictionary);
    }
    std::string error;
    UI::Page* page = UI::PageLoader::LoadPage(kName, &error);
    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    if (!page) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!error.empty() || !UI::PageLoader::MakeTree(*page, nullptr)) std::abort();
    page->Initialize(nullptr);
    page->Update(0.02f);
    page->PrepareDraw();
    UI::MT_Renderer renderer;
    if (UI::Widget* root = page->GetRootWidget()) {
        renderer.PushTransform(page->GetDrawTransform());
        root->Draw(renderer);
        renderer.PopTransform();
    }
    page->Notify(1, 2);
    page->Shutdown();
    MemDeleteObject(page);
    return 0;
}
