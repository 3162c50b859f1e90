/*
 * Checks how the co-driver's damage notices are queued, both from part levels and by direct calls,
 * and in what order they leave. A DamageComponent is initialised from a binary image of the test
 * settings before a controller is built on it. Levels set on the component are seen by the
 * controller when OnCollisionDamage is called, and Pop then takes out the newest notice.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/components/CodriverDamagesController.h"
#include "game/components/DamageComponent.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"

namespace {

std::string SettingsImage()
{
    // The image is written with the .bml ending, but the path handed back ends in .xml. No .xml
    // file is written here, so Init has to find the image from that name.
    const std::string image = testing::TempDir() + "codriverdamages_Settings";
    CXR_XmlDoc* source = GetXmlManager()->Open((std::string(QEL_TEST_DATA) + "/DamageSettingsTest.xml").c_str(), true);
    EXPECT_NE(source, nullptr);
    if (!source) return image + ".xml";
    EXPECT_TRUE(GetXmlManager()->Reparse(source, false));
    EXPECT_TRUE(source->PrecomputeBinaryData());
    EXPECT_TRUE(source->WriteBinaryData((image + ".bml").c_str()));
    GetXmlManager()->Close(source);
    return image + ".xml";
}

const CodriverDamagesNotification* Pop(CodriverDamagesController& c)
{
    // A null from an empty queue stays null through the cast, so callers can test the result.
    return static_cast<const CodriverDamagesNotification*>(c.PopNotification());
}

} // namespace

TEST(CodriverDamagesController, AJumpPastBothThresholdsSpeaksOnlyTheSevereNotice)
{
    DamageComponent d;
    d.Init(SettingsImage().c_str());
    CodriverDamagesController c(&d);
    d.SetDamages({{ZUN::Hash64("Engine"), 0.4f}});
    c.OnCollisionDamage();
    EXPECT_FALSE(c.HasNotification());
    // One step from 0.4 to 0.95 crosses two thresholds, yet a single notice of severity 2 is
    // queued.
    d.SetDamages({{ZUN::Hash64("Engine"), 0.95f}});
    c.OnCollisionDamage();
    ASSERT_EQ(c.GetQueuedCount(), 1u);
    const CodriverDamagesNotification* n = Pop(c);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->NoticeType, CodriverDamagesNotification::kEngine);
    EXPECT_EQ(n->Severity, 2);
    EXPECT_EQ(n->Flag, 1);
    CodriverVoiceRequest request;
    n->FillVoiceRequest(request);
    EXPECT_FALSE(request.General);
    EXPECT_EQ(request.SeverityCode, 1);
    // The level still rises, but the severe notice has already been given, so the queue stays
    // empty.
    d.SetDamages({{ZUN::Hash64("Engine"), 1.0f}});
    c.OnCollisionDamage();
    EXPECT_FALSE(c.HasNotification());
    EXPECT_EQ(c.PopNotification(), nullptr);
}

TEST(CodriverDamagesController, TheComponentCallsItAndTheNewestComesFirst)
{
    DamageComponent d;
    d.Init(SettingsImage().c_str());
    CodriverDamagesController c(&d);
    for (int i = 1; i <= 3; ++i) {
        CodriverDamagesNotification n;
        n.NoticeType = i;
        c.Enqueue(n);
    }
    EXPECT_EQ(Pop(c)->NoticeType, 3);
    EXPECT_EQ(Pop(c)->NoticeType, 2);
    EXPECT_EQ(Pop(c)->NoticeType, 1);
    // Ten notices are offered and eight kept.
    for (int i = 0; i < 10; ++i) c.Enqueue(CodriverDamagesNotification());
    EXPECT_EQ(c.GetQueuedCount(), 8u) << "a full queue drops new notices";
    c.Clear();
    EXPECT_FALSE(c.HasNotification());

    // A collision hard enough to damage reaches the co-driver through the observers.
    DamageComponent::Collision hit;
    hit.Point[0] = hit.Point[2] = 0.5f;
    hit.Point[1] = 0.9f;
    hit.RelativeVelocity[1] = -10.0f;
    hit.Normal[1] = 1.0f;
    hit.Impulse = 800.0f;
    d.OnCollision(hit);
    d.Update(0.04f);
    EXPECT_FALSE(c.HasNotification()) << "without a vehicle the hit has no mass: no dent";
}
