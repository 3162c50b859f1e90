// The race world's scene scripts: reading them (with their includes), binding their names
// to a world's objects, and the triggers and actions they run frame by frame.
#include "libs/gamelib/SeqMng.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "libs/gamelib/SeqCameraControl.h"
#include "libs/plixplayer/Z2dManager.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "libs/genericlib/Memory.h"
#include "platform/render/Animation.h"
#include "platform/render/Animator.h"
#include "platform/render/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/Texture.h"
#include "platform/render/World.h"
#include "platform/render/WorldManager.h"

namespace {

using ZUN::CObjectId;
using ZUN::GVariant;

class SceneScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        m_root = QelTest::TempFolder() + "seq/";
        std::filesystem::create_directories(m_root + "Stage");
        m_installRoot = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot(m_root.c_str());
        m_world = ZUN::TRef<ZUN::CWorld>(MemNew<ZUN::CWorld>());
    }
    void TearDown() override
    {
        ZUN::SetInstallRoot(m_installRoot.c_str());
        GetXmlManager()->SetOptions(m_options);
    }
    // A script file under the install root; the name returned is the game's relative one.
    std::string Write(const std::string& name, const std::string& body, const char* root = "<SEQ>")
    {
        std::ofstream(m_root + name, std::ios::binary) << root << body << "</SEQ>";
        return name;
    }
    void Load(const std::string& body)
    {
        std::string reason;
        ASSERT_TRUE(m_seq.Load(Write("Stage/Script.xml", body).c_str(), &reason)) << reason;
    }
    ZUN::CObject3d* AddObject(const char* name, uint32_t classId = 0)
    {
        struct Classed : ZUN::CObject3d {
            uint32_t id;
            explicit Classed(uint32_t c) : id(c) {}
            uint32_t GetClassId() const override { return id ? id : ZUN::CObject3d::kClassObject3d; }
        };
        auto* o = new Classed(classId);
        o->SetId(CObjectId(name).Get64());
        m_world->GetObjectManager().Add(o);
        return o;
    }
    ZUN::CAnimator* AddAnimator(const char* name)
    {
        auto* a = new ZUN::CAnimator();
        a->SetId(CObjectId(name).Get64());
        m_world->GetAnimatorManager().Add(a);
        return a;
    }
    void Frame(float time = 0.1f)
    {
        m_seq.Update(time, 0.0f);
        m_seq.EndFrame();
    }
    void Set(const char* name, const GVariant& value) { ASSERT_TRUE(m_seq.SetVariable(CObjectId(name), value)); }
    GVariant Get(const char* name) const
    {
        const SeqVariable* v = m_seq.FindVariable(CObjectId(name));
        return v ? v->m_value : GVariant();
    }
    bool Flag(const char* name) const { return Get(name).GetType() == GVariant::kBool && Get(name).GetBool(); }

    // The world outlives the manager's pointers into it.
    ZUN::TRef<ZUN::CWorld> m_world;
    SeqMng m_seq;
    std::string m_root;
    std::string m_installRoot;
    uint32_t m_options = 0;
};

TEST_F(SceneScript, ActRunsOnceWhenTheTriggerTurnsTrueAndElseOnceWhenItTurnsFalse)
{
    Load(R"(<ACTION id="CountAct" type="Variable" cmd="Toggle" actor="ActRuns"/>
            <ACTION id="CountElse" type="Variable" cmd="Toggle" actor="ElseRuns"/>
            <TRIGGER id="Fast" type="NumberVariable" btw="Speed" whenEqual="1" act="CountAct" else="CountElse"/>)");
    Set("ActRuns", GVariant::FromBool(false));
    Set("ElseRuns", GVariant::FromBool(false));
    Set("Speed", GVariant::FromFloat(1.0f));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(Flag("ActRuns")) << "toggled once over three true frames";
    EXPECT_FALSE(Flag("ElseRuns"));
    Set("Speed", GVariant::FromInt(2)); // kept as the float 2
    EXPECT_EQ(Get("Speed").GetType(), GVariant::kFloat);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(Flag("ActRuns"));
    EXPECT_TRUE(Flag("ElseRuns")) << "toggled once over three false frames";
}

TEST_F(SceneScript, ActionExecutedAlwaysRunsEveryFrameUntilTheRepeatsAreSpent)
{
    struct Row {
        const char* repeat;
        int frames;
        float expected;
    } rows[] = {{"", 4, 4.0f}, {R"(repeat="1")", 4, 1.0f}, {R"(repeat="3")", 5, 3.0f}, {R"(repeat="0")", 3, 0.0f}};
    for (const Row& row : rows) {
        m_seq.Clear();
        Load(std::string(R"(<ACTION id="Add" type="Variable" cmd="Toggle" actor="Odd"/>
                 <ACTION id="Count" type="Actions" actor="Add"/>
                 <TRIGGER id="Always" type="NumberVariable" btw="One" whenEqual="1" actionExecutedAlways="true" act="Count" )") +
             row.repeat + "/>");
        Set("One", GVariant::FromFloat(1.0f));
        Set("Odd", GVariant::FromBool(false));
        int runs = 0;
        for (int i = 0; i < row.frames; ++i) {
            const bool before = Flag("Odd");
            Frame();
            runs += Flag("Odd") != before;
        }
        EXPECT_EQ(float(runs), row.expected) << "repeat " << row.repeat;
    }
}

TEST_F(SceneScript, ACallEvaluatesAtOnceAndRunsAheadOfTheOthers)
{
    Load(R"(<ACTION id="SayA" type="Variable" cmd="SetString" actor="Last" arg="A"/>
            <ACTION id="SayB" type="Variable" cmd="SetString" actor="Last" arg="B"/>
            <TRIGGER id="Each" type="NumberVariable" btw="One" whenEqual="1" actionExecutedAlways="1" act="SayA"/>
            <TRIGGER id="Go" type="OnCall" act="SayB"/>)");
    Set("One", GVariant::FromFloat(1.0f));
    Frame();
    EXPECT_EQ(Get("Last").GetString(), "A") << "not called: only the first trigger fired";
    EXPECT_FALSE(m_seq.Call(CObjectId("Nobody")));
    ASSERT_TRUE(m_seq.Call(CObjectId("Go")));
    const SeqTrigger* go = m_seq.FindTrigger(CObjectId("Go"));
    EXPECT_TRUE(go->m_bResult) << "evaluated in the call itself";
    EXPECT_TRUE(go->m_bRunAct);
    ASSERT_FALSE(m_seq.GetActiveOrder().empty());
    EXPECT_EQ(m_seq.GetActiveOrder().front(), go);
    Frame();
    // The called trigger's actions ran first, the declared-first trigger's after them.
    EXPECT_EQ(Get("Last").GetString(), "A");
    EXPECT_EQ(m_seq.GetActiveOrder().back(), go) << "the order is the script's again";
    EXPECT_FALSE(go->m_bCalled);
}

TEST_F(SceneScript, AGroupActorActsOnEveryMember)
{
    ZUN::CObject3d* objects[] = {AddObject("Cone1"), AddObject("Cone2"), AddObject("Cone3"), AddObject("Cone4")};
    Load(R"(<RESOURCE id="C1" type="Obj3d" name="Cone1"/>
            <RESOURCE id="C2" type="Obj3d" name="Cone2"/>
            <RESOURCE id="C3" type="Obj3d" name="Cone3"/>
            <RESOURCE id="C4" type="Obj3d" name="Cone4"/>
            <RESOURCE id="Cones" type="Group" name="C1, C2 ,C3,Missing"/>
            <ACTION id="HideCones" type="Visibility" cmd="Hide" actor="Cones"/>
            <TRIGGER id="Clear" type="OnCall" act="HideCones"/>)");
    m_seq.BindWorld(m_world.Get());
    m_seq.Call(CObjectId("Clear"));
    Frame();
    EXPECT_TRUE(objects[0]->IsHidden());
    EXPECT_TRUE(objects[1]->IsHidden());
    EXPECT_TRUE(objects[2]->IsHidden());
    EXPECT_FALSE(objects[3]->IsHidden()) << "not a member";
    EXPECT_EQ(m_seq.FindAction(CObjectId("HideCones"))->m_targets.size(), 3u);
}

TEST_F(SceneScript, AnImmediateActionRunsInUpdateAndAgainInEndFrame)
{
    Load(R"(<ACTION id="Now" type="Variable" cmd="Toggle" actor="Quick" immediate="true"/>
            <ACTION id="Later" type="Variable" cmd="Toggle" actor="Slow"/>
            <TRIGGER id="Go" type="OnCall" act="Now,Later"/>)");
    Set("Quick", GVariant::FromBool(false));
    Set("Slow", GVariant::FromBool(false));
    m_seq.Call(CObjectId("Go"));
    m_seq.Update(0.1f, 0.0f);
    EXPECT_TRUE(Flag("Quick"));
    EXPECT_FALSE(Flag("Slow"));
    m_seq.EndFrame();
    EXPECT_FALSE(Flag("Quick")) << "run again in the deferred pass";
    EXPECT_TRUE(Flag("Slow"));
}

TEST_F(SceneScript, TheDigitTableLightsTheSegmentsOfEachDigit)
{
    // top, upper left, upper right, middle, lower left, lower right, bottom
    const uint8_t seven[7] = {1, 0, 1, 0, 0, 1, 0};
    const uint8_t eight[7] = {1, 1, 1, 1, 1, 1, 1};
    for (int s = 0; s < 7; ++s) {
        EXPECT_EQ(SeqMng::kDigitSegments[7][s], seven[s]) << s;
        EXPECT_EQ(SeqMng::kDigitSegments[8][s], eight[s]) << s;
        EXPECT_EQ(SeqMng::kDigitSegments[SeqMng::kBlankDigit][s], 0) << s;
    }
    std::vector<ZUN::CObject3d*> segments;
    std::string resources;
    for (int s = 0; s < 7; ++s) {
        const std::string name = "Seg" + std::to_string(s);
        segments.push_back(AddObject(name.c_str()));
        resources += R"(<RESOURCE id=")" + name + R"(" type="Obj3d" name=")" + name + R"("/>)";
    }
    Load(resources + R"(<ACTION id="Show" type="Visibility" cmd="ShowDigit" var="Digit" res="Seg0,Seg1,Seg2,Seg3,Seg4,Seg5,Seg6"/>
                        <TRIGGER id="Draw" type="OnCall" act="Show"/>)");
    m_seq.BindWorld(m_world.Get());
    struct Row {
        GVariant value;
        int shown;
    } rows[] = {{GVariant::FromFloat(7.0f), 7},  {GVariant::FromFloat(2.6f), 3},   {GVariant::FromFloat(10.0f), 10},
                {GVariant::FromFloat(-1.0f), 10}, {GVariant::FromText("4"), 10},   {GVariant::FromFloat(0.0f), 0}};
    for (const Row& row : rows) {
        m_seq.SetVariable(CObjectId("Digit"), row.value);
        m_seq.Call(CObjectId("Draw"));
        Frame();
        m_seq.Update(0.1f, 0.0f); // the "else" frame of the call trigger changes nothing
        m_seq.EndFrame();
        for (int s = 0; s < 7; ++s)
            EXPECT_EQ(segments[size_t(s)]->IsHidden(), SeqMng::kDigitSegments[row.shown][s] == 0)
                << row.value.ToString() << " segment " << s;
    }
}

TEST_F(SceneScript, AVersionOtherThanZeroIsRefusedAndAMissingFileNamed)
{
    std::string reason;
    EXPECT_TRUE(m_seq.Load("", &reason)) << "no script named";
    EXPECT_EQ(m_seq.GetTriggerCount(), 0u);
    EXPECT_FALSE(m_seq.Load(Write("Stage/V1.xml", R"(<TRIGGER id="T" type="OnCall"/>)", R"(<SEQ ver="1">)").c_str(), &reason));
    EXPECT_NE(reason.find("Stage/V1.xml"), std::string::npos) << reason;
    EXPECT_NE(reason.find("version"), std::string::npos) << reason;
    EXPECT_EQ(m_seq.GetTriggerCount(), 0u) << "nothing of a refused script is kept";
    EXPECT_FALSE(m_seq.Load("Stage/Missing.xml", &reason));
    EXPECT_NE(reason.find("Stage/Missing.xml"), std::string::npos) << reason;
    EXPECT_FALSE(m_seq.Load(Write("Stage/Broken.xml", "<TRIGGER").c_str(), &reason));
    EXPECT_TRUE(m_seq.Load(Write("Stage/V0.xml", R"(<TRIGGER id="T" type="OnCall"/>)", R"(<SEQ ver="0">)").c_str(), &reason));
    EXPECT_EQ(m_seq.GetTriggerCount(), 1u);
}

TEST_F(SceneScript, UnknownTypesAndCommandsAreDroppedAndTheRestIsRead)
{
    Load(R"(<RESOURCE id="Ok" type="Obj3d" name="Box"/>
            <RESOURCE id="BadType" type="Hologram" name="Box"/>
            <RESOURCE id="NoName" type="Obj3d"/>
            <RESOURCE id="BadLoad" type="Obj3d" name="Box" load="NONE"/>
            <RESOURCE type="Obj3d" name="Box"/>
            <RESOURCE id="Later" type="Obj3d" name="Box" load="ToLoad_Async"/>
            <ACTION id="Hide" type="Visibility" cmd="Hide" actor="Ok"/>
            <ACTION id="Fly" type="Visibility" cmd="Fly" actor="Ok"/>
            <ACTION id="Teleport" type="Magic" cmd="Hide" actor="Ok"/>
            <ACTION id="AllWithCmd" type="Actions" cmd="Play" actor="Hide"/>
            <ACTION id="All" type="Actions" actor="Hide"/>
            <SOUND id="Bell"/>
            <TRIGGER id="Sometimes" type="Sometimes"/>
            <TRIGGER type="OnCall"/>
            <TRIGGER id="Go" type="OnCall" act="All,Fly"/>)");
    // The two built-in resources are there from the start.
    EXPECT_EQ(m_seq.GetResourceCount(), 2u + 2u);
    EXPECT_NE(m_seq.FindResource(CObjectId("_MainTarget_")), nullptr);
    EXPECT_NE(m_seq.FindResource(CObjectId("_CurrentCamera_")), nullptr);
    EXPECT_NE(m_seq.FindVariable(CObjectId("_UserTime_")), nullptr);
    EXPECT_EQ(m_seq.FindResource(CObjectId("Later"))->m_iLoad, SeqResource::kToLoadAsync);
    EXPECT_EQ(m_seq.FindResource(CObjectId("Ok"))->m_iLoad, SeqResource::kPreloaded);
    EXPECT_EQ(m_seq.GetActionCount(), 2u);
    EXPECT_EQ(m_seq.FindAction(CObjectId("Fly")), nullptr);
    EXPECT_EQ(m_seq.GetTriggerCount(), 1u);
    EXPECT_EQ(m_seq.FindTrigger(CObjectId("Go"))->m_act.size(), 1u) << "the dropped action is not run";
}

TEST_F(SceneScript, IncludesAreReadFirstAndTheirOwnIncludesAreNotFollowed)
{
    Write("Stage/Deep.xml", R"(<TRIGGER id="Deep" type="OnCall"/>)");
    Write("Stage/Common.xml", R"(<INCLUDE file="Stage\Deep.xml"/><TRIGGER id="Common" type="OnCall"/>)");
    std::filesystem::create_directories(m_root + "Outside");
    Write("Outside/Secret.xml", R"(<TRIGGER id="Secret" type="OnCall"/>)");
    Write("Stage/Second.xml", R"(<TRIGGER id="Second" type="OnCall"/>)");
    Load(R"(<TRIGGER id="Own" type="OnCall"/>
            <INCLUDE file="Stage\Common.xml"/><INCLUDE file="Stage\Missing.xml"/>
            <INCLUDE file="../seq/Outside/Secret.xml"/><INCLUDE file="STAGE\second.xml"/>)");
    ASSERT_EQ(m_seq.GetTriggerCount(), 3u);
    // The includes in their order, before the file itself wherever it names them.
    EXPECT_EQ(m_seq.GetActiveOrder()[0]->m_id, CObjectId("Common"));
    EXPECT_EQ(m_seq.GetActiveOrder()[1]->m_id, CObjectId("Second"));
    EXPECT_EQ(m_seq.GetActiveOrder()[2]->m_id, CObjectId("Own"));
    EXPECT_EQ(m_seq.FindTrigger(CObjectId("Deep")), nullptr);
    EXPECT_EQ(m_seq.FindTrigger(CObjectId("Secret")), nullptr) << "a name leaving the data folder is not opened";
}

TEST_F(SceneScript, WhenLessAndWhenMoreMakeTheSameTestAndRandomNeverFires)
{
    Load(R"(<TRIGGER id="Less" type="NumberVariable" btw="X" whenLess="5"/>
            <TRIGGER id="More" type="NumberVariable" btw="X" whenMore="5"/>
            <TRIGGER id="Dice" type="Random" whenMore="0"/>
            <TRIGGER id="Spline" type="DistanceOnSpline" btw="A,B" whenLess="1000"/>)");
    struct Row {
        float x;
        bool fires;
    } rows[] = {{1.0f, true}, {9.0f, true}, {5.0f, false}, {5.000001f, false}};
    for (const Row& row : rows) {
        Set("X", GVariant::FromFloat(row.x));
        m_seq.Update(0.1f, 0.0f);
        EXPECT_EQ(m_seq.FindTrigger(CObjectId("Less"))->m_bResult, row.fires) << row.x;
        EXPECT_EQ(m_seq.FindTrigger(CObjectId("More"))->m_bResult, row.fires) << row.x;
        EXPECT_FALSE(m_seq.FindTrigger(CObjectId("Dice"))->m_bResult);
        EXPECT_FALSE(m_seq.FindTrigger(CObjectId("Spline"))->m_bResult);
        m_seq.EndFrame();
    }
}

TEST_F(SceneScript, AnInhibitedTriggerIsTestedAgainOnceItsHoldHasRunOut)
{
    Load(R"(<ACTION id="Flip" type="Variable" cmd="Toggle" actor="Flag"/>
            <TRIGGER id="Slow" type="NumberVariable" btw="One" whenEqual="1" actionExecutedAlways="1" inhibition="0.25" act="Flip"/>)");
    Set("One", GVariant::FromFloat(1.0f));
    Set("Flag", GVariant::FromBool(false));
    std::string runs;
    for (int i = 0; i < 8; ++i) {
        const bool before = Flag("Flag");
        Frame(0.1f);
        runs += Flag("Flag") != before ? 'x' : '.';
    }
    // Tested, then held for 0.25 s: the third frame after a test is the next one.
    EXPECT_EQ(runs, "x..x..x.");
}

TEST_F(SceneScript, AndListsJoinTheConditionsOfOtherTriggers)
{
    Load(R"(<TRIGGER id="Wet" type="BoolVariable" btw="Rain" whenEqual="true"/>
            <TRIGGER id="Late" type="NumberVariable" btw="Hour" whenEqual="22"/>
            <TRIGGER id="Dark" type="BoolVariable" btw="Night" whenEqual="true" and="Lit,Late"/>
            <TRIGGER id="Lit" type="BoolVariable" btw="Lamp" whenEqual="true" and="Dark" and_not="Wet"/>)");
    const SeqTrigger* lit = m_seq.FindTrigger(CObjectId("Lit"));
    // Itself first, then each (trigger, polarity) it reaches once: through "Dark" it reaches
    // "Late", and back to itself.
    ASSERT_EQ(lit->m_conjunction.size(), 4u);
    EXPECT_EQ(lit->m_conjunction[0].trigger, lit);
    struct Row {
        bool rain, night, lamp;
        float hour;
        bool lit;
    } rows[] = {{false, true, true, 22.0f, true},
                {true, true, true, 22.0f, false},
                {false, false, true, 22.0f, false},
                {false, true, false, 22.0f, false},
                {false, true, true, 21.0f, false}};
    for (const Row& row : rows) {
        Set("Rain", GVariant::FromBool(row.rain));
        Set("Night", GVariant::FromBool(row.night));
        Set("Lamp", GVariant::FromBool(row.lamp));
        Set("Hour", GVariant::FromFloat(row.hour));
        m_seq.Update(0.1f, 0.0f);
        EXPECT_EQ(lit->m_bResult, row.lit) << row.rain << row.night << row.lamp << row.hour;
        m_seq.EndFrame();
    }
}

TEST_F(SceneScript, ResourcesBindToTheWorldsObjectsByNameClassAndParentEachObjectOnce)
{
    ZUN::CObject3d* car = AddObject("Car");
    ZUN::CObject3d* wheel = AddObject("Wheel");
    car->AddChild(wheel);
    ZUN::CObject3d* spare = AddObject("Wheel");
    ZUN::CObject3d* flag = AddObject("Flag", SeqResource::kClassAnimObj3d);
    ZUN::CObject3d* plainFlag = AddObject("Flag");
    ZUN::CAnimator* animator = AddAnimator("Waver");
    m_world->SetId(CObjectId("Stage").Get64());
    Load(R"(<RESOURCE id="Stage" type="World" name="Stage"/>
            <RESOURCE id="Menu" type="World" name="Menu"/>
            <RESOURCE id="CarWheel" type="Obj3d" name="Car|Wheel"/>
            <RESOURCE id="AnyWheel" type="Obj3d" name="Wheel"/>
            <RESOURCE id="Banner" type="AnimObj3d" name="Flag"/>
            <RESOURCE id="Wave" type="Animator" name="Waver"/>)");
    m_seq.BindWorld(m_world.Get());
    auto bound = [&](const char* id) { return m_seq.FindResource(CObjectId(id))->m_bound; };
    ASSERT_EQ(bound("CarWheel").size(), 1u);
    EXPECT_EQ(bound("CarWheel")[0], wheel);
    ASSERT_EQ(bound("AnyWheel").size(), 1u) << "the wheel under the car is taken already";
    EXPECT_EQ(bound("AnyWheel")[0], spare);
    ASSERT_EQ(bound("Banner").size(), 1u);
    EXPECT_EQ(bound("Banner")[0], flag);
    (void)plainFlag;
    ASSERT_EQ(bound("Wave").size(), 1u);
    EXPECT_EQ(bound("Wave")[0], animator);
    ASSERT_EQ(bound("Stage").size(), 1u);
    EXPECT_EQ(bound("Stage")[0], m_world.Get());
    EXPECT_TRUE(bound("Menu").empty()) << "another world is not this one";
}

TEST_F(SceneScript, CommandsActOnTheBoundObjects)
{
    ZUN::CObject3d* car = AddObject("Car");
    ZUN::CObject3d* trailer = AddObject("Trailer");
    ZUN::CObject3d* hitch = AddObject("Hitch");
    trailer->AddChild(hitch);
    ZUN::CAnimator* animator = AddAnimator("Waver");
    Load(R"(<RESOURCE id="World" type="World" name="W"/>
            <RESOURCE id="Car" type="Obj3d" name="Car"/>
            <RESOURCE id="Trailer" type="Obj3d" name="Trailer"/>
            <RESOURCE id="Hitch" type="Obj3d" name="Hitch"/>
            <RESOURCE id="Wave" type="Animator" name="Waver"/>
            <ACTION id="Loop" type="Animation" cmd="PlayLoop" actor="Wave"/>
            <ACTION id="Slow" type="Animation" cmd="SetTimeFactor" actor="Wave" arg="0.5"/>
            <ACTION id="HideAll" type="Visibility" cmd="HideHierarchy" actor="Trailer"/>
            <ACTION id="Attach" type="Hierarchy" cmd="AddChild" actor="Hitch" res="Car"/>
            <ACTION id="Detach" type="Hierarchy" cmd="RemoveFromParent" actor="Car"/>
            <ACTION id="NoDraw" type="WorldStatus" cmd="DisableRender" actor="World"/>
            <TRIGGER id="Go" type="OnCall" act="Loop,Slow,HideAll,Attach,Detach,NoDraw"/>)");
    m_world->SetId(CObjectId("World").Get64());
    trailer->AddChild(car);
    m_seq.BindWorld(m_world.Get());
    m_seq.Call(CObjectId("Go"));
    Frame();
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_EQ(animator->GetPlayMode(), ZUN::CAnimator::kPlayLoop);
    EXPECT_FLOAT_EQ(animator->GetTimeFactor(), 0.5f);
    EXPECT_TRUE(trailer->IsHidden());
    EXPECT_TRUE(hitch->IsHidden()) << "hidden with its parent";
    EXPECT_EQ(hitch->GetParent(), car) << "moved under the car";
    EXPECT_EQ(car->GetParent(), nullptr) << "taken off the trailer";
    EXPECT_EQ(m_world->GetEnabled(), uint32_t(ZUN::kWorldUpdate));
}

// A target takes a resource's world matrix, kept in place under its own parent; a resource
// bound to nothing gives the identity.
TEST_F(SceneScript, SetWorldMatrixPutsTheTargetWhereTheResourceIsUnderItsOwnParent)
{
    ZUN::CObject3d* base = AddObject("Base");
    ZUN::CObject3d* marker = AddObject("Marker");
    ZUN::CObject3d* trailer = AddObject("Trailer");
    ZUN::CObject3d* car = AddObject("Car");
    ZUN::CObject3d* sign = AddObject("Sign");
    base->AddChild(marker);
    trailer->AddChild(car);
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.RotationZ(0.5f);
    m.SetTranslation({1.0f, 0.0f, 0.0f});
    base->SetLocalMatrix(m);
    m = ZUN::GMatrix::IDENTITY;
    m.SetTranslation({5.0f, 0.0f, 2.0f});
    marker->SetLocalMatrix(m);
    m.SetTranslation({10.0f, 3.0f, 0.0f});
    trailer->SetLocalMatrix(m);
    sign->SetLocalMatrix(m);
    Load(R"(<RESOURCE id="Marker" type="Obj3d" name="Marker"/>
            <RESOURCE id="Car" type="Obj3d" name="Car"/>
            <RESOURCE id="Sign" type="Obj3d" name="Sign"/>
            <RESOURCE id="Eye" type="Camera" name="Eye"/>
            <ACTION id="ToMarker" type="Position" cmd="SetWorldMatrix" actor="Car" res="Marker"/>
            <ACTION id="ToEye" type="Position" cmd="SetWorldMatrix" actor="Sign" res="Eye"/>
            <TRIGGER id="Go" type="OnCall" act="ToMarker,ToEye"/>)");
    m_seq.BindWorld(m_world.Get());
    m_seq.Call(CObjectId("Go"));
    Frame();
    const ZUN::GMatrix& want = marker->GetWorldMatrix();
    const ZUN::GMatrix& got = car->GetWorldMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.m[r][c], want.m[r][c], 1e-5f) << r << c;
    EXPECT_EQ(car->GetParent(), trailer) << "it stays under its parent";
    EXPECT_TRUE(sign->GetLocalMatrix().Equals(ZUN::GMatrix::IDENTITY)) << "a camera is bound to nothing here";
}

// "Texture"/"Change" puts a texture resource's texture into the action's material under the
// parameter's slot; a render texture the 2D manager hands out binds to the resource of its
// name, and is unbound when it is given back.
TEST_F(SceneScript, TextureChangeFillsTheMaterialsSlotAndRenderTexturesBindByName)
{
    ZUN::CEngine engine{ZUN::SEngineParams()};
    ZUN::TRef<CXR_Z2dManager> screens(MemNew<CXR_Z2dManager>());
    ASSERT_TRUE(screens->Init(&engine));
    ZUN::CObject3d* board = AddObject("Board");
    auto* screen = new ZUN::Material;
    screen->SetNameId(CObjectId("Screen").Get64());
    screen->AddResourceSlot(ZUN::Graphics::kSemanticDiffuseMap);
    m_world->GetMaterialManager().Add(screen);
    board->AddMesh(new ZUN::CMesh(screen));
    auto* poster = new ZUN::CTexture2D();
    poster->SetNameId(CObjectId("Poster").Get64());
    m_world->GetTextureManager().Add(poster);
    Load(R"(<RESOURCE id="Board" type="Obj3d" name="Board"/>
            <RESOURCE id="PosterTex" type="Texture" name="Poster"/>
            <RESOURCE id="Feed" type="Texture" name="Feed"/>
            <ACTION id="ShowPoster" type="Texture" cmd="Change" actor="Board" mat="Screen" param="DiffuseMap" res="PosterTex"/>
            <ACTION id="ShowFeed" type="Texture" cmd="Change" actor="Board" mat="Screen" param="diffusemap" res="Feed"/>
            <ACTION id="NoSlot" type="Texture" cmd="Change" actor="Board" mat="Screen" param="NormalMap" res="Feed"/>
            <TRIGGER id="Poster" type="OnCall" act="ShowPoster"/>
            <TRIGGER id="Feed" type="OnCall" act="ShowFeed,NoSlot"/>)");
    m_seq.ObserveRenderTextures(screens.Get());
    m_seq.BindWorld(m_world.Get());
    m_seq.Call(CObjectId("Poster"));
    Frame();
    EXPECT_EQ(screen->GetResource(ZUN::Graphics::kSemanticDiffuseMap), poster);

    ZUN::ITexture* feed = screens->AcquireRenderTexture(64, 64, "Feed");
    ASSERT_NE(feed, nullptr);
    ASSERT_EQ(m_seq.FindResource(CObjectId("Feed"))->m_bound.size(), 1u);
    EXPECT_EQ(m_seq.FindResource(CObjectId("Feed"))->m_bound[0], feed);
    m_seq.Call(CObjectId("Feed"));
    Frame();
    EXPECT_EQ(screen->GetResource(ZUN::Graphics::kSemanticDiffuseMap), feed) << "the slot's name in any case";
    EXPECT_FALSE(screen->HasResource(ZUN::Graphics::kSemanticNormalMap)) << "a slot the material lacks is not made";
    screen->SetResource(ZUN::Graphics::kSemanticDiffuseMap, poster);
    screens->ReleaseRenderTexture(feed);
    EXPECT_TRUE(m_seq.FindResource(CObjectId("Feed"))->m_bound.empty());
    m_seq.ObserveRenderTextures(nullptr);
}

// "Position"/"SetPosition" hands the resource's position to the target's buffered matrix,
// which keeps the target's own rotation.
TEST_F(SceneScript, SetPositionMovesTheTargetsBufferedTranslationOnly)
{
    ZUN::CObject3d* marker = AddObject("Marker");
    ZUN::CObject3d* gate = AddObject("Gate");
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.SetTranslation({4.0f, 0.0f, 7.0f});
    marker->SetLocalMatrix(m);
    m = ZUN::GMatrix::IDENTITY;
    m.RotationZ(0.25f);
    gate->SetLocalMatrix(m);
    Load(R"(<RESOURCE id="Marker" type="Obj3d" name="Marker"/>
            <RESOURCE id="Gate" type="Obj3d" name="Gate"/>
            <ACTION id="Move" type="Position" cmd="SetPosition" actor="Gate" res="Marker"/>
            <TRIGGER id="Go" type="OnCall" act="Move"/>)");
    m_seq.BindWorld(m_world.Get());
    m_seq.Call(CObjectId("Go"));
    Frame();
    const GCLib::BufferController* controller = GCLib::BufferController::Get(gate);
    ASSERT_NE(controller, nullptr);
    const ZUN::GMatrix* pending = controller->GetBufferedMatrix(0);
    ASSERT_NE(pending, nullptr);
    EXPECT_FLOAT_EQ(pending->m[3][0], 4.0f);
    EXPECT_FLOAT_EQ(pending->m[3][2], 7.0f);
    EXPECT_FLOAT_EQ(pending->m[0][0], m.m[0][0]) << "the gate keeps its rotation";
    EXPECT_FLOAT_EQ(pending->m[0][2], m.m[0][2]);
}

// "FadeBlackInOut" is black at the animation's ends and clear between, fading over "arg".
TEST_F(SceneScript, FadeBlackInOutFadesOverItsSpanAtBothEndsOfTheAnimation)
{
    ZUN::CAnimator* animator = AddAnimator("Intro");
    auto* animation = new ZUN::CAnimation(10.0f);
    m_world->GetAnimationManager().Add(animation);
    animator->AddAnimation(animation);
    auto* sky = new ZUN::Material;
    const ZUN::Graphics::ParamSemantic blackFade("g_fBlackFade");
    const float none = -1.0f;
    ASSERT_TRUE(sky->AddUnknownParam(blackFade, 4, &none));
    m_world->GetMaterialManager().Add(sky);
    Load(R"(<RESOURCE id="Intro" type="Animator" name="Intro"/>
            <ACTION id="Fade" type="Animation" cmd="FadeBlackInOut" actor="Intro" arg="2"/>
            <ACTION id="NoSpan" type="Animation" cmd="FadeBlackInOut" actor="Intro" arg="0"/>
            <TRIGGER id="Go" type="OnCall" act="Fade"/>
            <TRIGGER id="Zero" type="OnCall" act="NoSpan"/>)");
    m_seq.BindWorld(m_world.Get());
    const struct {
        float time;
        float fade;
    } cases[] = {{0.0f, 1.0f}, {0.5f, 0.75f}, {5.0f, 0.0f}, {9.5f, 0.75f}, {10.0f, 1.0f}};
    for (const auto& c : cases) {
        animator->SetTime(c.time);
        m_seq.Call(CObjectId("Go"));
        Frame();
        float fade = -1.0f;
        ASSERT_TRUE(sky->GetUnknownParamRaw(blackFade, &fade, 4));
        EXPECT_FLOAT_EQ(fade, c.fade) << "at " << c.time << " s";
        Frame(); // the call's trigger falls back, so that the next call fires it again
    }
    animator->SetTime(0.0f);
    m_seq.Call(CObjectId("Zero"));
    Frame();
    float fade = -1.0f;
    ASSERT_TRUE(sky->GetUnknownParamRaw(blackFade, &fade, 4));
    EXPECT_FLOAT_EQ(fade, 1.0f) << "a span of 0 writes nothing";
}

// "CloneHierarchy" copies a resource's tree under each target, named from "arg"; the
// camera-manager commands hand their text to the manager bound to the resource.
TEST_F(SceneScript, CloneHierarchyCopiesUnderTheTargetAndCameraCommandsReachTheBoundManager)
{
    ZUN::CObject3d* tree = AddObject("Tree");
    ZUN::CObject3d* trunk = AddObject("Trunk");
    tree->AddChild(trunk);
    ZUN::CObject3d* yard = AddObject("Yard");
    struct Cameras : SeqCameraControl {
        std::vector<std::string> items;
        std::string afx, teleport, walk;
        void SetParameters(const std::vector<std::string>& i) override { items = i; }
        void SetAfxParameters(const std::string& a) override { afx = a; }
        void TeleportTo(const std::string& a) override { teleport = a; }
        void WalkTo(const std::string& a) override { walk = a; }
    } cameras;
    Load(R"(<RESOURCE id="Tree" type="Obj3d" name="Tree"/>
            <RESOURCE id="Yard" type="Obj3d" name="Yard"/>
            <RESOURCE id="Cams" type="CameraMng" name="Race"/>
            <ACTION id="Plant" type="Resources" cmd="CloneHierarchy" actor="Yard" res="Tree" arg="Oak, Elm"/>
            <ACTION id="Params" type="CameraMng" cmd="SetParameters" actor="Cams" arg=" Orbit , 3,, slow "/>
            <ACTION id="Afx" type="CameraMng" cmd="SetAfxParameters" actor="Cams" arg="Dof, 1"/>
            <ACTION id="Jump" type="CameraMng" cmd="TeleportTo" actor="Cams" arg="Start"/>
            <ACTION id="Stroll" type="CameraMng" cmd="WalkTo" actor="Cams" arg="Finish"/>
            <TRIGGER id="Go" type="OnCall" act="Plant,Params,Afx,Jump,Stroll"/>)");
    EXPECT_FALSE(m_seq.BindCameraManager(CObjectId("Tree"), &cameras)) << "not a camera manager";
    ASSERT_TRUE(m_seq.BindCameraManager(CObjectId("Cams"), &cameras));
    m_seq.BindWorld(m_world.Get());
    const size_t before = m_world->GetObjectManager().GetSize();
    m_seq.Call(CObjectId("Go"));
    Frame();
    ASSERT_EQ(yard->GetChildCount(), 1u);
    const ZUN::CObject3d* copy = yard->GetChild(0);
    EXPECT_NE(copy, tree);
    EXPECT_EQ(copy->GetId(), CObjectId("Oak").Get64());
    EXPECT_EQ(copy->GetChildCount(), 1u);
    EXPECT_EQ(m_world->GetObjectManager().GetSize(), before + 2) << "the copies live in the world";
    EXPECT_EQ(tree->GetParent(), nullptr) << "the source stays where it was";
    EXPECT_EQ(cameras.items, (std::vector<std::string>{"Orbit", "3", "slow"}));
    EXPECT_EQ(cameras.afx, "Dof, 1");
    EXPECT_EQ(cameras.teleport, "Start");
    EXPECT_EQ(cameras.walk, "Finish");
}

// A script that does not name the bound world acts on the engine's live worlds by name;
// one that names it looks no further.
TEST_F(SceneScript, WorldResourcesNotNamingTheBoundWorldFindTheEnginesLiveWorlds)
{
    ZUN::CWorldManager live;
    ZUN::TRef<ZUN::CWorld> menu(MemNew<ZUN::CWorld>());
    menu->SetId(CObjectId("Menu").Get64());
    live.AddWorld(menu.Get());
    m_world->SetId(CObjectId("Stage").Get64());
    const char* script = R"(<RESOURCE id="Menu" type="World" name="Menu"/>
            <ACTION id="Off" type="WorldStatus" cmd="DisableRender" actor="Menu"/>
            <TRIGGER id="Go" type="OnCall" act="Off"/>)";
    Load(script);
    m_seq.SetLiveWorlds(&live);
    m_seq.BindWorld(m_world.Get());
    ASSERT_EQ(m_seq.FindResource(CObjectId("Menu"))->m_bound.size(), 1u);
    EXPECT_EQ(m_seq.FindResource(CObjectId("Menu"))->m_bound[0], menu.Get());
    m_seq.Call(CObjectId("Go"));
    Frame();
    EXPECT_EQ(menu->GetEnabled() & uint32_t(ZUN::kWorldRender), 0u);

    SeqMng named;
    ASSERT_TRUE(named.Load(Write("Stage/Named.xml", std::string(R"(<RESOURCE id="Stage" type="World" name="Stage"/>)") + script).c_str()));
    named.SetLiveWorlds(&live);
    named.BindWorld(m_world.Get());
    EXPECT_EQ(named.FindResource(CObjectId("Stage"))->m_bound.size(), 1u);
    EXPECT_TRUE(named.FindResource(CObjectId("Menu"))->m_bound.empty());
    live.RemoveAll();
}

TEST_F(SceneScript, ATimerCountsTheFrameTimeAndStartsAgainAfterAFrameItWasTrue)
{
    Load(R"(<TRIGGER id="Clock" type="Timer" whenEqual="0.5"/>
            <TRIGGER id="Watch" type="UserTimer" whenEqual="7"/>)");
    const SeqTrigger* clock = m_seq.FindTrigger(CObjectId("Clock"));
    const SeqTrigger* watch = m_seq.FindTrigger(CObjectId("Watch"));
    EXPECT_NE(m_seq.FindVariable(CObjectId("Clock")), nullptr) << "a timer has a variable of its name";
    std::string seen, user;
    for (int i = 0; i < 6; ++i) {
        // Quarter seconds add up exactly.
        m_seq.Update(0.25f, i == 3 ? 7.0f : 1.0f);
        seen += clock->m_bResult ? 'x' : '.';
        user += watch->m_bResult ? 'x' : '.';
        m_seq.EndFrame();
    }
    // 0.25, 0.5 (true), 0 (restarted), 0.25, 0.5 (true), 0.
    EXPECT_EQ(seen, ".x..x.");
    EXPECT_EQ(user, "...x..");
}

TEST(SceneScriptSample, TheTestStagesScriptLightsAThreeAndWavesTheBannerOnCall)
{
    const std::string installRoot = ZUN::GetInstallRoot();
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
    ZUN::TRef<ZUN::CWorld> world(MemNew<ZUN::CWorld>());
    const char* names[] = {"StartBoard_Top",      "StartBoard_UpperLeft",  "StartBoard_UpperRight", "StartBoard_Middle",
                           "StartBoard_LowerLeft", "StartBoard_LowerRight", "StartBoard_Bottom"};
    ZUN::CObject3d* segments[7];
    for (int s = 0; s < 7; ++s) {
        segments[s] = new ZUN::CObject3d();
        segments[s]->SetId(CObjectId(names[s]).Get64());
        world->GetObjectManager().Add(segments[s]);
    }
    auto* banner = new ZUN::CAnimator();
    banner->SetId(CObjectId("FinishBanner_Wave").Get64());
    world->GetAnimatorManager().Add(banner);
    {
        SeqMng seq;
        std::string reason;
        // The name as the stage's scene file gives it.
        ASSERT_TRUE(seq.Load("Data\\Tracks\\TestStage\\TestStageSequence.xml", &reason)) << reason;
        seq.BindWorld(world.Get());
        seq.Reset();
        for (int i = 0; i < 3; ++i) {
            seq.Update(1.0f / 30.0f, 0.0f);
            seq.EndFrame();
        }
        for (int s = 0; s < 7; ++s) EXPECT_EQ(segments[s]->IsHidden(), SeqMng::kDigitSegments[3][s] == 0) << names[s];
        EXPECT_FALSE(banner->IsPlaying());
        EXPECT_TRUE(seq.Call(CObjectId("FinishWave")));
        seq.Update(1.0f / 30.0f, 0.0f);
        seq.EndFrame();
        EXPECT_TRUE(banner->IsPlaying());
        EXPECT_EQ(banner->GetManualUpdateCount(), 1u);
    }
    ZUN::SetInstallRoot(installRoot.c_str());
    GetXmlManager()->SetOptions(options);
}

} // namespace
