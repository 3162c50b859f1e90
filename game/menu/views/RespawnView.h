// The respawn notice over the race: when its data arrives while its controller says the
// player's car was just put back on the road ("RespawnController/PlayRespawnAnimation"),
// the clip "MOV_change" plays on from where it stands. A refresh for anything else plays
// nothing.
#pragma once
#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/View.h"

inline constexpr ZUN::TypeDescriptor kRespawnViewTypeDescriptor{"RespawnView", &Widgets::kViewTypeDescriptor};

class RespawnView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kRespawnViewTypeDescriptor;
    static constexpr const char* kClip = "MOV_change";
    static constexpr const char* kPlayPath = "RespawnController/PlayRespawnAnimation";

    RespawnView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // After the base: the notice plays when the controller asks for it.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    // How many times the notice was started.
    int32_t GetPlayCount() const { return m_iPlays; }

private:
    FrontEnd::RegistryPathReader m_read;
    int32_t m_iPlays = 0;
};
