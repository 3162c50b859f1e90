// The photo frames page's controller: the watermark text is set whatever the mode and shown
// only in career mode; both are published as "Controller" while the page lives.
#include <gtest/gtest.h>

#include "fsm/tests/RecordingFlow.h"
#include "game/menu/controllers/PhotoModeFramesController.h"
#include "game/flow/machine/MacroController.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace photo_frames_test {

class Race : public CMacroController {
public:
    const ZUN::TypeDescriptor& GetType() const override { return ZUN::kRaceMacroControllerTypeDescriptor; }
};

TEST(PhotoModeFrames, OutsideCareerTheWatermarkIsSetButHidden)
{
    Race race;
    RecordingFlow flow;
    ZUN::CXR_MetadataRegistryContext registry;
    {
        PhotoModeFramesController page(nullptr, &registry, &flow, &race);
        EXPECT_TRUE(page.GetWatermarkText().Equals(TextLib::TextEntry("PHOTO_MODE_WATERMARK", 0)));
        EXPECT_FALSE(page.IsWatermarkTextVisible());
        const ZUN::RegistryBinding* published = registry.Find("Controller");
        ASSERT_NE(published, nullptr);
        EXPECT_EQ(published->pObject, static_cast<void*>(&page));
        EXPECT_TRUE(flow.labels.empty());
    }
    EXPECT_EQ(registry.Find("Controller"), nullptr) << "taken back with the page";
}

} // namespace photo_frames_test
