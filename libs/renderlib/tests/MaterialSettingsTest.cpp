// The world-level shader parameters: which materials an entry takes, which of them the next
// push writes, what each kind of setter writes and restores, and how the set groups objects.
#include "libs/renderlib/settings/MaterialSettings.h"

#include <gtest/gtest.h>

#include <vector>

#include "libs/renderlib/settings/MaterialColorKeepAlphaSetter.h"
#include "libs/renderlib/settings/MaterialColorMultiplier.h"
#include "libs/renderlib/settings/MaterialColorSetter.h"
#include "libs/renderlib/settings/MaterialMultiplierAlphaSetter.h"
#include "libs/renderlib/settings/MaterialParameterSetter.h"
#include "libs/renderlib/settings/MaterialResourceSetter.h"
#include "libs/renderlib/settings/MaterialValueMultiplier.h"
#include "libs/renderlib/world/WorldXmlConfig.h"
#include "libs/zunutils/ObjectUtilities.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/Texture.h"

using namespace RenderLib;
using ZUN::Graphics::ParamSemantic;

namespace {

// Each helper material below carries a single one of these parameters: kShade as a float or
// kColour as a vector. kMap is a resource slot added where it is needed. A material of one kind
// therefore doubles as one that lacks the other parameters.
const ParamSemantic kShade = ParamSemantic::FromId(0x6B0FCF91u);
const ParamSemantic kColour = ParamSemantic::FromId(0x6352236Bu);
const ParamSemantic kMap = ParamSemantic::FromId(0x40815291u);
using FloatSetter = MaterialParameterSetter<float>;

// A material with one float parameter holding the value.
ZUN::TRef<ZUN::Material> FloatMaterial(float value, uint32_t classId = ZUN::Material::kClassEffectMaterial)
{
    ZUN::TRef<ZUN::Material> m(new ZUN::Material(classId));
    // The size is in bytes and the value goes in by address: 4 for one float here, 16 for the four
    // floats of a colour below.
    m->AddParam(kShade, 4, &value);
    return m;
}

ZUN::TRef<ZUN::Material> ColourMaterial(const ZUN::GVector4& value)
{
    ZUN::TRef<ZUN::Material> m(new ZUN::Material());
    m->AddParam(kColour, 16, &value);
    return m;
}

float FloatOf(const ZUN::Material* m)
{
    // The start value of -1 is one that no test writes, so a lookup that leaves the variable alone
    // cannot pass for a written value.
    float v = -1.0f;
    m->FindFloatParam(kShade, &v);
    return v;
}

ZUN::GVector4 ColourOf(const ZUN::Material* m)
{
    // Unlike FloatOf there is no marker value and the result of the lookup is ignored, so pass
    // only materials made with kColour.
    ZUN::GVector4 v;
    m->FindVector4Param(kColour, &v);
    return v;
}

// An object drawing one mesh per material.
ZUN::TRef<ZUN::CObject3d> ObjectOf(std::initializer_list<ZUN::Material*> materials)
{
    ZUN::TRef<ZUN::CObject3d> o(new ZUN::CObject3d());
    // The mesh goes straight to the object and no reference to it is kept here. Several objects
    // may share one material, which the counting tests rely on.
    for (ZUN::Material* m : materials) o->AddMesh(new ZUN::CMesh(m));
    return o;
}

// A float entry of every group, owning its setter.
MaterialSettingEntry FloatEntry(float value)
{
    // The setter must come from the heap, one for each entry, because the entry disposes of it.
    return MaterialSettingEntry(kShade, MaterialSettingEntry::kAll, MemNew<FloatSetter>(value));
}

} // namespace

// The entry keeps one record per material with a count beside it. Adding raises the count 1, 2 and
// removing lowers it 1, 0; the record and its reference go only when the count reaches zero.
TEST(MaterialSettingEntry, AnObjectAddedTwiceIsCountedTwiceAndReleasedOnTheSecondRemoval)
{
    ZUN::TRef<ZUN::Material> material = FloatMaterial(0.5f);
    ZUN::TRef<ZUN::CObject3d> object = ObjectOf({material.Get()});
    // Read after the object is built, so that whatever its mesh holds on the material is already
    // in the baseline and only the entry's own references show.
    const int32_t before = material->GetRefCount();
    MaterialSettingEntry entry = FloatEntry(1.0f);
    EXPECT_TRUE(entry.AddObject(object.Get()));
    EXPECT_TRUE(entry.AddObject(object.Get()));
    ASSERT_EQ(entry.GetMaterialCount(), 1u);
    EXPECT_EQ(entry.CountOf(material.Get()), 2);
    // One reference for the entry, however many objects brought the material.
    EXPECT_EQ(material->GetRefCount(), before + 1);
    entry.RemoveObject(object.Get());
    EXPECT_EQ(entry.CountOf(material.Get()), 1);
    EXPECT_EQ(material->GetRefCount(), before + 1);
    entry.RemoveObject(object.Get());
    EXPECT_EQ(entry.GetMaterialCount(), 0u);
    // The material was never pushed, so it was still waiting when it left. The removal has to
    // lower the pending count along with the material count, or the count would point past the end
    // of the list.
    EXPECT_EQ(entry.GetPendingCount(), 0u);
    EXPECT_EQ(material->GetRefCount(), before);
}

// Adding a material makes it pending, and ApplyPending writes the pending ones and clears the
// mark. Values changed directly on a material show which of them a push really touched.
TEST(MaterialSettingEntry, OnlyANewlyAddedMaterialIsWrittenByTheNextPush)
{
    ZUN::TRef<ZUN::Material> first = FloatMaterial(0.5f), second = FloatMaterial(0.5f);
    MaterialSettingEntry entry = FloatEntry(1.0f);
    entry.AddMaterial(first.Get());
    entry.ApplyPending();
    EXPECT_EQ(FloatOf(first.Get()), 1.0f);
    // The material is changed behind the entry's back: a push that does not concern it
    // leaves it so.
    const float other = 7.0f;
    first->SetFloatParam(kShade, &other);
    entry.AddMaterial(second.Get());
    // One of two materials: the first stopped being pending with the push above, and adding
    // another does not bring it back.
    EXPECT_EQ(entry.GetPendingCount(), 1u);
    entry.ApplyPending();
    EXPECT_EQ(FloatOf(first.Get()), 7.0f);
    EXPECT_EQ(FloatOf(second.Get()), 1.0f);
    EXPECT_EQ(entry.GetPendingCount(), 0u);
    // Marking everything makes the first material pending again, so its 7 is overwritten with the
    // entry's 1.
    entry.MarkAllPending();
    entry.ApplyPending();
    EXPECT_EQ(FloatOf(first.Get()), 1.0f);
}

// The entry tells applied from waiting materials by their place: applied ones in front, waiting
// ones behind, with a pending count for the border. Take three applied (0, 1, 2) and two waiting
// (3, 4) and remove 0. Filling the gap with the last record alone would put the waiting 4 among
// the applied ones, and the next push would miss it.
TEST(MaterialSettingEntry, RemovingAMaterialKeepsTheAppliedFirstAndThePendingLast)
{
    // Materials are numbered in the order they join: indices below applied have been pushed, those
    // from applied on are still waiting.
    struct Case {
        const char* name;
        int applied;  // materials pushed before the others join
        int pending;  // materials added afterwards
        int removed;  // index of the one removed
    };
    // The removed index falls at the front of the applied part, just before the border, inside the
    // waiting part, at the very end, and inside a list with no waiting part.
    const Case cases[] = {
        {"an applied one while two wait", 3, 2, 0},
        {"the last applied one while two wait", 3, 2, 2},
        {"a waiting one", 2, 3, 3},
        {"the last waiting one", 2, 3, 4},
        {"an applied one while none wait", 3, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<ZUN::TRef<ZUN::Material>> materials;
        // All start at 0, so a 1 read later can only have come from a push.
        for (int i = 0; i < c.applied + c.pending; ++i) materials.push_back(FloatMaterial(0.0f));
        MaterialSettingEntry entry = FloatEntry(1.0f);
        for (int i = 0; i < c.applied; ++i) entry.AddMaterial(materials[i].Get());
        // This push has to sit between the two loops: it turns what has joined so far into the
        // applied part, and what follows stays waiting.
        entry.ApplyPending();
        for (int i = c.applied; i < c.applied + c.pending; ++i) entry.AddMaterial(materials[i].Get());
        entry.RemoveMaterial(materials[c.removed].Get());
        // With 2 applied and 3 waiting, index 3 is a waiting one, so 4 materials and 2 pending
        // remain. With 3 applied and 2 waiting, index 2 is applied, so 4 materials remain and the
        // pending count stays 2.
        const bool removedWasPending = c.removed >= c.applied;
        EXPECT_EQ(entry.GetMaterialCount(), size_t(c.applied + c.pending - 1)) << c.name;
        EXPECT_EQ(entry.GetPendingCount(), uint32_t(c.pending - (removedWasPending ? 1 : 0))) << c.name;
        EXPECT_EQ(entry.CountOf(materials[c.removed].Get()), 0) << c.name;
        for (int i = 0; i < c.applied + c.pending; ++i)
            if (i != c.removed) EXPECT_EQ(entry.IsPending(materials[i].Get()), i >= c.applied) << c.name << " " << i;
        // The push reaches exactly the waiting ones.
        entry.ApplyPending();
        // Only the waiting part is read, since the applied materials held 1 before this push and
        // could not show whether it wrote them again. In the case with none waiting the loop does
        // not run.
        for (int i = c.applied; i < c.applied + c.pending; ++i)
            if (i != c.removed) EXPECT_EQ(FloatOf(materials[i].Get()), 1.0f) << c.name << " " << i;
    }
}

// Two conditions must both hold for a material, its class and its having the parameter. AddObject
// answers whether the object brought at least one material that passed.
TEST(MaterialSettingEntry, TakesOnlyEffectAndSkyMaterialsThatHaveTheParameter)
{
    ZUN::TRef<ZUN::Material> effect = FloatMaterial(0.0f);
    ZUN::TRef<ZUN::Material> sky = FloatMaterial(0.0f, 0xAAD71FACu);
    // This one has the parameter but a class id outside the two accepted ones, so it is refused
    // for its class alone.
    ZUN::TRef<ZUN::Material> other = FloatMaterial(0.0f, 0x12345678u);
    // The opposite case: an accepted class, but no parameter to write.
    ZUN::TRef<ZUN::Material> without(new ZUN::Material());
    ZUN::TRef<ZUN::CObject3d> object = ObjectOf({other.Get(), without.Get(), effect.Get(), sky.Get()});
    // A mesh without a material has to be stepped over; it neither stops the walk nor turns the
    // result to false.
    object->AddMesh(new ZUN::CMesh());
    MaterialSettingEntry entry = FloatEntry(1.0f);
    EXPECT_TRUE(entry.AddObject(object.Get()));
    EXPECT_EQ(entry.GetMaterialCount(), 2u);
    EXPECT_EQ(entry.CountOf(effect.Get()), 1);
    EXPECT_EQ(entry.CountOf(sky.Get()), 1);
    // An object whose materials are all refused gives false, as do an object without meshes and a
    // null pointer.
    ZUN::TRef<ZUN::CObject3d> nothing = ObjectOf({other.Get(), without.Get()});
    EXPECT_FALSE(entry.AddObject(nothing.Get()));
    ZUN::TRef<ZUN::CObject3d> bare(new ZUN::CObject3d());
    EXPECT_FALSE(entry.AddObject(bare.Get()));
    EXPECT_FALSE(entry.AddObject(nullptr));
    // The same object gave two materials above, so only the missing setter can explain the
    // refusal. An entry without a setter is legal and simply takes nothing.
    MaterialSettingEntry setterless(kShade, MaterialSettingEntry::kAll, nullptr);
    EXPECT_FALSE(setterless.AddObject(object.Get()));
}

// The filter judges the object, not its materials. Both objects share one material, so a count of
// 1 shows that the refused object added nothing to it.
TEST(MaterialSettingEntry, AFilterLeavesObjectsOut)
{
    ZUN::TRef<ZUN::Material> material = FloatMaterial(0.0f);
    ZUN::TRef<ZUN::CObject3d> kept = ObjectOf({material.Get()});
    ZUN::TRef<ZUN::CObject3d> refused = ObjectOf({material.Get()});
    SetObjectCategory(refused.Get(), "Refused");
    // The filter returns true for an object the entry may take.
    MaterialSettingEntry entry(kShade, MaterialSettingEntry::kAll, MemNew<FloatSetter>(),
                               [](const ZUN::CObject3d* o) { return !ObjectHasCategory(o, "Refused"); });
    EXPECT_FALSE(entry.AddObject(refused.Get()));
    EXPECT_TRUE(entry.AddObject(kept.Get()));
    EXPECT_EQ(entry.CountOf(material.Get()), 1);
}

// Copying an entry clones its setter, takes a further reference on each material and carries over
// what is pending. The copy must remain usable once the original is gone.
TEST(MaterialSettingEntry, ACopyHoldsItsOwnSetterAndReferences)
{
    ZUN::TRef<ZUN::Material> material = FloatMaterial(0.0f);
    const int32_t before = material->GetRefCount();
    // Kept on the heap so that the original can be destroyed while the copy is still in use.
    auto* original = new MaterialSettingEntry(FloatEntry(3.0f));
    original->AddMaterial(material.Get());
    MaterialSettingEntry copy(*original);
    // One reference for each of the two entries.
    EXPECT_EQ(material->GetRefCount(), before + 2);
    EXPECT_NE(copy.GetSetter(), original->GetSetter());
    EXPECT_EQ(copy.GetPendingCount(), 1u);
    // The original takes its setter with it. If the copy shared that setter, the push below would
    // go through freed memory.
    delete original;
    EXPECT_EQ(material->GetRefCount(), before + 1);
    copy.ApplyPending();
    EXPECT_EQ(FloatOf(material.Get()), 3.0f);
}

// Every setter starts from the same material, (0.5, 0.5, 0.5, 0.25), so the results differ only by
// the rule each kind follows.
TEST(MaterialSetters, WriteTheirValueAsEachKindDefines)
{
    // The fields are listed blue first, while the vector starts with red: 255, 102 and 51 over 255
    // become x 1, y 0.4 and z 0.2.
    const ZUN::GColor colour{/*b*/ 51, /*g*/ 102, /*r*/ 255, /*a*/ 0};
    const ZUN::GVector4 start{0.5f, 0.5f, 0.5f, 0.25f};
    struct Case {
        const char* name;
        MaterialSetter* setter;
        ZUN::GVector4 expected;
    };
    // The base times this gives 0.5 * 2 = 1, 0.5 * 4 = 2 and 0.5 * 0.5 = 0.25. The fourth value,
    // 0.75, is written as it is instead of being multiplied with 0.25.
    auto* multiplierAlpha = MemNew<MaterialMultiplierAlphaSetter>(ZUN::GVector4{2.0f, 4.0f, 0.5f, 0.75f});
    // The plain colour multiplier scales all four channels: 0.5 * 1, 0.5 * 0.4, 0.5 * 0.2 and, for
    // w, 0.25 * 0 = 0.
    const Case cases[] = {
        {"colour: every channel / 255", MemNew<MaterialColorSetter>(colour), {1.0f, 0.4f, 0.2f, 0.0f}},
        {"keep alpha: the material's w stays", MemNew<MaterialColorKeepAlphaSetter>(colour), {1.0f, 0.4f, 0.2f, 0.25f}},
        {"colour multiplier: base times multiplier", MemNew<MaterialColorMultiplier>(colour),
         {0.5f, 0.2f, 0.1f, 0.0f}},
        {"multiplier with alpha: w replaced", multiplierAlpha, {1.0f, 2.0f, 0.25f, 0.75f}},
        {"vector", MemNew<MaterialParameterSetter<ZUN::GVector4>>(ZUN::GVector4{1, 2, 3, 4}), {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        ZUN::TRef<ZUN::Material> material = ColourMaterial(start);
        // The entry takes the setter over and frees it at the end of the pass, so a row of the
        // table can be used only once.
        MaterialSettingEntry entry(kColour, MaterialSettingEntry::kAll, c.setter);
        // Adding is also the moment a multiplier reads its base from the material, so it has to
        // come before the push.
        entry.AddMaterial(material.Get());
        entry.ApplyPending();
        const ZUN::GVector4 v = ColourOf(material.Get());
        EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.name;
        EXPECT_FLOAT_EQ(v.z, c.expected.z) << c.name;
        EXPECT_FLOAT_EQ(v.w, c.expected.w) << c.name;
    }
}

// A multiplier writes base times factor to every material of its entry, but holds a single base.
// With several materials in the entry, each further one added replaces it.
TEST(MaterialSetters, AValueMultiplierNeverSetWritesZeroAndRestoresTheLastBase)
{
    ZUN::TRef<ZUN::Material> first = FloatMaterial(0.5f), second = FloatMaterial(0.75f);
    auto* setter = MemNew<MaterialValueMultiplier<float>>();
    MaterialSettingEntry entry(kShade, MaterialSettingEntry::kAll, setter);
    entry.AddMaterial(first.Get());
    entry.AddMaterial(second.Get());
    entry.ApplyPending();
    // Neither base was 0. The zeros come from a factor that has not been given a value yet.
    EXPECT_EQ(FloatOf(first.Get()), 0.0f);
    EXPECT_EQ(FloatOf(second.Get()), 0.0f);
    EXPECT_TRUE(setter->SetFactor(2.0f));
    // Changing the factor on the setter itself does not tell the entry, so without this mark the
    // next push would write nothing.
    entry.MarkAllPending();
    entry.ApplyPending();
    // One base for the entry: the last material added gave it.
    EXPECT_EQ(FloatOf(first.Get()), 1.5f);
    // Restoring writes the shared base, not each material's own start: the first material began at
    // 0.5 and ends at 0.75. The factor goes to 1, so another push would write that same base.
    entry.RestoreAll();
    EXPECT_EQ(setter->GetFactor(), 1.0f);
    EXPECT_EQ(FloatOf(first.Get()), 0.75f);
    EXPECT_EQ(FloatOf(second.Get()), 0.75f);
}

// The setters are driven directly here, without an entry, so the test makes the calls an entry
// would otherwise make.
TEST(MaterialSetters, OnlyTheMultipliersRememberTheMaterialsValue)
{
    ZUN::TRef<ZUN::Material> material = ColourMaterial({0.5f, 0.25f, 1.0f, 0.5f});
    MaterialColorMultiplier colour;
    MaterialMultiplierAlphaSetter alpha;
    MaterialColorSetter plain;
    for (MaterialSetter* s : std::initializer_list<MaterialSetter*>{&colour, &alpha, &plain})
        s->OnMaterialAdded(kColour, material.Get());
    EXPECT_EQ(colour.GetBase().y, 0.25f);
    EXPECT_EQ(alpha.GetBase().z, 1.0f);
    // A plain setter neither remembers nor restores: the material keeps what it was given.
    ZUN::TRef<ZUN::Material> restored = ColourMaterial({0.5f, 0.25f, 1.0f, 0.5f});
    // Black differs from the material's 0.5 in x, so a restore that did write something would show
    // in the check below.
    plain.SetColor(ZUN::GColor{0, 0, 0, 255});
    plain.Apply(kColour, restored.Get());
    plain.Restore(kColour, restored.Get());
    EXPECT_EQ(ColourOf(restored.Get()).x, 0.0f);
}

// A clone must carry the base as well as the multiplier, because it has not been told of the
// materials its source has seen.
TEST(MaterialSetters, ClonesKeepBaseAndMultiplier)
{
    ZUN::TRef<ZUN::Material> material = ColourMaterial({0.5f, 0.25f, 1.0f, 0.5f});
    // Blue comes first, so red is 51 and the multiplier's x is 51 / 255 = 0.2, while z is 255 /
    // 255 = 1.
    MaterialColorMultiplier colour(ZUN::GColor{255, 0, 51, 255});
    MaterialMultiplierAlphaSetter alpha({2.0f, 3.0f, 4.0f, 5.0f});
    // The base has to be read before cloning, or there would be nothing in it to compare.
    colour.OnMaterialAdded(kColour, material.Get());
    alpha.OnMaterialAdded(kColour, material.Get());
    // Clone returns the base type. The cast holds because a clone has the type of its source.
    auto* colourClone = static_cast<MaterialColorMultiplier*>(colour.Clone());
    auto* alphaClone = static_cast<MaterialMultiplierAlphaSetter*>(alpha.Clone());
    EXPECT_EQ(colourClone->GetBase().x, 0.5f);
    EXPECT_EQ(colourClone->GetMultiplier().x, 0.2f);
    EXPECT_EQ(colourClone->GetMultiplier().z, 1.0f);
    EXPECT_EQ(alphaClone->GetBase().y, 0.25f);
    EXPECT_EQ(alphaClone->GetMultiplier().w, 5.0f);
    // No entry takes these clones over, so the caller frees them, through the setter's own Delete.
    MaterialSetter::Delete(colourClone);
    MaterialSetter::Delete(alphaClone);
}

// References on the map go up by one for the setter, one for its clone and one for the material's
// slot. They come down as the clone is deleted, the setter takes another texture and the slot is
// emptied.
TEST(MaterialSetters, AResourceSetterHoldsOneReferenceOnItsResourceAndItsClonesTheirOwn)
{
    ZUN::TRef<ZUN::ITexture> map(new ZUN::CTexture2D());
    ZUN::TRef<ZUN::ITexture> other(new ZUN::CTexture2D());
    const int32_t before = map->GetRefCount();
    ZUN::TRef<ZUN::Material> material(new ZUN::Material());
    material->AddResourceSlot(kMap);
    ZUN::TRef<ZUN::Material> plain = FloatMaterial(0.0f);
    {
        MaterialResourceSetter setter;
        // For a resource, applicable means that the material has a slot of that id; a material
        // with only a float parameter does not qualify.
        EXPECT_TRUE(setter.IsApplicable(kMap, material.Get()));
        EXPECT_FALSE(setter.IsApplicable(kMap, plain.Get()));
        EXPECT_TRUE(setter.SetResource(map.Get()));
        // Setting the same resource again reports no change and takes no second reference.
        EXPECT_FALSE(setter.SetResource(map.Get()));
        EXPECT_EQ(map->GetRefCount(), before + 1);
        MaterialSetter* clone = setter.Clone();
        EXPECT_EQ(map->GetRefCount(), before + 2);
        EXPECT_TRUE(clone->Apply(kMap, material.Get()));
        EXPECT_EQ(material->GetResource(kMap), map.Get());
        MaterialSetter::Delete(clone);
        EXPECT_TRUE(setter.SetResource(other.Get()));
        EXPECT_EQ(map->GetRefCount(), before + 1); // the material's slot holds one
        // Null is a valid value and counts as a change. It releases the other texture, which is
        // why that one is back at its baseline below.
        EXPECT_TRUE(setter.SetResource(nullptr));
    }
    // The slot outlives the setter and would still hold the map, so it is emptied before the final
    // counts.
    material->SetResource(kMap, nullptr);
    EXPECT_EQ(map->GetRefCount(), before);
    EXPECT_EQ(other->GetRefCount(), before);
}

// SetValue compares with what the setter holds. An equal value leaves the materials alone, and a
// different one makes all of the entry's materials pending.
TEST(MaterialSettings, AnEqualValueMarksNothingAndAnotherMarksEveryMaterial)
{
    MaterialSettings settings;
    settings.AddSetter<FloatSetter>(MaterialSettingEntry::kAll, kShade);
    ZUN::TRef<ZUN::Material> first = FloatMaterial(0.5f), second = FloatMaterial(0.5f);
    ZUN::TRef<ZUN::CObject3d> object = ObjectOf({first.Get(), second.Get()});
    settings.AddObject(object.Get(), nullptr);
    EXPECT_TRUE(settings.IsDirty());
    settings.ApplyPending();
    EXPECT_FALSE(settings.IsDirty());
    // Taken after the entry was added, and no further entry is added while the reference is in
    // use.
    const MaterialSettingEntry& entry = settings.GetEntry(0);
    // A new float setter holds 0, so this equals what it already has and no material becomes
    // pending.
    settings.SetValue<FloatSetter>(MaterialSettingEntry::kAll, kShade, 0.0f);
    EXPECT_EQ(entry.GetPendingCount(), 0u);
    settings.SetValue<FloatSetter>(MaterialSettingEntry::kAll, kShade, 0.25f);
    EXPECT_EQ(entry.GetPendingCount(), 2u);
    settings.ApplyPending();
    EXPECT_EQ(FloatOf(first.Get()), 0.25f);
    EXPECT_EQ(FloatOf(second.Get()), 0.25f);
}

// An entry is looked up by group and parameter, and its setter must also be of the type asked for.
// When either fails the value is dropped, yet the set still becomes dirty.
TEST(MaterialSettings, AValueForAnAbsentEntryOrAnotherSetterTypeChangesNoSetterButMarksTheSet)
{
    MaterialSettings settings;
    settings.AddSetter<FloatSetter>(MaterialSettingEntry::kStatic, kShade);
    settings.SetValue<FloatSetter>(MaterialSettingEntry::kDynamic, kShade, 1.0f);
    EXPECT_TRUE(settings.IsDirty());
    // Clears the mark left by the first attempt, so that the later check speaks for the two
    // attempts with a wrong setter type.
    settings.ApplyPending();
    settings.SetValue<MaterialResourceSetter>(MaterialSettingEntry::kStatic, kShade, nullptr);
    settings.SetValue<MaterialColorSetter>(MaterialSettingEntry::kStatic, kShade, ZUN::GColor{1, 2, 3, 4});
    EXPECT_TRUE(settings.IsDirty());
    // The entry still holds its float setter, which makes the cast valid, and its value is still
    // the initial 0.
    EXPECT_EQ(static_cast<FloatSetter*>(settings.GetEntry(0).GetSetter())->GetValue(), 0.0f);
}

// Group and parameter together identify an entry. Asking again for a pair already there changes
// nothing, even with a different setter type.
TEST(MaterialSettings, AddSetterKeepsTheEntryAlreadyThere)
{
    MaterialSettings settings;
    settings.AddSetter<FloatSetter>(MaterialSettingEntry::kStatic, kShade);
    settings.AddSetter<FloatSetter>(MaterialSettingEntry::kDynamic, kShade);
    settings.SetValue<FloatSetter>(MaterialSettingEntry::kStatic, kShade, 2.0f);
    // Replacing the setter here would lose the 2 set above, and the cast further down would no
    // longer fit the object.
    settings.AddSetter<MaterialColorSetter>(MaterialSettingEntry::kStatic, kShade);
    ASSERT_EQ(settings.GetEntryCount(), 2u);
    EXPECT_EQ(settings.Find(MaterialSettingEntry::kDynamic, kShade), &settings.GetEntry(1));
    EXPECT_EQ(static_cast<FloatSetter*>(settings.GetEntry(0).GetSetter())->GetValue(), 2.0f);
    // The group for everything is a key of its own in a lookup, not a wildcard that matches the
    // static or dynamic entry.
    EXPECT_EQ(settings.Find(MaterialSettingEntry::kAll, kShade), nullptr);
    // Clearing drops the mark too, which the value set above had left on the set.
    settings.Clear();
    EXPECT_EQ(settings.GetEntryCount(), 0u);
    EXPECT_FALSE(settings.IsDirty());
}

// The object's category is looked up in the configuration's two lists to find its group. The
// object then goes to the entries of that group and to those for all groups.
TEST(MaterialSettings, ObjectsGoToTheEntriesOfTheirGroupAndThoseOfEveryGroup)
{
    sWorldXmlConfigXML configuration;
    configuration.StaticZUNCategories.PushBack("Track");
    configuration.StaticZUNCategories.PushBack("Both");
    configuration.DynamicZUNCategories.PushBack("Car");
    configuration.DynamicZUNCategories.PushBack("Both");
    struct Case {
        const char* category; // null: none
        MaterialSettingEntry::Kind kind;
    };
    // The lower-case car matches Car, so case is ignored. A category in both lists counts as
    // dynamic, and one in neither, or none at all, leaves the object to the entries for all
    // groups.
    const Case cases[] = {
        {"Track", MaterialSettingEntry::kStatic}, {"car", MaterialSettingEntry::kDynamic},
        {"Both", MaterialSettingEntry::kDynamic}, {"Tree", MaterialSettingEntry::kAll},
        {nullptr, MaterialSettingEntry::kAll},
    };
    for (const Case& c : cases) {
        MaterialSettings settings;
        // The order of these three calls fixes the indices read below: 0 static, 1 dynamic, 2 all.
        settings.AddSetter<FloatSetter>(MaterialSettingEntry::kStatic, kShade);
        settings.AddSetter<FloatSetter>(MaterialSettingEntry::kDynamic, kShade);
        settings.AddSetter<FloatSetter>(MaterialSettingEntry::kAll, kShade);
        ZUN::TRef<ZUN::Material> material = FloatMaterial(0.0f);
        ZUN::TRef<ZUN::CObject3d> object = ObjectOf({material.Get()});
        if (c.category) SetObjectCategory(object.Get(), c.category);
        const char* name = c.category ? c.category : "(none)";
        EXPECT_EQ(MaterialSettings::KindOf(object.Get(), &configuration), c.kind) << name;
        // Track gives the counts 1, 0, 1, car gives 0, 1, 1 and Tree gives 0, 0, 1.
        settings.AddObject(object.Get(), &configuration);
        EXPECT_EQ(settings.GetEntry(0).CountOf(material.Get()), c.kind == MaterialSettingEntry::kStatic ? 1 : 0) << name;
        EXPECT_EQ(settings.GetEntry(1).CountOf(material.Get()), c.kind == MaterialSettingEntry::kDynamic ? 1 : 0)
            << name;
        EXPECT_EQ(settings.GetEntry(2).CountOf(material.Get()), 1) << name;
        // Removal reaches every entry, whatever the group.
        settings.RemoveObject(object.Get());
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(settings.GetEntry(i).GetMaterialCount(), 0u) << name;
    }
    // Without a configuration only the entries of every group take objects.
    ZUN::TRef<ZUN::Material> material = FloatMaterial(0.0f);
    ZUN::TRef<ZUN::CObject3d> car = ObjectOf({material.Get()});
    SetObjectCategory(car.Get(), "Car");
    // Car was dynamic with the lists at hand; with a null configuration there is nothing to match
    // against.
    EXPECT_EQ(MaterialSettings::KindOf(car.Get(), nullptr), MaterialSettingEntry::kAll);
}

// There are two levels of marks: each entry counts its pending materials, and the set has one
// flag. ApplyPending on the set looks at the flag first, so a pending entry alone is not enough.
TEST(MaterialSettings, APushWritesNothingWhileTheSetIsClean)
{
    MaterialSettings settings;
    settings.AddSetter<FloatSetter>(MaterialSettingEntry::kAll, kShade);
    ZUN::TRef<ZUN::Material> material = FloatMaterial(0.5f);
    ZUN::TRef<ZUN::CObject3d> object = ObjectOf({material.Get()});
    settings.AddObject(object.Get(), nullptr);
    settings.ApplyPending();
    EXPECT_EQ(FloatOf(material.Get()), 0.0f);
    // Pending again without the set knowing: the push waits for the set to be marked.
    settings.GetEntry(0).MarkAllPending();
    const float other = 9.0f;
    material->SetFloatParam(kShade, &other);
    // The entry has a pending material but the set is clean, so the 9 written directly survives.
    settings.ApplyPending();
    EXPECT_EQ(FloatOf(material.Get()), 9.0f);
    // Marking through the set raises both levels, and the push gets through to write the setter's
    // 0.
    settings.MarkAllPending();
    settings.ApplyPending();
    EXPECT_EQ(FloatOf(material.Get()), 0.0f);
    // Restoring leaves the marks as they are.
    settings.MarkAllPending();
    settings.RestoreAll();
    EXPECT_TRUE(settings.IsDirty());
}
