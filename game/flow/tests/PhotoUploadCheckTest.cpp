// The photo upload's check over stored photo packages (the fuzz target's seeds, written as
// photo mode stores a photo with its packed upload image): a photo to send is taken whole
// and under the photo site's 1 MiB, one too small is refused for its quality, one altered
// after it was saved for its check value, and a cut one fails its load with reason 0.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/flow/fuzz/PhotoPackageCheck.h"

namespace {

std::vector<uint8_t> Seed(const char* name)
{
    std::ifstream in(std::string(QEL_PHOTO_SEEDS) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(PhotoUploadCheck, EachStoredPhotoPackageIsTakenOrRefusedWithItsReason)
{
    bool wasOpen = false;
    ASSERT_TRUE(CreateLockedHeap(kLockedHeapSize, &wasOpen));
    {
        PhotoPackageCheck::Bench bench(QelTest::TempFolder() + "photo_upload_check");
        const int32_t local = ImageUploadProvider::kLocalFailure;
        const struct Case {
            const char* seed;
            OnlineTaskResult result;
            bool loads;
        } cases[] = {
            {"photo_to_send", OnlineTaskResult(0, 0), true},
            {"photo_too_small", OnlineTaskResult(local, ImageUploadProvider::kQualityRefused), true},
            {"photo_altered", OnlineTaskResult(local, ImageUploadProvider::kChecksumRefused), true},
            {"photo_cut_half", OnlineTaskResult(local, ImageUploadProvider::kLoadFailed), false},
            {"photo_cut_header", OnlineTaskResult(local, ImageUploadProvider::kLoadFailed), false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.seed);
            const std::vector<uint8_t> bytes = Seed(c.seed);
            ASSERT_FALSE(bytes.empty());
            const PhotoPackageCheck::Outcome o = bench.Check(bytes.data(), bytes.size());
            EXPECT_EQ(o.loaded == SaveSystem::kResultSuccess, c.loads);
            EXPECT_EQ(o.result, c.result);
            if (c.result == OnlineTaskResult(0, 0)) {
                EXPECT_GT(o.sent, 0u);
                EXPECT_LE(o.sent, ImageUploadProvider::kServiceLimit) << "a real photo's packed image fits the site";
            } else {
                EXPECT_EQ(o.sent, 0u);
            }
        }
    }
    if (!wasOpen) DestroyLockedHeap();
}
