// Fuzz entry: any bytes as a page document. A refused document gives a reason and nothing
// else; a page that is taken is a tree (no object with two owners), and starts, updates,
// lays out, draws into a renderer without frames and goes without touching memory it does
// not own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"
#include "ui/page/Page.h"
#include "ui/page/PageLoader.h"
#include "ui/page/Widget.h"
#include "ui/render/MT_Renderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzPage.xml";
    if (!PutXmlDocument(kName, data, size)) return 0;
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
