/*
 * Shows one match's details and manages the loading of its picture. ReceiveData reads the record
 * and passes it to Show, which fills the labels and ends in ShowPicture. Two ids track the
 * picture: m_oPicture is the one last asked for, m_oHeld the one whose request succeeded and which
 * still has to be released. They differ after a failed load. OnShow must run first to find the
 * widgets, and it also registers the view in s_pShown.
 */
#include "game/online/views/OL_SearchResultInfoView.h"

#include "game/dataviews/OnlineRecords.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "platform/render/Texture.h"
#include "ui/render/TextureEntry.h"
#include "ui/render/TextureManager.h"

const OL_SearchResultInfoView* OL_SearchResultInfoView::s_pShown = nullptr;

namespace {

UI::TextureManager* PageTextures(const Widgets::View& view)
{
    CXR_ZFlashFile* movie = view.GetMovie();
    return movie ? movie->GetTextureManager() : nullptr;
}

} // namespace

OL_SearchResultInfoView::OL_SearchResultInfoView(CXR_ZFlashFile* movie, const ZUN::TString& name,
                                                 Widgets::View* parent)
    : OL_BaseView(movie, name, parent)
{
}

// Covers a view destroyed without a detach; after OnDetach the release finds nothing held and does
// nothing. s_pShown is cleared only when it still points here, because another view may have taken
// it over since.
OL_SearchResultInfoView::~OL_SearchResultInfoView()
{
    ReleasePicture();
    if (s_pShown == this) s_pShown = nullptr;
}

void OL_SearchResultInfoView::OnShow()
{
    OL_BaseView::OnShow();
    m_pPanel = FindWidget("MOV_info_box");
    const auto label = [this](const char* name) { return dynamic_cast<Widgets::Label*>(FindWidget(name)); };
    m_pPicture = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_stage_pic"));
    m_pRallyName = label("TXT_rally_name");
    m_pStageName = label("TXT_stage_name");
    m_pStageOutOf = label("TXT_stage_out_of");
    m_pMatch = label("TXT_match");
    m_pPolicy = label("TXT_policy");
    m_pDamage = label("TXT_damage");
    // Needs the widget pointers found above; it replaces whatever the movie's labels held until
    // the first delivery.
    Show(nullptr, false);
    s_pShown = this;
}

void OL_SearchResultInfoView::OnDetach()
{
    ReleasePicture();
    OL_BaseView::OnDetach();
    if (s_pShown == this) s_pShown = nullptr;
}

void OL_SearchResultInfoView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    const MetadataQuery page(context);
    MetadataQuery controller;
    // Without a "Controller" entry the page keeps its present details. A missing "ShowRaceInfo"
    // value hides the panel, yet the labels behind it are still filled.
    if (page.Select("Controller", controller)) {
        const auto* info = static_cast<const DataView::OLMatchInfo*>(controller.GetItemValue("Info", 0));
        const auto* shown = static_cast<const bool*>(controller.GetItemValue("ShowRaceInfo", 0));
        Show(info, shown && *shown);
    }
    OL_BaseView::ReceiveData(context);
}

void OL_SearchResultInfoView::Show(const DataView::OLMatchInfo* info, bool panelShown)
{
    m_bPanelShown = panelShown;
    if (m_pPanel) m_pPanel->SetVisible(panelShown);
    // Tested before each read of info below, so a null record is never dereferenced and one marked
    // invalid is treated like none.
    const bool valid = info && info->ValidInfo;
    const auto text = [](Widgets::Label* label, const TextLib::TextEntry* shown, const char* otherwise) {
        if (!label) return;
        if (shown)
            label->SetText(*shown);
        else
            label->SetTextById(otherwise, 0);
    };
    text(m_pRallyName, valid ? &info->RallyName : nullptr, "EMPTY_STRING");
    text(m_pStageName, valid ? &info->StageName : nullptr, "EMPTY_STRING");
    text(m_pStageOutOf, valid ? &info->StageNumOf : nullptr, "EMPTY_STRING");
    text(m_pMatch, valid ? &info->MatchStatus : nullptr, "OL_MATCH_LINES");
    if (m_pPolicy) {
        // A negative policy becomes 0 before the cast; otherwise -1 would turn into text index
        // 65535.
        if (valid)
            m_pPolicy->SetTextById("OL_STAGE_SELECTION_POLICY", uint16_t(info->SelPolicy < 0 ? 0 : info->SelPolicy));
        else
            m_pPolicy->SetTextById("OL_MATCH_LINES", 0);
    }
    if (m_pDamage) {
        // Damage 1 to 3 each have their text; a match without the setting shows the lines.
        static constexpr const char* kDamageTexts[] = {"PHYSICAL_DAMAGES_1", "PHYSICAL_DAMAGES_2", "PHYSICAL_DAMAGES_3"};
        // The range check guards the array index: Damages 2 reads entry 1, "PHYSICAL_DAMAGES_2",
        // while 0 or 4 falls back to the lines.
        const bool known = valid && info->Damages >= 1 && info->Damages <= 3;
        m_pDamage->SetTextById(known ? kDamageTexts[info->Damages - 1] : "OL_MATCH_LINES", 0);
    }
    ShowPicture(valid && info->RallyPicture && *info->RallyPicture ? info->RallyPicture : kNoMatchPicture);
}

void OL_SearchResultInfoView::ShowPicture(const char* name)
{
    const ZUN::CObjectId id(name);
    // Repeated deliveries naming the held picture request nothing. For a new name the old picture
    // is released first, since m_oHeld can remember only one. If the request fails m_oHeld stays
    // empty, so the next delivery of that name tries again.
    if (id != m_oHeld) {
        ReleasePicture();
        // Loaded at once: the details are read once per page and the picture is small.
        if (UI::TextureManager* textures = PageTextures(*this);
            textures && textures->RequestTexture(name, UI::TextureManager::kDefaultKind, false))
            m_oHeld = id;
    }
    m_oPicture = id;
    if (m_pPicture) m_pPicture->SetTextureByName(name);
}

void OL_SearchResultInfoView::ReleasePicture()
{
    // The empty id makes a second call harmless, so each successful request is matched by at most
    // one release.
    if (m_oHeld == ZUN::CObjectId()) return;
    if (UI::TextureManager* textures = PageTextures(*this)) textures->ReleaseTexture(m_oHeld);
    m_oHeld = ZUN::CObjectId();
}

UI::TextureEntry* OL_SearchResultInfoView::PictureEntry() const
{
    UI::TextureManager* textures = PageTextures(*this);
    UI::TextureEntry* entry = nullptr;
    // When the held and shown ids differ, the load failed and there is no entry of this page's own
    // to report, so the size getters return 0.
    if (!textures || m_oHeld != m_oPicture || !textures->FindTexture(m_oPicture, &entry)) return nullptr;
    return entry;
}

uint32_t OL_SearchResultInfoView::GetPictureWidth() const
{
    const UI::TextureEntry* entry = PictureEntry();
    return entry && entry->GetTexture() ? entry->GetTexture()->GetWidth() : 0;
}

uint32_t OL_SearchResultInfoView::GetPictureHeight() const
{
    const UI::TextureEntry* entry = PictureEntry();
    return entry && entry->GetTexture() ? entry->GetTexture()->GetHeight() : 0;
}
