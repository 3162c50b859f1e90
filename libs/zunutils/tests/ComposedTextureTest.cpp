// Composed textures: their description files, the path rule of their pictures, the layer
// list, and an update's drawing (the base, shared projections of "Normal" decals, the
// "Multiply" blend, a renderer missing what it draws with).
#include "libs/zunutils/ComposedTexture.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/ComposedTextureRender.h"
#include "libs/zunutils/Layer3D.h"
#include "libs/zunutils/tests/DecalPlate.h"
#include "libs/zunutils/tests/FontFiles.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderDevice.h"

namespace {

// The caller owns the one reference of the new texture and has to release it. With kUsageTexture
// in place of the default usage, the result cannot be rendered into, which the temporary target
// test relies on.
ZUN::ITexture* NewLayerTexture(uint32_t size, uint32_t usage = ZUN::kUsageRenderTarget)
{
    ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    static_cast<ZUN::CTexture2D*>(t)->Create(size, size, 1, ZUN::kFormatColor, 0, 0, usage, 0, 0);
    return t;
}

// Pictures that "exist" are the paths listed; every request is recorded.
struct Loader : CLayer2D::TextureLoader {
    std::set<std::string> files;
    std::vector<std::pair<std::string, std::string>> asked;
    ZUN::ITexture* LoadTexture(const char* path, const char* name, uint32_t, uint32_t) override
    {
        // Recorded before the answer is known, so requests for pictures that do not exist appear
        // as well, and a path missing from the list was really never asked for.
        asked.emplace_back(path, name);
        return files.count(path) ? NewLayerTexture(16, ZUN::kUsageTexture) : nullptr;
    }
};

// Switches the global XML manager to parsing text and mounts the default file system for the
// length of a test. The old values are taken by the member initialisers, which run before the
// constructor's body changes anything, and the destructor puts both back even when an ASSERT
// leaves the test early.
struct XmlFromText {
    uint32_t saved = GetXmlManager()->GetOptions();
    ZUN::IFileSystem* files = ZUN::IFileSystem::GetCurrentFileSystem();
    XmlFromText()
    {
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    }
    ~XmlFromText()
    {
        GetXmlManager()->SetOptions(saved);
        ZUN::IFileSystem::SetCurrentFileSystem(files);
    }
};

size_t CountKind(const ZUN::CRenderDevice& device, ZUN::RenderEventKind kind)
{
    size_t n = 0;
    // The comparison counts as 1 or 0, so the sum is the number of matches.
    for (const ZUN::RenderEvent& e : device.GetEvents()) n += e.kind == kind;
    return n;
}

} // namespace

TEST(ComposedTexturePath, FoldersAreResolvedAndAPathLeavingItsStartIsRefused)
{
    struct Case {
        const char* in;
        const char* out;
        bool taken;
    };
    // Backslashes become slashes and "." and ".." are worked out, while a doubled slash stays as
    // it is and an empty path is accepted. In "a/../../c.tga" the first ".." takes away "a" and
    // the second finds nothing left to take, so the path is refused and its text is unchanged.
    const Case cases[] = {
        {"a/b/../c.tga", "a/c.tga", true},
        {"Cars\\Liveries\\.\\Decal.tga", "Cars/Liveries/Decal.tga", true},
        {"a//b/c.tga", "a//b/c.tga", true},
        {"C:\\a\\..\\b.tga", "C:/b.tga", true},
        {"c.tga", "c.tga", true},
        {"", "", true},
        {"a/../../c.tga", "a/../../c.tga", false},
        {"../c.tga", "../c.tga", false},
    };
    for (const Case& c : cases) {
        std::string path = c.in;
        EXPECT_EQ(NormalizeTexturePath(path), c.taken) << c.in;
        EXPECT_EQ(path, c.out) << c.in;
    }
}

TEST(ComposedTextureDescription, LayersLoadWithTheirSettingsAndUnusableOnesAreDropped)
{
    XmlFromText xml;
    const std::string path = QelTest::TempFolder() + "Livery.xml";
    // Seven elements, of which four become layers: "NoMask" lacks the mask a Layer3D needs, the
    // path to "Outside" climbs out of the data folder, and "Other" is no layer element. The layers
    // that stay keep their order, so "Sponsor" is layer 1.
    fonttest::WriteText(path,
                        "<Livery>"
                        "<Layer2D name=\"Base\" texture=\"Paint\\Base\" color=\"10,20,0x1E\" blend=\"Multiply\"/>"
                        "<Layer3D name=\"NoMask\" texture=\"Paint\\Decal\"/>"
                        "<Layer3D name=\"Sponsor\" texture=\"Paint\\Decal\" mask=\"Paint\\DecalMask\" tile=\"TRUE\" "
                        "tileU=\"false\" matrix=\"1,0,0, 0,2,0, 0,0,3, 4,5,6\"/>"
                        "<Layer3D texture=\"Paint\\Decal\" mask=\"Paint\\DecalMask\" color=\"1,2\" blend=\"Screen\" "
                        "matrix=\"1,0,0,0,2,0,0,0,3,4,5\"/>"
                        "<Layer2D texture=\"Sub\\Inner\\..\\..\\..\\..\\Outside\"/>"
                        "<Layer2D texture=\"Sub\\Inner\\..\\Up\"/>"
                        "<Other texture=\"Paint\\Base\"/>"
                        "</Livery>");
    Loader loader;
    // "Outside.tga" is listed as existing on purpose: if the path were resolved without the
    // refusal, the picture would be found and a fifth layer would appear.
    for (const char* f : {"Data/Paint/Base.tga", "Data/Paint/Decal.tga", "Data/Paint/DecalMask.tga",
                          "Data/Sub/Up.tga", "Outside.tga"})
        loader.files.insert(f);
    auto* texture = new CComposedTexture;
    ZUN::ObjectRef::AddRef(texture);
    // A picture's path is the folder given here, the attribute's value and ".tga".
    // "Sub\Inner\..\Up" therefore becomes Data/Sub/Up.tga, and four ".." after Data/Sub/Inner are
    // one more than there are folders to leave.
    EXPECT_TRUE(texture->LoadDescription(path.c_str(), "Data\\", &loader));
    ASSERT_EQ(texture->GetLayerCount(), 4u);

    const CLayer2D* base = texture->GetLayer(0);
    EXPECT_FALSE(base->IsLayer3D());
    EXPECT_EQ(base->m_name, "Base");
    EXPECT_TRUE(base->m_bEnabled);
    EXPECT_EQ(base->m_iBlendMode, CLayer2D::kBlendMultiply);
    // 10, 20 and 0x1E are red, green and blue, decimal and hexadecimal mixed; alpha is not in the
    // text and becomes 255.
    EXPECT_EQ(base->m_color.ToARGB(), 0xFF0A141Eu);
    EXPECT_EQ(loader.asked[0].second, "Base") << "named after the value's last part";

    auto* sponsor = static_cast<const CLayer3D*>(texture->GetLayer(1));
    ASSERT_TRUE(sponsor->IsLayer3D());
    EXPECT_EQ(sponsor->m_name, "Sponsor") << "the layer without a mask was dropped";
    EXPECT_TRUE(sponsor->m_bEnabled);
    EXPECT_NE(sponsor->GetMask(), nullptr);
    // "tile" sets both directions, in any letter case as "TRUE" shows, and "tileU" then takes one
    // of them back.
    EXPECT_FALSE(sponsor->m_bTileU) << "tileU after tile wins";
    EXPECT_TRUE(sponsor->m_bTileV);
    // The twelve numbers fill four rows of three, so the fifth (2) lands in m[1][1] and the
    // twelfth (6) in m[3][2]. The fourth column is not in the text; its last element has to be 1
    // for the matrix to move points properly.
    EXPECT_FLOAT_EQ(sponsor->m_projector.m[1][1], 2.0f);
    EXPECT_FLOAT_EQ(sponsor->m_projector.m[3][2], 6.0f);
    EXPECT_FLOAT_EQ(sponsor->m_projector.m[3][3], 1.0f);

    auto* eleven = static_cast<const CLayer3D*>(texture->GetLayer(2));
    EXPECT_EQ(eleven->m_color.ToARGB(), 0xFFFFFFFFu) << "two colour numbers leave white";
    // A blend name that is not known does not drop the layer, it is kept as kBlendOther.
    EXPECT_EQ(eleven->m_iBlendMode, CLayer2D::kBlendOther);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(eleven->m_projector.m[r][c], r == c ? 1.0f : 0.0f) << "eleven numbers leave the identity";

    // 16 is the size the test's loader gives its pictures, so the layer really got the one from
    // the resolved path.
    EXPECT_EQ(texture->GetLayer(3)->GetTexture()->GetWidth(), 16u);
    bool askedOutside = false;
    for (const auto& a : loader.asked) askedOutside |= a.first.find("Outside") != std::string::npos;
    EXPECT_FALSE(askedOutside) << "a picture outside the data folder is not even asked for";

    // A description that cannot be loaded adds nothing and is not an error.
    EXPECT_TRUE(texture->LoadDescription((QelTest::TempFolder() + "None.xml").c_str(), "Data\\", &loader));
    EXPECT_EQ(texture->GetLayerCount(), 4u);
    ZUN::ObjectRef::Release(texture);
}

TEST(ComposedTextureLayers, CopiesKeepSettingsButNotNamesAndRemovalIsByIdentity)
{
    auto* texture = new CComposedTexture;
    ZUN::ObjectRef::AddRef(texture);
    ZUN::ITexture* picture = NewLayerTexture(8);
    ZUN::ITexture* mask = NewLayerTexture(8);
    // This layer belongs to the test and stays outside the texture's list; it is the pattern that
    // gets copied.
    CLayer3D decal;
    decal.m_name = "Number";
    decal.m_bEnabled = true;
    decal.m_iBlendMode = CLayer2D::kBlendMultiply;
    decal.m_color = ZUN::GColor::FromARGB(0xFF00FF00u);
    decal.m_bTileU = true;
    // Row 3 of the projector holds its position, so this is a shift along x that the copy has to
    // take over.
    decal.m_projector.m[3][0] = 7.0f;
    decal.SetTexture(picture);
    decal.SetMask(mask);
    texture->AddLayerCopy(&decal);
    ASSERT_EQ(texture->GetLayerCount(), 1u);
    // The list owns this layer. The pointer is good until the layer is removed or the texture
    // goes.
    auto* copy = static_cast<CLayer3D*>(texture->GetLayer(0));
    ASSERT_TRUE(copy->IsLayer3D());
    EXPECT_TRUE(copy->m_name.empty());
    EXPECT_EQ(copy->m_iBlendMode, CLayer2D::kBlendMultiply);
    EXPECT_EQ(copy->m_color.ToARGB(), 0xFF00FF00u);
    EXPECT_TRUE(copy->m_bTileU);
    EXPECT_FLOAT_EQ(copy->m_projector.m[3][0], 7.0f);
    EXPECT_EQ(copy->GetMask(), mask);
    EXPECT_EQ(picture->GetRefCount(), 3) << "the test, the layer and its copy";

    // The decal on the stack has the same settings and pictures as the entry in the list, so a
    // removal that compared contents would take out the wrong layer here.
    texture->RemoveLayer(&decal);
    EXPECT_EQ(texture->GetLayerCount(), 1u) << "a layer not in the list is left alone";
    texture->RemoveLayer(copy);
    EXPECT_EQ(texture->GetLayerCount(), 0u);
    // The removed copy gave its reference back; the test's own and that of the decal on the stack
    // are left.
    EXPECT_EQ(picture->GetRefCount(), 2);
    ZUN::ObjectRef::Release(texture);
    ZUN::ObjectRef::Release(mask);
    ZUN::ObjectRef::Release(picture);
}

TEST(ComposedTexture, MadeByClassIdAndInitialisedWithOneReferenceToItsSource)
{
    // The class has to be registered before the texture manager can make one from its id.
    CComposedTexture::RegisterClass();
    ZUN::ITexture* made = ZUN::CTextureManager::Create(CComposedTexture::kClassId);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClassId(), 0x35D0BB07u);
    EXPECT_EQ(made->GetRefCount(), 1);
    auto* texture = static_cast<CComposedTexture*>(made);

    ZUN::ITexture* source = NewLayerTexture(32);
    ZUN::ITexture* target = NewLayerTexture(64);
    // Initialised twice with the same source: were the first reference not released, the count
    // below would be 3 and the source would outlive the texture.
    texture->Initialize({}, {}, source);
    texture->SetTargetTexture(target);
    const ZUN::CObjectId first = texture->GetNameIdObject();
    texture->Initialize({}, {}, source);
    EXPECT_EQ(source->GetRefCount(), 2) << "the test's and one of the texture";
    EXPECT_EQ(texture->GetTargetTexture(), nullptr) << "initialising forgets the target";
    EXPECT_FALSE(texture->GetNameIdObject().IsEqual(first)) << "each initialisation takes the next number";
    texture->SetTargetTexture(target);
    // The source is 32 wide and the target 64, so the answer shows which of the two is asked.
    EXPECT_EQ(texture->GetWidth(), 64u) << "sizes are the target's";
    ZUN::ObjectRef::Release(made);
    EXPECT_EQ(source->GetRefCount(), 1);
    EXPECT_EQ(target->GetRefCount(), 1);
    ZUN::ObjectRef::Release(source);
    ZUN::ObjectRef::Release(target);
}

// Sets up a device that records its events, a renderer with 64 x 64 work targets, and a composed
// texture with one object and one empty mesh to initialise it with. The tests run an update and
// then read the device's event list to see what was drawn, from what and into what.
class ComposedUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each effect is declared with its techniques, one per line; ":2" gives a technique two
        // passes. This has to come before the renderer is set up, because set-up fails on a device
        // that knows none of these effects.
        device.DeclareEffect("CTProjectUV.fx", "ConstAlphaAsMask\nGeneric_tileUV\nGeneric_tileU\nGeneric_tileV\nGeneric_border");
        device.DeclareEffect("CTExpand.fx", "ExpandAlphaMask:2\nExpand");
        device.DeclareEffect("CTBlend.fx", "Normal");
        ASSERT_TRUE(renderer.InitWithTargets(&device, "Media/Shaders/", ZUN::kClassTexture2D, 64));
        texture = new CComposedTexture;
        ZUN::ObjectRef::AddRef(texture);
        target = NewLayerTexture(64);
        object = new ZUN::CObject3d;
        ZUN::ObjectRef::AddRef(object);
        mesh = new ZUN::CMesh;
        ZUN::ObjectRef::AddRef(mesh);
        // Starts a fresh event list, so whatever the set-up recorded is not counted by the tests.
        device.BeginFrame();
    }
    void TearDown() override
    {
        // A test that released the texture itself has set the pointer to null, so it is not
        // released twice.
        ZUN::ObjectRef::Release(texture);
        ZUN::ObjectRef::Release(target);
        ZUN::ObjectRef::Release(mesh);
        ZUN::ObjectRef::Release(object);
    }
    // One picture serves as both colour and mask, since these tests look at the order of drawing
    // and not at texels. The test's reference can go as soon as the layer holds its own. What is
    // returned is the copy in the texture's list, not the local layer.
    CLayer3D* AddDecal(int32_t blend, ZUN::GColor colour)
    {
        CLayer3D decal;
        ZUN::ITexture* picture = NewLayerTexture(8, ZUN::kUsageTexture);
        decal.SetTexture(picture);
        decal.SetMask(picture);
        ZUN::ObjectRef::Release(picture);
        decal.m_bEnabled = true;
        decal.m_iBlendMode = blend;
        decal.m_color = colour;
        texture->AddLayerCopy(&decal);
        return static_cast<CLayer3D*>(texture->GetLayer(texture->GetLayerCount() - 1));
    }

    // Declared before the renderer and so destroyed after it: the renderer's targets were made
    // with this device.
    ZUN::CRenderDevice device;
    CComposedTextureRender renderer;
    CComposedTexture* texture = nullptr;
    ZUN::ITexture* target = nullptr;
    ZUN::CObject3d* object = nullptr;
    ZUN::CMesh* mesh = nullptr;
};

TEST_F(ComposedUpdate, WithoutLayersTheTargetIsTheSourceStretchedOrTransparentBlack)
{
    ZUN::ITexture* source = NewLayerTexture(32, ZUN::kUsageTexture);
    texture->Initialize({object}, {mesh}, source);
    texture->SetTargetTexture(target);
    ASSERT_TRUE(texture->Update(&renderer));
    size_t draws = 0;
    // Corner 0 at x -1 and corner 3 at x 1 span the whole target, and the texture coordinate
    // reaching 1 at corner 3 stretches the 32 texel source over all 64.
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        if (e.kind != ZUN::RenderEventKind::kDraw) continue;
        ++draws;
        EXPECT_EQ(e.source, source->GetSerial());
        EXPECT_EQ(e.targets[0], target->GetSerial());
        EXPECT_FLOAT_EQ(e.GetQuad().x[0], -1.0f);
        EXPECT_FLOAT_EQ(e.GetQuad().x[3], 1.0f);
        EXPECT_FLOAT_EQ(e.GetQuad().s[3], 1.0f);
    }
    EXPECT_EQ(draws, 1u);
    EXPECT_EQ(CountKind(device, ZUN::RenderEventKind::kClear), 0u);

    // Drops the first update's events, so the counts below belong to the second update alone.
    device.BeginFrame();
    texture->Initialize({object}, {mesh}, nullptr);
    texture->SetTargetTexture(target);
    ASSERT_TRUE(texture->Update(&renderer));
    // With neither source nor layers, the clear does all the work. Leaving it out would keep
    // whatever the target held before.
    EXPECT_EQ(CountKind(device, ZUN::RenderEventKind::kDraw), 0u);
    ASSERT_EQ(CountKind(device, ZUN::RenderEventKind::kClear), 1u);
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        if (e.kind == ZUN::RenderEventKind::kClear) {
            EXPECT_EQ(e.colour.ToARGB(), 0u);
            EXPECT_EQ(e.targets[0], target->GetSerial());
        }
    }
    // Everything opened on the device has to be closed again, or the drawing that follows would
    // run with this update's states and targets.
    EXPECT_EQ(device.GetOpenStateContexts(), 0);
    EXPECT_EQ(device.GetOpenTargetContexts(), 0);
    EXPECT_FALSE(device.IsInScene());
    ZUN::ObjectRef::Release(source);
}

TEST_F(ComposedUpdate, NormalDecalsShareOneProjectionAndAMultiplyDecalHasItsOwn)
{
    texture->Initialize({object}, {mesh}, nullptr);
    texture->SetTargetTexture(target);
    // The order matters: neighbouring Normal decals are gathered into one run, and the Multiply
    // decal after them ends that run.
    AddDecal(CLayer2D::kBlendNormal, ZUN::GColor::FromARGB(0xFFFF0000u));
    AddDecal(CLayer2D::kBlendNormal, ZUN::GColor::FromARGB(0xFF0000FFu));
    AddDecal(CLayer2D::kBlendMultiply, ZUN::GColor::FromARGB(0xFFFFFFFFu));
    ASSERT_TRUE(texture->Update(&renderer));

    // Targets are told apart by serial, which is what the events carry.
    const uint32_t work0 = renderer.GetColorTarget(0)->GetSerial();
    const uint32_t work1 = renderer.GetColorTarget(1)->GetSerial();
    size_t workClears = 0, projections = 0;
    // Blend states 34 and 35 (source and destination factors) at each blend of a projection
    // out of the work targets, and at each draw onto the target, with what they drew.
    struct Draw {
        uint32_t into, from, source, destination;
    };
    std::vector<Draw> fromWork, ontoTarget;
    uint32_t source34 = 0, destination35 = 0;
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        // State events come before the draws they affect, so the value seen last is the one in
        // force at a draw. This loop therefore has to go through the events in order.
        if (e.kind == ZUN::RenderEventKind::kState && e.stateKind == 3 && e.flags == 34) source34 = e.value;
        if (e.kind == ZUN::RenderEventKind::kState && e.stateKind == 3 && e.flags == 35) destination35 = e.value;
        // A run of projections starts by clearing work target 0, so the number of clears is the
        // number of runs.
        if (e.kind == ZUN::RenderEventKind::kClear && e.targets[0] == work0) ++workClears;
        if (e.kind == ZUN::RenderEventKind::kTechniqueBegin && e.subject == renderer.GetProjectionMaterial())
            ++projections;
        if (e.kind != ZUN::RenderEventKind::kDraw) continue;
        // Taken at the draw itself, because both factors may change again before the next one.
        const Draw d{e.targets[0], e.source, source34, destination35};
        // (The seams' spreading draws between the work targets.)
        if (e.source == work0 && e.targets[0] != work0 && e.targets[0] != work1) fromWork.push_back(d);
        if (e.targets[0] == target->GetSerial()) ontoTarget.push_back(d);
    }
    EXPECT_EQ(workClears, 2u) << "one projection target for the two Normal decals, one for the Multiply";
    // The two decals and the coverage of the last, then the Multiply decal and its coverage.
    EXPECT_EQ(projections, 5u);
    ASSERT_EQ(fromWork.size(), 2u) << "the Normal run is blended once, the Multiply decal once";
    EXPECT_EQ(fromWork[0].into, target->GetSerial());
    EXPECT_EQ(fromWork[0].source, 1u)
        << "the Normal run over the target whole where it covers: its colours are weighed by coverage already";
    EXPECT_NE(fromWork[1].into, target->GetSerial()) << "the Multiply decal makes its factor apart";
    EXPECT_EQ(fromWork[1].source, 4u) << "the factor: the decal over white by its coverage";
    // The first of these is the Normal run, which is also in the other list because it goes from
    // work target 0 straight onto the target. The second brings in the Multiply decal's factor.
    ASSERT_EQ(ontoTarget.size(), 2u);
    EXPECT_EQ(ontoTarget[1].from, fromWork[1].into) << "the target is multiplied by the factor";
    EXPECT_EQ(ontoTarget[1].source, 8u);
    EXPECT_EQ(ontoTarget[1].destination, 0u);
    // Layer 1 is the second decal of the shared run. Drawing a batch may change layer colours for
    // a while, and a colour not put back would tint the next update.
    EXPECT_EQ(texture->GetLayer(1)->m_color.ToARGB(), 0xFF0000FFu) << "the batched colour is put back";
    EXPECT_EQ(device.GetOpenStateContexts(), 0);
    EXPECT_EQ(device.GetOpenTargetContexts(), 0);
}

TEST_F(ComposedUpdate, TheSpreadingIsTwoQuadsDrawnInTheExpandPassesAfterACoveragePassKeepingTheLargerAlpha)
{
    texture->Initialize({object}, {mesh}, nullptr);
    texture->SetTargetTexture(target);
    AddDecal(CLayer2D::kBlendNormal, ZUN::GColor::FromARGB(0xFFFF0000u));
    ASSERT_TRUE(texture->Update(&renderer));
    const uint32_t work0 = renderer.GetColorTarget(0)->GetSerial();
    const uint32_t work1 = renderer.GetColorTarget(1)->GetSerial();
    const auto& events = device.GetEvents();
    // The blend operation and colour-write mask the device held at each projection of the
    // coverage technique; the quads drawn inside a pass of the expand effect, with the pass.
    uint32_t operation = 0, write = 15;
    std::vector<std::pair<uint32_t, uint32_t>> coverageStates;
    struct Spread {
        uint32_t into, from, pass;
    };
    std::vector<Spread> spreads;
    std::vector<std::pair<uint32_t, uint32_t>> projectionStates;
    bool projecting = false;
    for (const ZUN::RenderEvent& e : events) {
        if (e.kind == ZUN::RenderEventKind::kState && e.stateKind == 3 && e.flags == 36) operation = e.value;
        if (e.kind == ZUN::RenderEventKind::kState && e.stateKind == 1 && e.flags == 0) write = e.value;
        // True from the start of the projection technique to its end, so that the meshes drawn for
        // a decal are kept apart from the quads that spread and blend.
        if (e.kind == ZUN::RenderEventKind::kTechniqueBegin) projecting = e.subject == renderer.GetProjectionMaterial();
        if (e.kind == ZUN::RenderEventKind::kTechniqueEnd) projecting = false;
        if (e.kind != ZUN::RenderEventKind::kDraw) continue;
        // The coverage pass writes alpha alone; the decal's own projection every channel.
        if (projecting) (write == 8 ? coverageStates : projectionStates).emplace_back(operation, write);
        // passEvent is the index of the event that opened the pass the quad was drawn in. It is
        // negative for a quad drawn outside any pass, so it has to be checked before it is used as
        // an index.
        if (!e.HasQuad() || e.GetQuad().passEvent < 0) continue;
        const ZUN::RenderEvent& pass = events[size_t(e.GetQuad().passEvent)];
        if (pass.kind == ZUN::RenderEventKind::kPassBegin && pass.subject == renderer.GetExpandEffect())
            spreads.push_back({e.targets[0], e.source, pass.value});
    }
    ASSERT_FALSE(coverageStates.empty()) << "the coverage pass draws the meshes";
    ASSERT_FALSE(projectionStates.empty()) << "the decal is projected";
    for (const auto& s : coverageStates) EXPECT_EQ(4u, s.first) << "the larger of the mark and the decals' coverage";
    for (const auto& s : projectionStates) EXPECT_EQ(0u, s.first) << "the decal itself is blended by adding";
    // A target cannot be its own source, so the spreading goes from work target 0 to 1 in the
    // first pass and back in the second. After an even number of passes the result is where the
    // later blending looks for it.
    ASSERT_EQ(2u, spreads.size());
    EXPECT_EQ(work1, spreads[0].into);
    EXPECT_EQ(work0, spreads[0].from);
    EXPECT_EQ(0u, spreads[0].pass);
    EXPECT_EQ(work0, spreads[1].into) << "the spread picture ends in work target 0";
    EXPECT_EQ(work1, spreads[1].from);
    EXPECT_EQ(1u, spreads[1].pass);
    EXPECT_EQ(0u, device.GetRenderState(3, 36)) << "the blend operation is put back";
}

TEST_F(ComposedUpdate, ARendererWithoutWorkTargetsOrShadersDrawsNothingAndSaysWhy)
{
    texture->Initialize({object}, {mesh}, nullptr);
    texture->SetTargetTexture(target);
    AddDecal(CLayer2D::kBlendNormal, ZUN::GColor::FromARGB(0xFFFFFFFFu));

    CComposedTextureRender noTargets;
    // Init alone sets up the renderer without the work targets that decals are projected into. The
    // update has to find that out before it draws anything.
    noTargets.Init(&device, "Media/Shaders/");
    std::string why;
    EXPECT_FALSE(texture->Update(&noTargets, &why));
    EXPECT_NE(why.find("work targets"), std::string::npos) << why;

    ZUN::CRenderDevice bare; // no effect declared and no manifest to read
    CComposedTextureRender noShaders;
    EXPECT_FALSE(noShaders.InitWithTargets(&bare, "Media/Shaders/", ZUN::kClassTexture2D, 64));
    EXPECT_EQ(noShaders.GetColorTarget(0), nullptr) << "a failed set-up releases everything";
    EXPECT_FALSE(texture->Update(&noShaders, &why));
    // Neither device recorded an event, so the updates were refused before they started drawing
    // and no half-painted target is left.
    EXPECT_EQ(device.GetEventCount(), 0u);
    EXPECT_EQ(bare.GetEventCount(), 0u);

    // The renderer passed below is complete, so the missing target is the one reason left for a
    // refusal. As the texture lives on the stack, the test keeps a reference to it throughout.
    CComposedTexture noTarget;
    ZUN::ObjectRef::AddRef(&noTarget);
    EXPECT_FALSE(noTarget.Update(&renderer, &why));
    EXPECT_NE(why.find("target"), std::string::npos);
}

TEST_F(ComposedUpdate, ATargetThatCannotBeRenderedIntoIsPaintedThroughATemporary)
{
    // Made without the render target usage, so the device cannot draw into it directly.
    ZUN::ITexture* plain = NewLayerTexture(64, ZUN::kUsageTexture);
    texture->Initialize({object}, {mesh}, nullptr);
    texture->SetTargetTexture(plain);
    ASSERT_TRUE(texture->Update(&renderer));
    uint32_t cleared = 0;
    bool converted = false;
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        // The clear comes first and tells which target the painting went to; the copy into the
        // plain texture is then accepted from that target and no other. Checked in the other
        // order, `cleared` would still be 0 at the copy.
        if (e.kind == ZUN::RenderEventKind::kClear) cleared = e.targets[0];
        if (e.kind == ZUN::RenderEventKind::kBlit && e.targets[0] == plain->GetSerial() && e.source == cleared)
            converted = true;
    }
    EXPECT_NE(cleared, plain->GetSerial());
    EXPECT_TRUE(converted);
    ZUN::ObjectRef::Release(plain);
}

namespace {

// A texel of a painted 8-bit colour target as red, green, blue, alpha.
std::array<int, 4> PaintedTexel(const ZUN::ITexture* t, uint32_t x, uint32_t y)
{
    // Rows follow one another without gaps, four bytes a texel, so (28, 30) in a 64 wide picture
    // starts at byte (30 * 64 + 28) * 4 = 7792.
    const uint8_t* p = t->GetLevelData(0) + (size_t(y) * t->GetWidth() + x) * 4;
    // The bytes lie in memory as blue, green, red, alpha, so the first and third change places.
    return {p[2], p[1], p[0], p[3]};
}

} // namespace

TEST_F(ComposedUpdate, TheProcessorPaintsProjectedDecalsWhereTheBoxMeetsTheMeshesInTextureSpace)
{
    // The plate (DecalPlate.h) under a grey base; the decal's box over x 3.0625 to 5.0625 (texel
    // columns 25 to 40: the picture's yellow half on 25 to 32, its blue half on 33 to 40) and
    // y 1.5625 to 6.5625 (rows 12 to 51), depth 0.5 either side of the plate; the mask cuts rows
    // 48 and down. Texels are written as red, green, blue, alpha.
    using Texel = std::array<int, 4>;
    const Texel grey{100, 100, 100, 255}, yellow{255, 255, 0, 255}, blue{0, 0, 255, 255};
    ZUN::ITexture* base = DecalPlate::Picture(2, 2, ZUN::kUsageTexture, [](uint32_t, uint32_t) {
        return std::array<uint8_t, 4>{100, 100, 100, 255};
    });
    ZUN::ITexture* picture = DecalPlate::TwoColourDecal(ZUN::kUsageTexture);
    ZUN::ITexture* mask = DecalPlate::LowRowsCutMask(ZUN::kUsageTexture);
    ZUN::CMesh* plate = DecalPlate::Make();
    ZUN::CMesh* noCoordinates = DecalPlate::Make(false);
    ZUN::CMesh* badIndex = DecalPlate::Make(true, true);
    ZUN::CMesh* farOff = DecalPlate::Make(true, false, 1e30f);
    ZUN::CMesh* notNumbers = DecalPlate::Make(true, false, std::numeric_limits<float>::quiet_NaN());
    // The texture coordinates do not move with the plate. Texel column 20 (x 2.5625) lies at
    // 3.5625 after the move, inside the yellow half, and column 36 moves out of the box to 5.5625.
    ZUN::GMatrix moved = ZUN::GMatrix::IDENTITY;
    moved.m[3][0] = 1.0f; // the plate 1 m to the right: 8 texels under the box
    ZUN::GMatrix back = ZUN::GMatrix::IDENTITY;
    back.m[3][0] = -1.0f;
    struct Expect {
        uint32_t x, y;
        Texel colour;
    };
    // What changes from case to case; the base, the picture, the mask and the size of the box are
    // the same for all of them. boxZ is the depth of the box's centre: at 2 it reaches from 1.5 to
    // 2.5 and misses the plate.
    struct Case {
        const char* what;
        int32_t blend;
        uint32_t colour;
        bool tileU;
        float boxZ;
        ZUN::GMatrix world, reference;
        ZUN::CMesh* mesh;
        std::vector<Expect> texels;
    };
    const ZUN::GMatrix I = ZUN::GMatrix::IDENTITY;
    // The tinted case worked through: yellow times red is (255, 0, 0), and at coverage 128/255
    // over grey 100 this gives 255 * 0.502 + 100 * 0.498 = 178 for red and 50 for the others.
    // Multiplying takes grey times yellow to (100, 100, 0). Cases whose mesh cannot be used still
    // have to paint the base and succeed, leaving grey where the decal would be.
    const Case cases[] = {
        {"a Normal decal", CLayer2D::kBlendNormal, 0xFFFFFFFFu, false, 0.0f, I, I, plate,
         {{28, 30, yellow}, {36, 30, blue}, {28, 50, grey}, {20, 30, grey}, {28, 8, grey}, {2, 2, grey}, {44, 30, grey}}},
        {"tinted red at half coverage", CLayer2D::kBlendNormal, 0x80FF0000u, false, 0.0f, I, I, plate,
         {{28, 30, {178, 50, 50, 255}}, {36, 30, {50, 50, 50, 255}}, {20, 30, grey}}},
        // Repeated across, the decal reaches the plate's left edge (column 4, blue there) and
        // spreads two texels past it into the gap around the plate; the third stays.
        {"repeated across", CLayer2D::kBlendNormal, 0xFFFFFFFFu, true, 0.0f, I, I, plate,
         {{20, 30, blue}, {44, 30, yellow}, {28, 30, yellow}, {28, 8, grey}, {4, 30, blue}, {3, 30, blue}, {2, 30, blue},
          {1, 30, grey}}},
        {"multiplied in", CLayer2D::kBlendMultiply, 0xFFFFFFFFu, false, 0.0f, I, I, plate,
         {{28, 30, {100, 100, 0, 255}}, {36, 30, {0, 0, 100, 255}}, {20, 30, grey}, {28, 50, grey}}},
        {"a box in front of the plate", CLayer2D::kBlendNormal, 0xFFFFFFFFu, false, 2.0f, I, I, plate,
         {{28, 30, grey}, {36, 30, grey}}},
        {"the plate moved under the box", CLayer2D::kBlendNormal, 0xFFFFFFFFu, false, 0.0f, moved, I, plate,
         {{20, 30, yellow}, {28, 30, blue}, {36, 30, grey}}},
        {"moved, and the reference transform moving it back", CLayer2D::kBlendNormal, 0xFFFFFFFFu, false, 0.0f, moved,
         back, plate, {{28, 30, yellow}, {36, 30, blue}, {20, 30, grey}}},
        {"a mesh without texture coordinates", CLayer2D::kBlendNormal, 0xFFFFFFFFu, false, 0.0f, I, I, noCoordinates,
         {{28, 30, grey}, {36, 30, grey}}},
        // The first triangle holds the upper right half: texel (36, 30) lies in it, (28, 50) not.
        {"a triangle naming a vertex the mesh lacks", CLayer2D::kBlendNormal, 0xFFFFFFFFu, false, 0.0f, I, I, badIndex,
         {{40, 20, blue}, {20, 40, grey}}},
        {"texture coordinates far off the picture", CLayer2D::kBlendNormal, 0xFFFFFFFFu, true, 0.0f, I, I, farOff,
         {{28, 30, grey}, {63, 63, grey}, {0, 0, grey}}},
        {"texture coordinates that are no numbers", CLayer2D::kBlendNormal, 0xFFFFFFFFu, true, 0.0f, I, I,
         notNumbers, {{28, 30, grey}, {0, 0, grey}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new texture for every case, so that no layer of an earlier case is painted along.
        CComposedTexture* painted = new CComposedTexture;
        ZUN::ObjectRef::AddRef(painted);
        object->SetLocalMatrix(c.world);
        painted->Initialize({object}, {c.mesh}, base);
        // Applied on top of the object's own matrix: a shift of 1 and a reference shift of -1
        // cancel out, and the texels are those of the first case.
        painted->SetReferenceTransform(c.reference);
        CLayer3D decal;
        decal.SetTexture(picture);
        decal.SetMask(mask);
        decal.m_bEnabled = true;
        decal.m_iBlendMode = c.blend;
        decal.m_color = ZUN::GColor::FromARGB(c.colour);
        decal.m_bTileU = c.tileU;
        // Centre first, then half sizes: x 4.0625 with 1.0 either side gives the 3.0625 to 5.0625
        // named above, and y 4.0625 with 2.5 gives 1.5625 to 6.5625.
        decal.m_projector = DecalPlate::Box(4.0625f, 4.0625f, c.boxZ, 1.0f, 2.5f, 0.5f);
        painted->AddLayerCopy(&decal);
        // PaintPixels works on the processor and does not need a render target, so a plain texture
        // is enough.
        ZUN::ITexture* out = NewLayerTexture(64, ZUN::kUsageTexture);
        std::string why;
        ASSERT_TRUE(painted->PaintPixels(out, &why)) << why;
        for (const Expect& e : c.texels) {
            const Texel got = PaintedTexel(out, e.x, e.y);
            // One step of tolerance per channel leaves room for the rounding of 8-bit values.
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(got[i], e.colour[i], 1) << "texel (" << e.x << ", " << e.y << ") channel " << i;
        }
        ZUN::ObjectRef::Release(out);
        ZUN::ObjectRef::Release(painted);
    }
    // The object belongs to the fixture, and the last cases would otherwise leave their matrix in
    // it.
    object->SetLocalMatrix(ZUN::GMatrix::IDENTITY);
    for (ZUN::Object* o :
         std::initializer_list<ZUN::Object*>{base, picture, mask, plate, noCoordinates, badIndex, farOff, notNumbers})
        ZUN::ObjectRef::Release(o);
}

TEST_F(ComposedUpdate, NormalDecalsInARunLieOverOneAnotherByCoverageAndTheRunPaintsAtTheWorkSize)
{
    // Two decals over the same box: the yellow and blue one, then a white one at half
    // coverage over it; the run goes over the grey base once.
    ZUN::ITexture* base = DecalPlate::Picture(2, 2, ZUN::kUsageTexture, [](uint32_t, uint32_t) {
        return std::array<uint8_t, 4>{100, 100, 100, 255};
    });
    ZUN::ITexture* picture = DecalPlate::TwoColourDecal(ZUN::kUsageTexture);
    ZUN::ITexture* mask = DecalPlate::LowRowsCutMask(ZUN::kUsageTexture);
    ZUN::ITexture* white = DecalPlate::Picture(8, 8, ZUN::kUsageTexture, [](uint32_t, uint32_t) {
        return std::array<uint8_t, 4>{255, 255, 255, 255};
    });
    ZUN::CMesh* plate = DecalPlate::Make();
    texture->Initialize({object}, {plate}, base);
    CLayer3D decal;
    decal.SetTexture(picture);
    decal.SetMask(mask);
    decal.m_bEnabled = true;
    decal.m_projector = DecalPlate::Box(4.0625f, 4.0625f, 0.0f, 1.0f, 2.5f, 0.5f);
    texture->AddLayerCopy(&decal);
    // The list holds a copy of the first decal, so the same local layer can be changed and added
    // again. Mask and box stay the same, which puts the white exactly over the two colours.
    decal.SetTexture(white);
    decal.m_color = ZUN::GColor::FromARGB(0x80FFFFFFu);
    texture->AddLayerCopy(&decal);
    ZUN::ITexture* out = NewLayerTexture(64, ZUN::kUsageTexture);
    std::string why;
    ASSERT_TRUE(texture->PaintPixels(out, &why)) << why;
    // Yellow, half white over it: (255, 255, 128); blue: (128, 128, 255).
    const std::array<int, 4> overYellow{255, 255, 128, 255}, overBlue{128, 128, 255, 255};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(PaintedTexel(out, 28, 30)[i], overYellow[i], 1) << i;
        EXPECT_NEAR(PaintedTexel(out, 36, 30)[i], overBlue[i], 1) << i;
        // Outside the box no coverage was gathered, so the base must come through unchanged,
        // without any tolerance.
        EXPECT_EQ(PaintedTexel(out, 20, 30)[i], i < 3 ? 100 : 255) << i;
    }
    // Painted at a work size of 16 and stretched: work texel (8, 7) (x 4, y 4.5: the picture's
    // yellow half) covers target texels 32 to 35 across; at 64, 33 to 35 would be blue.
    ASSERT_TRUE(texture->PaintPixels(out, &why, 16)) << why;
    // One work texel is stretched over 4 x 4 target texels: column 8 covers 32 to 35 and row 7
    // covers 28 to 31, which includes row 30. The comparison is exact, because all four have to be
    // the same texel and not a mix with a neighbour.
    for (uint32_t x = 32; x < 36; ++x) EXPECT_EQ(PaintedTexel(out, x, 30), overYellow) << x;
    ZUN::ObjectRef::Release(out);
    for (ZUN::Object* o : std::initializer_list<ZUN::Object*>{base, picture, mask, white, plate})
        ZUN::ObjectRef::Release(o);
}

TEST_F(ComposedUpdate, AMultiplyLayerKeepsOneFactorTargetPerSizeUntilTheTextureGoes)
{
    // Each paint of a "Multiply" layer draws its factor into a render target of the
    // painting's size: the composed texture makes it once and draws into it again.
    ZUN::ITexture* picture = NewLayerTexture(8, ZUN::kUsageTexture);
    CLayer2D layer;
    layer.SetTexture(picture);
    layer.m_bEnabled = true;
    layer.m_iBlendMode = CLayer2D::kBlendMultiply;
    // Added before Initialize and still painted by the updates below, so initialising changes
    // meshes and source but keeps the layers.
    texture->AddLayerCopy(&layer);
    texture->Initialize({object}, {mesh}, nullptr);
    ZUN::ITexture* other = NewLayerTexture(32);
    // The factor each update drew into (the draw whose target is not the painting's).
    const auto factorDrawnInto = [&](ZUN::ITexture* painting) {
        // 0 stands for no such draw, which the first check below rules out. If there are several,
        // the last one counts.
        uint32_t factor = 0;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kDraw && e.targets[0] != painting->GetSerial()) factor = e.targets[0];
        return factor;
    };
    texture->SetTargetTexture(target);
    ASSERT_TRUE(texture->Update(&renderer));
    const uint32_t first = factorDrawnInto(target);
    ASSERT_NE(first, 0u);
    // Without a new frame the first update's draw would still be in the list and could be taken
    // for the second's.
    device.BeginFrame();
    ASSERT_TRUE(texture->Update(&renderer));
    EXPECT_EQ(factorDrawnInto(target), first) << "the second paint draws into the same factor";
    EXPECT_EQ(texture->GetMultiplyTargetCount(), 1u);
    device.BeginFrame();
    texture->SetTargetTexture(other);
    ASSERT_TRUE(texture->Update(&renderer));
    EXPECT_NE(factorDrawnInto(other), first) << "a painting of another size has a factor of its size";
    // The 64 x 64 factor is kept beside the new 32 x 32 one, so going back to the first size does
    // not need another target.
    EXPECT_EQ(texture->GetMultiplyTargetCount(), 2u);
    ZUN::ITexture* kept = texture->GetMultiplyTarget(64, 64);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetSerial(), first);
    // GetMultiplyTarget hands out the pointer without a reference for the caller. The test takes
    // its own, so that the target can still be looked at once the texture is gone.
    ZUN::ObjectRef::AddRef(kept);
    EXPECT_EQ(kept->GetRefCount(), 2);
    ZUN::ObjectRef::Release(texture);
    // Tells TearDown that this reference has already been given back.
    texture = nullptr;
    EXPECT_EQ(kept->GetRefCount(), 1) << "the composed texture's reference goes with it";
    ZUN::ObjectRef::Release(kept);
    ZUN::ObjectRef::Release(other);
    ZUN::ObjectRef::Release(picture);
}

TEST(ComposedTextureSeams, TexelsBesideTheMeshesTakeANeighboursColourUpToTheSpreadAndTheMeshesKeepTheirs)
{
    // A 12 x 12 work picture whose meshes lie on columns 4 to 7 of rows 4 to 7; on them red
    // at (4, 5), half-covered green at (7, 5), blue at (7, 7), and nothing drawn elsewhere. Texels are red,
    // green, blue, alpha.
    using Texel = std::array<uint8_t, 4>;
    constexpr uint32_t kSize = 12;
    const Texel red{200, 30, 30, 255}, green{0, 128, 0, 128}, none{0, 0, 0, 0};
    // The work picture has four bytes a texel and the mesh map one, where 1 marks a texel the
    // meshes cover. Both are laid out row by row.
    std::vector<uint8_t> work(kSize * kSize * 4, 0), meshes(kSize * kSize, 0);
    for (uint32_t y = 4; y <= 7; ++y)
        for (uint32_t x = 4; x <= 7; ++x) meshes[y * kSize + x] = 1;
    const auto put = [&](uint32_t x, uint32_t y, const Texel& t) { std::copy(t.begin(), t.end(), &work[(y * kSize + x) * 4]); };
    put(4, 5, red);
    put(7, 5, green);
    put(7, 7, Texel{0, 0, 255, 255});
    // A texel off the meshes holding coverage of its own keeps it.
    put(10, 10, Texel{10, 20, 30, 40});
    // Works in place. Only texels off the meshes without coverage may change; they take over a
    // neighbour's four bytes, alpha included.
    CComposedTexture::SpreadAcrossSeams(work, meshes, kSize);
    // The rows below are worked out for a spread of two texels. With another value they would have
    // to be changed, so the test stops here instead of failing row by row.
    ASSERT_EQ(2, CComposedTexture::kSeamSpreadTexels);
    struct Expect {
        const char* what;
        uint32_t x, y;
        Texel colour;
    };
    // Row 5 traced: in the first pass (3, 5) finds red to its right at (4, 5), in the second (2,
    // 5) finds it at (3, 5), and (1, 5) would need a third. A mesh texel counts as a neighbour
    // even when nothing was drawn on it, which is why (8, 6) takes the emptiness of (7, 6) and
    // does not go on to the green and blue corners.
    const Expect expected[] = {
        {"the red texel keeps its colour", 4, 5, red},
        {"beside it, off the meshes: its colour", 3, 5, red},
        {"two off: the second pass's", 2, 5, red},
        {"three off, beyond the spread: nothing", 1, 5, none},
        {"on the meshes beside red, nothing drawn: stays empty", 5, 5, none},
        {"on the meshes, never drawn: the coverage pass's mark gone again", 6, 6, none},
        {"half coverage spreads as it is", 8, 5, green},
        {"and its second texel", 9, 5, green},
        {"off the meshes beside empty mesh texels only: nothing", 3, 7, none},
        {"diagonally off the meshes' blue corner: the corner neighbour's", 8, 8, Texel{0, 0, 255, 255}},
        {"beside an empty mesh texel, which comes before its coloured corners: nothing", 8, 6, none},
        {"a texel off the meshes with coverage of its own keeps it", 10, 10, Texel{10, 20, 30, 40}},
        {"and spreads it beside it like any other", 11, 10, Texel{10, 20, 30, 40}},
    };
    for (const Expect& e : expected) {
        const uint8_t* got = &work[(e.y * kSize + e.x) * 4];
        EXPECT_EQ(e.colour, (Texel{got[0], got[1], got[2], got[3]})) << e.what << ": texel (" << e.x << ", " << e.y << ")";
    }
}

TEST(ComposedTextureSeams, TheFirstNeighbourHoldingAColourIsLeftThenRightAboveBelowAndTheCorners)
{
    // A gap texel at (2, 2) of a 5 x 5 picture with no meshes, its neighbours holding colours
    // one by one from the last in the order to the first: each time the earliest held wins.
    using Texel = std::array<uint8_t, 4>;
    constexpr uint32_t kSize = 5;
    // Offsets in the order in which the neighbours are asked; the position in this table is the
    // number the loop below counts with.
    const int around[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    std::vector<uint8_t> work(kSize * kSize * 4, 0);
    const std::vector<uint8_t> meshes(kSize * kSize, 0);
    // Runs backwards, so each round adds an earlier neighbour to those already there. In the first
    // round only the last corner holds a colour and the gap becomes 80; in the last round all
    // eight do and the left one wins with 10.
    for (int first = 7; first >= 0; --first) {
        SCOPED_TRACE(first);
        for (int k = first; k < 8; ++k) {
            const uint32_t x = uint32_t(2 + around[k][0]), y = uint32_t(2 + around[k][1]);
            // Red is ten times the neighbour's place in the order, counted from 1, so the result
            // tells which one was taken.
            const Texel t{uint8_t(10 * (k + 1)), 0, 0, 255};
            std::copy(t.begin(), t.end(), &work[(y * kSize + x) * 4]);
        }
        // Spread on a copy: once filled, the gap at (2, 2) would hold coverage of its own and keep
        // the first round's colour in all the later ones.
        std::vector<uint8_t> spread = work;
        CComposedTexture::SpreadAcrossSeams(spread, meshes, kSize);
        EXPECT_EQ(10 * (first + 1), int(spread[(2 * kSize + 2) * 4])) << "taken from neighbour " << first;
        EXPECT_EQ(255, int(spread[(2 * kSize + 2) * 4 + 3]));
    }
    // A picture of the wrong size is left as it is.
    std::vector<uint8_t> small(4 * 4, 0);
    // 16 bytes, where a 5 x 5 picture needs 100. The size has to be checked before the first texel
    // is touched, or the spreading would run past the end of the vector.
    CComposedTexture::SpreadAcrossSeams(small, meshes, kSize);
    EXPECT_EQ(std::vector<uint8_t>(16, 0), small);
}
