// What the tests of pages on layers share: a page movie that enters, waits and plays its
// exit, pages of it read from a descriptor file by the game's page factory on a headless
// movie player, probe controllers that log what reaches them, a shared data view, and a
// frame that runs the flow, the player and the layer manager in the game's order.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fsm/FSMCreators.h"
#include "fsm/LayerManager.h"
#include "fsm/ViewController.h"
#include "fsm/ViewLayer.h"
#include "fsm/ZFSMMenuTransitionBehaviour.h"
#include "fsm/tests/FlowTestSupport.h"
#include "game/registration/PageCreatorRows.h"
#include "libs/genericlib/Metadata.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/DataRequester.h"
#include "libs/widget/Model.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/View.h"
#include "libs/widget/WrappedProperty.h"

namespace LayerTest {

// Frame `entry` "FRM_NAV_EN" (the page stops there, shown), the next "FRM_NAV_EXIT"
// (playing again), then two frames to the end, where the movie closes.
inline std::vector<uint8_t> PageMovie(int entry = 4, bool stops = true)
{
    MovieWriter w(1280, 720, 30.0f);
    for (int frame = 1; frame < entry; ++frame) w.ShowFrame();
    w.FrameLabel("FRM_NAV_EN");
    if (stops) w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    w.FrameLabel("FRM_NAV_EXIT");
    w.DoAction(MovieActions().Play());
    w.ShowFrame();
    w.ShowFrame();
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    EXPECT_FALSE(w.Failed()) << w.GetError();
    return bytes;
}

// Everything a probe controller sees, in order: "<class>@<page> <what>".
inline std::vector<std::string>& Log()
{
    static std::vector<std::string> s_log;
    return s_log;
}
inline size_t Count(const std::string& line)
{
    return size_t(std::count(Log().begin(), Log().end(), line));
}
inline bool Has(const std::string& line) { return Count(line) > 0; }

// Classes whose probes declare a member into the packages they build.
inline std::vector<std::string>& Declaring()
{
    static std::vector<std::string> s_classes;
    return s_classes;
}

class Probe : public ViewController {
public:
    Probe(const char* cls, Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
          IFSMTransitionHandler* target, CMacroController* owner)
        : ViewController(page, registry, target, owner), m_cls(cls), m_page(page ? page->GetName().c_str() : "-")
    {
        Note("made");
    }
    ~Probe() override { Note("freed"); }
    void Note(const std::string& what) const { Log().push_back(m_cls + "@" + m_page + " " + what); }

    void OnActivate() override { Note("activated"); }
    void OnRebind() override { Note("rebound"); }
    void HandleEvent(const char* name, const ZUN::GVariant&) override { Note(std::string("event ") + name); }
    void OnLayerMessage(const LayerMessage& message) override
    {
        Note(std::string("message ") + (message.name ? message.name : ""));
    }
    void DeclareOutputPackage(DataPackageBuilder& builder) override { Declare(builder, "output"); }
    void FillOutputPackage(DataPackage& package) override { Fill(package, "output"); }
    void DeclareInternalPackage(DataPackageBuilder& builder) override { Declare(builder, "internal"); }
    void FillInternalPackage(DataPackage& package) override { Fill(package, "internal"); }
    void ReadInputPackage(DataPackage& package) override
    {
        ViewController::ReadInputPackage(package);
        Note("reads input" + Members(package));
    }
    void ReadInternalPackage(DataPackage& package) override { Note("reads internal" + Members(package)); }

    int32_t value = 7;

private:
    // Member names outlive the packages that hold them.
    const char* Member() const
    {
        static std::set<std::string> s_names;
        return s_names.insert("Choice" + m_page).first->c_str();
    }
    bool Declares() const
    {
        return std::find(Declaring().begin(), Declaring().end(), m_cls) != Declaring().end();
    }
    void Declare(DataPackageBuilder& builder, const char* which)
    {
        if (!Declares()) return;
        ZUN::Metadata::Property member;
        ZUN::Metadata::Property::InitInt(member, Member());
        builder.AddMember(member);
        Note(std::string("declares ") + which + (builder.GetClass()->GetStorage() ? " after storage" : ""));
    }
    void Fill(DataPackage& package, const char* which)
    {
        if (!Declares()) return;
        Note(std::string("fills ") + which + (package.SetValue(Member(), &value) ? "" : " (refused)"));
    }
    // " <member>=<value>" for each member of the package, in declaration order.
    static std::string Members(DataPackage& package)
    {
        std::string text;
        ZUN::Metadata::DataPackageClass* cls = package.GetClass();
        ZUN::Metadata::Class* reflected = cls ? cls->EnsureClass() : nullptr;
        for (int32_t i = 0; reflected && i < reflected->GetPropertyCount(); ++i) {
            const char* name = reflected->GetPropertyAt(i)->szName;
            const auto* v = static_cast<const int32_t*>(package.GetProperty(name));
            text += std::string(" ") + name + "=" + (v ? std::to_string(*v) : "?");
        }
        return text;
    }

    std::string m_cls;
    std::string m_page;
};

#define LAYER_TEST_PROBE(Name)                                                                                    \
    class Name : public Probe {                                                                                   \
    public:                                                                                                       \
        static constexpr ZUN::TypeDescriptor kType{#Name, &ViewController::kType};                               \
        Name(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,      \
             CMacroController* owner)                                                                             \
            : Probe(#Name, page, registry, target, owner)                                                         \
        {                                                                                                         \
        }                                                                                                         \
        const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }                         \
    }
LAYER_TEST_PROBE(CtrlA);
LAYER_TEST_PROBE(CtrlB);
LAYER_TEST_PROBE(MainCtrl);
#undef LAYER_TEST_PROBE

// The shared data view of the navigation bar: one value "Value".
class NavBarDataView : public Widgets::DataView::IModel {
public:
    NavBarDataView()
    {
        ++Created();
        RegisterProperty("Value", &value);
    }
    static int& Created()
    {
        static int s_created = 0;
        return s_created;
    }
    Widgets::DataView::WrappedProperty<int32_t> value;
};

// Counts the notices a model gives it.
class Notices : public IDataRequester {
public:
    bool OnModelChanged(Widgets::DataView::IModel*) override
    {
        ++count;
        return false;
    }
    int count = 0;
};

// A flow factory and a page factory with the game's rows and the probes, a headless player,
// and the process's layer manager set back to nothing and serving them.
class Pages : public ::testing::Test {
protected:
    Pages()
    {
        Log().clear();
        Declaring().clear();
        flows = FlowTest::MakeFactory();
        flows->RegisterControllerCreator(&CreateControllerObject<CtrlA>, CtrlA::kType.GetId());
        flows->RegisterControllerCreator(&CreateControllerObject<CtrlB>, CtrlB::kType.GetId());
        flows->RegisterControllerCreator(&CreateControllerObject<MainCtrl>, MainCtrl::kType.GetId());
        // As in the game: a movie at its end closes, "MOVIEEND" goes to the flow.
        player.SetTransitionBehaviour(&CXR_ZFSMMenuTransitionBehaviour::GetGlobal());
        pages.SetPlayer(&player);
        Registration::RegisterPageCreators(pages);
        pages.RegisterDataViewFactory([]() -> Widgets::DataView::IModel* { return MemNew<NavBarDataView>(); },
                                      ZUN::CObjectId("NavBarDataView"));
        const std::string path = WriteMovie("LayerPage.mwf", PageMovie());
        // A page that takes a second to enter.
        const std::string slow = WriteMovie("SlowPage.mwf", PageMovie(30));
        // A page whose movie plays on to its end and closes by itself.
        const std::string brief = WriteMovie("ShortPage.mwf", PageMovie(4, false));
        std::string xml = "<Pages><View Type=\"View\" Name=\"Slow\"><Property Name=\"FlashFile\" Value=\"" + slow +
                          "\"/></View><View Type=\"View\" Name=\"Short\"><Property Name=\"FlashFile\" Value=\"" +
                          brief + "\"/></View>";
        for (const char* name : {"A", "B", "C", "D", "CtrlA"})
            xml += std::string("<View Type=\"View\" Name=\"") + name + "\"><Property Name=\"FlashFile\" Value=\"" +
                   path + "\"/></View>";
        xml += "<View Type=\"View\" Name=\"DV\"><Property Name=\"FlashFile\" Value=\"" + path +
               "\"/><Property Name=\"DataView\" Value=\"NavBarDataView\"/></View></Pages>";
        FlowTest::ParseXml parse;
        pages.LoadDescriptorFile(FlowTest::WriteFile("LayerPages.xml", xml).c_str());
        pages.LinkTemplates();
        layers = Layers::LayerManager::GetInstance();
        layers->Reset();
        layers->ServeDataViews(pages);
        layers->SetControllerFactory(flows.get());
    }
    ~Pages() override
    {
        flow.reset();
        layers->Reset();
        layers->SetControllerFactory(nullptr);
    }

    static std::string WriteMovie(const char* name, const std::vector<uint8_t>& movie)
    {
        const std::string path = QelTest::TempFolder() + name;
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(movie.data(), 1, movie.size(), f);
            std::fclose(f);
        }
        return path;
    }
    // Reads the flow file and builds and starts the flow of that name.
    MenuFSM* Start(const std::string& xml, const char* name = "Menu")
    {
        EXPECT_TRUE(FlowTest::Read(*flows, std::string(name) + ".xml", xml));
        flow.reset(flows->CreateFSM(name, nullptr, nullptr));
        if (!flow) return nullptr;
        layers->ObserveMachine(flow.get());
        flow->Start("");
        return flow.get();
    }
    // One frame in the game's order: the flow, the layer manager's data views, the player.
    void Frame()
    {
        if (flow) flow->Update(kStep);
        layers->UpdateDataViews(kStep);
        player.Update(kStep);
    }
    // Frames until the current state runs (at most `limit`); the frames taken.
    int RunUntilRunning(int limit = 60)
    {
        for (int frame = 0; frame < limit; ++frame) {
            const State* s = flow ? flow->GetCurrentState() : nullptr;
            if (s && s->GetPhase() == State::kPhaseRunning && !flow->GetPendingState()) return frame;
            Frame();
        }
        return limit;
    }
    const char* Current() const
    {
        const State* s = flow ? flow->GetCurrentState() : nullptr;
        return s ? s->GetName() : "";
    }
    Layers::ViewLayer* At(int32_t position) const { return layers->GetCurrent().Get(position); }
    Widgets::View* PageAt(int32_t position) const { return At(position) ? At(position)->GetPage() : nullptr; }
    ViewController* ControllerAt(int32_t position) const
    {
        return At(position) ? At(position)->GetController() : nullptr;
    }

    static constexpr float kStep = 1.0f / 30.0f;
    std::unique_ptr<CFSMFactory> flows;
    CXR_ZPlayer player;
    Widgets::Descriptors::CPageFactory pages;
    Layers::LayerManager* layers = nullptr;
    FlowTest::FlowPtr flow;
};

} // namespace LayerTest
