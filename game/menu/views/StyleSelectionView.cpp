/*
 * Draws the highlighted style on one of two box faces and hides the other. OnShow looks up the
 * widgets of both faces, and ReceiveData picks a face and a style from the page data and writes to
 * the widgets found. It keeps no style between calls, only the number of the face drawn last.
 */
#include "game/menu/views/StyleSelectionView.h"

#include "game/dataviews/VehicleRecords.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "platform/engine/Variant.h"

StyleSelectionView::StyleSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : View(movie, name, parent)
{
}

void StyleSelectionView::OnShow()
{
    View::OnShow();
    for (int f = 0; f < kFaces; ++f) {
        Face& face = m_faces[f];
        // Pointers from an earlier show are dropped first, so a face whose clip is missing stays
        // all null and is skipped when drawing.
        face = Face();
        face.clip = FindWidget(kFaceClips[f]);
        if (!face.clip) continue;
        face.preview = dynamic_cast<Widgets::Bitmap*>(face.clip->FindChild("IMG_preview01"));
        face.title = dynamic_cast<Widgets::Label*>(face.clip->FindChild("TXT_title"));
        face.info = dynamic_cast<Widgets::Label*>(face.clip->FindChild("TXT_info"));
    }
    m_iDrawnFace = -1;
}

void StyleSelectionView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    if (context) {
        // With DrawingFace 1 and CurrentStyle 2, the style at index 2 goes on "MOV_3D_04" and
        // "MOV_3D_03" is hidden.
        const int32_t face = m_reader.ResolveRegistryPathInt("Controller/DrawingFace");
        const int32_t current = m_reader.ResolveRegistryPathInt("Controller/CurrentStyle");
        const char* query = m_reader.ResolveRegistryPathString("Controller/MenuBarQuery");
        // Copied because the item lookup below goes through the same reader, which may reuse its
        // results. A null query becomes an empty string, and then no style is drawn.
        m_stylesQuery.assign(query ? query : "");
        // The highlighted style goes on the face the box turns to (a face past the two
        // changes none).
        if (face >= 0 && face < kFaces && current >= 0 && !m_stylesQuery.empty())
            if (const auto* style = static_cast<const DataView::Style*>(
                    m_reader.ResolveRegistryPathItem(m_stylesQuery.c_str(), size_t(current)))) {
                const Face& drawn = m_faces[face];
                if (drawn.preview && style->Preview) drawn.preview->SetTextureByName(style->Preview);
                if (drawn.title) drawn.title->SetText(style->Name);
                if (drawn.info) drawn.info->SetText(style->Description);
                m_iDrawnFace = face;
                // The box shows the face it turned to alone: the other still holds the style
                // highlighted before, whose description would stand beside this one.
                for (int f = 0; f < kFaces; ++f)
                    if (m_faces[f].clip) m_faces[f].clip->SetVisible(f == face);
            }
        // Stands outside the checks above, so it is sent even when no style was found.
        SendEventToController("DESCRIPTION_CHANGED_REQUEST", ZUN::GVariant::FromText("SCROLL_BAR_WELCOME_TEXT"));
    }
    View::ReceiveData(context);
}
