// Fuzz entry: any bytes as a stored photo package (its information record, preview, photo
// and upload image) loaded by the save device into the photo upload's buffers, then checked
// by the upload's load step as the photo site's upload would: sizes, the image, its quality
// and its check value. A package the device refuses must end the step with the load failure
// (reason 0); one it reads ends with a reason of 0 to 2 or is taken whole, never more than
// the site keeps; nothing is read outside its bytes. The bytes are tried as they are and with
// their container's check value written again, so the check behind the device sees the
// damage too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/flow/fuzz/PhotoPackageCheck.h"

namespace {

void CheckOne(PhotoPackageCheck::Bench& bench, const uint8_t* data, size_t size)
{
    const PhotoPackageCheck::Outcome o = bench.Check(data, size);
    const bool failed = o.result.GetSource() == ImageUploadProvider::kLocalFailure;
    if (o.loaded != SaveSystem::kResultSuccess && !(failed && o.result.GetCode() == ImageUploadProvider::kLoadFailed))
        std::abort();
    if (failed && (o.result.GetCode() < 0 || o.result.GetCode() > ImageUploadProvider::kChecksumRefused)) std::abort();
    if (!failed && o.sent > ImageUploadProvider::kServiceLimit) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool pool = CreateLockedHeap();
    static PhotoPackageCheck::Bench bench(QelTest::TempFolder() + "photo_upload_check_fuzz");
    (void)pool;
    CheckOne(bench, data, size);
    std::vector<uint8_t> sealed(data, data + size);
    if (SaveSystem::PC_SaveDevice::SealContainer(sealed)) CheckOne(bench, sealed.data(), sealed.size());
    return 0;
}
