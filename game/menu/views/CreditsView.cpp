#include "game/menu/views/CreditsView.h"

#include <cmath>
#include <cstdio>

#include "game/dataviews/CreditsRecords.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"

CreditsView::CreditsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}

void CreditsView::OnShow()
{
    View::OnShow();
    for (int32_t i = 0; i < kLines; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "TXT_tit_riga%02d", int(i));
        m_aTitles[size_t(i)] = dynamic_cast<Widgets::Label*>(FindWidget(name));
        std::snprintf(name, sizeof name, "TXT_riga%02d", int(i));
        m_aRows[size_t(i)] = dynamic_cast<Widgets::Label*>(FindWidget(name));
        for (Widgets::Label* label : {m_aTitles[size_t(i)], m_aRows[size_t(i)]})
            if (label) label->SetVisible(false);
    }
}

int32_t CreditsView::OnFrameLabel(const char* label)
{
    const int32_t result = View::OnFrameLabel(label);
    // The page is still entering here, its events held: the controller hears these at once,
    // as it hears the page displayed, or it would never learn the page's lines.
    if (label && PlixName::EqualNoCase(label, "FRM_NAV_EN"))
        if (Widgets::IActionController* controller = GetController()) {
            controller->SendEvent("INIT_ROWS_COUNT", ZUN::GVariant::FromInt(kLines), ZUN::CObjectId());
            controller->SendEvent("INIT_INITIAL_FIRST", ZUN::GVariant::FromInt(kInitialFirst), ZUN::CObjectId());
        }
    return result;
}

void CreditsView::PlaceLabels()
{
    // A widget's position is a move from where its movie places it: the lines move up by the
    // scroll alone (their placed height added again drew each line twice as far down and
    // right, most of them off the page and the rest under the nav bar).
    const float x = 0.0f, y = -m_fOffset;
    for (int32_t i = 0; i < kLines; ++i)
        for (Widgets::Label* label : {m_aTitles[size_t(i)], m_aRows[size_t(i)]})
            if (label) label->SetPosition(&x, &y);
}

void CreditsView::Update(float dt)
{
    View::Update(dt);
    if (!(dt > 0.0f) && !(dt < 0.0f)) return;
    m_fOffset += dt * kLineHeight / m_fRowScrollingTime;
    // A step longer than a whole lap of the page asks for no more rows than the page holds.
    if (!std::isfinite(m_fOffset) || std::fabs(m_fOffset) > kLineHeight * kLines * 4) m_fOffset = 0.0f;
    while (m_fOffset > kLineHeight) {
        m_fOffset -= kLineHeight;
        SendEventToController("FILL_NEW_ROWS", ZUN::GVariant::FromBool(true));
    }
    while (m_fOffset < 0.0f) {
        m_fOffset += kLineHeight;
        SendEventToController("FILL_NEW_ROWS", ZUN::GVariant::FromBool(false));
    }
    PlaceLabels();
}

void CreditsView::ShowRow(int32_t line, const CreditsRow* row)
{
    Widgets::Label* title = m_aTitles[size_t(line)];
    Widgets::Label* normal = m_aRows[size_t(line)];
    if (!row) {
        if (title) title->SetVisible(false);
        if (normal) normal->SetVisible(false);
        return;
    }
    const bool isTitle = row->Hierarchy < 2;
    Widgets::Label* shown = isTitle ? title : normal;
    if (Widgets::Label* hidden = isTitle ? normal : title) hidden->SetVisible(false);
    if (!shown) return;
    shown->SetVisible(true);
    shown->SetText(row->Text);
    uint32_t argb = 0;
    CXR_ZPlayer* player = GetPlayer();
    if (row->Color != CreditsRow::kDefaultColor && player &&
        player->GetColorsDictionary().Find(ZUN::CObjectId(row->Color), &argb))
        shown->SetColor(argb);
    else
        shown->ResetColorTransform();
}

void CreditsView::RunPictures(const CreditsRow& row)
{
    for (const CreditsPictureAction& action : row.Actions) {
        Widgets::Widget* widget = FindWidget(action.where.c_str());
        if (!widget) continue;
        if (action.kind == CreditsPictureAction::kStart) {
            if (auto* bitmap = dynamic_cast<Widgets::Bitmap*>(widget)) bitmap->SetTextureByName(action.image.c_str());
            widget->SetVisible(true);
        } else {
            widget->SetVisible(false);
        }
    }
}

void CreditsView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    if (context) {
        const float time = m_reader.ResolveRegistryPathFloat("Controller/RowScrollingTime");
        // The view divides by it: a missing or non-positive time reads one second.
        m_fRowScrollingTime = std::isfinite(time) && time > 0.0f ? time : 1.0f;
        const auto* rows = static_cast<const CreditsRowsListPtr*>(m_reader.ResolveRegistryPathText("Controller/RowsToDisplay"));
        if (rows) {
            const int32_t count = int32_t(rows->RowPtr.Count());
            for (int32_t i = 0; i < kLines; ++i) ShowRow(i, i < count ? rows->RowPtr[size_t(i)] : nullptr);
            if (count > 0 && count / 2 < kLines)
                if (const CreditsRow* middle = rows->RowPtr[size_t(count / 2)]) RunPictures(*middle);
        }
    }
    View::ReceiveData(context);
}
