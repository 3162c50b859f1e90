#include "game/overprints/GenericOverprintView.h"

#include "game/gamedata/config/OverprintConfig.h"

GenericOverprintView::GenericOverprintView(CXR_ZFlashFile* movie)
    : OverprintView(movie), m_oTrackMapWidget("Mov_Map")
{
}

GenericOverprintView::~GenericOverprintView() { m_oTrackMap.SetDataProvider(nullptr); }

bool GenericOverprintView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    if (m_oTrackMapWidget.Attach(object) || m_oTrackMapWidget.Offer(object)) return true;
    return OverprintView::OnObjectEvent(object);
}

void GenericOverprintView::Setup(const GameData::OverprintConfig* config)
{
    OverprintView::Setup(config);
    if (!config) return;
    m_oTrackMap.SetScale(config->m_fMapScaleX, config->m_fMapScaleY);
    ApplyVideoOptions();
}

void GenericOverprintView::ApplyVideoOptions()
{
    const GameData::OverprintConfig* config = GetConfig();
    if (!config || !config->m_pPlayerVideo) return;
    m_oTrackMapWidget.SetVisible(config->ShowDirectionalAssistanceLevel1());
}

void GenericOverprintView::SetTrackMapDataProvider(CXR_ZOGOTrackMap::IDataProvider* provider)
{
    m_oTrackMap.SetDataProvider(nullptr);
    m_pTrackMapProvider.reset(provider);
    m_oTrackMap.SetDataProvider(provider);
}
