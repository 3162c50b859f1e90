// Scenes: entries added and switched by commands, the draw loop's binds, resolves and
// final copy, the ping-pong start parity, auto-resolve runs, the one-frame reset pulse and
// the shared visibility test; the render hooks the world XML places around entries.
#include "libs/renderlib/scene/DefaultWorldScene.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/world/Base3dWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"
#include "platform/render/RenderDeviceTargetContext.h"

using namespace RenderLib;
using ZUN::RenderEventKind;

namespace {

// A section that draws nothing itself: Render notes what the device had bound when its turn came,
// so a test can compare the entries with each other after the frame.
struct DrawingSection : CWorldRenderSection {
    explicit DrawingSection(uint32_t classId = kSectionDefault) : classId(classId) {}
    uint32_t GetClassId() const override { return classId; }
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera*, const uint32_t* visibility, uint32_t, float, float) override
    {
        ++renders;
        // Everything the scene logged before this call has a lower index than this count, which
        // lets a test place an event between two sections' turns.
        eventsAtRender = device->GetEventCount();
        drawnInto = device->GetBoundColor(0);
        boundCount = device->GetBoundCount();
        inputDepth = GetTargets().inputDepth;
        // Only the pointer is kept, so the flags have to be read before the scene rebuilds its
        // visibility arrays.
        lastVisibility = visibility;
        return result;
    }
    bool ReadsDepthPicture() const override { return readsPicture; }
    int Update(ZUN::CCamera*, float, float) override
    {
        ++updates;
        return 1;
    }
    uint32_t classId;
    // A test sets result to 0 to make this entry fail; the scene's Render then returns 0 as well.
    int renders = 0, updates = 0, result = 1;
    ZUN::ITexture* drawnInto = nullptr;
    uint32_t boundCount = 0;
    ZUN::ITexture* inputDepth = nullptr;
    bool readsPicture = false;
    size_t eventsAtRender = 0;
    const uint32_t* lastVisibility = nullptr;
};

} // namespace

class SceneFixture : public ::testing::Test {
protected:
    // The count is taken in the constructor, before SetUp creates anything, so it holds only
    // objects that are not the test's own.
    SceneFixture() : m_baseline(ZUN::CRenderObject::GetLiveCount()) {}
    void SetUp() override { Start(); }
    void TearDown() override { Finish(); }
    // Table cases each get a fresh engine, targets, world and scene.
    void Restart()
    {
        // Finish also compares the live object count, so a leak is reported at the table case that
        // caused it and not just at the end of the test.
        Finish();
        Start();
    }
    // The order follows the dependencies: the targets need the engine, and the scene needs the
    // device, the thread manager, the targets and the world.
    void Start()
    {
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_targets = std::make_unique<PrivateRenderTargetManager>();
        RenderTargetSettings settings;
        ASSERT_TRUE(m_targets->Initialize(m_engine.get(), settings));
        m_world = MemNew<Base3dWorld>();
        // The fixture holds its own counted reference to the world, and likewise to the scene and
        // each section; Finish gives them back.
        ZUN::ObjectRef::AddRef(m_world);
        // This world is attached without a target manager. A test whose hook has to reach the
        // targets makes a second world that is given one.
        ASSERT_TRUE(m_world->AttachToEngine(m_engine.get(), nullptr));
        m_scene = MemNew<CDefaultWorldScene>();
        ZUN::ObjectRef::AddRef(m_scene);
        m_scene->SetName("Main");
        ASSERT_TRUE(m_scene->Initialize(&Device(), m_engine->GetThreadManager(), m_targets.get(), m_world, nullptr));
        Sync(); // the targets' first clear
    }
    void Finish()
    {
        for (DrawingSection* s : m_sections) {
            // ReleaseLinks has to come first, since the section may be gone once the fixture's
            // reference is released.
            s->ReleaseLinks();
                ZUN::ObjectRef::Release(s);
        }
        m_sections.clear();
        // The scene goes before the world it was initialised with, and both go while the engine
        // still exists.
        ZUN::ObjectRef::Release(m_scene);
        ZUN::ObjectRef::Release(m_world);
        m_engine.reset();
        m_targets.reset();
        // Checked after everything is torn down: a render object that a test created and did not
        // release raises the count above the baseline and fails here.
        EXPECT_EQ(m_baseline, ZUN::CRenderObject::GetLiveCount());
    }
    ZUN::CRenderDevice& Device() { return *m_engine->GetRenderDevice(); }
    // Runs one frame of the thread manager. Entries and entry flags handed to the scene are queued
    // and take effect here, so a test calls this between changing them and drawing.
    void Sync() { m_engine->GetThreadManager()->RunFrame(); }
    // The section stays owned by the fixture through m_sections, so a pointer from before Restart
    // must not be used after it.
    DrawingSection* Section(uint32_t classId = kSectionDefault)
    {
        auto* s = MemNew<DrawingSection>(classId);
        ZUN::ObjectRef::AddRef(s);
        // Both enable bits are set: 1 lets the section update and 2 lets it draw.
        s->SetEnableFlags(3);
        s->Initialize(&Device(), m_engine->GetThreadManager(), m_world);
        m_sections.push_back(s);
        return s;
    }
    // Adds entries (section, output colour, output depth, input colour, input depth) and
    // lets them arrive.
    struct E {
        DrawingSection* section;
        // The value 1 means no target, so {2, 2, 1, 1} writes colour and depth 2 and reads
        // nothing. These values are not the manager ids that GetTarget and Serial take.
        uint32_t out, outDepth, in, inDepth;
        uint32_t visibility = kSkipVisibility;
    };
    void Add(std::initializer_list<E> entries)
    {
        ZUN::CGrowableArray<SceneEntryDesc> descs;
        for (const E& e : entries)
            descs.EmplaceBack(e.section, e.visibility, SceneEntryTargets{e.out, e.outDepth, e.in, e.inDepth, 2, 0});
        // The call only queues the entries; without the Sync after it a following Render would
        // still find the old list.
        ASSERT_TRUE(m_scene->AddRenderSections(descs));
        Sync();
    }
    int Render()
    {
        // The event log starts again with each frame. The two-frame hook test relies on this when
        // it expects exactly one matching resolve in each pass.
        Device().BeginFrame();
        return m_scene->Render(&Device(), 0.0f, 1.0f / 60);
    }
    size_t Count(RenderEventKind kind) const
    {
        size_t n = 0;
        // The comparison yields 0 or 1, so the sum is the number of events of that kind in the
        // last frame.
        for (const ZUN::RenderEvent& e : m_engine->GetRenderDevice()->GetEvents()) n += e.kind == kind;
        return n;
    }
    // Events record their targets by serial and not by pointer, so an expected target is turned
    // into its serial before comparing.
    uint32_t Serial(uint32_t id) const { return m_targets->GetTarget(id)->GetSerial(); }

    int64_t m_baseline;
    std::unique_ptr<ZUN::CEngine> m_engine;
    std::unique_ptr<PrivateRenderTargetManager> m_targets;
    // World, scene and sections are counted by hand and have no smart pointer; Finish is the one
    // place that releases them.
    Base3dWorld* m_world = nullptr;
    CDefaultWorldScene* m_scene = nullptr;
    std::vector<DrawingSection*> m_sections;
};

TEST_F(SceneFixture, EntriesArriveAtTheSynchronisationAndDrawInOrder)
{
    DrawingSection* a = Section();
    DrawingSection* b = Section();
    ZUN::CGrowableArray<SceneEntryDesc> descs;
    descs.EmplaceBack(a, kSkipVisibility, SceneEntryTargets{2, 2, 1, 1, 2, 0});
    descs.EmplaceBack(b, kSkipVisibility, SceneEntryTargets{2, 2, 1, 1, 2, 0});
    ASSERT_TRUE(m_scene->AddRenderSections(descs));
    // Nothing has arrived yet: the list grows from 0 to 2 in the Sync below, not in
    // AddRenderSections.
    EXPECT_EQ(0u, m_scene->GetEntryCount());
    Sync();
    ASSERT_EQ(2u, m_scene->GetEntryCount());
    EXPECT_EQ(m_scene, a->GetScene());
    EXPECT_EQ(1, Render());
    EXPECT_EQ(1, a->renders);
    EXPECT_EQ(1, b->renders);
    // The scene binds its targets before it opens, so event 0 is a bind and event 1 the begin.
    // That bind and one inside the loop make the 2 counted below; the second entry adds none.
    EXPECT_EQ(RenderEventKind::kBind, Device().GetEvent(0).kind);
    EXPECT_EQ(RenderEventKind::kBeginScene, Device().GetEvent(1).kind);
    EXPECT_STREQ("Main", Device().GetEvent(1).name);
    EXPECT_EQ(RenderEventKind::kEndScene, Device().GetEvents().back().kind);
    // Both entries bind the same set: bound once in the loop.
    EXPECT_EQ(2u, Count(RenderEventKind::kBind));

    // The failure of the second entry becomes the scene's return value, while the first, which
    // comes before it, has still drawn for the second time.
    b->result = 0;
    EXPECT_EQ(0, Render());
    EXPECT_EQ(2, a->renders);
}

TEST_F(SceneFixture, FlagsGateUpdateAndRender)
{
    DrawingSection* a = Section();
    DrawingSection* b = Section();
    Add({{a, 2, 2, 1, 1}, {b, 2, 2, 1, 1}});
    // Entry 0 loses both bits and entry 1 keeps only the update bit, so one Update and one Render
    // should leave a single update and no draw.
    m_scene->SetEntryFlags(0, 0);
    m_scene->SetEntryFlags(1, 1);
    Sync();
    EXPECT_EQ(1, m_scene->Update(0, 0));
    Render();
    EXPECT_EQ(0, a->updates);
    EXPECT_EQ(1, b->updates);
    EXPECT_EQ(0, a->renders);
    EXPECT_EQ(0, b->renders);

    // Clearing the scene's own flags needs no Sync. Update and Render still return 1, but no entry
    // is reached: the update count stays at 1 and the frame logs no event.
    m_scene->SetFlags(0);
    EXPECT_EQ(1, m_scene->Update(0, 0));
    EXPECT_EQ(1, Render());
    EXPECT_EQ(1, b->updates);
    EXPECT_EQ(0u, Device().GetEventCount());
}

TEST_F(SceneFixture, SkipBeginSceneBindsNothingBeforeTheFirstEntry)
{
    DrawingSection* a = Section();
    Add({{a, 2, 2, 1, 1}});
    // With these options the begin and end events are gone, yet the entry still has to draw, which
    // the render count below confirms.
    m_scene->SetSceneOptions(true, true, false);
    Render();
    EXPECT_EQ(0u, Count(RenderEventKind::kBeginScene));
    EXPECT_EQ(0u, Count(RenderEventKind::kEndScene));
    ASSERT_FALSE(Device().GetEvents().empty());
    // The first bind is the entry's own, inside the loop.
    size_t firstBind = 0;
    while (Device().GetEvent(firstBind).kind != RenderEventKind::kBind) ++firstBind;
    EXPECT_EQ(1, a->renders);
    // Serial takes a manager id, so the 1 here is a real target, unlike the 1 in the entry above
    // that means none.
    EXPECT_EQ(Serial(1), Device().GetEvent(firstBind).targets[0]);
}

TEST_F(SceneFixture, PingPongEntriesLeaveThePictureInSceneColourZero)
{
    for (int n : {1, 2, 3}) {
        Restart();
        std::vector<DrawingSection*> sections;
        ZUN::CGrowableArray<SceneEntryDesc> descs;
        for (int i = 0; i < n; ++i) {
            sections.push_back(Section());
            // Each entry reads the colour it writes, so it has to draw into the other of the two
            // buffers. For the last one to end in buffer 0, three entries must go 0, 1, 0 and two
            // must go 1, 0.
            descs.EmplaceBack(sections.back(), kSkipVisibility, SceneEntryTargets{2, 2, 2, 1, 2, 0});
        }
        m_scene->AddRenderSections(descs);
        Sync();
        // The parity is set to 1 beforehand to show that Render picks the starting buffer from the
        // number of entries and not from what was left over.
        m_targets->SetSceneColorParity(1);
        Render();
        EXPECT_EQ(m_targets->GetTarget(kTargetSceneColor0), sections.back()->drawnInto) << n;
        // With a single entry there is no earlier one to compare, so the alternation is checked
        // only from two entries on.
        if (n > 1) EXPECT_NE(sections[n - 2]->drawnInto, sections.back()->drawnInto) << n;
    }
}

TEST_F(SceneFixture, SectionWithoutDepthWritesBindsOneColourTarget)
{
    DrawingSection* writes = Section();
    DrawingSection* keeps = Section();
    // Depth writing is switched off through the section's own render state list; the entry's
    // targets stay the same as those of the first section.
    keeps->GetRenderStates().PushBack({kRenderStateMisc, kRenderStateZWriteEnable, 0});
    // A later entry reads the picture of the depth, so the scene's draws write it.
    DrawingSection* reader = Section();
    // Without a drawn reader the picture would not be bound for anyone, and the two sections could
    // not be told apart.
    reader->readsPicture = true;
    Add({{writes, 2, 2, 1, 1}, {keeps, 2, 2, 1, 1}, {reader, 2, 1, 1, 2}});
    Render();
    // Two targets are the scene colour and the picture of the depth; the section that writes no
    // depth gets the colour alone.
    EXPECT_EQ(2u, writes->boundCount);
    EXPECT_EQ(m_targets->GetTarget(kTargetDepthAsColor), writes->GetTargets().colour[1]);
    EXPECT_EQ(1u, keeps->boundCount);
    EXPECT_EQ(nullptr, keeps->GetTargets().colour[1]);
}

TEST_F(SceneFixture, TheDepthPictureIsWrittenAndClearedOnlyInAFrameWhereADrawnEntryReadsIt)
{
    // The picture is written only if three things hold together: the reader asks for it, is drawn
    // (flag 2), and has an input depth other than 1. The last three rows each break one of them.
    struct Case {
        const char* name;
        bool readsPicture;
        uint32_t readerFlags; // the reader's enable flags (2: drawn)
        uint32_t readerInputDepth;
        bool written;
    } cases[] = {
        {"a drawn reader of the picture", true, 3, 2, true},
        {"a drawn reader of the picture, without multisampling", true, 3, 3, true},
        {"a drawn reader of the depth target alone", false, 3, 2, false},
        {"a reader of the picture not drawn", true, 1, 2, false},
        {"a reader of the picture that reads no depth", true, 3, 1, false},
    };
    for (const Case& c : cases) {
        Restart();
        DrawingSection* writes = Section();
        DrawingSection* reader = Section();
        reader->readsPicture = c.readsPicture;
        Add({{writes, 2, 2, 1, 1}, {reader, 2, 1, 1, c.readerInputDepth}});
        // The flags are set on the section itself and not on its scene entry, so they count at
        // once and no Sync follows.
        reader->SetEnableFlags(c.readerFlags);
        // Asks for a clear in the frame under test, so that the log can show whether the picture
        // was cleared along with the other targets.
        m_targets->RequestClearOnNextBind();
        Render();
        ZUN::ITexture* picture = m_targets->GetTarget(kTargetDepthAsColor);
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(c.written ? 2u : 1u, writes->boundCount) << c.name;
        EXPECT_EQ(c.written ? picture : nullptr, writes->GetTargets().colour[1]) << c.name;
        // The picture is bound (for its clear, then as the second target) only when written.
        size_t pictureBinds = 0, pictureClears = 0;
        const std::vector<ZUN::RenderEvent>& log = Device().GetEvents();
        for (size_t i = 0; i < log.size(); ++i) {
            if (log[i].kind != RenderEventKind::kBind) continue;
            bool names = false;
            // Only the first four recorded targets are looked at, however many the bind counted.
            for (uint32_t k = 0; k < log[i].count && k < 4; ++k) names |= log[i].targets[k] == picture->GetSerial();
            pictureBinds += names;
            // A clear is credited to the picture only when it directly follows a bind that names
            // it.
            if (names && i + 1 < log.size() && log[i + 1].kind == RenderEventKind::kClear) ++pictureClears;
        }
        EXPECT_EQ(c.written ? 1u : 0u, pictureClears) << c.name;
        EXPECT_EQ(c.written, pictureBinds > 0) << c.name;
        // A reader that was not drawn recorded no input depth, and one whose input is 1 has none
        // to compare, so both are left out.
        if (c.readerFlags & 2 && c.readerInputDepth != 1) {
            // A reader is given the picture while it is written, else the depth target itself.
            const uint32_t depth = c.readerInputDepth == 3 ? kTargetSceneDepthNoAA : kTargetSceneDepth;
            // Input depth 3 changes only what the reader is handed; the writer above is still
            // expected to fill kTargetDepthAsColor.
            const uint32_t pictureId = c.readerInputDepth == 3 ? kTargetDepthAsColorNoAA : kTargetDepthAsColor;
            EXPECT_EQ(m_targets->GetTarget(c.written ? pictureId : depth), reader->inputDepth) << c.name;
        }
    }
}

TEST_F(SceneFixture, FinalCopyTable)
{
    struct Entry {
        uint32_t classId;
        SceneEntryTargets targets;
        uint32_t flags;
    };
    // Writes colour 2 while reading 3, so no ping-pong takes place and the picture is left in
    // buffer 1. Most cases start from this, as it is what makes a copy necessary.
    const Entry intoBufferOne{kSectionDefault, {2, 2, 3, 1, 2, 0}, 3};
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        uint32_t copiedTo; // manager id, 0: no copy
        uint32_t finished; // manager id of the target left holding the finished picture
    } cases[] = {
        {"output 2 left in buffer 1 is copied to buffer 0", {intoBufferOne}, kTargetSceneColor0, kTargetSceneColor0},
        {"output 3 is copied to the no-AA buffer 0", {{kSectionDefault, {3, 2, 2, 1, 2, 0}, 3}}, kTargetSceneColorNoAA0,
         kTargetSceneColorNoAA0},
        {"an undrawn last entry writing 18 has the display take the copy",
         {intoBufferOne, {kSectionDefault, {18, 1, 1, 1, 2, 0}, 0}}, kTargetDisplay, kTargetDisplay},
        {"a trailing NoFlag section defers to the entry before",
         {intoBufferOne, {kSectionNoFlag, {1, 1, 1, 1, 2, 0}, 3}}, kTargetSceneColor0, kTargetSceneColor0},
        {"a single NoFlag entry copies nothing", {{kSectionNoFlag, {2, 2, 3, 1, 2, 0}, 3}}, 0, kTargetSceneColor1},
        {"a ping-pong entry ends in buffer 0: nothing to copy", {{kSectionDefault, {2, 2, 2, 1, 2, 0}, 3}}, 0,
         kTargetSceneColor0},
        {"other outputs copy nothing", {intoBufferOne, {kSectionDefault, {13, 1, 1, 1, 2, 0}, 3}}, 0, kTargetSceneColor1},
    };
    bool first = true;
    for (const Case& c : cases) {
        // The first case uses the scene that SetUp made; each later one starts from a fresh set.
        if (!first) Restart();
        first = false;
        ZUN::CGrowableArray<SceneEntryDesc> descs;
        for (const Entry& e : c.entries) descs.EmplaceBack(Section(e.classId), kSkipVisibility, e.targets);
        m_scene->AddRenderSections(descs);
        // The flags are sent before the entries have arrived. They address entries by position,
        // and the one Sync below applies both.
        for (size_t i = 0; i < c.entries.size(); ++i) m_scene->SetEntryFlags(uint32_t(i), c.entries[i].flags);
        Sync();
        Render();
        // The sections issue no draw calls, so a draw in the log is the scene's own final copy,
        // and there may be at most one.
        size_t draws = 0;
        uint32_t copiedTo = 0;
        for (const ZUN::RenderEvent& e : Device().GetEvents())
            if (e.kind == RenderEventKind::kDraw) {
                ++draws;
                copiedTo = e.targets[0];
            }
        EXPECT_EQ(c.copiedTo ? 1u : 0u, draws) << c.what;
        // Makes sure the expected target exists, since otherwise the next line could pass by
        // comparing null with null.
        ASSERT_NE(nullptr, m_targets->GetTarget(c.finished)) << c.what;
        // The finished picture is told even when nothing is copied: a single NoFlag entry leaves
        // it in buffer 1, where it was drawn.
        EXPECT_EQ(m_targets->GetTarget(c.finished), m_scene->GetFinishedPicture()) << c.what;
        if (c.copiedTo) {
            EXPECT_EQ(Serial(c.copiedTo), copiedTo) << c.what;
            // Counted from the end: the last event closes the scene, so count - 2 is the one just
            // before it.
            EXPECT_EQ(0x10002u, Device().GetEvents()[Device().GetEventCount() - 2].flags) << c.what;
        }
    }
}

// Each frame tells its own finished picture: a frame drawing nothing into a scene colour
// leaves none, and a frame drawing again has it back.
TEST_F(SceneFixture, TheFinishedPictureIsTheLastFramesOwn)
{
    Add({{Section(), 2, 2, 1, 1}});
    Render();
    EXPECT_EQ(m_targets->GetTarget(kTargetSceneColor0), m_scene->GetFinishedPicture());
    // The entry stays in the list and is merely not drawn, so restoring its flags later is enough
    // to bring the picture back.
    m_scene->SetEntryFlags(0, 0);
    Sync();
    Render();
    EXPECT_EQ(nullptr, m_scene->GetFinishedPicture());
    m_scene->SetEntryFlags(0, 3);
    Sync();
    Render();
    EXPECT_EQ(m_targets->GetTarget(kTargetSceneColor0), m_scene->GetFinishedPicture());
}

TEST_F(SceneFixture, AutoResolveMarksTheLastEntryOfEachReadRun)
{
    struct Case {
        const char* what;
        std::vector<SceneEntryTargets> entries;
        // One expected mask per entry, in entry order: 31 where the run is resolved and 0 where it
        // goes on or is dropped. In the third case entry 1 reads the 13 that entry 0 wrote, so
        // both get 31; in the fourth nothing reads 13 and entry 0 stays at 0.
        std::vector<uint32_t> masks;
    } cases[] = {
        {"one run", {{2, 2, 1, 1, 2, 0}, {2, 2, 1, 1, 2, 0}}, {0, 31}},
        {"a NULL entry continues the run", {{2, 2, 1, 1, 2, 0}, {1, 1, 1, 1, 2, 0}, {2, 2, 1, 1, 2, 0}}, {0, 0, 31}},
        {"a reader ends the run and resolves it", {{13, 1, 1, 1, 2, 0}, {2, 2, 13, 1, 2, 0}}, {31, 31}},
        {"an unread run is not resolved before the next", {{13, 4, 1, 1, 2, 0}, {2, 2, 1, 1, 2, 0}}, {0, 31}},
        {"a run without depth counts a later entry without input depth as its reader",
         {{13, 1, 1, 1, 2, 0}, {2, 2, 1, 1, 2, 0}}, {31, 31}},
        {"a run without depth adopts the next depth", {{2, 1, 1, 1, 2, 0}, {2, 2, 1, 1, 2, 0}}, {0, 31}},
    };
    bool first = true;
    for (const Case& c : cases) {
        if (!first) Restart();
        first = false;
        // The third option turns auto-resolve on. It belongs to the scene, so it has to be set
        // again after each Restart.
        m_scene->SetSceneOptions(false, false, true);
        ZUN::CGrowableArray<SceneEntryDesc> descs;
        for (const SceneEntryTargets& t : c.entries) descs.EmplaceBack(Section(), kSkipVisibility, t);
        m_scene->AddRenderSections(descs);
        Sync();
        Render();
        for (size_t i = 0; i < c.masks.size(); ++i)
            EXPECT_EQ(c.masks[i], m_scene->GetEntry(i)->targets.ResolveMask) << c.what << " entry " << i;
    }
}

TEST_F(SceneFixture, ResetFlagIsTrueForExactlyOneFrame)
{
    DrawingSection* a = Section();
    Add({{a, 2, 2, 1, 1}});
    m_scene->RequestReset();
    // The request alone changes nothing. The first Sync raises the flag and the second lowers it,
    // so the section sees false, true, false.
    EXPECT_FALSE(a->GetResetFlag());
    Sync();
    EXPECT_TRUE(a->GetResetFlag());
    Sync();
    EXPECT_FALSE(a->GetResetFlag());
}

TEST_F(SceneFixture, RootObjectTestsEachHierarchyOnce)
{
    DrawingSection* each = Section();
    DrawingSection* roots = Section();
    DrawingSection* empty = Section();
    // Makes a box two units wide whose only difference is its distance along z. The caller owns
    // one reference to it.
    auto make = [](float z) {
        auto* o = new ZUN::CObject3d();
        ZUN::ObjectRef::AddRef(o);
        o->SetBoundingBox({{-1, -1, -1}, {1, 1, 1}});
        ZUN::GMatrix m;
        D3DXMatrixTranslation(&m, 0, 0, z);
        o->SetLocalMatrix(m);
        return o;
    };
    ZUN::CObject3d* root = make(10);
    // The -20 is relative to the parent at 10, so the child ends at -10, behind the camera, while
    // its root is in front.
    ZUN::CObject3d* child = make(-20);
    ZUN::CObject3d* behind = make(-10);
    root->AddChild(child);
    for (ZUN::CObject3d* o : {root, child, behind}) {
        each->TryAddObject(o);
        roots->TryAddObject(o);
    }
    // The sections hold their objects before they are added. The third one stays empty to cover an
    // entry with nothing to test.
    Add({{each, 2, 2, 1, 1, kEachObject}, {roots, 2, 2, 1, 1, kRootObject}, {empty, 2, 2, 1, 1, kRootObject}});
    auto* camera = new ZUN::CCamera();
    m_scene->SetCamera(camera);
    Sync();
    // The first entry tests three objects and the second tests two roots. Unshared that would make
    // five records; shared, the same root and the same lone object are counted once, which leaves
    // three.
    Render();
    // One record per tested object, shared by the entries: root, child and behind.
    EXPECT_EQ(3u, m_scene->GetVisibilityRecordCount());
    ASSERT_NE(nullptr, each->lastVisibility);
    // The flags follow the order in which the objects were added to the section: root, child,
    // behind.
    EXPECT_EQ(1u, each->lastVisibility[0]);
    EXPECT_EQ(0u, each->lastVisibility[1]); // the child lies behind the camera
    EXPECT_EQ(0u, each->lastVisibility[2]);
    ASSERT_NE(nullptr, roots->lastVisibility);
    EXPECT_EQ(1u, roots->lastVisibility[0]);
    EXPECT_EQ(1u, roots->lastVisibility[1]); // tested through its root
    EXPECT_EQ(0u, roots->lastVisibility[2]);
    EXPECT_EQ(0u, m_scene->GetEntry(2)->visibleFlags.Count());
    // Adding entries later rebuilds the list instead of keeping pointers into old arrays.
    Add({{Section(), 2, 2, 1, 1, kEachObject}});
    EXPECT_TRUE(m_scene->IsVisibilityDirty());
    // The sections and the visibility list let go of the objects before the test gives up its own
    // references, so that the live count returns to the baseline.
    each->RemoveAllObjects();
    roots->RemoveAllObjects();
    m_scene->ClearVisibilityList();
    for (ZUN::CObject3d* o : {root, child, behind}) ZUN::ObjectRef::Release(o);
}

TEST_F(SceneFixture, LastBeforeAfterFXResolvesRightAfterItsEntry)
{
    DrawingSection* a = Section();
    DrawingSection* b = Section();
    IRenderFunction* last = CreateRenderFunction(ZUN::Hash32("LastBeforeAfterFX"), m_world, a, "LastBeforeAfterFX");
    ASSERT_NE(nullptr, last);
    ZUN::ObjectRef::AddRef(last);
    EXPECT_EQ("LastBeforeAfterFX", last->GetName());
    EXPECT_EQ(a, last->GetOwnerSection());
    ZUN::CGrowableArray<SceneEntryDesc> descs;
    // The hook is the last argument of the first entry only; the second entry has none and serves
    // to mark where the hook's work must be over.
    descs.EmplaceBack(a, kSkipVisibility, SceneEntryTargets{2, 2, 1, 1, 2, 0}, nullptr, last);
    descs.EmplaceBack(b, kSkipVisibility, SceneEntryTargets{2, 2, 1, 1, 2, 0});
    ASSERT_TRUE(m_scene->AddRenderSections(descs));
    Sync();
    // From here on the scene's entry keeps the hook alive; both frames below still run it.
    ZUN::ObjectRef::Release(last);
    // Two frames show that the hook resolves once in each frame and not just the first time.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(1, Render());
        std::vector<size_t> at;
        for (size_t i = 0; i < Device().GetEventCount(); ++i) {
            const ZUN::RenderEvent& e = Device().GetEvent(i);
            // The flags pick out the hook's resolve from others that the frame may log.
            if (e.kind == RenderEventKind::kResolve && e.flags == 0x10007u) at.push_back(i);
        }
        ASSERT_EQ(1u, at.size()) << frame;
        // Section a logs nothing itself, so its count is the first index after its turn began. If
        // a saw 4 events, the resolve is at index 4 or later, and b must have seen at least one
        // more than that index.
        EXPECT_GE(at[0], a->eventsAtRender) << frame;
        EXPECT_LT(at[0], b->eventsAtRender) << frame;
    }
}

TEST_F(SceneFixture, RenderHooksByNameUnnamedAndUnregistered)
{
    // Created from the class id alone, with no world, owner or name, so the name falls back to a
    // fixed text.
    IRenderFunction* unnamed = CreateRenderFunction(kRenderFunctionLastBeforeAfterFX);
    ASSERT_NE(nullptr, unnamed);
    ZUN::ObjectRef::AddRef(unnamed);
    EXPECT_EQ("<unnamed>", unnamed->GetName());
    EXPECT_EQ(kRenderFunctionLastBeforeAfterFX, unnamed->GetClassId());
    ZUN::ObjectRef::Release(unnamed);
    // An id that no class is registered for gives null, which callers have to expect.
    EXPECT_EQ(nullptr, CreateRenderFunction(ZUN::Hash32("NoSuchHook"), m_world, nullptr, "NoSuchHook"));
    // A scene whose hook names match no class draws as it would without them.
    DrawingSection* a = Section();
    m_scene->SetRenderFunctions(m_world, "NoSuchHook", "NoSuchHookEither");
    Add({{a, 2, 2, 1, 1}});
    EXPECT_EQ(1, Render());
    EXPECT_EQ(1, a->renders);
}

TEST_F(SceneFixture, InvalidateAllTextureBlitsLetsEachDepthCopyBeMadeAgain)
{
    // The hook reaches the targets through the world it is created with, and the fixture's world
    // has none, so this test attaches its own world to them.
    auto* world = MemNew<Base3dWorld>();
    ZUN::ObjectRef::AddRef(world);
    ASSERT_TRUE(world->AttachToEngine(m_engine.get(), m_targets.get()));
    IRenderFunction* invalidate = CreateRenderFunction(ZUN::Hash32("InvalidateAllTextureBlits"), world);
    ASSERT_NE(nullptr, invalidate);
    ZUN::ObjectRef::AddRef(invalidate);
    ZUN::CRenderDeviceTargetContext context(&Device());
    // The first request makes the copy and returns true; the second finds it made and returns
    // false. After the hook has run, the same request returns true again.
    EXPECT_TRUE(m_targets->BlitDepthOnce(2, &context));
    EXPECT_FALSE(m_targets->BlitDepthOnce(2, &context));
    // The hook is called directly, without a scene or a camera, so its effect is seen apart from
    // the draw loop.
    EXPECT_EQ(1, invalidate->Render(&Device(), nullptr, 0.0f, 0.0f));
    EXPECT_TRUE(m_targets->BlitDepthOnce(2, &context));
    // The hook is released before the world it was created with.
    ZUN::ObjectRef::Release(invalidate);
    ZUN::ObjectRef::Release(world);
}
