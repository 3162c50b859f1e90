// The name plate's icons: an object whose name (or its name with the plate's decoration)
// names a world texture gets that texture and follows the plate's hidden flag; every other
// object of the behaviour's items is kept hidden.
#include "game3d/graphic_component/vehicle/DriverIconsBehaviour.h"

#include <gtest/gtest.h>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "game3d/graphic_component/gclib/GraphicConfigRecords.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Texture.h"
#include "platform/render/World.h"

using namespace GCLib;

namespace {

// Builds a small name plate in a world with two textures and checks which objects the behaviour
// turns into icons and how it hides them. Plate supplies just the Prepare override needed to have
// a usable component. The fixture registers objects, materials and textures first, because Make
// initializes the behaviour and the icons are bound by the time it returns. Tests then read the
// outcome from two places: the texture set on each plate material, and the hidden value buffered
// for each object.
class Plate : public GraphicComponent {
public:
    bool Prepare() override { return true; }
};

// Expected outcome of the setup: FLAG and LEVEL become icons, BACKING has a material but no
// texture of its name, and BARE has neither.
class DriverIcons : public ::testing::Test {
protected:
    void SetUp() override
    {
        BufferControllersManager::Instance().Start(&threads, 64);
        auto* handle = new GraphicConfigHandle();
        // The "@GB" given here is the decoration: FLAG is looked up as "FLAG@GB" too, which is the
        // name its texture carries.
        handle->Adopt("DriverName.xml", MemNew<sGraphicConfig>(), "@GB");
        plate.Build(handle, world.Get());
        flag = Object("FLAG", "FlagMat");
        level = Object("LEVEL", "LevelMat");
        backing = Object("BACKING", "BackingMat");
        bare = new ZUN::CObject3d(); // no meshes: never an icon
        bare->SetId(ZUN::CObjectId("BARE").Get64());
        plate.AddObject3d(bare, "BARE");
        // "FLAG@GB" by the decorated name, "LEVEL" by the plain one; nothing for "BACKING".
        flagTexture = Texture("FLAG@GB");
        levelTexture = Texture("LEVEL");
        item.SetName("Icons");
        for (ZUN::CObject3d* o : {flag, level, backing, bare}) item.AddObject(o, "");
    }
    void TearDown() override
    {
        // Undone in reverse order of creation: the behaviour before the plate it was initialized
        // with, and the plate before the buffer manager. The pointer is null if a test never got
        // as far as creating it.
        if (icons) MemDeleteObject(icons);
        plate.Build(nullptr, nullptr);
        BufferControllersManager::Instance().Stop();
    }
    ZUN::CObject3d* Object(const char* name, const char* material)
    {
        auto* m = new ZUN::Material();
        m->SetNameId(ZUN::Hash64(material));
        // The slot gives the material a place for a layer texture, the same one BoundTexture reads
        // back.
        m->AddResourceSlot(ZUN::Graphics::ParamSemantic::FromId(eLAYERTEXTURE0));
        auto* o = new ZUN::CObject3d();
        o->SetId(ZUN::CObjectId(name).Get64());
        o->AddMesh(new ZUN::CMesh(m));
        plate.AddObject3d(o, name);
        return o;
    }
    ZUN::ITexture* Texture(const char* name)
    {
        auto* t = new ZUN::CTexture2D();
        t->SetNameId(ZUN::Hash64(name));
        world->GetTextureManager().Add(t);
        return t;
    }
    ZUN::Object* BoundTexture(const char* material)
    {
        // Starts as null, so a material with no texture set reads as null.
        ZUN::Object* t = nullptr;
        plate.GetMaterialTexture(plate.FindMaterial(ZUN::Hash64(material)), eLAYERTEXTURE0, &t);
        return t;
    }
    static int32_t Hidden(const ZUN::CObject3d* o)
    {
        const int32_t* v = BufferController::Get(o)->GetBufferedValue(BufferController::kValueHidden);
        // Returns -1 when no value was buffered, keeping "never written" apart from 0 for shown
        // and 1 for hidden.
        return v ? *v : -1;
    }
    // Returns nothing because the ASSERT macros may only be used in a void function; the result is
    // left in the icons member.
    void Make()
    {
        icons = static_cast<DriverIconsBehaviour*>(CreateBehaviour(DriverIconsBehaviour::kClassId));
        ASSERT_NE(icons, nullptr);
        icons->AddItem(&item);
        ASSERT_TRUE(icons->Initialize(&plate));
    }

    ZUN::CThreadManager threads;
    ZUN::TRef<ZUN::CWorld> world{MemNew<ZUN::CWorld>()};
    Plate plate;
    ZUN::CObject3d* flag = nullptr;
    ZUN::CObject3d* level = nullptr;
    ZUN::CObject3d* backing = nullptr;
    ZUN::CObject3d* bare = nullptr;
    ZUN::ITexture* flagTexture = nullptr;
    ZUN::ITexture* levelTexture = nullptr;
    GraphicItem item;
    DriverIconsBehaviour* icons = nullptr;
};

} // namespace

TEST_F(DriverIcons, ObjectsNamingATextureBecomeIconsWithThatTexture)
{
    // Holds the texture past its removal from the manager below, so the lost binding comes from
    // the failed lookup and not from the texture being destroyed.
    ZUN::TRef<ZUN::ITexture> keep(levelTexture);
    Make();
    // Make creates the behaviour through the constant, so only this literal would notice a changed
    // class id.
    EXPECT_EQ(icons->GetClassId(), 0x4402C46Cu);
    const std::vector<ZUN::CObject3d*> iconObjects = icons->GetIconObjects();
    ASSERT_EQ(iconObjects.size(), 2u);
    EXPECT_NE(std::find(iconObjects.begin(), iconObjects.end(), flag), iconObjects.end()) << "by the decorated name";
    EXPECT_NE(std::find(iconObjects.begin(), iconObjects.end(), level), iconObjects.end()) << "by the plain name";
    EXPECT_EQ(BoundTexture("FlagMat"), flagTexture);
    EXPECT_EQ(BoundTexture("LevelMat"), levelTexture);
    EXPECT_EQ(BoundTexture("BackingMat"), nullptr);
    const std::vector<ZUN::CObject3d*> others = icons->GetOtherObjects();
    // Compared as a whole, so order counts: the objects come in the order they were added to the
    // item.
    EXPECT_EQ(others, (std::vector<ZUN::CObject3d*>{backing, bare}));

    // Bound again (after the race writes the plate), the lists are made afresh and a
    // material whose icon is gone loses its texture.
    world->GetTextureManager().Remove(levelTexture);
    icons->BindIcons();
    EXPECT_EQ(icons->GetIconObjects(), (std::vector<ZUN::CObject3d*>{flag}));
    // LEVEL moves to the front of this list, its place in the item, and the earlier entries are
    // not doubled, since the lists are rebuilt and not appended to.
    EXPECT_EQ(icons->GetOtherObjects(), (std::vector<ZUN::CObject3d*>{level, backing, bare}));
    EXPECT_EQ(BoundTexture("LevelMat"), nullptr);
}

TEST_F(DriverIcons, IconsFollowTheHiddenFlagAndOtherObjectsStayHidden)
{
    Make();
    BehaviourInput in;
    // The third case returns to shown after hidden, which proves that 0 is written back and the
    // icons do not stay hidden. The other two objects must read 1 in all three cases, even while
    // the plate is shown.
    struct Case {
        bool hidden;
        int32_t icon;
    } cases[] = {{false, 0}, {true, 1}, {false, 0}};
    for (const Case& c : cases) {
        in.m_bHidden = c.hidden;
        icons->Update(&in);
        EXPECT_EQ(Hidden(flag), c.icon) << c.hidden;
        EXPECT_EQ(Hidden(level), c.icon) << c.hidden;
        EXPECT_EQ(Hidden(backing), 1) << c.hidden;
        EXPECT_EQ(Hidden(bare), 1) << c.hidden;
    }
}
