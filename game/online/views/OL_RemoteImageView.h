// The online photo page's list: eight rows ("BTN_slot0" to "BTN_slot7") of the player's
// photos, each its number and driver, the selected photo's track, driver, car and date
// beside them, and the picture button and the action button shown only while there are
// photos. The pad's up and down move the selection (the rows follow it), which the page's
// controller hears as "SELECT"; a row pressed asks for its picture ("SHOW"). While the full
// picture is shown the list takes no input but the back button, which returns to the list.
#pragma once
#include <array>
#include <cstdint>

#include "game/online/models/ImageListModel.h"
#include "game/online/views/OL_BaseView.h"

namespace DataView {
struct Photo;
}

inline constexpr ZUN::TypeDescriptor kOL_RemoteImageViewTypeDescriptor{"OL_RemoteImageView", &kOL_BaseViewTypeDescriptor};

class OL_RemoteImageView : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_RemoteImageViewTypeDescriptor;
    static constexpr int32_t kRowCount = 8;
    static constexpr const char* kRowName = "BTN_slot%d";
    static constexpr const char* kPictureView = "OL_PictureView";

    OL_RemoteImageView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_RemoteImageView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The rows and labels bound, the loading clip hidden, the first photo selected.
    void OnShow() override;
    void OnDetach() override;
    // The controller's photo, connection, picture and overwrite state, shown.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // Up (codes 0 and 6) and down (1 and 7) move the selection. While the full picture is
    // shown every press is the picture's: its view gets it, or without one the back button
    // returns to the list ("GO_BACK_FROM_VIEW").
    bool OnInputPress(const SInputMessage& message) override;
    // Every release is the picture's too while it is shown.
    bool OnInputRelease(const SInputMessage& message) override;
    // A row's transition ("BTN_slo..." in any case) asks for the selected photo's picture.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;

    // Moves the selection to `index` (kept within the photos) and tells the controller.
    void SelectRow(int32_t index);
    // The rows show the photos from the top row on.
    void ShowRows();
    int32_t GetSelected() const { return m_iSelected; }
    int32_t GetTopRow() const { return m_iTop; }
    ImageListModel& GetModel() { return m_model; }
    const ImageListModel& GetModel() const { return m_model; }
    bool IsViewingBigPhoto() const { return m_bViewingBigPhoto; }
    bool IsConnected() const { return m_bConnectedRemote; }
    Widgets::Widget* GetRow(int32_t row) const { return row >= 0 && row < kRowCount ? m_apRows[size_t(row)] : nullptr; }
    // The labels of the selected photo, for the run's report.
    Widgets::Widget* FindLabel(const char* name) const;

    // The page shown now (none) and how often one was shown, for the run's report.
    static const OL_RemoteImageView* GetShown() { return s_pShown; }
    static int32_t GetShownCount() { return s_iShown; }
    // How often the full-screen picture view ("OL_PictureView") was brought up.
    static int32_t GetPictureViewShows() { return s_iPictureShows; }

private:
    // The full-screen picture view among the child views (none: the list shows no picture).
    Widgets::View* FindPictureView() const;
    void ShowPhotoTexts(const DataView::Photo& photo);
    void ShowButtons(bool thumbnailLoaded);

    ImageListModel m_model;
    std::array<Widgets::Widget*, kRowCount> m_apRows{};
    int32_t m_iSelected = -1;
    int32_t m_iTop = 0;
    bool m_bViewingBigPhoto = false;
    bool m_bExiting = false;
    bool m_bConnectedRemote = false;
    static const OL_RemoteImageView* s_pShown;
    static int32_t s_iShown;
    static int32_t s_iPictureShows;
};
