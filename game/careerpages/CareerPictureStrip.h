// A strip of pictures beside a career list page: one picture name per listed item, in the
// list's order, loaded round the focused one by a sliding window over the page's textures
// (one picture shown, one kept on each side), which the list page moves through the strip's
// scroll action (one integer: the item index).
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
class TextureManager;
} // namespace UI

inline constexpr ZUN::TypeDescriptor kCareerPictureStripType{"CareerPictureStrip", &ViewController::kType};

class CareerPictureStrip : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerPictureStripType;

    // The window over the page's textures (none without the page's movie).
    CareerPictureStrip(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                       CMacroController* owner, const char* scrollAction);
    ~CareerPictureStrip() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The scroll action (an item index: the window moved there, not forced); the base's
    // actions otherwise.
    const Widgets::Action& GetParameterById(const ZUN::CObjectId& id) const override;

    const std::vector<std::string>& GetPictures() const { return m_aPictures; }
    const SlidingWindow& GetWindow() const { return *m_pWindow; }
    // Whether the page's textures hold (or are loading) the picture at that index; false
    // past the list, for an item without a picture or without the page's movie.
    bool IsPictureLoaded(size_t index) const;
    bool IsPicturePending(size_t index) const;

protected:
    // The strip's new list, the window moved to that item (forced; an empty list is not
    // moved).
    void ShowPictures(std::vector<std::string> pictures, int32_t at);

private:
    ZUN::CObjectId m_oScrollAction;
    Widgets::Action m_Scroll;
    std::vector<std::string> m_aPictures;
    UI::TextureManager* m_pTextures = nullptr;
    std::unique_ptr<UI::TextureManagerBrowser> m_pBrowser;
    std::unique_ptr<SlidingWindow> m_pWindow;
};
