// The view of the in-race "Respawn" page: it plays its clip "MOV_change" once each time its
// controller's data arrives with "PlayRespawnAnimation" up.
#pragma once
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/View.h"

inline constexpr ZUN::TypeDescriptor kRespawnViewTypeDescriptor{"RespawnView", &Widgets::kViewTypeDescriptor};

class RespawnView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kRespawnViewTypeDescriptor;
    static constexpr const char* kClip = "MOV_change";
    static constexpr const char* kPlayQuery = "RespawnController/PlayRespawnAnimation";

    RespawnView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The clip is looked up among the page's widgets once it shows.
    void OnShow() override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    Widgets::Widget* GetClip() const { return m_pClip; }
    // How many plays of the clip the page has queued since it was made.
    int GetPlayCount() const { return m_iPlays; }

private:
    Widgets::Widget* m_pClip = nullptr;
    int m_iPlays = 0;
};
