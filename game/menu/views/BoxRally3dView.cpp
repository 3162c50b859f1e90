#include "game/menu/views/BoxRally3dView.h"

#include "game/dataviews/BoxRally3dDataView.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/WrappedProperty.h"
#include "ui/render/TextureManager.h"

BoxRally3dView::BoxRally3dView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
    m_oAnimator.Init();
}

void BoxRally3dView::OnDetach()
{
    ReleaseStage();
    View::OnDetach();
}

void BoxRally3dView::ReleaseStage()
{
    if (m_sStageShown.empty()) return;
    CXR_ZFlashFile* movie = GetMovie();
    if (UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr)
        textures->ReleaseTexture(ZUN::CObjectId(m_sStageShown.c_str()));
    m_sStageShown.clear();
}

void BoxRally3dView::OnShow()
{
    View::OnShow();
    m_pStage = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_stage"));
    m_pBox = FindWidget("MOV_3D_01");
    m_oAnimator.SetMovie(GetMovie());
    m_oAnimator.SetClip(m_pBox);
    m_oAnimator.SetDuration(FrontEnd::MovieClipAnimator::kDefaultDuration);
}

void BoxRally3dView::OnModelAttached(Widgets::DataView::IModel* model)
{
    auto* box = dynamic_cast<DataView::BoxRally3dDataView*>(model);
    if (!box) return;
    // Attached again: still one subscription each.
    OnModelDetached(box);
    box->PlayBoxAnimation.AddObserver(&m_oPlayBox);
    box->StageImg.AddObserver(&m_oStageImg);
}

void BoxRally3dView::OnModelDetached(Widgets::DataView::IModel* model)
{
    auto* box = dynamic_cast<DataView::BoxRally3dDataView*>(model);
    if (!box) return;
    box->PlayBoxAnimation.RemoveObserver(&m_oPlayBox);
    box->StageImg.RemoveObserver(&m_oStageImg);
}

bool BoxRally3dView::OnPlayBoxAnimation(Widgets::DataView::IModel* model)
{
    const auto* play = dynamic_cast<Widgets::DataView::WrappedProperty<bool>*>(model);
    if (play && play->Get()) {
        ++m_uiTurns;
        m_oAnimator.Resync();
    }
    return true;
}

bool BoxRally3dView::OnStageImage(Widgets::DataView::IModel* model)
{
    const auto* name = dynamic_cast<Widgets::DataView::WrappedProperty<const char*>*>(model);
    const char* text = name ? name->Get() : nullptr;
    if (!text || !*text || m_sStageShown == text || !m_pStage) return true;
    CXR_ZFlashFile* movie = GetMovie();
    // Loaded before the old one goes: a texture both names share is never dropped between.
    if (movie) movie->LoadTextureSet(text, false);
    m_pStage->SetTextureByName(text);
    ReleaseStage();
    m_sStageShown = text;
    m_aStagesShown.push_back(m_sStageShown);
    return true;
}

void BoxRally3dView::Update(float dt)
{
    View::Update(dt);
    m_oAnimator.Update(dt);
}

int32_t BoxRally3dView::OnFrameLabel(const char* label)
{
    m_oAnimator.OnFrameLabel(label);
    return View::OnFrameLabel(label);
}
