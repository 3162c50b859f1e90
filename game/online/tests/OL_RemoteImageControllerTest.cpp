// The remote photo page's picture: a photo shown twice is downloaded once, a photo declared
// larger than the 1 MiB buffer is never asked for, a download is never taken past the
// buffer (the page ends instead), and the downloaded bytes become the picture's texture
// (bytes that are no image show nothing).
#include "game/online/controllers/OL_RemoteImageController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/online/tests/PictureBytes.h"
#include "platform/render/Texture.h"

namespace remote_image_test {

// Keeps the fired labels in order and accepts each of them by returning 1, so a test can check
// both that the page was left and that it was left once.
struct Labels : IFSMTransitionHandler {
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
    std::vector<std::string> fired;
};

// Plays the picture service: a request is noted and its bytes are written at once, but the end is
// reported by the test through OnPictureDownloaded. That lets a test report a size or a file that
// differs from what was asked.
class RemotePicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller.SetDownloader([this](int32_t file, std::vector<uint8_t>& buffer, uint32_t size) {
            asked.push_back(file);
            // Taken at the moment of the request, so it shows that the buffer already has its full
            // size before a byte arrives.
            room = buffer.size();
            (void)size;
            // What the service sends lands in the buffer.
            std::copy_n(sent.begin(), std::min(sent.size(), buffer.size()), buffer.begin());
            // Says only that the download started, not that it succeeded.
            return true;
        });
    }
    // The real number of bytes the service sends, as opposed to the made-up sizes some tests
    // declare.
    uint32_t Sent() const { return uint32_t(sent.size()); }
    Labels labels;
    // Declared after `labels`, so the handler exists before the controller receives its address
    // and is destroyed after it.
    OL_RemoteImageController controller{nullptr, nullptr, &labels, nullptr};
    std::vector<int32_t> asked;
    size_t room = 0;
    std::vector<uint8_t> sent = PictureBytes(16, 9);
};

TEST_F(RemotePicture, AShownPhotoIsDownloadedOnceIntoTheBuffer)
{
    ASSERT_TRUE(controller.RequestPicture(31, 200000));
    // The room offered is the whole buffer and not the 200000 bytes declared for the photo.
    EXPECT_EQ(room, OL_RemoteImageController::kPictureBufferBytes);
    controller.OnPictureDownloaded(31, Sent(), true);
    EXPECT_TRUE(controller.IsViewingBigPhoto());
    EXPECT_EQ(controller.GetHeldFile(), 31);
    EXPECT_STREQ(controller.GetPhoto().BigIcon, "PhotoViewImage_31") << "the picture's name, the thumbnail's left";
    EXPECT_STREQ(controller.GetPhoto().Icon, OL_RemoteImageController::kThumbnailIcon);
    // A photo that is still held returns true as well, so the caller cannot tell it from a started
    // download; only the list of requests can.
    ASSERT_TRUE(controller.RequestPicture(31, 200000));
    EXPECT_EQ(asked, (std::vector<int32_t>{31})) << "the held photo shows without a download";
    ASSERT_TRUE(controller.RequestPicture(32, 1000));
    EXPECT_EQ(asked, (std::vector<int32_t>{31, 32}));
}

TEST_F(RemotePicture, APhotoLargerThanTheBufferIsNeverAskedFor)
{
    // The limit is inclusive. With a buffer of 1 MiB, 1048577 bytes are refused and 1048576 are
    // accepted in the last check. An empty photo and a negative file number are refused before the
    // downloader is called.
    EXPECT_FALSE(controller.RequestPicture(40, OL_RemoteImageController::kPictureBufferBytes + 1));
    EXPECT_FALSE(controller.RequestPicture(41, 0));
    EXPECT_FALSE(controller.RequestPicture(-1, 10));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(controller.RequestPicture(42, OL_RemoteImageController::kPictureBufferBytes));
}

TEST_F(RemotePicture, ADownloadPastTheBufferOrFailedEndsThePageWithoutHoldingIt)
{
    ASSERT_TRUE(controller.RequestPicture(50, 1000));
    // The declared 1000 bytes passed the first check, so the size reported at the end has to be
    // checked again before the buffer is read. -1 means that no file is held.
    controller.OnPictureDownloaded(50, OL_RemoteImageController::kPictureBufferBytes + 10, true);
    EXPECT_EQ(controller.GetHeldFile(), -1);
    EXPECT_TRUE(controller.HasFailed());
    EXPECT_EQ(labels.fired, (std::vector<std::string>{"BACK"}));
    // File 77 was never requested. Its answer is ignored, although its size alone would be
    // acceptable.
    controller.OnPictureDownloaded(77, 10, true);
    EXPECT_EQ(controller.GetHeldFile(), -1) << "an answer to no request of the page";
}

} // namespace remote_image_test

namespace remote_image_test {

TEST_F(RemotePicture, TheDownloadedBytesBecomeThePicturesTextureOfTheirSize)
{
    ASSERT_TRUE(controller.RequestPicture(31, Sent()));
    controller.OnPictureDownloaded(31, Sent(), true);
    const ZUN::ITexture* texture = controller.GetPhoto().BigTexture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 16u);
    EXPECT_EQ(texture->GetHeight(), 9u);
    EXPECT_TRUE(controller.GetPhoto().BigLoaded);
    EXPECT_EQ(controller.GetPicturesRefused(), 0);

    // Another photo replaces the texture with its own.
    sent = PictureBytes(4, 2, 7);
    ASSERT_TRUE(controller.RequestPicture(32, Sent()));
    controller.OnPictureDownloaded(32, Sent(), true);
    // The texture is read from the record again, because the pointer taken above belongs to the
    // first photo and has been replaced.
    ASSERT_NE(controller.GetPhoto().BigTexture, nullptr);
    EXPECT_EQ(controller.GetPhoto().BigTexture->GetWidth(), 4u);
    EXPECT_STREQ(controller.GetPhoto().BigIcon, "PhotoViewImage_32");
}

TEST_F(RemotePicture, BytesThatAreNoImageShowNothingAndStayOnTheList)
{
    const std::vector<uint8_t> good = PictureBytes(16, 9);
    // Two ways to be no image: one loses its last five bytes, the other keeps its length but
    // starts with a wrong byte.
    std::vector<uint8_t> cut(good.begin(), good.end() - 5);
    std::vector<uint8_t> foreign = good;
    foreign[0] = 'X';
    for (const std::vector<uint8_t>* bytes : {&cut, &foreign}) {
        sent = *bytes;
        // The byte count doubles as the file number. The cut picture is five bytes shorter, so the
        // two get different numbers and neither request can be answered by the other.
        const int32_t file = int32_t(bytes->size());
        ASSERT_TRUE(controller.RequestPicture(file, Sent()));
        controller.OnPictureDownloaded(file, Sent(), true);
        EXPECT_EQ(controller.GetPhoto().BigTexture, nullptr) << file;
        EXPECT_FALSE(controller.GetPhoto().BigLoaded) << file;
        EXPECT_FALSE(controller.IsViewingBigPhoto()) << file;
        EXPECT_FALSE(controller.GetPictureRefusal().empty()) << file;
    }
    // A refused picture is counted but is no failure of the page, unlike a download past the
    // buffer, which fires "BACK".
    EXPECT_EQ(controller.GetPicturesRefused(), 2);
    EXPECT_FALSE(controller.HasFailed());
    EXPECT_TRUE(labels.fired.empty()) << "a picture that cannot show leaves the page as it is";
    // Asked again, such a picture is downloaded again: no texture was held.
    ASSERT_TRUE(controller.RequestPicture(int32_t(foreign.size()), Sent()));
    // One request for the cut picture and two for the foreign one.
    EXPECT_EQ(asked.size(), 3u);
}

} // namespace remote_image_test
