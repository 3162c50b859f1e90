// The sample page built from its descriptors.
#include "tools/sampleload/SamplePages.h"

#include <cstdio>
#include <string>

#include "game/registration/PageCreatorRows.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/widget/Button.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/View.h"
#include "libs/widget/Widget.h"
#include "tools/sampleload/SampleReport.h"
#include "ui/render/TextureManager.h"

using SampleReport::Fail;

namespace {

const char* Bound(const CXR_ZCallbackInterface& binding)
{
    return binding.IsBound() ? "bound" : "unbound";
}

// The most derived toolkit class the widget is.
const char* ClassName(const Widgets::Widget& widget)
{
    // The first name that matches wins, so a class must stand before its own base classes in this
    // list; placed after one of them, it would never be returned.
    static constexpr const char* kClasses[] = {"Button", "ProgressBar", "FillBar", "Label",
                                               "ClippedImage", "Bitmap", "Image"};
    for (const char* name : kClasses)
        if (widget.GetTypeDescriptor()->IsA(ZUN::CObjectId(name))) return name;
    return "Widget";
}

// The widget and the bindings chained after it that it owns (text, icon, steps ...), one
// line each, with the object each bound.
void ShowWidget(const Widgets::Widget& widget, int depth, int* bound)
{
    // The width argument pads an empty string, which gives two spaces per level: depth 2 indents
    // by four.
    std::printf("%*s%s \"%s\" %s", depth * 2, "", ClassName(widget), widget.GetName(),
                Bound(widget));
    // Only the widget's own binding is counted; a button's label shows its state in the line but
    // does not add to the total.
    if (widget.IsBound()) ++*bound;
    if (auto* button = dynamic_cast<const Widgets::Button*>(&widget)) {
        // The const is cast away to call the button's accessors; the name, binding and response
        // are only read.
        auto& b = const_cast<Widgets::Button&>(*button);
        std::printf(", text \"%s\" %s, response \"%s\"", b.GetLabel().GetName(), Bound(b.GetLabel()),
                    b.GetResponse() ? b.GetResponse() : "");
    }
    std::printf("\n");
}

// Lists a view's widgets, then its plugins, then its child views one level deeper, all adding to
// the same counter. A view without a movie is still listed, with -1 for layer and position and its
// background as hidden.
void ShowView(const Widgets::View& view, int depth, int* bound)
{
    const CXR_ZFlashFile* movie = view.GetMovie();
    std::printf("%*sView \"%s\" on %s, layer %d position %d, background %s\n", depth * 2, "", view.GetName().c_str(),
                movie ? movie->GetFileName() : "no movie", movie ? movie->GetLayer() : -1,
                movie ? movie->GetPosition() : -1, movie && movie->IsBackgroundVisible() ? "shown" : "hidden");
    for (size_t i = 0; i < view.GetWidgetCount(); ++i) ShowWidget(*view.GetWidget(i), depth + 1, bound);
    for (size_t i = 0; i < view.GetPluginCount(); ++i)
        std::printf("%*sPlugin \"%s\"\n", depth * 2 + 2, "", view.GetPlugin(i)->GetName().c_str());
    for (size_t i = 0; i < view.GetChildViewCount(); ++i) ShowView(*view.GetChildView(i), depth + 1, bound);
}

} // namespace

// The factory is declared after the player it is given, so it is destroyed first and never
// outlives it.
void ShowSamplePages()
{
    CXR_ZPlayer player;
    Widgets::Descriptors::CPageFactory factory;
    Registration::RegisterPageCreators(factory);
    factory.SetPlayer(&player);
    const char* list = "Data\\UI\\DescriptorList.xml";
    // A list that was not read does not end the run; the missing page is caught after CreatePage.
    if (!factory.LoadDescriptorList(list)) Fail(std::string(list) + " was not read");
    std::printf("%s: %zu page(s), %zu descriptor(s)\n", list, factory.GetPageCount(),
                factory.GetDescriptors().GetCount());
    uint32_t views = 0;
    // As in the game, the views' texture names are taken from the graphics folder.
    UI::TextureManager::SetRootPath("GfxPak");
    Widgets::View* page = factory.CreatePage("Sample", true, {}, &views);
    if (page && !player.GetTextureManager().IsSetLoaded(ZUN::CObjectId("Sample.lib")))
        Fail("the page's texture library was not loaded: " + player.GetTextureManager().GetLastError());
    // The factory's reports come out before the null check, so the reasons for a failed build are
    // printed ahead of the failure itself.
    for (const std::string& report : factory.GetReports()) Fail("page factory: " + report);
    if (!page) {
        Fail("the page \"Sample\" was not built");
        UI::TextureManager::SetRootPath("");
        return;
    }
    CXR_ZFlashFile* movie = page->GetMovie();
    // The same limit as for the menu page: 90 updates of 1/30 s, or 3 seconds. A page without a
    // movie skips the loop.
    for (int updates = 0; updates < 90 && movie && !movie->GetParser()->IsStopped(); ++updates)
        player.Update(1.0f / 30.0f);
    int bound = 0;
    std::printf("page \"Sample\": %u view(s)\n", views);
    ShowView(*page, 1, &bound);
    std::printf("  %d widget(s) bound to their movie objects\n", bound);
    if (bound == 0) Fail("no widget of the sample page bound its movie object");
    // The page has to be deleted before the movie count is read, since the last check is that its
    // movie closed along with it. Neither the page nor its movie may be used after this line.
    MemDeleteObject(page);
    UI::TextureManager::SetRootPath("");
    if (player.GetMovieCount() != 0) Fail("the page's movie stayed open after the page went");
}
