// The page sequence of the main menu, the race and most game modes. No sequence page plays
// yet: the profile-change event the controllers send changes nothing.
#pragma once
#include "game/flow/machine/MacroController.h"

class IViewSequenceModule : public ISequenceModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIViewSequenceModuleTypeDescriptor;
    // Whether a sequence page is playing, and whether one waits to be shown.
    virtual bool IsPlaying() const = 0;
    virtual bool IsPending() const = 0;
};

class SequenceModule : public IViewSequenceModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"SequenceModule", &IViewSequenceModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void OnSequenceEvent(const ZUN::CObjectId&) override {}
    bool IsPlaying() const override { return false; }
    bool IsPending() const override { return false; }
};
