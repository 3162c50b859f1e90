/*
 * The metadata fills a Config, whose CreateElement makes the element, and Settings reads that
 * Config back through m_pConfig. Enter turns the configured path into a camera pointer and keeps
 * it, so that Exit works on the camera that was selected. A race without a camera manager, or a
 * path that finds no camera, turns both into no-ops.
 */
#include "game/race/CameraSetterRaceElement.h"

#include "libs/cameralib/core/CameraMng.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/MetadataEnum.h"
#include "libs/genericlib/MetadataRegistration.h"

// The unnamed parameter only picks this overload by its type. Both tables are static because the
// returned pointer must outlive the call.
const ZUN::Metadata::XmlEnum* GetXmlEnum(CameraSetterRaceElement::Config::TargetType)
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {{"DontChange", CameraSetterRaceElement::Config::DontChange},
                                                        {"Human", CameraSetterRaceElement::Config::Human},
                                                        {"Random", CameraSetterRaceElement::Config::Random}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

ZUN_METADATA_DEFINE(CameraSetterRaceElement::Config, "CameraSetterraceElementConfig")
{
    c.Parent<RaceElement::Config>().StructId(ZUN::Hash64("CameraSetterRaceElementConfig"));
    c.Member("CameraPath", &CameraSetterRaceElement::Config::CameraPath);
    c.Member("StackMode", &CameraSetterRaceElement::Config::StackMode);
    c.Member("TargetType", &CameraSetterRaceElement::Config::Target);
}

uint64_t CameraSetterRaceElement::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("CameraSetterRaceElementConfig");
    return s_id;
}

RaceElement* CameraSetterRaceElement::Config::CreateElement() const
{
    return CreateRaceElement<CameraSetterRaceElement>();
}

// A null m_pConfig or one of another class fails the cast and yields the defaults: empty path,
// stack mode on, target Human. With the empty path Enter selects nothing.
const CameraSetterRaceElement::Config& CameraSetterRaceElement::Settings() const
{
    static const Config s_defaults;
    const auto* config = dynamic_cast<const Config*>(m_pConfig);
    return config ? *config : s_defaults;
}

cameralib::CXR_CameraMng* CameraSetterRaceElement::Cameras() const
{
    return m_pRace ? m_pRace->GetCameraManager() : nullptr;
}

void CameraSetterRaceElement::Enter(const RaceTransitionContext&)
{
    cameralib::CXR_CameraMng* cameras = Cameras();
    if (!cameras) return;
    const Config& settings = Settings();
    // The lookup precedes the replay test, so an entry during a replay still fills the pointer.
    if (!m_pCamera && !settings.CameraPath.empty()) m_pCamera = cameras->FindCamera(settings.CameraPath.c_str());
    if (!m_pCamera || cameras->IsInReplayMode()) return;
    // Only the history variant has a counterpart in Exit; SelectPath leaves nothing there to take
    // back.
    if (settings.StackMode) cameras->SelectCameraWithHistory(m_pCamera);
    else cameralib::CXR_CameraSet::SelectPath(m_pCamera);
    // "DontChange" and "Random" leave the followed vehicle as it is.
    if (settings.Target == Config::Human && m_pRace->GetHumanVData(0)) cameras->FollowPlayerVehicle(true);
}

void CameraSetterRaceElement::Exit(const RaceTransitionContext&)
{
    cameralib::CXR_CameraMng* cameras = Cameras();
    if (!cameras || !m_pCamera || !Settings().StackMode || cameras->IsInReplayMode()) return;
    cameras->SelectPreviousFromHistory(m_pCamera);
}
