/*
 * Follows replay settings from XML to working elements: the serializer builds a tree of
 * properties, each properties object creates its element for a race, and a controller records
 * steps through them. Incomplete settings are then built in code to check that creation fails with
 * a message naming the setting at fault. Lifetimes matter throughout, because the elements use
 * recordables and policies that belong to the settings, and a bound policy observes the race.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/race/replay/ComposedPolicy.h"
#include "game/race/replay/ConstantFrameRateElement.h"
#include "game/race/replay/ConstantFrameRateElementProperties.h"
#include "game/race/replay/ConstantFrameRatePolicy.h"
#include "game/race/replay/HighlightReplayElement.h"
#include "game/race/replay/HighlightReplayElementProperties.h"
#include "game/race/replay/OnImpulsePolicy.h"
#include "game/race/replay/RaceEventPolicy.h"
#include "game/race/replay/ReplayController.h"
#include "game/race/replay/ReplayControllerProperties.h"
#include "game/race/replay/RunLengthReplayElement.h"
#include "game/race/replay/RunLengthReplayElementProperties.h"
#include "game/race/replay/VariableFrameRateElement.h"
#include "game/race/replay/VariableFrameRateElementProperties.h"
#include "game/race/tests/RaceFlowTestSupport.h"
#include "game/race/tests/ReplayTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"

namespace {

// The test recordable as the settings file names it.
class LoadableCounter : public ReplayTest::CounterRecordable {
public:
    // The same hash as the StructId in the metadata below; change the two together.
    uint64_t GetClassId() const override { return ZUN::Hash64("CounterRecordable"); }
    ZUN_METADATA_DECLARE(LoadableCounter);
};

} // namespace

// Registered under the base class's qualified name, not its own, so that name in the XML yields
// this class.
ZUN_METADATA_DEFINE(LoadableCounter, "ReplayTest::CounterRecordable")
{
    c.Parent<Replay::Recordable>().StructId(ZUN::Hash64("CounterRecordable"));
}

using namespace Replay;

TEST(ReplaySettings, ControllerSettingsReadFromXmlMakeEveryKind)
{
    CXR_XmlDoc* doc = GetXmlManager()->Open(QEL_TEST_DATA "/ReplaySettings.xml", true);
    ASSERT_TRUE(GetXmlManager()->Reparse(doc, false)) << doc->GetLastError();
    XmlMetadataSerializer loader;
    // The cast is unchecked and relies on the meta class passed to ReadRootObject being that of
    // the same type.
    auto* settings = static_cast<ReplayControllerProperties*>(
        loader.ReadRootObject(doc->GetRootElement(), ReplayControllerProperties::GetMetaClass()));
    // The document is closed before the settings are looked at, so everything checked below must
    // stand without it.
    GetXmlManager()->Close(doc);
    ASSERT_NE(settings, nullptr) << loader.GetError();
    EXPECT_EQ(settings->m_iFrameRate, 25);
    EXPECT_EQ(settings->m_iMaxReplayElements, 4);
    EXPECT_EQ(settings->m_iKeyFrameInterval, 50);
    EXPECT_EQ(settings->m_iMaxSlotCount, 64);
    // Fatal on a mismatch, because the entries 0 to 3 are indexed next.
    ASSERT_EQ(settings->m_apReplayElementProperties.Count(), 4u);

    // The list holds base pointers, so these casts prove that each entry became the kind named in
    // the file, in the file's order.
    auto* constant = dynamic_cast<ConstantFrameRateElementProperties*>(settings->m_apReplayElementProperties[0]);
    auto* variable = dynamic_cast<VariableFrameRateElementProperties*>(settings->m_apReplayElementProperties[1]);
    auto* runs = dynamic_cast<RunLengthReplayElementProperties*>(settings->m_apReplayElementProperties[2]);
    auto* highlight = dynamic_cast<HighlightReplayElementProperties*>(settings->m_apReplayElementProperties[3]);
    ASSERT_TRUE(constant && variable && runs && highlight);
    EXPECT_EQ(constant->m_iFrameInterval, 2);
    EXPECT_TRUE(constant->m_bOverwritable);
    ASSERT_NE(constant->m_pRecordableObject, nullptr);
    EXPECT_TRUE(constant->m_pRecordableObject->GetInterpolate());
    // Policies nest: the recording policy is itself a composition whose operator and two inner
    // policies were read as objects of their own.
    auto* composed = dynamic_cast<ComposedPolicy*>(variable->m_pRecordingPolicy);
    ASSERT_NE(composed, nullptr);
    EXPECT_NE(dynamic_cast<PolicyOr*>(composed->m_pOperator), nullptr);
    ASSERT_NE(dynamic_cast<ConstantFrameRatePolicy*>(composed->m_pFirst), nullptr);
    auto* raceState = dynamic_cast<RaceEventPolicy*>(composed->m_pSecond);
    ASSERT_NE(raceState, nullptr);
    EXPECT_EQ(raceState->m_eRaceState, ERaceState_RaceFinished);
    // The variable rate element takes two separate policies: the composed one above says when to
    // record, and this one takes part in choosing which capture is kept.
    auto* impulse = dynamic_cast<OnImpulsePolicy*>(variable->m_pExtractionPolicy);
    ASSERT_NE(impulse, nullptr);
    EXPECT_FLOAT_EQ(impulse->m_fImpulseThreshold, 5.5f);
    EXPECT_NE(runs->m_pForceRecording, nullptr);
    EXPECT_EQ(highlight->m_iHystoryBufferSize, 12);
    EXPECT_TRUE(highlight->m_bUseForHighlight) << "the highlight kind's default";

    RaceFlowTest::FlowRace race;
    // The limit of 4 elements is just enough for the four entries, so each AddElement below must
    // succeed.
    ReplayController controller(uint32_t(settings->m_iMaxReplayElements), uint32_t(settings->m_iFrameRate),
                                uint32_t(settings->m_iMaxSlotCount), "QEL2REPLAY", "Qel2", "1.0");
    for (ReplayElementProperties* properties : settings->m_apReplayElementProperties) {
        std::string error;
        // Creation also binds the recordable to the race, which the boundTo check confirms, and
        // the policies with it.
        ReplayElement* element = properties->CreateElement(&race, true, &error);
        ASSERT_NE(element, nullptr) << error;
        // The unchecked cast holds because the recordables in this file are the test's counter.
        EXPECT_EQ(static_cast<ReplayTest::CounterRecordable*>(properties->m_pRecordableObject)->boundTo, &race);
        EXPECT_TRUE(controller.AddElement(element, false));
    }
    // The policy is an observer, not the observed: nobody watches it, while the race gains exactly
    // one observer although four elements were created.
    EXPECT_EQ(raceState->GetObserverCount(), 0u);
    EXPECT_EQ(race.GetObserverCount(), 1u) << "the race-state policy observes the race";
    EXPECT_NE(dynamic_cast<ConstantFrameRateElement*>(controller.GetElement(0)), nullptr);
    EXPECT_TRUE(controller.GetElement(0)->IsOverwritable());
    EXPECT_NE(dynamic_cast<VariableFrameRateElement*>(controller.GetElement(1)), nullptr);
    EXPECT_NE(dynamic_cast<RunLengthReplayElement*>(controller.GetElement(2)), nullptr);
    EXPECT_NE(dynamic_cast<HighlightReplayElement*>(controller.GetElement(3)), nullptr);
    // The first step is frame 1, so nine steps end on frame 9, and an interval of 2 stores five
    // states.
    for (int k = 0; k < 9; ++k) controller.RecordStep();
    EXPECT_EQ(controller.GetLastFrame(), 9u);
    EXPECT_EQ(controller.GetElement(0)->GetStateBuffer()->GetCount(), 5u) << "frames 1, 3, 5, 7, 9";
    // The policy fires on 1, 5 and 9, but the extraction (a hard hit) never picked a later
    // capture: the state of frame 1 is stored once.
    EXPECT_EQ(controller.GetElement(1)->GetStateBuffer()->GetCount(), 1u);

    // The elements go before the settings that own their recordables and policies.
    controller.Reset();
    // Deleting the settings destroys the race-state policy, which must take itself off the race's
    // observers. The race has to be alive at this point, and raceState and the other pointers into
    // the settings are dead afterwards.
    MemDeleteObject(settings);
    EXPECT_EQ(race.GetObserverCount(), 0u);
}

TEST(ReplaySettings, SettingsThatCannotMakeAnElementSayWhy)
{
    RaceFlowTest::FlowRace race;
    struct Case {
        // A factory instead of a ready object, so each case gets fresh settings that the loop can
        // delete after use.
        std::function<ReplayElementProperties*()> make;
        const char* message;
    };
    const Case cases[] = {
        {[] { return MemNew<ConstantFrameRateElementProperties>(); }, "\"RecordableObject\" is missing"},
        {[] {
             // Only the frame interval is left at its default of 0. In each of these cases the
             // rest is filled in, so that the expected message has a single cause.
             auto* p = MemNew<ConstantFrameRateElementProperties>();
             p->m_pRecordableObject = MemNew<LoadableCounter>();
             p->m_iMaxStateCount = 4;
             return p;
         },
         "\"FrameInterval\" 0 is below 1"},
        {[] {
             // The reverse of the case before: a valid interval, but room for 0 states.
             auto* p = MemNew<ConstantFrameRateElementProperties>();
             p->m_pRecordableObject = MemNew<LoadableCounter>();
             p->m_iFrameInterval = 1;
             return p;
         },
         "\"MaxStateCount\" 0"},
        {[] {
             auto* p = MemNew<VariableFrameRateElementProperties>();
             p->m_pRecordableObject = MemNew<LoadableCounter>();
             p->m_iMaxStateCount = 4;
             return p;
         },
         "\"RecordingPolicy\" is missing"},
        {[] {
             // The policy is present but its own interval is 0. Its complaint must come through
             // with the property and the policy's class in front, so the reader can find the
             // nested setting.
             auto* p = MemNew<RunLengthReplayElementProperties>();
             p->m_pRecordableObject = MemNew<LoadableCounter>();
             p->m_iMaxStateCount = 4;
             p->m_pForceRecording = MemNew<ConstantFrameRatePolicy>();
             return p;
         },
         "\"ForceRecording\": ConstantFrameRatePolicy: \"FrameInterval\" 0"},
        {[] {
             // The same nesting for a composition with no parts, where the missing operator is the
             // one named.
             auto* p = MemNew<HighlightReplayElementProperties>();
             p->m_pRecordableObject = MemNew<LoadableCounter>();
             p->m_iMaxStateCount = 4;
             p->m_pRecordingPolicy = MemNew<ComposedPolicy>();
             return p;
         },
         "\"RecordingPolicy\": ComposedPolicy: \"PolicyOperator\" is missing"},
    };
    for (const Case& c : cases) {
        ReplayElementProperties* properties = c.make();
        std::string error;
        EXPECT_EQ(properties->CreateElement(&race, true, &error), nullptr) << c.message;
        // Looks for a part of the text, so a message may say more than the case lists.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        MemDeleteObject(properties);
    }
    ReplayElementProperties base;
    // The error argument can be left out. The base kind has no element to make and must return
    // null even for a valid race.
    EXPECT_EQ(base.CreateElement(&race, true), nullptr);
    EXPECT_EQ(base.GetClassId(), ZUN::Hash64("ReplayElementProperties"));
}
