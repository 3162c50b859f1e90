// The view of the end-race page: the place, the objective, the duel's outcome or the
// time-attack time as the shared end-race data view holds them, and the first-place clip
// its controller plays; it adds nothing to the page view.
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/widget/View.h"

class EndRaceView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kEndRaceViewType;

    EndRaceView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
