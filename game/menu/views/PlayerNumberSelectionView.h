// The player-count page's turning box: a view under the page. The box has two faces,
// "MOV_3D_03" and "MOV_3D_04", each with two pictures ("IMG_preview01" in its
// "MOV_number_sel", and "IMG_preview02"). When the page data gives the face the box turns to
// ("Controller/CurrentDrawingFace", 0 or 1) only that face shows, with the pictures the page
// data names ("Controller/Image1", "Controller/Image2"). Page data without a face changes
// nothing.
#pragma once
#include <cstdint>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/View.h"

namespace Widgets {
class Bitmap;
class Widget;
} // namespace Widgets

class PlayerNumberSelectionView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kPlayerNumberSelectionViewType;
    static constexpr int kFaces = 2;
    static constexpr const char* kFaceClips[kFaces] = {"MOV_3D_03", "MOV_3D_04"};

    struct Face {
        Widgets::Widget* clip = nullptr;
        Widgets::Bitmap* first = nullptr;  // "IMG_preview01" in "MOV_number_sel"
        Widgets::Bitmap* second = nullptr; // "IMG_preview02"
    };

    PlayerNumberSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnShow() override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    const Face& GetFace(int face) const { return m_faces[face]; }
    // The face shown last (-1 while the page data has named none).
    int32_t GetShownFace() const { return m_iShownFace; }

private:
    Face m_faces[kFaces];
    FrontEnd::RegistryPathReader m_reader;
    int32_t m_iShownFace = -1;
};
