// The academy page's view: the state of the first six challenges of the highlighted academy.
// The page data names the academy ("Controller/AcademySelection" among the results of
// "Controller/ContentQuery"); each of the six preview clips "MOV_preview_00" ...
// "MOV_preview_05" shows a challenge's small picture and the one of its four state clips
// ("MOV_unlock", "MOV_lock", "MOV_passed", "MOV_complete") its status names; the clips past
// the academy's challenges are hidden.
#pragma once
#include <cstdint>
#include <string>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/View.h"

namespace Widgets {
class Bitmap;
class Widget;
} // namespace Widgets

class AcademyView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kAcademyViewType;
    static constexpr int kPreviews = 6;
    static constexpr int kStates = 4;

    AcademyView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The six preview clips and their parts.
    void OnShow() override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    struct Preview {
        Widgets::Widget* clip = nullptr;
        Widgets::Bitmap* picture = nullptr;
        Widgets::Widget* states[kStates] = {};
    };
    const Preview& GetPreview(int i) const { return m_aPreviews[i]; }

private:
    Preview m_aPreviews[kPreviews];
    FrontEnd::RegistryPathReader m_reader;
    std::string m_query; // the page data's query of the academies, read each time
};
