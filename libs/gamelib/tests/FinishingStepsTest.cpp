// The race construction's last two steps: the phantoms' name labels take the name-texture
// pool's textures slot by slot (nothing without phantoms or when the pool is not a world),
// and the final step removes an unusable wiper module, collects the released files and
// completes the race's graphics, with or without a local human.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/gclib/GraphicModuleInterface.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/FinalStep.h"
#include "libs/gamelib/RaceData.h"
#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/gamelib/WriteDriverNameStep.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldManager.h"

using namespace ResourceManagement;

namespace {

// A label whose slots remember the texture each was given.
class FinishingLabel : public GCLib::GraphicComponentInterface {
public:
    // Slots start out null, so a slot the step never touched can be told apart from one it filled.
    explicit FinishingLabel(size_t slots) : given(slots, nullptr) {}
    size_t GetTextureSlotCount() const override { return given.size(); }
    bool SetSlotTexture(size_t slot, ZUN::ITexture* texture) override
    {
        // A slot past the end is refused and nothing is stored, so `given` keeps the size it was
        // built with.
        if (slot >= given.size()) return false;
        given[slot] = texture;
        return true;
    }
    std::vector<ZUN::ITexture*> given;
};

// Fixture for the name step: a resource manager that knows the two resource types involved,
// settings with three participants, and race data pointing at both. The labels and the pool belong
// to the fixture and stay valid until TearDown, so a test may compare their textures after the
// step has run.
class DriverNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_options = GetXmlManager()->GetOptions();
        // The type list below is written as XML text, so text parsing is switched on. The options
        // sit in the shared XML manager, which is why the old value is kept and put back in
        // TearDown.
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        // The counter gives each test of the process its own folder (names-1, names-2, ...), so
        // one test's files never meet another's.
        const std::string root = QelTest::TempFolder() + "names-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(root);
        // The root has to be set before Initialize, which is given the bare name Types.xml.
        ZUN::SetInstallRoot(root.c_str());
        std::ofstream(root + "Types.xml") << "<Resources><Resource Type=\"DriverName\"/>"
                                             "<Resource Type=\"DriverNameTexturePool\"/></Resources>";
        graphics.Initialize("Types.xml", nullptr);
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
        data.m_pGraphics = &graphics;
        data.m_pSettings = &settings;
        settings.ShowDriverName = true;
        // The phantoms are the participants beyond NumVehicles: with three here, NumVehicles 1
        // leaves two phantoms and NumVehicles 3 leaves none.
        for (int i = 0; i < 3; ++i) settings.AddParticipant();
    }
    void TearDown() override
    {
        data.m_pSettings = nullptr;
        for (FinishingLabel* l : m_labels) delete l;
        // Gives back the reference AddPool took. The pointer is null when the pool was a plain
        // composite.
        if (m_pool) ZUN::ObjectRef::Release(m_pool);
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // FinishingLabel `index` with `slots` texture slots.
    FinishingLabel* AddLabel(unsigned index, size_t slots)
    {
        // Stored before anything else can fail, so TearDown deletes the label even if its
        // registration does not succeed.
        m_labels.push_back(new FinishingLabel(slots));
        // The index is part of the id, which keeps several labels of the same type apart. The
        // tests number their labels from 1.
        const ZUN::CObjectId id = graphics.MakeResourceId(Names::kDriverName, nullptr, index);
        GraphicComponentResource r({id, -1}, &graphics.GetResourcesManager());
        graphics.BeginGraphicComponent(r, id, Names::kDriverName, nullptr);
        r.SetObject(m_labels.back());
        // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which a function
        // returning a pointer cannot do.
        EXPECT_NE(graphics.RegisterGraphicComponent(r), nullptr);
        return m_labels.back();
    }
    // The pool under its alias: a world of `textures` textures, or a plain composite.
    void AddPool(size_t textures, bool world = true)
    {
        const ZUN::CObjectId id = graphics.MakeResourceId(Names::kDriverNameTexturePool, nullptr, 0);
        // The composite carries the same alias as the real pool, so a lookup by alias finds a
        // resource that holds no world. m_pool stays null on this path, so PoolTexture must not be
        // called after it.
        if (!world) {
            ResourceComposite r({id, -1}, &graphics.GetResourcesManager());
            graphics.BeginComposite(r, id, Names::kDriverNameTexturePool, nullptr);
            r.SetAlias({QEL_WriteDriverNameStep::kPoolAlias, -1});
            ASSERT_NE(graphics.RegisterComposite(r), nullptr);
            return;
        }
        m_pool = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
        // The fixture's own reference, which keeps the world and its textures alive for
        // PoolTexture whatever the resource manager does with its entry.
        ZUN::ObjectRef::AddRef(m_pool);
        for (size_t i = 0; i < textures; ++i) {
            ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
            m_pool->GetTextureManager().Add(t);
            ZUN::ObjectRef::Release(t);
        }
        WorldResource r({id, -1}, &graphics.GetResourcesManager());
        graphics.BeginWorld(r, id, Names::kDriverNameTexturePool, nullptr);
        r.SetAlias({QEL_WriteDriverNameStep::kPoolAlias, -1});
        r.SetObject(m_pool);
        ASSERT_NE(graphics.RegisterWorld(r), nullptr);
    }
    // Needs an earlier AddPool with a world. Index i is the i-th texture added.
    ZUN::ITexture* PoolTexture(size_t i) { return m_pool->GetTextureManager().GetAt(i); }

    QEL_GraphicResourceManager graphics;
    CAbsRaceSettings settings;
    RaceConstruction::RaceData data;
    QEL_WriteDriverNameStep step;

private:
    static inline int s_count = 0;
    uint32_t m_options = 0;
    std::vector<FinishingLabel*> m_labels;
    ZUN::CWorld* m_pool = nullptr;
};

} // namespace

// Each label starts again at the pool's texture 0 instead of going on where the previous label
// stopped, so both phantoms share the first two textures.
TEST_F(DriverNames, EachPhantomLabelTakesThePoolTexturesSlotBySlot)
{
    settings.NumVehicles = 1; // two phantoms
    AddPool(3);
    FinishingLabel* first = AddLabel(1, 2);
    FinishingLabel* second = AddLabel(2, 3);
    // With 3 participants and 1 vehicle there are two phantoms, so this third label is registered
    // and has a free slot but must stay untouched.
    FinishingLabel* beyond = AddLabel(3, 1);
    EXPECT_TRUE(step.Run(&data));
    EXPECT_EQ(first->given, (std::vector<ZUN::ITexture*>{PoolTexture(0), PoolTexture(1)}));
    EXPECT_EQ(second->given, (std::vector<ZUN::ITexture*>{PoolTexture(0), PoolTexture(1), PoolTexture(2)}));
    EXPECT_EQ(beyond->given[0], nullptr) << "only as many labels as phantoms";
    // Two slots of the first label plus three of the second.
    EXPECT_EQ(step.GetWrittenSlotCount(), 5);
}

// One reason for the step to do nothing; `what` puts that reason in words.
struct SkipCase {
    const char* what;
    int numVehicles;
    bool show;
    bool worldPool;
};

class DriverNamesSkipped : public DriverNames, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(DriverNamesSkipped, NoLabelTakesATexture)
{
    const SkipCase& c = GetParam();
    settings.NumVehicles = c.numVehicles;
    settings.ShowDriverName = c.show;
    AddPool(2, c.worldPool);
    // Label 1 with two slots and a pool of two would be filled under normal conditions, so the
    // case's own setting is what keeps the slots null.
    FinishingLabel* label = AddLabel(1, 2);
    // Having nothing to write is still a success, so the construction sequence goes on.
    EXPECT_TRUE(step.Run(&data));
    EXPECT_EQ(label->given, (std::vector<ZUN::ITexture*>{nullptr, nullptr}));
    EXPECT_EQ(step.GetWrittenSlotCount(), 0);
}

// Each case breaks one condition only: 3 participants less 3 vehicles leave no phantom, while the
// other two cases keep two phantoms and fail on the switch or on the pool.
INSTANTIATE_TEST_SUITE_P(Cases, DriverNamesSkipped,
                         ::testing::Values(SkipCase{"no phantoms", 3, true, true},
                                           SkipCase{"names not shown", 1, false, true},
                                           SkipCase{"a pool of another kind", 1, true, false}));

namespace {

// A module with a fixed class id and a fixed readiness, the two things these tests vary.
class Module : public GraphicModule::IGraphicModule {
public:
    Module(uint64_t id, bool ready) : m_id(id), m_bReady(ready) {}
    bool IsReady() const override { return m_bReady; }
    uint64_t GetClassId() const override { return m_id; }
    void Update(float, float) override {}

private:
    uint64_t m_id;
    bool m_bReady;
};

// The race graphics as the final step meets them: a module list and the completion word.
class FinishingGraphics : public RaceConstruction::RaceGraphics {
public:
    // The list owns its modules: DeleteModule frees the one it takes out, and the destructor frees
    // those that remain.
    ~FinishingGraphics() override
    {
        for (GraphicModule::IGraphicModule* m : modules) delete m;
    }
    GraphicModule::IGraphicModule* FindModule(uint64_t classId) override
    {
        for (GraphicModule::IGraphicModule* m : modules)
            if (m->GetClassId() == classId) return m;
        return nullptr;
    }
    bool DeleteModule(uint64_t classId) override
    {
        for (auto it = modules.begin(); it != modules.end(); ++it)
            if ((*it)->GetClassId() == classId) {
                delete *it;
                // Erasing invalidates the iterator, so the loop has to be left at once. Only the
                // first module of the class goes.
                modules.erase(it);
                return true;
            }
        return false;
    }
    void CompleteConstruction() override { ++completions; }
    std::vector<GraphicModule::IGraphicModule*> modules;
    int completions = 0;
};

constexpr uint64_t kOtherModule = ZUN::Hash64("GraphicModule::LodSelectionModule");

} // namespace

TEST(FinalStep, AnUnusableWiperLeavesTheListWithoutAHumanAndTheGraphicsAreCompleted)
{
    for (const bool ready : {false, true}) {
        FinishingGraphics graphics;
        // The other module is not ready in either round, so its survival shows that the step picks
        // by class and not by readiness alone. An unready wiper leaves one module, a ready one
        // leaves two.
        graphics.modules = {new Module(kOtherModule, false), new Module(QEL_FinalStep::kWiperModuleClassId, ready)};
        RaceConstruction::RaceData data;
        data.m_pRaceGraphics = &graphics;
        QEL_FinalStep step;
        EXPECT_EQ(step.GetKind(), WorkSequence::SequenceStep::kFirstHook);
        EXPECT_TRUE(step.Run(&data));
        EXPECT_EQ(step.GetWindscreenVehicle(), nullptr) << "no race, no human";
        // ASSERT, because the next line reads the first element.
        ASSERT_EQ(graphics.modules.size(), ready ? 2u : 1u) << ready;
        EXPECT_EQ(graphics.modules[0]->GetClassId(), kOtherModule) << "an unusable module of another class stays";
        EXPECT_EQ(graphics.completions, 1);
    }
}

TEST(FinalStep, TheCollectionPassEmptiesTheReleasedFiles)
{
    // Hands out an empty world for whatever path is asked, so the test needs no archive on disk.
    class Loader : public ResourcesManager::FileLoader {
    public:
        ZUN::CWorld* LoadWorldArchive(const char*, bool, std::string*) override
        {
            ZUN::CWorld* w = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
            ZUN::ObjectRef::AddRef(w);
            return w;
        }
    } loader;
    QEL_GraphicResourceManager graphics;
    ResourcesManager& files = graphics.GetResourcesManager();
    ASSERT_TRUE(files.Initialize(nullptr, 16));
    files.SetFileLoader(&loader);
    const ResourcesManager::FileHandle handle = files.LoadFile({ZUN::CObjectId("ScnFile0"), "Data\\Car.bin", false, false});
    ASSERT_FALSE(handle.IsInvalid());
    // The world is still held while its file is removed. Once that hold is released the file
    // counts as released, and the count of 1 is checked first because a later 0 would otherwise
    // prove nothing.
    ZUN::CWorld* held = files.AcquireFileWorld(handle);
    files.RemoveFile(handle);
    ZUN::ObjectRef::Release(held);
    ASSERT_EQ(files.GetReleasedCount(), 1u);

    RaceConstruction::RaceData data;
    // Only the resource manager is set. The race graphics stay unset, and the step must still
    // reach its collection pass.
    data.m_pGraphics = &graphics;
    QEL_FinalStep step;
    EXPECT_TRUE(step.Run(&data)) << "no race graphics: the rest is done all the same";
    EXPECT_EQ(files.GetReleasedCount(), 0u);
    files.SetFileLoader(nullptr);
}

TEST(WriteDriverNameStep, RunsAtTheSecondHook)
{
    QEL_WriteDriverNameStep step;
    EXPECT_EQ(step.GetKind(), WorkSequence::SequenceStep::kSecondHook);
    // Without race data there is nothing to label, which also counts as success.
    EXPECT_TRUE(step.Run(nullptr));
}
