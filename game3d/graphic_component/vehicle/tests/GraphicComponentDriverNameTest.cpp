// The driver's name plate: each plate object gets a name texture shaped like its original,
// the name is written into it at the synchronisation point and the next update puts it on
// the plate's material.
#include <gtest/gtest.h>

#include <memory>

#include "game3d/graphic_component/vehicle/GraphicComponentDriverName.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
#include "libs/zunutils/GfxFont.h"
#include "platform/engine/Hash.h"
#include "platform/render/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/Texture.h"

namespace {

// The test material must offer this very slot, because the component looks there for the original
// texture and later binds the name texture in its place.
const ZUN::Graphics::ParamSemantic kSlot =
    ZUN::Graphics::ParamSemantic::FromId(GCLib::GraphicComponentDriverName::kNameTextureSlot);

// Sets up a component with one usable plate and one object without a mesh. The plate's material
// shows a 128 x 32 texture, the original from which the name texture takes its shape.
class DriverNamePlate : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_source = ZUN::TRef<ZUN::CTexture2D>(new ZUN::CTexture2D());
        ASSERT_TRUE(m_source->Create(128, 32, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0));
        m_material = ZUN::TRef<ZUN::Material>(new ZUN::Material());
        // The slot is added before the texture is put into it.
        m_material->AddResourceSlot(kSlot);
        m_material->SetResource(kSlot, m_source.Get());
        ZUN::TRef<ZUN::CObject3d> plate(new ZUN::CObject3d());
        // The temporary reference ends with this statement; from then on the plate object keeps
        // the mesh alive.
        plate->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(m_material.Get())).Get());
        m_component.AddObject3d(plate.Get(), "NAME_PLATE");
        ZUN::TRef<ZUN::CObject3d> bare(new ZUN::CObject3d()); // no mesh
        m_component.AddObject3d(bare.Get(), "BARE");
        m_component.SetEngine(m_engine.get());
    }

    // Declared first and so destroyed last: the component holds a plain pointer to the engine and
    // must be gone before it.
    std::unique_ptr<ZUN::CEngine> m_engine;
    ZUN::TRef<ZUN::CTexture2D> m_source;
    ZUN::TRef<ZUN::Material> m_material;
    GCLib::GraphicComponentDriverName m_component;
};

} // namespace

TEST_F(DriverNamePlate, IsKindOfOnlyItsOwnClass)
{
    // The component answers to its own id alone, and an id of 0 is refused too.
    EXPECT_EQ(m_component.GetClassId(), 0x3E0BAF06u);
    for (uint32_t id : {0x3E0BAF06u, 0xFDBF25FFu, 0x51A72CF5u, 0u})
        EXPECT_EQ(m_component.IsKindOf(id), id == 0x3E0BAF06u) << std::hex << id;
    // Configurations make it by its class id.
    auto* made = ZUN::TRegistry<GCLib::GraphicComponentInterface>::GetInstance()->Create(0x3E0BAF06u);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<GCLib::GraphicComponentDriverName*>(made), nullptr);
    // The registry hands the object over to the caller, who has to release it through the matching
    // library call.
    MemDeleteObject(made);
}

TEST_F(DriverNamePlate, EachPlateGetsANameTextureShapedLikeItsOriginal)
{
    // One id with a usable plate, one whose object has no mesh, and one that the component does
    // not know.
    const uint64_t ids[] = {ZUN::Hash64("NAME_PLATE"), ZUN::Hash64("BARE"), ZUN::Hash64("MISSING")};
    ASSERT_TRUE(m_component.CreateNameEntries(ids, 3));
    // Every id gets an entry, usable or not, so an entry's index is the index of its id in the
    // list.
    ASSERT_EQ(m_component.GetNameEntryCount(), 3u);

    const GCLib::DriverNameEntry* plate = m_component.GetNameEntry(0);
    EXPECT_EQ(plate->id.Get64(), ids[0]);
    // An index into the plate's materials: 0 is the first, and -1 marks an entry that found none.
    EXPECT_EQ(plate->targetMaterial, 0);
    EXPECT_EQ(plate->sourceTexture, m_source.Get());
    ASSERT_NE(plate->nameTexture, nullptr);
    // The name must go into a texture of its own, since the original may be shown by other
    // materials as well.
    EXPECT_NE(plate->nameTexture, m_source.Get());
    EXPECT_EQ(plate->nameTexture->GetWidth(), 128u);
    EXPECT_EQ(plate->nameTexture->GetHeight(), 32u);
    EXPECT_EQ(plate->nameTexture->GetFormat(), m_source->GetFormat());
    EXPECT_EQ(plate->nameTexture->GetNameId(), ZUN::Hash64("fake_nome@")) << "no decoration";

    // A plate without a mesh, or no plate at all: the entry stays as made.
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(m_component.GetNameEntry(i)->id.Get64(), ZUN::CObjectId().Get64()) << i;
        EXPECT_EQ(m_component.GetNameEntry(i)->nameTexture, nullptr) << i;
        EXPECT_EQ(m_component.GetNameEntry(i)->targetMaterial, -1) << i;
    }
    // An index past the last entry gives null, so callers can walk the entries until then.
    EXPECT_EQ(m_component.GetNameEntry(3), nullptr);
}

TEST_F(DriverNamePlate, AWrittenNameReachesThePlateAtTheNextUpdate)
{
    const uint64_t id = ZUN::Hash64("NAME_PLATE");
    ASSERT_TRUE(m_component.CreateNameEntries(&id, 1));
    m_component.SetNameText(id, u"A. Driver");
    // No entry has this id, so the text is dropped and the first entry keeps its own.
    m_component.SetNameText(ZUN::Hash64("OTHER"), u"Nobody");
    EXPECT_EQ(m_component.GetNameEntry(0)->text, u"A. Driver");

    // Without a font nothing is queued, but the plate still takes its name texture.
    m_component.WriteNameTexture(nullptr, 0);
    EXPECT_FALSE(m_component.GetNameEntry(0)->writer.IsPending());

    ZUN::TRef<CGfxFont> font(new CGfxFont(m_engine->GetRenderDevice(), "Fonts", "Missing"));
    m_component.SetNameFont(font.Get());
    // One reference is the test's and the other the component's, so the font stays alive while
    // names can still be written.
    EXPECT_EQ(font->GetRefCount(), 2);
    m_component.WriteNameTexture(nullptr, 0);
    // Two separate states are checked: the entry's writer has queued its text, and the component
    // remembers that the texture still has to be bound. Update settles the second.
    EXPECT_TRUE(m_component.GetNameEntry(0)->writer.IsPending());
    EXPECT_TRUE(m_component.IsNameTexturePending());
    EXPECT_EQ(m_material->GetResource(kSlot), m_source.Get()) << "bound only by the update";

    m_component.Update(0.0f, 0.02f, nullptr);
    EXPECT_EQ(m_material->GetResource(kSlot), m_component.GetNameEntry(0)->nameTexture);
    EXPECT_FALSE(m_component.IsNameTexturePending());
}

TEST_F(DriverNamePlate, AValueGoesToTheFirstEntryOfItsPlateOnly)
{
    // The same plate is listed twice, which makes two entries with equal ids. A search by id stops
    // at the first.
    const uint64_t ids[] = {ZUN::Hash64("NAME_PLATE"), ZUN::Hash64("NAME_PLATE")};
    ASSERT_TRUE(m_component.CreateNameEntries(ids, 2));
    EXPECT_EQ(m_component.GetNameEntry(0)->value, 0) << "an entry starts at 0";
    m_component.SetNameEntryValue(ids[0], 7);
    m_component.SetNameEntryValue(ZUN::Hash64("OTHER"), 9);
    EXPECT_EQ(m_component.GetNameEntry(0)->value, 7);
    EXPECT_EQ(m_component.GetNameEntry(1)->value, 0) << "only the first entry of the plate";
    // A new value replaces the old one: the result is -3 and not 7 - 3 = 4, and negative values
    // are kept as they are.
    m_component.SetNameEntryValue(ids[0], -3);
    EXPECT_EQ(m_component.GetNameEntry(0)->value, -3);
}

// Goes through what a writer needs before Write succeeds: a font, an engine and a target texture.
// It then checks through reference counts what Destroy lets go.
TEST(DriverNameTextWriter, WritesOnlyOnceSetUpWithAFontAndGivesEverythingBackWhenDestroyed)
{
    auto engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
    ZUN::TRef<ZUN::CTexture2D> plate(new ZUN::CTexture2D());
    ASSERT_TRUE(plate->Create(64, 16, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0));
    ZUN::TRef<CGfxFont> font(new CGfxFont(engine->GetRenderDevice(), "Fonts", "Missing"));
    DriverNameTextWriter writer;
    writer.SetFont(font.Get());
    EXPECT_FALSE(writer.Write(nullptr, plate.Get(), u"A")) << "no engine yet";
    // The shipped text format is not in this test's folder: the defaults stay.
    EXPECT_FALSE(writer.LoadConfiguration(engine.get(), "NoSuchFolder\\TextureWriterConfig.xml"));
    // A null engine takes the one set before away again, so the next Write is refused although the
    // font is still there.
    EXPECT_FALSE(writer.LoadConfiguration(nullptr));
    EXPECT_FALSE(writer.Write(nullptr, plate.Get(), u"A"));
    // The result is ignored because the file is missing again. The call still sets the engine, and
    // the default format is enough for writing.
    writer.LoadConfiguration(engine.get(), "NoSuchFolder\\TextureWriterConfig.xml");
    EXPECT_FALSE(writer.Write(nullptr, nullptr, u"A")) << "no name texture";
    EXPECT_TRUE(writer.Write(nullptr, plate.Get(), u"A"));
    EXPECT_TRUE(writer.IsPending());
    // The queued write holds its own reference, so the texture cannot vanish before the text is
    // drawn.
    EXPECT_EQ(plate->GetRefCount(), 2);

    // Drops the pending write together with the references to the texture and the font, which
    // leaves the test as their only holder.
    writer.Destroy();
    EXPECT_FALSE(writer.IsPending());
    EXPECT_EQ(plate->GetRefCount(), 1);
    EXPECT_EQ(font->GetRefCount(), 1);
    // A frame is run after Destroy because a job left in the queue would now work on a writer that
    // has given up its texture and font.
    engine->GetThreadManager()->RunFrame(); // nothing left to run
}
