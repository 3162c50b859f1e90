// Four pictures under a page ("IMG_pan1" to "IMG_pan4") that show four different images,
// drawn at random from the bar's list each time the page is shown.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "libs/genericlib/PropertyValueList.h"
#include "libs/widget/Plugin.h"

namespace Widgets {

class Bitmap;

class PanBar : public Plugin {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kPanBarTypeDescriptor;
    static constexpr size_t kSlotCount = 4;
    static constexpr const char* kSlotNames[kSlotCount] = {"IMG_pan1", "IMG_pan2", "IMG_pan3", "IMG_pan4"};

    PanBar(const char* name, View* owner) : Plugin(name, owner) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // An empty name is not a picture and is left out.
    void AddPanImage(const char* name);
    // The descriptor's "PanImages": each appended.
    void AddPanImages(const PropertyStringList64& names);

    // Finds the four bitmaps; each found shows a different image of the list, drawn with a
    // seed from the microseconds of the high-resolution clock. With fewer images than
    // slots each image is shown once and the other slots keep what they showed; then the
    // plug-in's show.
    void OnShow() override;
    // The same draw from a given seed (the show's seed comes from the clock).
    void ShowImages(uint32_t seed);

    const std::vector<std::string>& GetPanImages() const { return m_aPanImages; }
    Bitmap* GetSlot(size_t i) const { return i < kSlotCount ? m_apSlots[i] : nullptr; }
    // The list index each slot shows, -1 for a slot left alone.
    int32_t GetShownIndex(size_t i) const { return i < kSlotCount ? m_aiShown[i] : -1; }

private:
    Bitmap* m_apSlots[kSlotCount] = {};
    int32_t m_aiShown[kSlotCount] = {-1, -1, -1, -1};
    std::vector<std::string> m_aPanImages;
    std::vector<bool> m_abUsed;
};

} // namespace Widgets
