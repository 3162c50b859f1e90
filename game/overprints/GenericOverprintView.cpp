#include "game/overprints/GenericOverprintView.h"

#include "game/gamedata/config/OverprintConfig.h"

GenericOverprintView::GenericOverprintView(CXR_ZFlashFile* movie)
    : OverprintView(movie), m_oWrongWay("MOV_wrongway"), m_oLapTime("MOV_laptime"), m_oTrackMapWidget("Mov_Map")
{
    m_oWrongWayController.SetWidget(&m_oWrongWay);
    m_oWrongWayController.SetEnabled(true);
    m_oLapTime.SetLabelObjectName("TXT_titletime");
    m_oLapTime.SetTextById("TIME", 0);
    m_oLapTime.SetLabelText(TextLib::TextEntry("EMPTY_STRING", 6));
    m_oLapTimeController.SetWidget(&m_oLapTime);
}

GenericOverprintView::~GenericOverprintView() { m_oTrackMap.SetDataProvider(nullptr); }

bool GenericOverprintView::OnObjectEvent(CXR_ZPlacedObj* object)
{
    Widgets::Widget* const offered[] = {&m_oWrongWay, &m_oTrackMapWidget, &m_oLapTime};
    for (Widgets::Widget* w : offered)
        if (w->Attach(object) || w->Offer(object)) return true;
    return OverprintView::OnObjectEvent(object);
}

void GenericOverprintView::OnTargetChosen()
{
    m_oWrongWayController.SetTarget(GetTarget());
    m_oLapTimeController.SetTarget(GetTarget());
}

void GenericOverprintView::Update(float dt)
{
    m_oWrongWayController.Update(dt);
    m_oLapTimeController.Update(dt);
    OverprintView::Update(dt);
}

void GenericOverprintView::Setup(const GameData::OverprintConfig* config)
{
    OverprintView::Setup(config);
    if (!config) return;
    m_oTrackMap.SetScale(config->m_fMapScaleX, config->m_fMapScaleY);
    m_oLapTimeController.SetShowRaceTime(config->m_bSuperSpecial);
    ApplyVideoOptions();
}

void GenericOverprintView::ApplyVideoOptions()
{
    const GameData::OverprintConfig* config = GetConfig();
    if (!config || !config->m_pPlayerVideo) return;
    m_oTrackMapWidget.SetVisible(config->ShowDirectionalAssistanceLevel1());
    m_oLapTime.SetVisible(config->ShowStageTime());
}

void GenericOverprintView::SetTrackMapDataProvider(CXR_ZOGOTrackMap::IDataProvider* provider)
{
    m_oTrackMap.SetDataProvider(nullptr);
    m_pTrackMapProvider.reset(provider);
    m_oTrackMap.SetDataProvider(provider);
}
