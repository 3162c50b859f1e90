// The common base of the menu bars.
#include "libs/widget/MenuBar.h"

#include <cstring>

#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/Label.h"
#include "libs/widget/NavBarDataView.h"
#include "libs/widget/View.h"
#include "libs/widget/Widget.h"
#include "platform/engine/String.h"

namespace Widgets {

namespace {

// The match is exact, letter case included. Saving and reading both pass through this test, so a
// bar without the name in its list neither writes nor restores its index.
bool HasSaveDataName(const Plugin& plugin, const char* name)
{
    for (const std::string& entry : plugin.GetSaveDataNames())
        if (entry == name) return true;
    return false;
}

float CharacterWidth(const CXR_ZPlacedObj* object)
{
    CXR_ZRect bounds;
    if (object && object->GetCharacter()) object->GetCharacter()->GetBounds(nullptr, &bounds, false);
    return bounds.Width();
}

} // namespace

void MenuBar::ButtonVisibilityBehaviour::Execute()
{
    if (m_pOwner) m_pOwner->Realign();
}

MenuBar::MenuBar(const char* name, View* owner) : Plugin(name, owner), m_oVisibility(this)
{
    m_aItemObjects.reserve(kMaxItems);
    m_aIconObjects.reserve(kMaxItems);
    for (ZUN::GMatrix& m : m_aTransforms) m.SetIdentity();
}

MenuBar::~MenuBar()
{
    m_oVisibility.Reset();
}

void MenuBar::OnShow()
{
    // Looked up before the base runs, because Realign gives up at once without the size area.
    m_pSizeArea = FindChildByName("IMG_size");
    Plugin::OnShow();
}

void MenuBar::OnFrameLabel(const char* label)
{
    if (label && ZUN::EqualsNoCaseAscii(label, "FRM_init")) Realign();
    Plugin::OnFrameLabel(label);
}

// The member is declared whether or not the bar saves; the save name is tested only when filling
// and reading.
void MenuBar::DeclareInternalPackage(ZUN::Metadata::DataPackageClass* package)
{
    if (package) package->AppendMember(ZUN::Metadata::Declare<int32_t>(kSavedIndexMember));
}

void MenuBar::FillInternalPackage(ZUN::Metadata::DataPackageClass* package)
{
    if (package && package->GetStorage() && HasSaveDataName(*this, kSaveDataName)) {
        const int32_t index = GetSelectedIndex();
        ZUN::Metadata::Class::SetValueByPath(package->EnsureClass(), package->GetStorage(), kSavedIndexMember, &index);
    }
    Plugin::FillInternalPackage(package);
}

void MenuBar::ReadInternalPackage(ZUN::Metadata::DataPackageClass* package)
{
    if (package && package->GetStorage() && HasSaveDataName(*this, kSaveDataName) &&
        package->FindMember(kSavedIndexMember)) {
        const void* at =
            ZUN::Metadata::Class::GetValueByPath(package->EnsureClass(), package->GetStorage(), kSavedIndexMember);
        if (at) {
            int32_t saved = 0;
            std::memcpy(&saved, at, sizeof saved);
            // The unsigned cast rejects negative values along with the marker: -1 becomes
            // 4294967295 and fails the test, leaving m_iSelected as it was.
            if (uint32_t(saved) < kNoSavedIndex) m_iSelected = saved;
        }
    }
    Plugin::ReadInternalPackage(package);
}

// Centres the visible items as one row over the size area, closing the gaps of hidden ones. The
// first icon found gives the width used for every item; with no icon, nothing is moved.
void MenuBar::Realign()
{
    CXR_ZPlacedObj* area = m_pSizeArea ? m_pSizeArea->GetObject() : nullptr;
    if (!area || !m_bDynamicAlignment) return;
    CollectAlignmentObjects();
    uint32_t visible = 0;
    for (CXR_ZPlacedObj* object : m_aItemObjects)
        if (object && object->IsVisible()) ++visible;
    const int32_t areaWidth = int32_t(CharacterWidth(area));
    CXR_ZPlacedObj* icon = nullptr;
    for (CXR_ZPlacedObj* candidate : m_aIconObjects)
        if (candidate) {
            icon = candidate;
            break;
        }
    uint32_t placed = 0;
    for (size_t i = 0; i < m_aItemObjects.size() && i < kMaxItems; ++i) {
        CXR_ZPlacedObj* object = m_aItemObjects[i];
        if (!object || !icon || !object->IsVisible()) continue;
        // The old shift must go before measuring; otherwise own would include it and the new shift
        // would be computed from a place already moved.
        object->SetTransformOverride(nullptr);
        ZUN::GMatrix own, areaWorld;
        object->ComputeWorldMatrix(own);
        area->ComputeWorldMatrix(areaWorld);
        const uint32_t width = uint32_t(int32_t(CharacterWidth(icon)));
        const uint32_t spacing = m_uiAlignmentSpacing;
        // Half the row's width. Three items of width 40 with spacing 10 give (20 + 120) / 2 = 70;
        // over an area 400 wide at x 0 the centre is 200, so the items go to 130, 180 and 230.
        const uint32_t half = ((visible - 1) * spacing + visible * width) / 2;
        const int32_t centre = int32_t(float(areaWidth) * 0.5f + areaWorld.m[3][0]);
        const float target = float(centre - int32_t(half) + int32_t(placed * (width + spacing)));
        // Indexed by i, not by placed: the object keeps a pointer to this matrix, so each item
        // needs a slot of its own that lives as long as the bar.
        ZUN::GMatrix& transform = m_aTransforms[i];
        transform.SetIdentity();
        // The shift is the distance from the item's unshifted world x to its target; y stays as
        // the movie has it.
        transform.m[3][0] = target - own.m[3][0];
        transform.m[3][1] = 0.0f;
        object->SetTransformOverride(&transform);
        ++placed;
    }
}

Widget* MenuBar::FindNavBarWidget(const char* name) const { return FindNavBarWidgetOf(GetOwner(), name); }

// The first child view with the NavBarView id decides: if it has no NavBar plugin the answer is
// null, and later children are not tried.
Widget* MenuBar::FindNavBarWidgetOf(const View* owner, const char* name)
{
    if (!owner) return nullptr;
    const ZUN::CObjectId navView("NavBarView");
    for (size_t i = 0; i < owner->GetChildViewCount(); ++i) {
        View* child = owner->GetChildView(i);
        if (!child || !child->GetId().IsEqual(navView)) continue;
        Plugin* navBar = child->FindPlugin("NavBar");
        return navBar ? navBar->FindChildByName(name) : nullptr;
    }
    return nullptr;
}

Widget* MenuBar::FindNavScrollingText() const { return FindNavBarWidget("TXT_scrolling"); }

Widget* MenuBar::FindNavConfirmButton() const { return FindNavBarWidget("PCBTN_confirm"); }

// Prefers the label in the home view's own navigation bar. When it is absent, or the widget found
// is not a Label, the text goes to the data view, whose answer is passed on.
bool MenuBar::ShowNavDescriptionFrom(const View* home, const TextLib::TextEntry& text)
{
    if (auto* label = dynamic_cast<Label*>(FindNavBarWidgetOf(home, "TXT_scrolling"))) {
        label->SetText(text);
        return true;
    }
    return DataView::SetNavBarDescription(text);
}

bool MenuBar::ShowNavDescription(const TextLib::TextEntry& text) const
{
    return ShowNavDescriptionFrom(GetOwner(), text);
}

// Same order as for the description: the button itself if this view has one, else the data view.
bool MenuBar::ShowNavConfirm(bool shown) const
{
    if (Widget* confirm = FindNavConfirmButton()) {
        confirm->SetVisible(shown);
        return true;
    }
    return DataView::SetNavBarButtonShown("PCBTN_confirm", shown);
}

} // namespace Widgets
