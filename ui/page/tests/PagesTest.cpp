// Pages and their manager: the scale that makes the root the requested size, the pivot
// placement, what an invisible or inactive page does, the manager's frame and notifications,
// and the resource cache's fonts and texture sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/input/InputItemContainer.h"
#include "libs/genericlib/Memory.h"
#include "PageTestSupport.h"
#include "platform/render/Engine.h"
#include "ui/page/Container.h"
#include "ui/page/PageManger.h"
#include "ui/page/ResourceDictionary.h"
#include "ui/page/TextWidget.h"
#include "ui/page/WidgetBehaviour.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/Renderer.h"
#include "ui/render/TextureManager.h"
#include "ui/render/VertexManager.h"
#include "ui/render/tests/UiTextureTestSupport.h"

namespace {

// A leaf that counts what its page asks of it.
struct CountingWidget : UI::Widget {
    // The base call is kept so that behaviours on a counting root still run; Bind and Draw below
    // only count, so a Size set by hand is not measured again and nothing reaches the renderer.
    void Update(float dt) override
    {
        ++updates;
        UI::Widget::Update(dt);
    }
    void Bind(ZUN::CXR_MetadataRegistryContext*) override { ++binds; }
    void Draw(UI::MT_Renderer&) override { ++draws; }
    int updates = 0, binds = 0, draws = 0;
};

struct NotifiedBehaviour : UI::WidgetBehaviour {
    uint64_t GetClassId() const override { return 1; }
    // Packs the pair into one number, so (3, 4) is stored as 34; this stays unambiguous while the
    // second value is a single digit.
    void Notify(int32_t first, int32_t second) override { got.push_back(first * 10 + second); }
    std::vector<int32_t> got;
};

// The caller gets a page it must either delete with MemDeleteObject or hand to a manager. The
// pointer stored in `counter` is only borrowed and is good for as long as the page keeps that
// root.
UI::Page* PageWithRoot(const ZUN::GVector3& rootSize, CountingWidget** counter = nullptr)
{
    auto* page = MemNew<UI::Page>();
    auto* root = MemNew<CountingWidget>();
    root->Size = rootSize;
    page->SetRootWidget(root);
    if (counter) *counter = root;
    return page;
}

TEST(UiPage, TheScaleMakesTheRootTheRequestedSizeAndARootWithoutSizeKeepsScaleOne)
{
    // Each axis is requested size / root size, so (1, 1) on a 100 by 50 root gives 0.01 and 0.02.
    // An axis requested as 0 takes the scale of the other: (200, 0) gives 200 / 100 = 2 for both.
    // In the last row the width cannot be divided and the height was not asked for, so both stay
    // 1.
    const struct {
        ZUN::GVector3 requested, root, scale;
    } cases[] = {
        {{1, 1, 0}, {100, 50, 0}, {0.01f, 0.02f, 1}}, // the default Size
        {{0, 0, 0}, {100, 50, 0}, {1, 1, 1}},
        {{200, 0, 0}, {100, 50, 0}, {2, 2, 1}},
        {{0, 100, 0}, {100, 50, 0}, {2, 2, 1}},
        {{200, 100, 0}, {100, 50, 0}, {2, 2, 1}},
        {{200, 200, 0}, {100, 50, 0}, {2, 4, 1}},
        {{200, 100, 0}, {0, 0, 0}, {1, 1, 1}}, // nothing to divide by
        {{200, 0, 0}, {0, 50, 0}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        // The page comes from MemNew, so the plain delete of a default unique_ptr would not match;
        // the deleter gives it back through MemDeleteObject.
        std::unique_ptr<UI::Page, void (*)(UI::Page*)> page(PageWithRoot(c.root), [](UI::Page* p) { MemDeleteObject(p); });
        page->Size = c.requested;
        page->ComputeScale();
        EXPECT_FLOAT_EQ(page->GetScale().x, c.scale.x) << c.requested.x << "," << c.requested.y;
        EXPECT_FLOAT_EQ(page->GetScale().y, c.scale.y) << c.requested.x << "," << c.requested.y;
        EXPECT_FLOAT_EQ(page->GetScale().z, 1.0f);
    }
}

TEST(UiPage, ThePivotPutsItsPointOfTheRootAtTheOriginAndTheDrawTransformScalesTheAxes)
{
    std::unique_ptr<UI::Page, void (*)(UI::Page*)> page(PageWithRoot({100, 50, 0}), [](UI::Page* p) { MemDeleteObject(p); });
    // This container takes the place of the counting root. Its own Size is never set: it has to be
    // measured from the 100 by 50 child, so PrepareDraw must lay out the root before it can work
    // out the pivot and the scale.
    auto* root = MemNew<UI::Container>();
    auto* child = MemNew<UI::Widget>();
    child->Size = {100, 50, 0};
    root->AddChild(child);
    page->SetRootWidget(root);
    page->Pivot = {0.5f, 0.5f, 0};
    page->Size = {200, 0, 0};
    page->GetWorldTransform().SetTranslation({7, 8, 9});
    page->PrepareDraw();
    // The pivot is a fraction of the root's size in the root's own units, before scaling: x is
    // -0.5 * 100 = -50. The root extends downwards from its position, so y goes the other way,
    // +0.5 * 50 = 25.
    EXPECT_FLOAT_EQ(root->Position.x, -50.0f);
    EXPECT_FLOAT_EQ(root->Position.y, 25.0f);
    EXPECT_FLOAT_EQ(root->Position.z, 0.0f);
    const ZUN::GMatrix m = page->GetDrawTransform();
    // The width asks for 200 / 100 = 2 and the height, left at 0, follows it. The last row holds
    // the world translation, which must come through as 7 and not as 14.
    EXPECT_FLOAT_EQ(m(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(m(1, 1), 2.0f);
    EXPECT_FLOAT_EQ(m(2, 2), 1.0f);
    EXPECT_FLOAT_EQ(m(3, 0), 7.0f) << "the translation is not scaled";
    EXPECT_FLOAT_EQ(m(3, 2), 9.0f);
}

TEST(UiPage, NotificationsReachTheRootsOwnBehavioursOnlyAndInitializeAttachesThem)
{
    UI::Page page;
    auto* root = MemNew<UI::Container>();
    auto* mine = MemNew<NotifiedBehaviour>();
    root->AddBehaviour(mine);
    auto* child = MemNew<UI::Widget>();
    auto* theirs = MemNew<NotifiedBehaviour>();
    child->AddBehaviour(theirs);
    root->AddChild(child);
    page.SetRootWidget(root);
    // Attaching goes down the whole tree, so the child's behaviour gets its widget too, whereas
    // Notify stops at the root. Shutdown has to undo the attaching for both.
    page.Initialize(nullptr);
    EXPECT_EQ(mine->GetWidget(), root);
    EXPECT_EQ(theirs->GetWidget(), child);
    page.Notify(3, 4);
    EXPECT_EQ(mine->got, std::vector<int32_t>{34});
    EXPECT_TRUE(theirs->got.empty());
    page.Shutdown();
    EXPECT_EQ(mine->GetWidget(), nullptr);
    EXPECT_EQ(theirs->GetWidget(), nullptr);
}

// Notes the context the page hands its input items.
struct SeenItem : Input::InputItem {
    // The context is copied because the test looks at it after Update has returned, when the
    // page's own one may be gone.
    void Process(InputProcessContext* context) override { seen = *context; ++calls; }
    InputProcessContext seen;
    int calls = 0;
};

TEST(UiPage, WhileActiveItsInputItemsRunWithThePageAsTargetBeforeTheWidgets)
{
    // Declared before the page so that it is destroyed after it; the page is given the engine in
    // Initialize and takes its input manager from there.
    ZUN::CEngine engine{ZUN::SEngineParams()};
    CountingWidget* root = nullptr;
    std::unique_ptr<UI::Page, void (*)(UI::Page*)> page(PageWithRoot({1, 1, 0}, &root), [](UI::Page* p) { MemDeleteObject(p); });
    page->InputItems = MemNew<Input::InputItemContainer>();
    auto* item = MemNew<SeenItem>();
    page->InputItems->InputItems.PushBack(item);
    page->Initialize(&engine);
    page->Update(0.25f);
    ASSERT_EQ(item->calls, 1);
    EXPECT_EQ(item->seen.m_pTarget, page.get());
    EXPECT_EQ(item->seen.m_pTargetClass, UI::Page::GetMetaClass());
    EXPECT_EQ(item->seen.m_pInputManager, engine.GetInputManager());
    EXPECT_FLOAT_EQ(item->seen.m_fFrameTime, 0.25f);
    EXPECT_EQ(root->updates, 1);
    // Being inactive stops the whole Update, so the item's count has to stay at 1 after the second
    // call.
    page->SetActive(false);
    page->Update(0.25f);
    EXPECT_EQ(item->calls, 1) << "an inactive page takes no input";
}

// The same pools go to the vertex managers and to the renderer; the 2 passed next to this array in
// both calls is its length and has to follow any change to it.
const uint32_t kPools[2] = {5000, 13000};

// A page manager whose renderer its owner initialised, with the vertex managers around it.
class UiPageManager : public ::testing::Test {
protected:
    // The renderer is left uninitialised on purpose here: one test needs a manager in that state,
    // and those that draw call Initialise themselves.
    void SetUp() override
    {
        engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        manager = std::make_unique<UI::PageManger>();
    }
    // The vertex managers come first because the renderer is handed the array of them. The
    // function returns void because ASSERT_TRUE leaves it with a plain return.
    void Initialise()
    {
        for (UI::VertexManager& vm : vms) ASSERT_TRUE(vm.Initialize(engine.get(), "pages", kPools, 2, 1));
        ASSERT_TRUE(manager->GetRenderer().Initialize(engine.get(), "Pages", kPools, 2, 1, vms));
    }
    void TearDown() override
    {
        // Taken down in the reverse order of use: the manager's renderer refers to the vertex
        // managers, and both were initialised with the engine, so the engine goes last.
        manager.reset();
        for (UI::VertexManager& vm : vms) vm.Release();
        engine.reset();
    }
    // The renderer of the frame being filled. Render does not move the fill index, so after it
    // this still returns the renderer that holds the commands just written.
    UI::Renderer& Filling() { return *manager->GetRenderer().GetRenderer(manager->GetRenderer().GetFillIndex()); }

    std::unique_ptr<ZUN::CEngine> engine;
    UI::VertexManager vms[3];
    std::unique_ptr<UI::PageManger> manager;
};

TEST_F(UiPageManager, WithoutAnInitialisedRendererPagesAreUpdatedButNotDrawn)
{
    CountingWidget* root = nullptr;
    manager->AddPage(PageWithRoot({10, 10, 0}, &root));
    manager->Render(0.02f);
    EXPECT_EQ(root->updates, 1);
    // Binding belongs to drawing, so without a renderer to draw into the page skips it as well;
    // only Update, which needs no renderer, is run.
    EXPECT_EQ(root->binds, 0);
    EXPECT_EQ(root->draws, 0);
}

TEST_F(UiPageManager, AnInvisiblePageUpdatesWithoutDrawingAndAnInactiveOneDrawsWithoutUpdating)
{
    Initialise();
    CountingWidget *shown = nullptr, *hidden = nullptr, *resting = nullptr;
    manager->AddPage(PageWithRoot({10, 10, 0}, &shown));
    // AddPage returns the page it was given, which lets the flag be set in the same statement.
    manager->AddPage(PageWithRoot({10, 10, 0}, &hidden))->SetVisible(false);
    manager->AddPage(PageWithRoot({10, 10, 0}, &resting))->SetActive(false);
    manager->AddPage(MemNew<UI::Page>()); // no root: updated, not drawn
    // The vertex manager of the filling frame has to be open while pages write their vertices; the
    // manager's Render does not open it, so the test brackets the call as the owner would.
    vms[manager->GetRenderer().GetFillIndex()].BeginFrame();
    manager->Render(0.02f);
    vms[manager->GetRenderer().GetFillIndex()].EndFrame();
    // Only a page that is both visible and active is bound. The inactive one is drawn without a
    // new bind, from whatever its widgets already hold, and the invisible one is updated but
    // neither bound nor drawn.
    const struct {
        CountingWidget* w;
        int updates, binds, draws;
        const char* what;
    } cases[] = {{shown, 1, 1, 1, "shown"}, {hidden, 1, 0, 0, "invisible"}, {resting, 0, 0, 1, "inactive"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.w->updates, c.updates) << c.what;
        EXPECT_EQ(c.w->binds, c.binds) << c.what;
        EXPECT_EQ(c.w->draws, c.draws) << c.what;
    }
    EXPECT_EQ(Filling().GetMatrixDepth(), 0u) << "every page's transform was popped";
}

TEST_F(UiPageManager, AVisibleTextIsDrawnAsOneQuadPerGlyph)
{
    Initialise();
    PageTest::CachedFont font("Main", {{u'A', {10, 8}}});
    auto* page = MemNew<UI::Page>();
    auto* text = MemNew<UI::TextWidget>();
    // The widget's Font is not set. The cache holds a single font, so that one is found either by
    // its name or as the fallback.
    text->Text = "AAA";
    page->SetRootWidget(text);
    manager->AddPage(page);
    vms[manager->GetRenderer().GetFillIndex()].BeginFrame();
    manager->Render(0.02f);
    vms[manager->GetRenderer().GetFillIndex()].EndFrame();
    ASSERT_EQ(Filling().GetCommands().size(), 1u) << "quads of one texture merge";
    EXPECT_EQ(Filling().GetCommands()[0].vertexCount, 18u) << "three quads of two triangles";
}

// What one frame of a text widget writes: its commands' vertex bytes, in order.
std::vector<uint8_t> DrawnVertices(UI::MT_Renderer& mt, UI::VertexManager& vm, UI::TextWidget& text, uint32_t tint)
{
    UI::Renderer& r = *mt.GetRenderer(mt.GetFillIndex());
    // Commands left by an earlier call are dropped first, so the bytes collected below belong to
    // this draw alone and two calls can be compared directly.
    r.ReleaseCommands();
    // The vertex manager's frame encloses the renderer's: it has to be open before drawing starts
    // and closed only after the renderer has ended its own frame.
    vm.BeginFrame();
    mt.BeginFrame();
    // White stands for no tint, and then nothing is pushed. The pop below repeats the same
    // condition so that the colour stack is balanced either way.
    if (tint != 0xFFFFFFFFu) mt.PushColor(tint);
    text.Bind(nullptr);
    text.Draw(mt);
    if (tint != 0xFFFFFFFFu) mt.PopColor();
    mt.EndFrame();
    vm.EndFrame();
    std::vector<uint8_t> bytes;
    for (const UI::Renderer::Command& c : r.GetCommands()) {
        // firstVertex counts vertices, so it is multiplied by the vertex size to get a byte
        // offset. The bytes are copied out because the next call writes vertices again.
        const uint8_t* at = c.pVertexBuffer->GetData() + size_t(c.firstVertex) * UI::VertexManager::kVertexSize;
        bytes.insert(bytes.end(), at, at + size_t(c.vertexCount) * UI::VertexManager::kVertexSize);
    }
    return bytes;
}

TEST_F(UiPageManager, ATextWhoseTextOrStyleChangedIsDrawnAsANewWidgetWouldDrawIt)
{
    Initialise();
    PageTest::CachedFont main("Main", {{u'A', {10, 8}}, {u'B', {6, 12}}});
    PageTest::CachedFont wide("Wide", {{u'A', {14, 9}}, {u'B', {3, 5}}});
    UI::MT_Renderer& mt = manager->GetRenderer();
    UI::VertexManager& vm = vms[mt.GetFillIndex()];
    struct Style {
        const char* text = "AB";
        const char* font = "Main";
        float scale = 1.0f;
        ZUN::GVector3 position{10, 20, 0};
        uint32_t colour = 0xFFFFFFFFu;
        UI::HorizontalAlignment align = UI::HorizontalAlignment::AlignLeft;
        uint32_t tint = 0xFFFFFFFFu; // the colour the renderer's stack holds
    };
    // Every field is written, not just the changed one, so a widget styled twice ends up with
    // exactly the settings of a new one and any difference in output comes from what it kept
    // between draws.
    const auto apply = [](UI::TextWidget& t, const Style& s) {
        t.Text = s.text;
        t.Font = s.font;
        t.Scale = s.scale;
        t.Position = s.position;
        t.Color = ZUN::GColor::FromARGB(s.colour);
        t.HorizontalAlign = s.align;
    };
    // Each row changes one field and leaves the rest at Style's defaults, so each setting has to
    // be noticed by itself. \"BA\" has the length of \"AB\", which catches a comparison by length,
    // and the tint is not a property of the widget at all.
    const struct {
        const char* what;
        Style style;
    } cases[] = {
        {"text of the same length", {.text = "BA"}},
        {"font", {.font = "Wide"}},
        {"scale", {.scale = 2.0f}},
        {"position", {.position = {11, 20, 0}}},
        {"colour", {.colour = 0xFF00FF00u}},
        {"alignment", {.align = UI::HorizontalAlignment::AlignRight}},
        {"the renderer's colour", {.tint = 0x80FF8040u}},
    };
    for (const auto& c : cases) {
        UI::TextWidget kept;
        apply(kept, Style());
        const std::vector<uint8_t> before = DrawnVertices(mt, vm, kept, 0xFFFFFFFFu);
        // Two glyphs of two triangles each make 2 * 6 = 12 vertices.
        ASSERT_EQ(before.size(), 12u * UI::VertexManager::kVertexSize) << "two quads";
        // Drawing twice without a change must give identical bytes; otherwise the inequality
        // checked after the change would prove nothing.
        EXPECT_EQ(DrawnVertices(mt, vm, kept, 0xFFFFFFFFu), before) << "unchanged, the same again";
        apply(kept, c.style);
        const std::vector<uint8_t> after = DrawnVertices(mt, vm, kept, c.style.tint);
        UI::TextWidget fresh;
        apply(fresh, c.style);
        // The fresh widget has no earlier draw to reuse, so it is the reference for what the kept
        // one must write. The second check rules out that both simply ignored the new setting.
        EXPECT_EQ(after, DrawnVertices(mt, vm, fresh, c.style.tint)) << c.what;
        EXPECT_NE(after, before) << c.what;
    }
    // Another font put under the name the widget reads.
    UI::TextWidget kept;
    apply(kept, Style());
    const std::vector<uint8_t> before = DrawnVertices(mt, vm, kept, 0xFFFFFFFFu);
    // The widget still asks for \"Main\", but the name now leads to the other font, so a widget
    // that only compared its font name would go on drawing the old glyphs.
    UI::ResourceCache::Instance().AddFont("Main", wide.font);
    const std::vector<uint8_t> after = DrawnVertices(mt, vm, kept, 0xFFFFFFFFu);
    UI::TextWidget fresh;
    apply(fresh, Style());
    EXPECT_EQ(after, DrawnVertices(mt, vm, fresh, 0xFFFFFFFFu));
    EXPECT_NE(after, before) << "the font replaced under its name";
    // The same font object with other glyphs, given back and registered again: as a font
    // freed and another made at its address.
    UI::TextWidget reread;
    apply(reread, Style());
    reread.Font = "Wide";
    const std::vector<uint8_t> old = DrawnVertices(mt, vm, reread, 0xFFFFFFFFu);
    // Each row is code, left, top, right, bottom. A shrinks from 14 by 9 to 4 by 4, and B becomes
    // 16 by 7 instead of 3 by 5.
    const std::string metrics = "65 0 0 4 4 #\r\n66 4 0 20 7 #\r\n";
    wide.font->ReadMetrics(reinterpret_cast<const uint8_t*>(metrics.data()), metrics.size());
    // The font survives this because CachedFont holds a reference of its own. Name and address are
    // both the same afterwards, so neither is enough for a widget to tell that its glyphs are out
    // of date.
    UI::ResourceCache::Instance().UnloadFont("Wide");
    UI::ResourceCache::Instance().AddFont("Wide", wide.font);
    const std::vector<uint8_t> now = DrawnVertices(mt, vm, reread, 0xFFFFFFFFu);
    UI::TextWidget another;
    apply(another, Style());
    another.Font = "Wide";
    EXPECT_EQ(now, DrawnVertices(mt, vm, another, 0xFFFFFFFFu));
    EXPECT_NE(now, old) << "the font read again under the same address";
}

TEST_F(UiPageManager, NotificationsGoToEveryPageAndClearingUnloadsEachPagesFonts)
{
    PageTest::CachedFont font("Main", {{u'A', {10, 8}}});
    auto* behaviour = MemNew<NotifiedBehaviour>();
    auto* page = PageWithRoot({1, 1, 0});
    page->GetRootWidget()->AddBehaviour(behaviour);
    auto* dictionary = MemNew<UI::ResourceDictionary>();
    dictionary->Font.PushBack(UI::ResourceDictionary::Resource{ZUN::TString("Main")});
    // Adding the page with a dictionary does not register the font a second time, which is why the
    // count below is 2: one reference held by CachedFont and one by the cache.
    manager->AddPage(page, dictionary);
    manager->Notify(1, 2);
    EXPECT_EQ(behaviour->got, std::vector<int32_t>{12});
    EXPECT_EQ(font.font->GetReferenceCount(), 2);
    // Clearing unloads the fonts named in the page's dictionary. The reference held by CachedFont
    // keeps the object alive, so its count can still be read.
    manager->ClearPages();
    EXPECT_EQ(manager->GetPageCount(), 0u);
    EXPECT_EQ(font.font->GetReferenceCount(), 1) << "the cache let its reference go";
    EXPECT_EQ(UI::ResourceCache::Instance().GetFontCount(), 0u);
}

TEST(UiResourceCache, FontsAreFoundByNameOrTheFirstAndUnloadingGivesTheCachesReferenceBack)
{
    UI::ResourceCache cache;
    EXPECT_EQ(cache.FindFont("Main"), nullptr) << "no font at all";
    EXPECT_EQ(cache.FindTexture("Flag"), nullptr) << "no texture manager";
    auto* a = new CXR_ZFont("A", nullptr);
    auto* b = new CXR_ZFont("B", nullptr);
    // The test's own references keep both fonts valid after the cache lets them go, so the counts
    // can be read: 1 here, 2 once the cache has added its own.
    a->IncreaseReference();
    b->IncreaseReference();
    cache.AddFont("Alpha", a);
    cache.AddFont("Beta", b);
    cache.AddFont("Beta", b);
    EXPECT_EQ(cache.FindFont("Alpha"), a);
    EXPECT_EQ(cache.FindFont("Beta"), b);
    // The fallback goes by the 64-bit id made from the name, not by the order of adding, so the
    // test works out which of the two ids is smaller instead of assuming it.
    const bool alphaFirst = ZUN::CObjectId("Alpha").Get64() < ZUN::CObjectId("Beta").Get64();
    EXPECT_EQ(cache.FindFont("Gamma"), alphaFirst ? a : b) << "the font of the smallest id";
    EXPECT_EQ(b->GetReferenceCount(), 2) << "registering under the same name again keeps one reference";
    // Unloading a name that was never registered has no effect; the count checked below drops from
    // 2 to 1 for Alpha alone.
    cache.UnloadFont("Gamma");
    cache.UnloadFont("Alpha");
    EXPECT_EQ(cache.GetFontCount(), 1u) << "the cache gave its reference of Alpha back";
    EXPECT_EQ(a->GetReferenceCount(), 1);
    // With Alpha gone the lookup falls back to the one font left, so a missing name gives null
    // only when the cache is empty.
    EXPECT_EQ(cache.FindFont("Alpha"), b);
    a->Release();
    cache.Clear();
    EXPECT_EQ(b->GetReferenceCount(), 1);
    b->Release();
}

TEST(UiResourceCache, TheNavigationButtonsAliasInAnyCaseUnloadsItsSet)
{
    UiTextureTest::DataRoot root("pagealias");
    UI::TextureManager::SetRootPath("");
    root.Write("GfxPak/IconsBtnNavPC.lib",
               "TXT1\nNumTex\n1\nNumSpr\n1\nszSprite Pad\niTexNr 0\naiX 0 1\naiY 0 1\nbRot 0\nbSkinned 0\nEndStruct\n");
    root.WriteTexture("GfxPak/IconsBtnNavPC/IconsBtnNavPC00.dds", 16, 16);
    UI::ResourceCache cache;
    auto* textures = new UI::TextureManager(nullptr, "Nav", nullptr);
    cache.SetTextureManager(textures);
    const ZUN::CObjectId set(UI::ResourceCache::kNavigationButtonsSet);
    // The set is loaded under its real name and unloaded under the alias, so both must lead to the
    // same id. Each pass loads it afresh because the pass before has removed it.
    for (const char* alias : {"[NavigationButtonsLib]", "[navigationbuttonsLIB]"}) {
        ASSERT_TRUE(textures->LoadTexture(UI::ResourceCache::kNavigationButtonsSet, 4)) << textures->GetLastError();
        EXPECT_NE(cache.FindTexture("Pad"), nullptr);
        cache.UnloadTextureSet(alias);
        EXPECT_FALSE(textures->IsSetLoaded(set)) << alias;
        EXPECT_EQ(cache.FindTexture("Pad"), nullptr) << alias;
    }
    // Names that were never loaded are ignored, both for sets and for fonts.
    cache.UnloadTextureSet("NotLoaded.lib");
    cache.UnloadFont("NoSuchFont");
}

// What two pages' dictionaries ask for: a font read from its files and a texture set.
struct SharedResources {
    UiTextureTest::DataRoot root{"pageshare"};
    TextTest::DataRoot fonts{"pageshare"};
    SharedResources()
    {
        UI::TextureManager::SetRootPath("");
        TextTest::WriteFont(fonts, "Shared", "65 0 0 10 8 #\r\n", "0.1");
        root.Write("GfxPak/Signs.lib",
                   "TXT1\nNumTex\n1\nNumSpr\n1\nszSprite Pad\niTexNr 0\naiX 0 1\naiY 0 1\nbRot 0\nbSkinned 0\nEndStruct\n");
        root.WriteTexture("GfxPak/Signs/Signs00.dds", 16, 16);
    }
    // Entries keep the order they are given in. The refusal cases depend on that: a good entry is
    // taken first and has to be undone when a later one fails.
    static UI::ResourceDictionary Dictionary(std::vector<const char*> fonts, std::vector<const char*> sets)
    {
        UI::ResourceDictionary d;
        for (const char* f : fonts) d.Font.PushBack(UI::ResourceDictionary::Resource{ZUN::TString(f)});
        for (const char* t : sets) d.Texture.PushBack(UI::ResourceDictionary::Resource{ZUN::TString(t)});
        return d;
    }
};

TEST(UiResourceCache, TwoPagesSharingAFontAndATextureSetKeepThemUntilBothHaveUnloadedThem)
{
    SharedResources files;
    UI::ResourceCache cache;
    auto* textures = new UI::TextureManager(nullptr, "Pages", nullptr);
    cache.SetTextureManager(textures);
    // Two separate dictionaries with equal content: uses are counted per load under the resource's
    // name, so it does not matter which object asked.
    const UI::ResourceDictionary first = SharedResources::Dictionary({"Shared"}, {"GfxPak/Signs.lib"});
    const UI::ResourceDictionary second = SharedResources::Dictionary({"Shared"}, {"GfxPak/Signs.lib"});
    const ZUN::CObjectId set("GfxPak/Signs.lib");
    std::string why;
    ASSERT_TRUE(cache.LoadDictionary(first, &why)) << why;
    CXR_ZFont* font = cache.FindFont("Shared");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsLoaded()) << "read from its files";
    EXPECT_TRUE(textures->IsSetLoaded(set));
    ASSERT_TRUE(cache.LoadDictionary(second, &why)) << why;
    EXPECT_EQ(cache.FindFont("Shared"), font) << "read once and shared";
    // Users and references are separate counts. The users go 1, 2, 1, 0 over the two loads and two
    // unloads, while the cache holds its single reference until the last user leaves.
    EXPECT_EQ(font->GetReferenceCount(), 1) << "the cache holds one reference whatever its users";
    EXPECT_EQ(cache.GetFontUsers("Shared"), 2u);
    EXPECT_EQ(cache.GetTextureSetUsers("GfxPak/Signs.lib"), 2u);

    // One use goes and one remains, so nothing may be freed yet; freeing here would leave the
    // second page with a dangling font.
    cache.UnloadDictionary(first);
    EXPECT_EQ(cache.FindFont("Shared"), font) << "the second page still draws with it";
    EXPECT_TRUE(textures->IsSetLoaded(set));
    EXPECT_NE(cache.FindTexture("Pad"), nullptr);
    cache.UnloadDictionary(second);
    EXPECT_EQ(cache.GetFontCount(), 0u);
    EXPECT_FALSE(textures->IsSetLoaded(set));
    EXPECT_EQ(cache.FindTexture("Pad"), nullptr);
    EXPECT_EQ(cache.GetTextureSetUsers("GfxPak/Signs.lib"), 0u);
}

TEST(UiResourceCache, ADictionaryThatCannotBeLoadedWhollyIsRefusedWithTheReasonAndCountsNothing)
{
    SharedResources files;
    // In each row something is wrong after a valid \"Shared\", so the load has already counted a
    // use when it fails. The row without a texture manager fails just because it names a set.
    const struct {
        std::vector<const char*> fonts, sets;
        bool textureManager;
        const char* reason;
    } cases[] = {
        {{"Shared", "Missing"}, {}, true, "Missing"},
        {{"Shared"}, {"GfxPak/Absent.lib"}, true, "GfxPak/Absent.lib"},
        {{"Shared"}, {"GfxPak/Signs.lib"}, false, "no texture manager"},
        {{"Shared", "../Shared"}, {}, true, "leaves the font folder"},
        {{"Shared", ""}, {}, true, "without a name"},
    };
    for (const auto& c : cases) {
        UI::ResourceCache cache;
        if (c.textureManager) cache.SetTextureManager(new UI::TextureManager(nullptr, "Pages", nullptr));
        // Another page already uses the font: its use stays.
        std::string why;
        // This earlier use makes the count 1 beforehand. The refused dictionary raises it to 2 at
        // most and must bring it back to exactly 1: 2 would be a leaked use, and 0 would take the
        // font from the other page.
        ASSERT_TRUE(cache.LoadFont("Shared", &why)) << why;
        const UI::ResourceDictionary d = SharedResources::Dictionary(c.fonts, c.sets);
        EXPECT_FALSE(cache.LoadDictionary(d, &why)) << c.reason;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.reason << ": " << why;
        EXPECT_EQ(cache.GetFontUsers("Shared"), 1u) << c.reason;
        EXPECT_EQ(cache.GetFontCount(), 1u) << c.reason;
        EXPECT_EQ(cache.GetTextureSetUsers("GfxPak/Signs.lib"), 0u) << c.reason;
        if (cache.GetTextureManager()) EXPECT_EQ(cache.GetTextureManager()->GetEntryCount(), 0u) << c.reason;
    }
}

} // namespace
