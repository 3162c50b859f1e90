// The remote photo page's picture: a photo shown twice is downloaded once, a photo declared
// larger than the 1 MiB buffer is never asked for, and a download is never taken past the
// buffer (the page ends instead).
#include "game/online/OL_RemoteImageController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"

namespace remote_image_test {

struct Labels : IFSMTransitionHandler {
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
    std::vector<std::string> fired;
};

class RemotePicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller.SetDownloader([this](int32_t file, std::vector<uint8_t>& buffer, uint32_t size) {
            asked.push_back(file);
            room = buffer.size();
            (void)size;
            return true;
        });
    }
    Labels labels;
    OL_RemoteImageController controller{nullptr, nullptr, &labels, nullptr};
    std::vector<int32_t> asked;
    size_t room = 0;
};

TEST_F(RemotePicture, AShownPhotoIsDownloadedOnceIntoTheBuffer)
{
    ASSERT_TRUE(controller.RequestPicture(31, 200000));
    EXPECT_EQ(room, OL_RemoteImageController::kPictureBufferBytes);
    controller.OnPictureDownloaded(31, 200000, true);
    EXPECT_TRUE(controller.IsViewingBigPhoto());
    EXPECT_EQ(controller.GetHeldFile(), 31);
    EXPECT_STREQ(controller.GetPhoto().BigIcon, "PhotoViewImage_31") << "the picture's name, the thumbnail's left";
    EXPECT_STREQ(controller.GetPhoto().Icon, OL_RemoteImageController::kThumbnailIcon);
    ASSERT_TRUE(controller.RequestPicture(31, 200000));
    EXPECT_EQ(asked, (std::vector<int32_t>{31})) << "the held photo shows without a download";
    ASSERT_TRUE(controller.RequestPicture(32, 1000));
    EXPECT_EQ(asked, (std::vector<int32_t>{31, 32}));
}

TEST_F(RemotePicture, APhotoLargerThanTheBufferIsNeverAskedFor)
{
    EXPECT_FALSE(controller.RequestPicture(40, OL_RemoteImageController::kPictureBufferBytes + 1));
    EXPECT_FALSE(controller.RequestPicture(41, 0));
    EXPECT_FALSE(controller.RequestPicture(-1, 10));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(controller.RequestPicture(42, OL_RemoteImageController::kPictureBufferBytes));
}

TEST_F(RemotePicture, ADownloadPastTheBufferOrFailedEndsThePageWithoutHoldingIt)
{
    ASSERT_TRUE(controller.RequestPicture(50, 1000));
    controller.OnPictureDownloaded(50, OL_RemoteImageController::kPictureBufferBytes + 10, true);
    EXPECT_EQ(controller.GetHeldFile(), -1);
    EXPECT_TRUE(controller.HasFailed());
    EXPECT_EQ(labels.fired, (std::vector<std::string>{"BACK"}));
    controller.OnPictureDownloaded(77, 10, true);
    EXPECT_EQ(controller.GetHeldFile(), -1) << "an answer to no request of the page";
}

} // namespace remote_image_test
