/*
 * Looks up the preview clips each time the page is shown and fills them from the registry whenever
 * data arrives. OnShow has to run first: it leaves the widget pointers in m_aPreviews, and
 * ReceiveData passes over those that are null. Data that names no academy leaves the clips as they
 * were.
 */
#include "game/menu/views/AcademyView.h"

#include <cstdio>

#include "game/dataviews/RallyRecords.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Widget.h"

namespace {

// The state clips in the order of the challenge's status (plain, locked, passed, completed).
constexpr const char* kStateClips[AcademyView::kStates] = {"MOV_unlock", "MOV_lock", "MOV_passed", "MOV_complete"};

} // namespace

AcademyView::AcademyView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}

void AcademyView::OnShow()
{
    View::OnShow();
    for (int i = 0; i < kPreviews; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "MOV_preview_%02d", i);
        Preview& preview = m_aPreviews[i];
        // Cleared first, so that a clip not found this time keeps no pointers from an earlier
        // show.
        preview = Preview();
        preview.clip = FindWidget(name);
        if (!preview.clip) continue;
        preview.picture = dynamic_cast<Widgets::Bitmap*>(preview.clip->FindChild("IMG_preview"));
        // The index is the status the clip stands for, which lets ReceiveData compare the two
        // directly: status 2 shows states[2], "MOV_passed", and hides the other three.
        for (int j = 0; j < kStates; ++j) preview.states[j] = preview.clip->FindChild(kStateClips[j]);
    }
}

void AcademyView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    if (m_reader.GetContext() != context) m_reader.SetContext(context);
    if (context) {
        const int32_t selection = m_reader.ResolveRegistryPathInt("Controller/AcademySelection");
        // Kept before the next read reuses the reader's results.
        const char* query = m_reader.ResolveRegistryPathString("Controller/ContentQuery");
        m_query.assign(query ? query : "");
        // The selection is tested before the cast, as -1 would turn into a huge index.
        const auto* academy = !m_query.empty() && selection >= 0
                                  ? static_cast<const DataView::Academy*>(
                                        m_reader.ResolveRegistryPathItem(m_query.c_str(), size_t(selection)))
                                  : nullptr;
        if (academy) {
            const size_t challenges = academy->ChallengeList.Challenge.Count();
            for (int i = 0; i < kPreviews; ++i) {
                const Preview& preview = m_aPreviews[i];
                if (!preview.clip) continue;
                // An academy with 4 challenges shows clips 0 to 3 and hides 4 and 5; one with 9
                // shows its first six.
                const bool shown = size_t(i) < challenges;
                preview.clip->SetVisible(shown);
                if (!shown) continue;
                const DataView::Challenge& challenge = academy->ChallengeList.Challenge[size_t(i)];
                if (preview.picture && challenge.PreviewSmall)
                    preview.picture->SetTextureByName(challenge.PreviewSmall);
                // A status past the four clips leaves them as they were.
                if (challenge.Status >= 0 && challenge.Status < kStates)
                    for (int j = 0; j < kStates; ++j)
                        if (preview.states[j]) preview.states[j]->SetVisible(challenge.Status == j);
            }
        }
    }
    // Reached with a null context too, so the base hears of that as well.
    View::ReceiveData(context);
}
