/*
 * Keeps a selection over a scrolling window of eight rows in step with the photo model.
 * m_iSelected is a photo's index and m_iTop the photo in the first row; SelectRow moves both,
 * redraws through ShowRows and tells the controller of a change. Deliveries can shrink the list
 * under the selection, so ReceiveData brings it back into range. It also stores the controller's
 * picture flag, and while that is set the press and release handlers keep input from the list.
 */
#include "game/online/views/OL_RemoteImageView.h"

#include <algorithm>
#include <cstdio>

#include "game/dataviews/PhotoRecords.h"
#include "game/online/views/OL_ListKeys.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"
#include "platform/engine/Variant.h"

namespace {

using OL_ListKeys::IsDownCode;
using OL_ListKeys::IsUpCode;

void SetLabel(Widgets::Widget* widget, const TextLib::TextEntry& text)
{
    if (auto* label = dynamic_cast<Widgets::Label*>(widget)) label->SetText(text);
}

// The order is the model's column number: ShowRows asks for columns 0 to 2 and writes each to the
// child named here, so its loop bound must match this array.
constexpr const char* kRowColumns[] = {"TXT_num", "TXT_op_value", "TXT_op_value2"};

} // namespace

// A plain pointer that owns nothing. Both OnDetach and the destructor clear it, but only if it
// still names this page, so a page shown later isn't forgotten when an older one goes.
const OL_RemoteImageView* OL_RemoteImageView::s_pShown = nullptr;
int32_t OL_RemoteImageView::s_iShown = 0;
int32_t OL_RemoteImageView::s_iPictureShows = 0;

OL_RemoteImageView::OL_RemoteImageView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_BaseView(movie, name, parent)
{
}

OL_RemoteImageView::~OL_RemoteImageView()
{
    if (s_pShown == this) s_pShown = nullptr;
}

Widgets::Widget* OL_RemoteImageView::FindLabel(const char* name) const { return FindWidget(name); }

void OL_RemoteImageView::OnShow()
{
    OL_BaseView::OnShow();
    // The full picture is a page of its own over the list, off until a picture is shown.
    for (size_t i = 0; i < GetChildViewCount(); ++i) {
        Widgets::View* child = GetChildView(i);
        if (child && child->GetName() == ZUN::TString(kPictureView)) child->SetNavigationEnabledTree(false);
    }
    for (int32_t i = 0; i < kRowCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, kRowName, i);
        m_apRows[size_t(i)] = FindWidget(name);
    }
    if (Widgets::Widget* load = FindWidget("MOV_load_main")) load->SetVisible(false);
    m_iTop = 0;
    // With -1 the SelectRow(0) below counts as a move, so the controller gets "SELECT" on every
    // show that has photos.
    m_iSelected = -1;
    // Needed for an empty list, where SelectRow isn't called: it hides all the rows.
    ShowRows();
    if (m_model.GetCount() > 0) SelectRow(0);
    s_pShown = this;
    ++s_iShown;
}

void OL_RemoteImageView::OnDetach()
{
    OL_BaseView::OnDetach();
    if (s_pShown == this) s_pShown = nullptr;
}

void OL_RemoteImageView::ShowRows()
{
    const int32_t count = m_model.GetCount();
    for (int32_t i = 0; i < kRowCount; ++i) {
        Widgets::Widget* row = m_apRows[size_t(i)];
        if (!row) continue;
        const int32_t item = m_iTop + i;
        // With 3 photos and m_iTop at 0, rows 0 to 2 show and rows 3 to 7 are hidden.
        row->SetVisible(item < count);
        if (item >= count) continue;
        for (uint32_t column = 0; column < 3; ++column) {
            // The text starts out blank, so a column the model doesn't fill clears the label
            // instead of keeping the text of the photo shown there before.
            TextLib::TextEntry text("EMPTY_STRING", 0);
            m_model.GetText(item, column, &text);
            SetLabel(row->FindChild(kRowColumns[column]), text);
        }
    }
}

void OL_RemoteImageView::SelectRow(int32_t index)
{
    const int32_t count = m_model.GetCount();
    // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // one. No event is sent here.
    if (count <= 0) {
        m_iSelected = -1;
        return;
    }
    // The selection stops at the ends and doesn't wrap: up from photo 0 asks for -1 and gets 0. It
    // then hasn't moved, so the rows are redrawn but no event goes out.
    index = std::clamp(index, 0, count - 1);
    const bool moved = index != m_iSelected;
    m_iSelected = index;
    // The rows scroll so that the selected one is among them.
    if (m_iSelected < m_iTop) m_iTop = m_iSelected;
    // Scrolls just far enough: with m_iTop 0, selecting photo 9 gives 9 - 8 + 1 = 2, and the rows
    // show photos 2 to 9.
    if (m_iSelected >= m_iTop + kRowCount) m_iTop = m_iSelected - kRowCount + 1;
    ShowRows();
    if (moved) SendEventToController("SELECT", ZUN::GVariant::FromInt(m_iSelected));
}

void OL_RemoteImageView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    Widgets::View::ReceiveData(context);
    const MetadataQuery page(context);
    MetadataQuery controller;
    // Without a controller entry the page keeps its earlier state and texts.
    if (!page.Select("Controller", controller)) return;
    m_bConnectedRemote = controller.GetItemBool("ConnectedRemote", 0);
    const bool viewing = controller.GetItemBool("ViewingBigPhoto", 0);
    // Acts only when the flag changes, so repeated deliveries with the same value neither count
    // another show nor send "GOTO_PHOTO" again. The member is set first, so a delivery arriving
    // during the calls below would find no change.
    if (viewing != m_bViewingBigPhoto) {
        m_bViewingBigPhoto = viewing;
        // The picture's own view takes the input while it is up (the list hands it every
        // press and release); without one the list keeps it (and lets only the back button
        // through, to return).
        if (Widgets::View* picture = FindPictureView()) {
            picture->SetNavigationEnabledTree(viewing);
            if (viewing) ++s_iPictureShows;
        }
        if (viewing) SendEventToController("GOTO_PHOTO", ZUN::GVariant());
    }
    m_bExiting = controller.GetItemBool("Exiting", 0);
    // The photos arrived (or changed): the rows and a valid selection follow them.
    ShowRows();
    const int32_t count = m_model.GetCount();
    // If photo 9 was selected and 5 are left, this selects 4; from -1 it selects 0. A selection
    // still in range is left alone and sends nothing.
    if (count > 0 && (m_iSelected < 0 || m_iSelected >= count)) SelectRow(std::min(std::max(m_iSelected, 0), count - 1));
    if (count == 0) m_iSelected = -1;
    if (Widgets::Widget* extra = GetNavButton(kNavExtra1))
        SetLabel(extra, TextLib::TextEntry("IMG_ACTION", controller.GetItemBool("OverwriteMode", 0) ? 1 : 0));
    // Stays false when the delivery has no photo; the old photo texts then remain, and the loading
    // clip shows if there are rows.
    bool loaded = false;
    if (const auto* photo = static_cast<const DataView::Photo*>(controller.GetItemValue("Photo", 0))) {
        ShowPhotoTexts(*photo);
        loaded = photo->Loaded;
    }
    ShowButtons(loaded);
}

void OL_RemoteImageView::ShowPhotoTexts(const DataView::Photo& photo)
{
    SetLabel(FindWidget("TXT_track"), photo.RallyName);
    SetLabel(FindWidget("TXT_driver_name"), photo.DriverName);
    SetLabel(FindWidget("TXT_car"), photo.CarName);
    SetLabel(FindWidget("TXT_data"), photo.Date);
    SetLabel(FindWidget("TXT_corrupt_photo"), TextLib::TextEntry("EMPTY_STRING", 0));
}

void OL_RemoteImageView::ShowButtons(bool thumbnailLoaded)
{
    const bool rows = m_model.GetCount() > 0;
    const auto shown = rows ? CXR_ZOMultiStateObject::kDefault : CXR_ZOMultiStateObject::kHidden;
    SetNavButtonState(kNavExtra1, shown);
    SetNavButtonState(kNavConfirm, shown);
    // The loading clip and the picture exclude each other, and without rows both are hidden.
    if (Widgets::Widget* load = FindWidgetByPath("MOV_info/MOV_load")) load->SetVisible(rows && !thumbnailLoaded);
    if (Widgets::Widget* picture = FindWidgetByPath("MOV_info/IMG_picture")) picture->SetVisible(rows && thumbnailLoaded);
}

Widgets::View* OL_RemoteImageView::FindPictureView() const
{
    for (size_t i = 0; i < GetChildViewCount(); ++i) {
        Widgets::View* child = GetChildView(i);
        if (child && child->GetName() == ZUN::TString(kPictureView)) return child;
    }
    return nullptr;
}

bool OL_RemoteImageView::OnInputPress(const SInputMessage& message)
{
    if (m_bViewingBigPhoto) {
        if (Widgets::View* picture = FindPictureView()) {
            // The picture's answer is ignored: the press ends here either way and never reaches
            // the list or the base.
            picture->OnInputPress(message);
            return false;
        }
        // The back button returns from the picture to the list (the page stays).
        if (message.code == CXR_ZInputMng::kButtonBack && GetController())
            SendEventToController("GO_BACK_FROM_VIEW", ZUN::GVariant());
        return false;
    }
    if (IsUpCode(message.code)) {
        SelectRow(m_iSelected - 1);
        return false;
    }
    if (IsDownCode(message.code)) {
        SelectRow(m_iSelected + 1);
        return false;
    }
    return OL_BaseView::OnInputPress(message);
}

bool OL_RemoteImageView::OnInputRelease(const SInputMessage& message)
{
    // The picture takes every release as well: the back that returned from it is no back of
    // the page.
    if (m_bViewingBigPhoto) {
        // Without a picture view the release is simply dropped.
        if (Widgets::View* picture = FindPictureView()) picture->OnInputRelease(message);
        return false;
    }
    return OL_BaseView::OnInputRelease(message);
}

int32_t OL_RemoteImageView::OnTransition(CXR_ZTransitionSlot& slot)
{
    // The prefix covers all eight row names. "SHOW" carries no index; the controller hears of the
    // selected photo through "SELECT". The base still handles the transition afterwards.
    if (PlixName::StartsWithNoCase(slot.name, "BTN_slo") && GetController())
        SendEventToController("SHOW", ZUN::GVariant());
    return OL_BaseView::OnTransition(slot);
}
