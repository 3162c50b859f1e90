/*
 * Caches the clips and pictures of both faces on show; each delivery then shows the face the page
 * data names, hides the other and sets the shown one's pictures by texture name.
 */
#include "game/menu/views/PlayerNumberSelectionView.h"

#include <string>

#include "libs/widget/Bitmap.h"

PlayerNumberSelectionView::PlayerNumberSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
}

void PlayerNumberSelectionView::OnShow()
{
    View::OnShow();
    for (int f = 0; f < kFaces; ++f) {
        Face& face = m_faces[f];
        // Wiped at every show, so that a clip or picture not found this time leaves null instead
        // of an old pointer.
        face = Face();
        face.clip = FindWidget(kFaceClips[f]);
        if (!face.clip) continue;
        if (Widgets::Widget* number = face.clip->FindChild("MOV_number_sel"))
            face.first = dynamic_cast<Widgets::Bitmap*>(number->FindChild("IMG_preview01"));
        face.second = dynamic_cast<Widgets::Bitmap*>(face.clip->FindChild("IMG_preview02"));
    }
    m_iShownFace = -1;
}

void PlayerNumberSelectionView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    // A page data without the face (the path reaches nothing) changes nothing.
    if (context && m_reader.CountRegistryPathResults("Controller/CurrentDrawingFace") > 0) {
        const int32_t face = m_reader.ResolveRegistryPathInt("Controller/CurrentDrawingFace");
        // The value indexes m_faces, so one outside 0 to 1 is ignored whole: visibility, pictures
        // and m_iShownFace stay as they were.
        if (face >= 0 && face < kFaces) {
            for (int f = 0; f < kFaces; ++f)
                if (m_faces[f].clip) m_faces[f].clip->SetVisible(f == face);
            const Face& drawn = m_faces[face];
            // Kept before the next read reuses the reader's results.
            const char* image1 = m_reader.ResolveRegistryPathString("Controller/Image1");
            const std::string first = image1 ? image1 : "";
            // This one needs no copy, since nothing reads through m_reader again before it is
            // used.
            const char* second = m_reader.ResolveRegistryPathString("Controller/Image2");
            // A missing or empty name leaves that picture as it was.
            if (drawn.first && !first.empty()) drawn.first->SetTextureByName(first.c_str());
            if (drawn.second && second && *second) drawn.second->SetTextureByName(second);
            m_iShownFace = face;
        }
    }
    View::ReceiveData(context);
}
