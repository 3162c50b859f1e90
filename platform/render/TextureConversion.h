// Converting a rendered texture into a compressed one: the device takes the request and
// writes the target in the background. While it works the target's status word carries
// the pending bit; once written the target's engine state is "converted". The device
// completes its conversions when asked (at the frame's end in the program, by hand in
// tests): a device with a drawing backend has the GPU copy the source into the target; one
// that only records copies nothing.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ZUN {

class CRenderDevice;
class ITexture;

class CTextureConversion {
public:
    // The engine state of a texture a conversion has written.
    static constexpr int32_t kStateConverted = 2;
    // The status-word bit set while a conversion into the texture is under way.
    static constexpr uint32_t kStatusConversionPending = 1u << 28;

    // Starts converting `source` into `target` on the device. False, with nothing started,
    // when a texture is missing or was never created, or source and target are one texture.
    static bool ConvertTexture(CRenderDevice* device, const ITexture* source, const ITexture* target);
    // The device's background work: every conversion it was given is written (the pending
    // bit clears, the state becomes kStateConverted). Answers how many were.
    static size_t CompleteConversions(const CRenderDevice* device);
    // Conversions the device has taken and not yet written.
    static size_t GetPendingCount(const CRenderDevice* device);
    // How many conversions were ever started (tests see whether one was).
    static size_t GetStartedCount();

    static int32_t GetEngineState(const ITexture* texture);
    // The owner of a texture sets its state back when it is to be written again.
    static void SetEngineState(const ITexture* texture, int32_t state);
    static uint32_t GetStatusWord(const ITexture* texture);
};

} // namespace ZUN
