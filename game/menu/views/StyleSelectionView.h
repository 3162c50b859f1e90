// The driving-style page's turning box: a view under the page whose menu bar lists the
// styles. The box has two faces, "MOV_3D_03" and "MOV_3D_04"; the controller says on which
// one ("Controller/DrawingFace", 0 or 1) the highlighted style ("Controller/CurrentStyle"
// among "Controller/MenuBarQuery") is drawn while the box turns: its picture, name and
// description. Each page data then asks for the nav bar's welcome text.
#pragma once
#include <cstdint>
#include <string>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/View.h"

namespace Widgets {
class Bitmap;
class Label;
class Widget;
} // namespace Widgets

class StyleSelectionView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kStyleSelectionViewType;
    static constexpr int kFaces = 2;
    static constexpr const char* kFaceClips[kFaces] = {"MOV_3D_03", "MOV_3D_04"};

    struct Face {
        Widgets::Widget* clip = nullptr;
        Widgets::Bitmap* preview = nullptr;
        Widgets::Label* title = nullptr;
        Widgets::Label* info = nullptr;
    };

    StyleSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Each face's picture "IMG_preview01", title "TXT_title" and text "TXT_info".
    void OnShow() override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    const Face& GetFace(int face) const { return m_faces[face]; }
    // The face drawn last (-1 before any).
    int32_t GetDrawnFace() const { return m_iDrawnFace; }

private:
    Face m_faces[kFaces];
    FrontEnd::RegistryPathReader m_reader;
    std::string m_stylesQuery; // the page data's query of the styles, read each time
    int32_t m_iDrawnFace = -1;
};
