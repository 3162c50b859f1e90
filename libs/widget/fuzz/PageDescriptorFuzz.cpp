// Fuzz entry: any bytes as a page descriptor file. Read through the file layer, its
// templates linked, every page it describes built by the toolkit's own creators on a test
// movie, stepped a few frames with its data view changing, then destroyed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/ProgressBar.h"
#include "libs/widget/View.h"
#include "libs/widget/WrappedProperty.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

using namespace Widgets;
using Descriptors::CPageFactory;

// The "wb" mode truncates, so a shorter input leaves none of the longer file that an earlier call
// wrote under the same path.
void WriteFile(const std::string& path, const void* data, size_t size)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        // An empty input still creates the file, with no bytes in it; the write is skipped because
        // the data pointer may be null when the size is 0.
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// "Page.mwf" of the installation: a clip "Clip", a button "Btn" and a button sprite "BTN_A"
// holding "TXT_menu", over ten frames.
void WriteMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    // Shape 1 is the only drawing in the movie. The button's record, the clip and "TXT_menu" all
    // refer to it by this id, so "TXT_menu" is a placed shape here, not an edit text.
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    MovieWriter::ButtonRecord record;
    record.character = 1;
    w.DefineButton(2, {record}, MovieActions());
    w.BeginSprite(3);
    MovieWriter::Place text;
    text.character = 1;
    text.name = "TXT_menu";
    w.PlaceObject2(text);
    w.ShowFrame();
    w.EndSprite();
    const char* names[] = {"Clip", "Btn", "BTN_A"};
    // Runs parallel to the names: "Clip" is shape 1, "Btn" is button 2 and "BTN_A" is sprite 3, so
    // a new entry needs a value in both arrays and a higher loop bound.
    const uint16_t characters[] = {1, 2, 3};
    for (uint16_t i = 0; i < 3; ++i) {
        MovieWriter::Place place;
        place.character = characters[i];
        // Depths 1, 2 and 3: in a Flash-style display list a depth holds one object, so the three
        // must not share one.
        place.depth = uint16_t(i + 1);
        place.name = names[i];
        w.PlaceObject2(place);
    }
    for (int i = 0; i < 10; ++i) w.ShowFrame();
    const std::vector<uint8_t> bytes = w.Finish(false);
    WriteFile(QelTest::TempFolder() + "Page.mwf", bytes.data(), bytes.size());
}

// Hands out the same root model whatever id is asked for, so a page can name any data view and
// still get "Flag" and "Count". The root is given the addresses of the two properties, so they
// must stay in place while it is used.
struct Models : Descriptors::IDataViewSource {
    DataView::WrappedProperty<bool> flag{true};
    DataView::WrappedProperty<int32_t> count{3};
    DataView::IModel root;
    Models()
    {
        root.RegisterProperty("Flag", &flag);
        root.RegisterProperty("Count", &count);
    }
    DataView::IModel* GetDataView(const ZUN::CObjectId&) override { return &root; }
};

// The set-up that the inputs share. The factory is given pointers to the player and the models,
// which therefore have to live as long as it does.
struct Harness {
    CXR_ZPlayer player;
    CPageFactory factory;
    Models models;
    Harness()
    {
        ZUN::SetInstallRoot(QelTest::TempFolder().c_str());
        WriteMovie();
        factory.SetPlayer(&player);
        factory.SetDataViewSource(&models);
        using namespace Descriptors;
        // Creators are registered under the type id of the class they build. A class added to the
        // test needs its creator here and its properties below.
        factory.RegisterViewFactory(&CreateViewObject<View>, View::kType.GetId());
        factory.RegisterPluginCreator(&CreatePluginObject<Plugin>, Plugin::kType.GetId());
        factory.RegisterWidgetCreator(&CreateWidgetObject<Widget>, Widget::kType.GetId());
        factory.RegisterWidgetCreator(&CreateWidgetObject<Button>, Button::kType.GetId());
        factory.RegisterWidgetCreator(&CreateWidgetObject<Label>, Label::kType.GetId());
        factory.RegisterWidgetCreator(&CreateWidgetObject<ProgressBar>, ProgressBar::kType.GetId());
        CPropertiesRegister& reg = factory.GetPropertiesRegister();
        const char* none = CPropertiesRegister::kNullValue;
        reg.RegisterProperty("DataView", &View::SetDataView, none);
        reg.RegisterProperty("LayerType", &View::SetLayerType, "standard");
        reg.RegisterProperty("LayerPosition", &View::SetLayerPosition, "default");
        reg.RegisterProperty("EventNotification", &View::AddEventNotification, none);
        reg.RegisterProperty("Visible", &Plugin::SetVisible, none);
        reg.RegisterProperty("SaveData", &Plugin::SetSaveData, none);
        // "Visible" is registered twice, with Plugin's setter above and Widget's here; the class
        // of the setter tells the two apart.
        reg.RegisterProperty("Visible", &Widget::SetVisible, none);
        reg.RegisterProperty("Color", &Widget::SetColorFromVector, none);
        reg.RegisterProperty("ScrollingSpeed", &Label::SetScrollingSpeed, none);
        reg.RegisterProperty("Range", &ProgressBar::SetRangeVector, none);
        reg.RegisterProperty("Value", &ProgressBar::SetValue, none);
        // Passes on what was registered on Widget, "Visible" and "Color", so the three classes
        // list only their own properties above.
        for (const ZUN::CObjectId& cls : {Button::kType.GetId(), Label::kType.GetId(), ProgressBar::kType.GetId()})
            reg.InheritProperties(Widget::kType.GetId(), cls);
    }
};

Harness& GetHarness()
{
    // Built on the first call and never deleted: later inputs skip the set-up, and no destructor
    // of the harness runs at process exit.
    static Harness* s_harness = new Harness;
    return *s_harness;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Harness& h = GetHarness();
    // The factory outlives a single input, so the descriptors and reports of the previous one go
    // first; otherwise a result would depend on the inputs run before it.
    h.factory.Clear();
    h.factory.ClearReports();
    const std::string path = QelTest::TempFolder() + "Pages.xml";
    WriteFile(path, data, size);
    // The manager is reached through a global accessor, so its options are saved, switched to XML
    // parsing for this one load and put back straight after it.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    h.factory.LoadDescriptorFile(path.c_str());
    GetXmlManager()->SetOptions(options);
    // Runs once the file is loaded and before the first page is created, so the pages are built
    // from linked descriptors.
    h.factory.LinkTemplates();

    DescriptorSet& set = h.factory.GetDescriptors();
    // The limit of 16 pages bounds the time one input can take, however many descriptors it holds.
    for (size_t i = 0; i < set.GetCount() && i < 16; ++i) {
        const Descriptor* descriptor = set.GetAt(i);
        uint32_t count = 0;
        View* view = h.factory.CreatePage(descriptor->GetName().c_str(), true, {}, &count);
        // A descriptor that gives no page is an accepted outcome for arbitrary input, not a
        // failure.
        if (!view) continue;
        for (int frame = 0; frame < 3; ++frame) {
            // Over the three frames the flag goes true, false, true and the count 0, 1, 2. The
            // changes are committed before the player steps, so the update and draw run after the
            // model has changed.
            h.models.flag.Set(frame % 2 == 0);
            h.models.count.Set(frame);
            h.models.root.CommitChanges();
            h.player.Update(1.0f / 30.0f);
            h.player.Draw(1.0f / 30.0f);
        }
        // Destroyed before the next page is made, which is what lets the check after the loop
        // expect no movies left in the player.
        MemDeleteObject(view);
    }
    // Every page's movies closed with it.
    if (h.player.GetMovieCount() != 0) __builtin_trap();
    return 0;
}
