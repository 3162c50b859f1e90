/*
 * Looks at the end of each frame for one page, by its view name, on the current menu layers and
 * turns the frames it is seen into visits, a frame count and clock time. OnFrame gathers the page
 * and the texts of its visible labels, and hands them to Read, which alone changes the tallies.
 * Print formats them and stays silent for a run without a visit.
 */
#include "game/flow/reports/LegalScreenWatch.h"

#include "fsm/LayerManager.h"
#include "fsm/ViewLayer.h"
#include "game/flow/reports/InRacePagesWatch.h"
#include "libs/widget/Label.h"
#include "libs/widget/View.h"
#include "platform/engine/Threads.h"

#include <string_view>

void LegalScreenWatch::OnFrame()
{
    const Widgets::View* page = nullptr;
    if (Layers::LayerManager::HasInstance())
        for (int32_t position = 0; position < Layers::kLayerCount && !page; ++position)
            if (const Layers::ViewLayer* layer = Layers::LayerManager::GetInstance()->GetCurrent().Get(position))
                if (std::string_view(layer->GetRequest().view.c_str()) == kPage) page = layer->GetPage();
    std::vector<std::string> texts;
    if (page && page->GetPlayer())
        for (const char* name : kLabels)
            if (const auto* label = dynamic_cast<const Widgets::Label*>(page->FindWidget(name)); label && label->IsVisible())
                texts.push_back(InRacePagesWatch::Shown(label->GetText(), page->GetPlayer()));
    Read(page != nullptr, ZUN::GetTickCount(), texts);
}

void LegalScreenWatch::Read(bool up, uint32_t tickMillis, const std::vector<std::string>& texts)
{
    if (up) {
        // A visit's first frame adds no time, as the last tick belongs to an earlier visit: frames
        // at 1000, 1016 and 1033 ms add 33 ms.
        if (!m_bUp) ++m_iVisits;
        // Unsigned: the tick count may wrap while the page is up.
        else m_uiUpMillis += tickMillis - m_uiLastTick;
        ++m_iFrames;
        m_uiLastTick = tickMillis;
        if (!texts.empty()) m_texts = texts;
    }
    m_bUp = up;
}

void LegalScreenWatch::Print(std::FILE* out) const
{
    if (m_iVisits == 0) return;
    std::string shown;
    for (const std::string& text : m_texts) shown += (shown.empty() ? "\"" : " | \"") + text + "\"";
    std::fprintf(out, "Qel2 legal screen: up %d time%s, %d frames, %.2f s of the game's clock; %s\n", m_iVisits,
                 m_iVisits == 1 ? "" : "s", m_iFrames, double(m_uiUpMillis) / 1000.0,
                 shown.empty() ? "no text shown" : shown.c_str());
}
