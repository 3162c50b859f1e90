// The picture strip beside an office negotiation list: the pictures of the listed events or
// sponsors, in the list's order, loaded round the focused one by a sliding window (one
// picture on each side), which the list page moves with the strip's scroll action.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fsm/ViewController.h"
#include "libs/genericlib/ObjectId.h"

class SlidingWindow;
namespace UI {
class TextureManagerBrowser;
}

inline constexpr ZUN::TypeDescriptor kCareerOfficeNegotiationStripType{"CareerOfficeNegotiationStrip",
                                                                       &ViewController::kType};

class CareerOfficeNegotiationStrip : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerOfficeNegotiationStripType;

    // The window over the page's textures (none without the page's movie).
    CareerOfficeNegotiationStrip(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                 IFSMTransitionHandler* target, CMacroController* owner, const char* scrollAction);
    ~CareerOfficeNegotiationStrip() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Needs the office and unlockables modules: the list built as the list page builds it,
    // its pictures collected and the window moved to the list's cursor (forced).
    void OnActivate() override;
    // The scroll action (an item index: the window moved there, not forced); the base's
    // actions otherwise.
    const Widgets::Action& GetParameterById(const ZUN::CObjectId& id) const override;

    const std::vector<std::string>& GetPictures() const { return m_aPictures; }
    const SlidingWindow& GetWindow() const { return *m_pWindow; }

protected:
    virtual ZUN::CObjectId GetKind() const = 0;
    virtual int32_t GetNewKind() const = 0;
    virtual std::vector<ZUN::CObjectId> GetCandidates() const = 0;
    virtual const char* GetPicture(const ZUN::CObjectId& item) const = 0;

private:
    ZUN::CObjectId m_oScrollAction;
    Widgets::Action m_Scroll;
    std::vector<std::string> m_aPictures;
    std::unique_ptr<UI::TextureManagerBrowser> m_pBrowser;
    std::unique_ptr<SlidingWindow> m_pWindow;
};
