// A car's composed textures built as resources and queued for painting: a livery recolours
// only the key colours it has, a detail without a base path shows no rally plates, the
// crew's empty names leave their textures alone; batches run one at a time, each with its
// own completion; a chassis write without its car textures finishes its batch as failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <set>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "game3d/resources/ComposedTextureResource.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/VehicleCustomization.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/ComposedTexture.h"
#include "libs/zunutils/GfxFont.h"
#include "libs/zunutils/TextureWriter.h"
#include "libs/zunutils/tests/FontFiles.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Engine.h"

using namespace ResourceManagement;
using ZUN::CObjectId;

namespace {

// Every picture and texture file "exists" unless its path holds "Missing"; each is a
// small texture named after the file.
class CarPictures : public ResourcesManager::FileLoader {
public:
    ZUN::ITexture* LoadTexture(const char* path, const char* name, std::string* error) override
    {
        // Noted before the check for "Missing", so paths that fail to load are in the set as well.
        asked.insert(path);
        if (std::string(path).find("Missing") != std::string::npos) {
            *error = std::string(path) + ": no such file";
            return nullptr;
        }
        ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
        static_cast<ZUN::CTexture2D*>(t)->Create(8, 8, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0);
        // The name id is how the tests recognise a texture: Sponsors\Big.dds is expected back
        // under the hash of "Big".
        t->SetNameId(CObjectId::HashOf(name));
        return t;
    }
    std::set<std::string> asked;
};

// DetailData comes in three forms, told apart by the parameters a request carries. The form with
// CarId alone has no rally plate files and a small sponsor that fails to load; BasePath adds the
// plate files, its value put in place of [BasePath]; LicensePlate selects the third. CarTextures
// puts the car's id into its file name in the same way.
const char* kCarTextureTypes =
    "<Resources>"
    "<Resource Type=\"DetailData\" Params=\"CarId\">"
    "<File Label=\"TextureConfig\" Path=\"Detail.xml\"/><File Label=\"TexturePath\" Path=\"Paint\\\"/>"
    "<File Label=\"BigSponsorTexture\" Path=\"Sponsors\\Big.dds\"/>"
    "<File Label=\"SmallSponsorTexture\" Path=\"Sponsors\\Missing.dds\"/></Resource>"
    "<Resource Type=\"DetailData\" Params=\"CarId,BasePath\">"
    "<File Label=\"TextureConfig\" Path=\"Detail.xml\"/><File Label=\"TexturePath\" Path=\"Paint\\\"/>"
    "<File Label=\"BigSponsorTexture\" Path=\"Sponsors\\Big.dds\"/>"
    "<File Label=\"SmallSponsorTexture\" Path=\"Sponsors\\Small.dds\"/>"
    "<File Label=\"RallyPlateBonnetTexture\" Path=\"[BasePath]\\Bonnet.dds\"/>"
    "<File Label=\"RallyPlateRoofTexture\" Path=\"[BasePath]\\Roof.dds\"/>"
    "<File Label=\"RallyPlateRDoorTexture\" Path=\"[BasePath]\\RDoor.dds\"/>"
    "<File Label=\"RallyPlateLDoorTexture\" Path=\"[BasePath]\\LDoor.dds\"/></Resource>"
    "<Resource Type=\"DetailData\" Params=\"CarId,BasePath,LicensePlate\">"
    "<File Label=\"TextureConfig\" Path=\"Detail.xml\"/><File Label=\"TexturePath\" Path=\"Paint\\\"/>"
    "<File Label=\"RallyPlateBonnetTexture\" Path=\"[BasePath]\\Bonnet.dds\"/></Resource>"
    "<Resource Type=\"LiveryData\" Params=\"LiveryId\">"
    "<File Label=\"TextureConfig\" Path=\"Livery.xml\"/><File Label=\"TexturePath\" Path=\"Paint\\\"/></Resource>"
    "<Resource Type=\"CarTextures\" Params=\"CarId\">"
    "<File Label=\"CarChassisDiffTexture\" Path=\"Cars\\Chassis[CarId].dds\"/></Resource>"
    "</Resources>";

// Each name becomes a layer of Detail.xml, 13 in all. The tests compare layer counts with this
// array's size, so a name added here is followed there by itself, except in the chassis test,
// which counts the enabled layers.
const char* kCarDetailLayers[] = {"sponsormain",  "sponsorsec", "rally_plate_bonnet", "rally_plate_roof",
                               "rally_plate_r_door", "rally_plate_l_door", "rally_plate_glass", "plate",
                               "platesticker", "numbercol01", "numbercol03", "car_occlusion", "body"};

// Gives the resource manager real XML files in a temporary folder, while its pictures come from
// the loader above and need no files on disk.
class CarTextures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The XML manager is shared by the whole program, so its options are kept here and put
        // back in TearDown().
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        // The counter gives each test a folder of its own, so no files from an earlier test in the
        // same run are read.
        m_root = QelTest::TempFolder() + "car-textures-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(m_root);
        // Must come before Initialize() below, which names Types.xml relative to this root.
        ZUN::SetInstallRoot(m_root.c_str());
        Write("Types.xml", kCarTextureTypes);
        std::string detail = "<Detail>";
        for (const char* layer : kCarDetailLayers)
            detail += std::string("<Layer2D name=\"") + layer + "\" texture=\"Decals\\" + layer + "\"/>";
        Write("Detail.xml", detail + "</Detail>");
        // Three layers carry the pure key colours, White has no colour, and Red2 repeats the red
        // key under another name, which shows that recolouring goes by colour and not by layer
        // name.
        Write("Livery.xml", "<Livery>"
                            "<Layer2D name=\"Red\" texture=\"Pattern\\A\" color=\"255,0,0\"/>"
                            "<Layer2D name=\"Green\" texture=\"Pattern\\B\" color=\"0,255,0\"/>"
                            "<Layer2D name=\"Blue\" texture=\"Pattern\\C\" color=\"0,0,255\"/>"
                            "<Layer2D name=\"White\" texture=\"Pattern\\D\"/>"
                            "<Layer2D name=\"Red2\" texture=\"Pattern\\E\" color=\"255,0,0\"/>"
                            "</Livery>");
        graphics.GetResourcesManager().Initialize(nullptr, 64);
        // The loader is in place before the types are read, so later picture requests end up in
        // CarPictures.
        graphics.GetResourcesManager().SetFileLoader(&pictures);
        graphics.Initialize("Types.xml", nullptr);
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
        // Zero marks a custom car, the case most tests use; 1 makes it an official one.
        info.m_iTeamFlag = 0;
    }
    void TearDown() override
    {
        graphics.GetResourcesManager().SetFileLoader(nullptr);
        // The options and the installation root outlive the fixture, so both are reset for the
        // tests that follow.
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_root + name) << text; }
    static ResourceParams Request(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        ResourceParams r;
        for (const auto& [key, value] : values) r.AddParam(CObjectId(key), value);
        return r;
    }
    // Null both for a missing resource and for one of another class, so one null check in the test
    // covers the two.
    CComposedTexture* Built(Resource* r)
    {
        auto* composed = dynamic_cast<ComposedTextureResource*>(r);
        return composed ? composed->GetObject() : nullptr;
    }
    // Finds a layer by name, or null when there is none; callers use the result directly and so
    // must ask only for names their XML lists.
    static const CLayer2D* Layer(const CComposedTexture* t, const char* name)
    {
        for (size_t i = 0; i < t->GetLayerCount(); ++i)
            if (t->GetLayer(i)->m_name == name) return t->GetLayer(i);
        return nullptr;
    }

    // Declared before the manager, which keeps a pointer to it, so that it is destroyed after it.
    CarPictures pictures;
    QEL_GraphicResourceManager graphics;
    CrewLiveryInfo info;

private:
    static inline int s_count = 0;
    std::string m_root;
    uint32_t m_options = 0;
};

TEST_F(CarTextures, ALiveryOfTwoColoursRecoloursOnlyTheRedAndGreenKeys)
{
    // Three colours are filled in but only two count: the third must not reach the blue layer.
    info.m_iColorCount = 2;
    info.m_colors[0] = 0xFF112233u;
    info.m_colors[1] = 0xFF445566u;
    info.m_colors[2] = 0xFF778899u;
    Resource* r = graphics.CreateLiveryTexture(CObjectId("Livery_1"), Request({{"LiveryId", "1"}}), &info);
    CComposedTexture* t = Built(r);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetLayerCount(), 5u);
    struct Case {
        const char* layer;
        uint32_t colour;
    };
    // Red and Red2 take the first colour and Green the second. Blue keeps its key, 0xFF0000FF, and
    // White, without a colour in the XML, reads as opaque white.
    const Case cases[] = {{"Red", 0xFF112233u}, {"Green", 0xFF445566u}, {"Blue", 0xFF0000FFu},
                          {"White", 0xFFFFFFFFu}, {"Red2", 0xFF112233u}};
    for (const Case& c : cases) EXPECT_EQ(Layer(t, c.layer)->m_color.ToARGB(), c.colour) << c.layer;
    EXPECT_EQ(r->GetClassId(), Names::kComposedTextureResource);
    // The second call has the same id and must return the same resource, not a newly built one.
    EXPECT_EQ(graphics.CreateLiveryTexture(CObjectId("Livery_1"), Request({{"LiveryId", "1"}}), &info), r)
        << "built once per id";
}

TEST_F(CarTextures, KeyColoursAreRedGreenBlueOrTheKeyItself)
{
    // Without livery info nothing is recoloured, so all layers still have their key colours for
    // the calls below.
    Resource* r = graphics.CreateLiveryTexture(CObjectId("Livery_2"), Request({{"LiveryId", "2"}}), nullptr);
    CComposedTexture* t = Built(r);
    ASSERT_NE(t, nullptr);
    // Key index 2 stands for blue. A value that is not an index is taken as the colour to look
    // for, as with 0xFFFFFFFF below, which matches the white layer.
    QEL_GraphicResourceManager::ReplaceLayerKeyColour(t, 2, 0xFF010203u);
    EXPECT_EQ(Layer(t, "Blue")->m_color.ToARGB(), 0xFF010203u);
    QEL_GraphicResourceManager::ReplaceLayerKeyColour(t, 0xFFFFFFFFu, 0xFF000000u);
    EXPECT_EQ(Layer(t, "White")->m_color.ToARGB(), 0xFF000000u);
    EXPECT_EQ(Layer(t, "Red")->m_color.ToARGB(), 0xFFFF0000u) << "no colours given: the keys stay";
}

TEST_F(CarTextures, ADetailWithoutBasePathShowsNoBodyOrGlassPlates)
{
    const char* plates[] = {"rally_plate_bonnet", "rally_plate_roof", "rally_plate_r_door", "rally_plate_l_door",
                            "rally_plate_glass"};
    // CarId alone selects the DetailData form that lists no rally plate files.
    CComposedTexture* bare = Built(graphics.CreateTextureDetail(CObjectId("Detail_7"), Request({{"CarId", "7"}}), &info));
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(bare->GetLayerCount(), std::size(kCarDetailLayers));
    for (const char* plate : plates) EXPECT_FALSE(Layer(bare, plate)->m_bEnabled) << plate;
    EXPECT_TRUE(Layer(bare, "body")->m_bEnabled);
    EXPECT_TRUE(Layer(bare, "sponsormain")->m_bEnabled);
    // The sponsor file has replaced the texture the XML gave the layer, Decals\sponsormain.
    EXPECT_EQ(Layer(bare, "sponsormain")->GetTexture()->GetNameId(), CObjectId::HashOf("Big"));
    EXPECT_FALSE(Layer(bare, "sponsorsec")->m_bEnabled) << "a sponsor file that does not load";
    EXPECT_FALSE(Layer(bare, "plate")->m_bEnabled) << "no licence plate asked";

    // BasePath selects the second form, in which the plate files are listed and the small sponsor
    // loads. The separate id keeps this texture apart from the bare one.
    CComposedTexture* plated = Built(graphics.CreateTextureDetail(
        CObjectId("Detail_7_Stage"), Request({{"CarId", "7"}, {"BasePath", "Plates\\Stage1"}}), &info));
    ASSERT_NE(plated, nullptr);
    for (const char* plate : {"rally_plate_bonnet", "rally_plate_roof", "rally_plate_r_door", "rally_plate_l_door"})
        EXPECT_TRUE(Layer(plated, plate)->m_bEnabled) << plate;
    EXPECT_EQ(Layer(plated, "rally_plate_roof")->GetTexture()->GetNameId(), CObjectId::HashOf("Roof"));
    // The path as the loader received it: [BasePath]\Roof.dds with Plates\Stage1 filled in.
    EXPECT_TRUE(pictures.asked.count("Plates\\Stage1\\Roof.dds")) << *pictures.asked.begin();
    for (const char* off : {"numbercol01", "numbercol03"}) EXPECT_FALSE(Layer(plated, off)->m_bEnabled) << off;
    EXPECT_TRUE(Layer(plated, "car_occlusion")->m_bEnabled) << "a custom car keeps its occlusion";
}

TEST_F(CarTextures, AnOfficialCarShowsNoSponsorsPlateOrOcclusion)
{
    info.m_iTeamFlag = 1;
    // A car without livery info is treated like an official one, so both go through the same
    // checks.
    const CrewLiveryInfo* infos[] = {&info, nullptr};
    for (const CrewLiveryInfo* given : infos) {
        // A different id for each pass, so the second does not get the first one's texture back.
        const std::string id = given ? "Official" : "NoInfo";
        // A licence plate is asked for here, yet the plate layers must stay off, since the car is
        // official.
        CComposedTexture* t = Built(graphics.CreateTextureDetail(
            CObjectId(id), Request({{"CarId", "7"}, {"BasePath", "Plates\\Stage1"}, {"LicensePlate", "QEL 1"}}), given));
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->GetLayerCount(), std::size(kCarDetailLayers));
        for (const char* off : {"sponsormain", "sponsorsec", "plate", "platesticker", "car_occlusion"})
            EXPECT_FALSE(Layer(t, off)->m_bEnabled) << id << " " << off;
        EXPECT_TRUE(Layer(t, "rally_plate_bonnet")->m_bEnabled);
    }
}

TEST_F(CarTextures, ASecondCompleteBatchWaitsAndRunsWithItsOwnCompletion)
{
    // Records which batches were reported to it, and in what order.
    struct Owner {
        void Written(WorkSequence::SequenceData* d) { done.push_back(d); }
        std::vector<WorkSequence::SequenceData*> done;
    } first, second;
    // The batches are queued with pointers to these targets, so the targets must live until the
    // last batch has finished.
    ZUN::GFunctor1C<Owner, WorkSequence::SequenceData*> firstTarget{&first, &Owner::Written},
        secondTarget{&second, &Owner::Written};
    GCLib::GraphicComponent car;
    // The last argument is the number of items that completes a batch: with 1, a single queued
    // write is enough for it to start.
    TextureWriteData a(0, nullptr, 1), b(0, nullptr, 1);
    const ResourceParams carRequest = Request({{"CarId", "7"}});
    graphics.QueueLiveryTextureWrite(&a, nullptr, &car, ResourceParams(), carRequest, Request({{"LiveryId", "1"}}),
                                     &firstTarget);
    graphics.QueueLiveryTextureWrite(&b, nullptr, &car, ResourceParams(), carRequest, Request({{"LiveryId", "1"}}),
                                     &secondTarget);
    EXPECT_EQ(graphics.GetTextureSequence().GetData(), &a) << "the first runs";
    ASSERT_EQ(graphics.GetPendingTextureWrites().Count(), 1u);
    EXPECT_EQ(graphics.GetPendingTextureWrites()[0], &b);
    // The pending batches and their targets are two arrays kept in step: the same index belongs to
    // the same batch.
    EXPECT_EQ(graphics.GetPendingTextureWriteTargets()[0], &secondTarget);
    ASSERT_EQ(a.m_items.Count(), 1u);
    EXPECT_NE(a.m_items[0].m_pComposedTexture, nullptr);

    // Called by hand in place of the painting's own end; no frame is run in this test.
    graphics.OnTextureWriteFinished(&a);
    EXPECT_EQ(a.m_uiFinished, 1u);
    EXPECT_EQ(a.m_items[0].m_pComposedTexture, nullptr) << "the item's references were given back";
    EXPECT_EQ(first.done, (std::vector<WorkSequence::SequenceData*>{&a}));
    EXPECT_TRUE(second.done.empty());
    // Finishing one batch is what starts the next, so a batch whose finish is not reported would
    // hold up all those behind it.
    EXPECT_EQ(graphics.GetTextureSequence().GetData(), &b) << "the waiting batch started";
    graphics.OnTextureWriteFinished(&b);
    EXPECT_EQ(second.done, (std::vector<WorkSequence::SequenceData*>{&b}));
    // The second batch must not be reported to the first one's target.
    EXPECT_EQ(first.done.size(), 1u);
}

TEST_F(CarTextures, AnIncompleteBatchWaitsForItsLastItem)
{
    GCLib::GraphicComponent car;
    // Complete only with two items, so the first write leaves it neither running nor pending, and
    // the second starts it.
    TextureWriteData pair(0, nullptr, 2);
    const ResourceParams carRequest = Request({{"CarId", "7"}});
    graphics.QueueLiveryTextureWrite(&pair, nullptr, &car, ResourceParams(), carRequest, ResourceParams());
    EXPECT_EQ(graphics.GetTextureSequence().GetData(), nullptr);
    EXPECT_TRUE(graphics.GetPendingTextureWrites().Empty());
    graphics.QueueLiveryTextureWrite(&pair, nullptr, &car, ResourceParams(), carRequest, ResourceParams());
    EXPECT_EQ(graphics.GetTextureSequence().GetData(), &pair);
}

TEST_F(CarTextures, AChassisWriteWithoutItsCarTexturesFinishesItsBatchAsFailed)
{
    GCLib::GraphicComponent car;
    ZUN::TRef<ZUN::CObject3d> body(new ZUN::CObject3d());
    body->SetId(1);
    car.AddObject3d(body.Get(), "Body");
    // Taken after the car has its reference, so the comparison below shows only what the queueing
    // itself kept.
    const int32_t held = body->GetRefCount();
    TextureWriteData batch(0, nullptr, 1);
    // No CarTextures resource was loaded for car 9, so there is no chassis texture to paint on.
    graphics.QueueChassisTextureWrite(&batch, nullptr, &car, Request({{"CarId", "9"}, {"CrewId", "3"}}),
                                      Request({{"CarId", "9"}}));
    EXPECT_TRUE(batch.IsFailed());
    // Counted as finished although it holds no item, so code waiting on the count goes on and can
    // then ask IsFailed().
    EXPECT_EQ(batch.m_uiFinished, 1u) << "whoever waits for it is not left waiting";
    EXPECT_EQ(batch.m_items.Count(), 0u);
    EXPECT_EQ(body->GetRefCount(), held) << "the car's reference was given back";
    // A failed batch is neither started nor left in the queue, where it would block the others.
    EXPECT_EQ(graphics.GetTextureSequence().GetData(), nullptr);
    EXPECT_TRUE(graphics.GetPendingTextureWrites().Empty());
}

TEST_F(CarTextures, AChassisWriteTakesItsCarTexturesBaseUnderTheDetailLayers)
{
    GCLib::GraphicComponent car;
    ZUN::TRef<ZUN::CObject3d> body(new ZUN::CObject3d());
    body->SetId(1);
    car.AddObject3d(body.Get(), "Body");
    const ResourceParams carRequest = Request({{"CarId", "9"}, {"CrewId", "3"}});
    // The id is made from the same request the queueing gets below, CrewId included, so that the
    // resource can be found again. The load itself passes only CarId, the one parameter the
    // CarTextures type declares.
    ASSERT_TRUE(graphics.LoadFilesResource({graphics.MakeResourceId(Names::kCarTextures, &carRequest, 0), -1},
                                           Names::kCarTextures, Request({{"CarId", "9"}})));
    ASSERT_NE(graphics.CreateTextureDetail(CObjectId("Detail_9"), Request({{"CarId", "9"}}), &info), nullptr);
    const ResourceParams detailRequest = Request({{"CarId", "9"}});
    // Built once more under the id derived from its request, which is the id a lookup by request
    // arrives at.
    ASSERT_NE(graphics.CreateTextureDetail(graphics.MakeResourceId(Names::kDetailData, &detailRequest, 0),
                                           detailRequest, &info),
              nullptr);
    TextureWriteData batch(0, nullptr, 1);
    graphics.QueueChassisTextureWrite(&batch, nullptr, &car, carRequest, detailRequest);
    ASSERT_FALSE(batch.IsFailed());
    ASSERT_EQ(batch.m_items.Count(), 1u);
    const TextureWriteItem& item = batch.m_items[0];
    // Named after the crew (3) and not the car (9), so crews driving the same car have separate
    // targets.
    EXPECT_EQ(item.m_oTargetId, CObjectId("Chassis_3"));
    ASSERT_NE(item.m_pChassisTexture, nullptr);
    // Cars\Chassis[CarId].dds with car 9 filled in.
    EXPECT_EQ(item.m_pChassisTexture->GetNameId(), CObjectId::HashOf("Chassis9"));
    ASSERT_NE(item.m_pComposedTexture, nullptr);
    // The main sponsor, the occlusion and the body: plates, numbers, the missing small
    // sponsor and the licence plate are disabled on this car.
    EXPECT_EQ(item.m_pComposedTexture->GetLayerCount(), 3u) << "the detail's enabled layers only";
    // The item and the batch both refer to the object the car lists as "Body".
    EXPECT_EQ(item.m_pVehicleObject, body.Get());
    EXPECT_EQ(batch.m_pProjectionObject, body.Get());
    EXPECT_EQ(graphics.GetTextureSequence().GetData(), &batch) << "a complete batch starts";
    graphics.OnTextureWriteFinished(&batch);
    // The chassis texture's reference is given back at the finish, like the composed texture's.
    EXPECT_EQ(batch.m_items[0].m_pChassisTexture, nullptr);
}

TEST_F(CarTextures, TheGlassMaskAlwaysWaitsBehindTheQueueAndTheGlassGoesFirstWhenIdle)
{
    struct Owner {
        void Written(WorkSequence::SequenceData* d) { done.push_back(d); }
        std::vector<WorkSequence::SequenceData*> done;
    } owner;
    // Two targets on the same owner, so its list shows the order of both completions.
    ZUN::GFunctor1C<Owner, WorkSequence::SequenceData*> glassTarget{&owner, &Owner::Written},
        maskTarget{&owner, &Owner::Written};
    GCLib::GraphicComponent car;
    const ResourceParams request = Request({{"CarId", "7"}});
    TextureWriteData glass(6, nullptr, 1), mask(7, nullptr, 1);
    // With nothing running the glass starts at once, and its mask is put in the queue behind it.
    graphics.QueueGlassTextureWrites(&glass, &mask, nullptr, &car, request, &glassTarget, &maskTarget);
    EXPECT_EQ(graphics.GetTextureSequence().GetData(), &glass);
    ASSERT_EQ(graphics.GetPendingTextureWrites().Count(), 1u);
    EXPECT_EQ(graphics.GetPendingTextureWrites()[0], &mask);
    EXPECT_EQ(graphics.GetPendingTextureWriteTargets()[0], &maskTarget);
    ASSERT_EQ(glass.m_items.Count(), 1u);
    ASSERT_EQ(mask.m_items.Count(), 1u);
    // Glass and mask each have a composed texture of their own, so finishing one does not take the
    // other's away.
    EXPECT_NE(glass.m_items[0].m_pComposedTexture, mask.m_items[0].m_pComposedTexture);

    // While another batch is painted: the mask, then the glass, wait behind it.
    TextureWriteData glass2(6, nullptr, 1), mask2(7, nullptr, 1);
    graphics.QueueGlassTextureWrites(&glass2, &mask2, nullptr, &car, request);
    // The mask of the first pair is still waiting, so the second pair makes three.
    ASSERT_EQ(graphics.GetPendingTextureWrites().Count(), 3u);
    EXPECT_EQ(graphics.GetPendingTextureWrites()[1], &mask2);
    EXPECT_EQ(graphics.GetPendingTextureWrites()[2], &glass2);
    // The order of painting: the first pair glass before mask, the second pair mask before glass.
    // Each finish must bring up the next batch in this list.
    for (TextureWriteData* b : {&glass, &mask, &mask2, &glass2}) {
        EXPECT_EQ(graphics.GetTextureSequence().GetData(), b);
        graphics.OnTextureWriteFinished(b);
        EXPECT_EQ(b->m_uiFinished, 1u);
    }
    // The second pair was queued without targets, so its batches finish without anyone being told.
    EXPECT_EQ(owner.done, (std::vector<WorkSequence::SequenceData*>{&glass, &mask}));
}

// A car whose configuration is given, and the textures bound into its materials.
class PaintedCar : public GCLib::GraphicComponent {
public:
    GCLib::GraphicConfigHandle* GetGraphicConfig() const override { return config; }
    // Only notes what would be bound, by texture id, and leaves the materials alone; binding an id
    // twice keeps the later texture.
    void ReplaceTexture(const CObjectId& textureId, ZUN::Object* texture) override { bound[textureId.Get64()] = texture; }
    GCLib::GraphicConfigHandle* config = nullptr;
    std::map<uint64_t, ZUN::Object*> bound;
};

TEST_F(CarTextures, ThePaintedTexturesAreBoundToTheWorkTexturesOfTheirCarAndPlayer)
{
    // A configuration for car 9, as its decoration "Car9" says: one body texture and, on the front
    // glass, a paint texture and a mask. The names are undecorated, so the ids looked up below are
    // exactly those written here.
    Write("Paint.xml", "<sGraphicConfig m_szGraphicComponentName=\"Car\" m_szDecoration=\"Car9\" m_uiNumLod=\"1\" "
                       "m_uiCLassId=\"0xAEDF2B08\"><m_pObjsInfoList m_szObject3dName=\"BODY\">"
                       "<m_pTextureSetList m_szMaterialName=\"CHASSIS\" m_szTextureName=\"Body_Paint\" "
                       "m_bUseTextNameDecorated=\"false\" m_eTextureType=\"eLAYERTEXTURE0\"/>"
                       "<m_pTextureSetList m_szMaterialName=\"GLASS_FRONT\" m_szTextureName=\"Glass_Paint\" "
                       "m_bUseTextNameDecorated=\"false\" m_eTextureType=\"eLAYERTEXTURE0\"/>"
                       "<m_pTextureSetList m_szMaterialName=\"GLASS_FRONT\" m_szTextureName=\"Glass_Mask\" "
                       "m_bUseTextNameDecorated=\"false\" m_eTextureType=\"eVEHICLELIGHTINGMASKSTEXTURE\"/>"
                       "</m_pObjsInfoList></sGraphicConfig>");
    GCLib::GraphicConfigHandle config;
    ASSERT_TRUE(config.Load("Paint.xml", nullptr)) << config.GetError();
    // The work textures exist from initialisation on. That they are not null also matters below,
    // where null means not bound.
    for (int i = 0; i < QEL_GraphicResourceManager::kWorkTextureCount; ++i) ASSERT_NE(graphics.GetWorkTexture(i), nullptr);
    // Body paint goes to work texture 0 for the local player and to 1 for others; glass and mask
    // go to 2 and 3, or 4 and 5. Without the glass flag only the body is bound, and with a car id
    // that does not match the configuration, nothing is.
    const struct {
        const char* what;
        const char* carId;
        bool localPlayer, glass;
        int body, windscreen, mask; // work texture indices; -1: not bound
    } cases[] = {
        {"the local player's own car", "9", true, true, 0, 2, 3},
        {"another database car", "9", false, false, 1, -1, -1},
        {"another player-made car", "9", false, true, 1, 4, 5},
        {"materials of another car", "8", true, true, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new car for each case, so bindings from the case before cannot be taken for this
        // one's.
        PaintedCar car;
        car.config = &config;
        graphics.BindPaintedTextures(&car, c.carId, c.localPlayer, c.glass);
        const auto boundTo = [&](const char* texture) -> ZUN::Object* {
            const auto it = car.bound.find(CObjectId(texture).Get64());
            return it == car.bound.end() ? nullptr : it->second;
        };
        // Index -1 gives null, the same as boundTo() for a texture that was not bound, so both
        // kinds of case share one comparison.
        const auto work = [&](int index) -> ZUN::Object* { return index < 0 ? nullptr : graphics.GetWorkTexture(index); };
        EXPECT_EQ(boundTo("Body_Paint"), work(c.body));
        EXPECT_EQ(boundTo("Glass_Paint"), work(c.windscreen));
        EXPECT_EQ(boundTo("Glass_Mask"), work(c.mask));
    }
    graphics.BindPaintedTextures(nullptr, "9", true, true); // no car: nothing to bind
}

// Adds a font and a text writer to the car textures, so that names are really written and the
// textures' write counts change.
class CrewNames : public CarTextures {
protected:
    void SetUp() override
    {
        // The font is read before the installation root moves to the test's folder.
        const std::string folder = fonttest::WriteFont("Names", 256, 256, fonttest::kThreeGlyphs, "s\n0\n");
        font = new CGfxFont(nullptr, folder.c_str(), "Names");
        // The fixture holds its own reference to the font until TearDown().
        ZUN::ObjectRef::AddRef(font);
        ASSERT_TRUE(font->IsValid());
        CarTextures::SetUp();
        ASSERT_TRUE(writer.Init(&engine));
        writer.SetFont(font);
        // One writer serves all three kinds of text.
        graphics.SetTextWriters(&writer, &writer, &writer);
    }
    void TearDown() override
    {
        // The writer is a member of this class and is destroyed before the base class's manager,
        // so the manager must let go of it first.
        graphics.SetTextWriters(nullptr, nullptr, nullptr);
        ZUN::ObjectRef::Release(font);
        CarTextures::TearDown();
    }
    // How often a name texture has been written to; a comparison before and after a call shows
    // whether the call touched it.
    uint32_t Writes(int which) const
    {
        return graphics.GetNameTexture(which)->GetWriteCount();
    }

    // Static, because the engine member below is constructed with it before any SetUp() has run.
    static ZUN::SEngineParams Display()
    {
        ZUN::SEngineParams params;
        params.m_uiDisplayWidth = 640;
        params.m_uiDisplayHeight = 360;
        return params;
    }
    // Declared before the writer, which is initialised with it, so the engine is destroyed after
    // it.
    ZUN::CEngine engine{Display()};
    CGfxFont* font = nullptr;
    TextureWriter writer;
};

TEST_F(CrewNames, EmptyNamesLeaveTheirTexturesAndGivenNamesAreWritten)
{
    for (int i = 0; i < QEL_GraphicResourceManager::kNameTextureCount; ++i) ASSERT_NE(graphics.GetNameTexture(i), nullptr);
    EXPECT_EQ(graphics.GetNameTexture(QEL_GraphicResourceManager::kDriverNameTexture)->GetWidth(), 512u);
    EXPECT_EQ(graphics.GetNameTexture(QEL_GraphicResourceManager::kCarNumberTexture)->GetHeight(), 128u);
    // Kept as starting points, since the counts need not be zero at this stage; what matters is
    // whether they change.
    const uint32_t driver = Writes(QEL_GraphicResourceManager::kDriverNameTexture);
    const uint32_t codriver = Writes(QEL_GraphicResourceManager::kCodriverNameTexture);
    // Both names are still empty here, so neither texture may be written, not even with blank
    // text.
    graphics.WriteCrewNames(info);
    EXPECT_EQ(Writes(QEL_GraphicResourceManager::kDriverNameTexture), driver);
    EXPECT_EQ(Writes(QEL_GraphicResourceManager::kCodriverNameTexture), codriver);

    info.m_szCodriverName.Assign(std::u16string_view(u"BA"));
    graphics.WriteCrewNames(info);
    // The two names are handled separately: a codriver alone does not cause the driver's texture
    // to be written.
    EXPECT_EQ(Writes(QEL_GraphicResourceManager::kDriverNameTexture), driver) << "still empty";
    EXPECT_GT(Writes(QEL_GraphicResourceManager::kCodriverNameTexture), codriver);

    const uint32_t number = Writes(QEL_GraphicResourceManager::kCarNumberTexture);
    info.m_iNumber = 12;
    info.m_szLicensePlate.Assign(std::u16string_view(u"AB"));
    graphics.WriteCarNumberAndPlate(info);
    // Both the number and the plate are set, but only the number texture's count is compared here.
    EXPECT_GT(Writes(QEL_GraphicResourceManager::kCarNumberTexture), number);
}

} // namespace
