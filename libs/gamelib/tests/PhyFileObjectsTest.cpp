// The track's physics description: its entries read whole and checked, the objects it names
// registered with their spline samples, the others the default way, and a description that
// does not fit the world replaced by the default registration with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/PhyFileObjects.h"
#include "libs/genericlib/Registry.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Object.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/LODModel3d.h"
#include "platform/render/Object3d.h"

namespace {

// Each test runs in a temp folder of its own, set as the install root, so the bare names given to
// Write and to the readers meet in one place. The world is new for each test. TearDown undoes the
// process-wide changes: XML options and install root.
class PhyFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_options = GetXmlManager()->GetOptions();
        // The parsing option is added to the options already set, and the saved value goes back in
        // TearDown, so later tests in the same process see the manager as it was.
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        // The counter grows with each SetUp, so two tests of one run do not share a folder and a
        // Track.phy left by one cannot be read by the next.
        m_root = QelTest::TempFolder() + "phy-file-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(m_root);
        ZUN::SetInstallRoot(m_root.c_str());
        world = static_cast<ZUN::CGameWorld*>(
            ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
        ASSERT_NE(world, nullptr);
        // The fixture takes its own reference here, and TearDown gives it back with Release. The
        // two calls must stay paired.
        ZUN::ObjectRef::AddRef(world);
        // 0: a plain marked object, 1 and 2: level-of-detail models (2 unmarked), 3: an
        // instanced model without instances, 4: an unmarked plain object.
        objects = {new ZUN::CObject3d(), new ZUN::CLODModel3d(), new ZUN::CLODModel3d(),
                   new ZUN::CInstancingLODModel3d(), new ZUN::CObject3d()};
        // Only objects 0 and 1 carry the mark, so the default registration alone gives two
        // records. Several counts below rest on this.
        objects[0]->SetProperty("CollidableObject", ZUN::GVariant::FromText("A"));
        objects[1]->SetProperty("CollidableObject", ZUN::GVariant::FromText("B"));
        // The order of adding matters: a file's "index" counts the world's objects, and the tests
        // take index n to be objects[n].
        for (ZUN::CObject3d* o : objects) world->GetObjectManager().Add(o);
    }
    void TearDown() override
    {
        if (world) {
            // The records point at objects the world holds, so they are dropped while the world
            // still stands and the release comes after.
            world->GetCollidableObjects().Clear();
            ZUN::ObjectRef::Release(world);
        }
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_root + name) << text; }
    // The spline sample of the object's record; -2 when it has none.
    int32_t HintOf(const ZUN::CObject3d* object)
    {
        // A linear search by object address. A result of -1 means a record without a sample, so -2
        // is used for no record at all and the two cases stay apart.
        CDeformableCollidableObj3dManager& records = world->GetCollidableObjects();
        for (size_t i = 0; i < records.GetCount(); ++i)
            if (records.GetAt(i)->GetObject() == object) return records.GetAt(i)->GetSplineHint();
        return -2;
    }

    ZUN::CGameWorld* world = nullptr;
    std::vector<ZUN::CObject3d*> objects; // held by the world

private:
    static inline int s_count = 0;
    std::string m_root;
    uint32_t m_options = 0;
};

} // namespace

TEST_F(PhyFile, EntriesAreReadWholeAndAFaultyOneRefusesTheFile)
{
    // The note element stands between the two objects to show that it neither becomes an entry nor
    // ends the reading. The second object gives the index alone, so its other values must come
    // from the defaults.
    Write("Good.xml", "<Physics><object index=\"2\" instance=\"0\" sample=\"17\" triangle=\"40\"/>"
                      "<note/><object index=\"0\"/></Physics>");
    std::vector<PhyFileObject> entries;
    std::string why;
    ASSERT_TRUE(ReadPhyFileObjects("Good.xml", entries, &why)) << why;
    ASSERT_EQ(entries.size(), 2u) << "other elements are not entries";
    EXPECT_EQ(entries[0].index, 2);
    EXPECT_EQ(entries[0].sample, 17);
    EXPECT_EQ(entries[0].triangle, 40);
    EXPECT_EQ(entries[1].instance, 0);
    EXPECT_EQ(entries[1].sample, -1) << "no sample: none";

    // Each row breaks one attribute: a missing index, a negative one, trailing letters, an
    // instance below 0, a sample below -1, a triangle of 2^32, which 32 bits cannot hold, and an
    // empty text, which is not taken as absent.
    const struct {
        const char* object;
        const char* reason;
    } refused[] = {
        {"<object sample=\"3\"/>", "has no \"index\""},
        {"<object index=\"-1\"/>", "\"index\" is \"-1\""},
        {"<object index=\"2x\"/>", "\"index\" is \"2x\""},
        {"<object index=\"1\" instance=\"-3\"/>", "\"instance\""},
        {"<object index=\"1\" sample=\"-2\"/>", "\"sample\""},
        {"<object index=\"1\" triangle=\"4294967296\"/>", "\"triangle\""},
        {"<object index=\"1\" sample=\"\"/>", "\"sample\""},
    };
    for (const auto& c : refused) {
        // A good object comes first, so the faulty one is number 1 counted from 0. That is the
        // number looked for in the reason.
        Write("Bad.xml", std::string("<Physics><object index=\"0\"/>") + c.object + "</Physics>");
        // The list starts with one entry, so finding it empty afterwards proves that the reader
        // cleared it and did not just leave it alone.
        entries.assign(1, PhyFileObject{});
        why.clear();
        EXPECT_FALSE(ReadPhyFileObjects("Bad.xml", entries, &why)) << c.object;
        EXPECT_TRUE(entries.empty()) << "nothing of a refused file is used: " << c.object;
        EXPECT_NE(why.find("Bad.xml: object 1 "), std::string::npos) << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.object << ": " << why;
    }
    EXPECT_FALSE(ReadPhyFileObjects("Missing.xml", entries, &why));
    EXPECT_NE(why.find("Missing.xml"), std::string::npos) << why;
}

TEST_F(PhyFile, NamedObjectsTakeTheirSamplesAndTheOthersAreRegisteredTheDefaultWay)
{
    // Three kinds of named object: 1 is a marked model, 2 an unmarked model and 4 a plain object,
    // which cannot be registered even when named. Naming it does not fail the load.
    Write("Track.phy", "<Physics><object index=\"1\" sample=\"12\"/><object index=\"2\" sample=\"30\"/>"
                       "<object index=\"4\" sample=\"9\"/></Physics>");
    std::string why;
    ASSERT_TRUE(LoadInstancedObjects(world, "Track.phy", &why)) << why;
    EXPECT_EQ(HintOf(objects[1]), 12);
    EXPECT_EQ(HintOf(objects[2]), 30) << "a named model is collidable without its mark";
    EXPECT_EQ(HintOf(objects[0]), -1) << "marked, not named: the default way, without a sample";
    EXPECT_EQ(HintOf(objects[4]), -2) << "a named plain object is no deformable kind";
    EXPECT_EQ(HintOf(objects[3]), -2);
    // Objects 1 and 2 come from the file and object 0 from its mark, which makes three.
    EXPECT_EQ(world->GetCollidableObjects().GetCount(), 3u);

    // Loaded again, nothing is registered twice.
    ASSERT_TRUE(LoadInstancedObjects(world, "Track.phy", &why)) << why;
    EXPECT_EQ(world->GetCollidableObjects().GetCount(), 3u);
}

TEST_F(PhyFile, ADescriptionThatDoesNotFitTheWorldLeavesTheDefaultRegistration)
{
    // The first two files start with a good entry for object 1, sample 12. Its hint must still be
    // -1 afterwards: one entry that does not fit discards the samples of the whole file. With five
    // objects the highest index is 4, so 5 is the first that does not fit.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"<Physics><object index=\"1\" sample=\"12\"/><object index=\"5\"/></Physics>", "names object 5 of 5"},
        {"<Physics><object index=\"1\" sample=\"12\"/><object index=\"3\" instance=\"2\"/></Physics>",
         "object 3 has no instance 2"},
        {"<Physics><object index=\"one\"/></Physics>", "\"index\" is \"one\""},
    };
    for (const auto& c : cases) {
        Write("Track.phy", c.text);
        std::string why;
        EXPECT_FALSE(LoadInstancedObjects(world, "Track.phy", &why)) << c.text;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << ": " << why;
        // The marked objects, none with a sample.
        EXPECT_EQ(world->GetCollidableObjects().GetCount(), 2u) << c.text;
        // Object 0 and object 1 are back to a record without a sample, and object 2, unmarked, has
        // none, just as if no file had been given.
        EXPECT_EQ(HintOf(objects[0]), -1) << c.text;
        EXPECT_EQ(HintOf(objects[1]), -1) << c.text;
        EXPECT_EQ(HintOf(objects[2]), -2) << c.text;
    }
    std::string why;
    // Without a world there is nothing to register in, and the call returns false with a reason.
    EXPECT_FALSE(LoadInstancedObjects(nullptr, "Track.phy", &why));
    EXPECT_FALSE(why.empty());
}
