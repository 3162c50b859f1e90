/*
 * Creates the behaviour that matches a record's class id and keeps the pointer to the factory in
 * use. Create compares the id with each known kind and hands the record to Made, which allocates
 * the behaviour and initialises it. CXR_Camera::Initialise asks GetCurrent for the factory each
 * time it builds a behaviour, so a factory has to be installed before the cameras that need its
 * kinds are initialised.
 */
#include "libs/cameralib/core/BehaviourFactory.h"

#include "libs/cameralib/behaviours/BehavAnimOffset.h"
#include "libs/cameralib/behaviours/BehavAnimPosition.h"
#include "libs/cameralib/behaviours/BehavAnimZoom.h"
#include "libs/cameralib/behaviours/BehavAnticipation.h"
#include "libs/cameralib/behaviours/BehavCameraModifier.h"
#include "libs/cameralib/behaviours/BehavCameraSwitch.h"
#include "libs/cameralib/behaviours/BehavRecorder.h"
#include "libs/cameralib/behaviours/BehavVcrPlayer.h"
#include "libs/cameralib/behaviours/ExternalSetBehav.h"
#include "libs/cameralib/behaviours/BehavBrakeAffector.h"
#include "libs/cameralib/behaviours/BehavCollision.h"
#include "libs/cameralib/behaviours/BehavLandingShake.h"
#include "libs/cameralib/behaviours/BehavNearRectCollision.h"
#include "libs/cameralib/behaviours/BehavObstacleReactor.h"
#include "libs/cameralib/behaviours/BehavPhotoModeCollision.h"
#include "libs/cameralib/behaviours/BehavShake.h"
#include "libs/cameralib/behaviours/BehavTargetNoise.h"
#include "libs/cameralib/behaviours/BehavVibration.h"
#include "libs/cameralib/behaviours/BellEdgeEllipseCollision.h"
#include "libs/cameralib/behaviours/Behav2DQuickWatch.h"
#include "libs/cameralib/behaviours/BehavAngularSmorzer.h"
#include "libs/cameralib/behaviours/BehavAutoFocal.h"
#include "libs/cameralib/behaviours/BehavExtraFocal.h"
#include "libs/cameralib/behaviours/BehavInterestSmorzer.h"
#include "libs/cameralib/behaviours/BehavLinearSmorzer.h"
#include "libs/cameralib/behaviours/BehavMover.h"
#include "libs/cameralib/behaviours/BehavQuickWatch.h"
#include "libs/cameralib/behaviours/BehavReplayZoom.h"
#include "libs/cameralib/behaviours/BehavRoll.h"
#include "libs/cameralib/behaviours/BehavRotation.h"
#include "libs/cameralib/behaviours/BehavSmorzer.h"
#include "libs/cameralib/behaviours/BehavZoom.h"
#include "libs/cameralib/behaviours/AfxCorrectionBehaviour.h"
#include "libs/cameralib/behaviours/AfxModifier.h"
#include "libs/cameralib/behaviours/AfxTimeLineBehav.h"
#include "libs/cameralib/behaviours/NearplaneAdjuster.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

namespace {
// Serves as the default, and as the one that SetCurrent falls back to when it is given null.
CXR_BehaviourFactory g_libraryBehaviourFactory;

// Makes one behaviour of kind B, or returns null when there is no memory for it. Init runs on the
// finished object, so a kind's own override is the one called. The base Init keeps the record's
// address and not a copy, so the record has to outlive the behaviour.
template <typename B>
CXR_Behaviour* Made(const CXR_Behaviour::SXR_Params* record)
{
    CXR_Behaviour* behaviour = MemNew<B>();
    if (behaviour) behaviour->Init(record);
    return behaviour;
}

// Initialised with a constant address, so it is already set when constructors of static objects
// elsewhere run.
CXR_BehaviourFactory* g_currentBehaviourFactory = &g_libraryBehaviourFactory;
} // namespace

CXR_BehaviourFactory::~CXR_BehaviourFactory()
{
    // Keeps GetCurrent from returning a destroyed object. The pointer becomes null and does not go
    // back to the library's factory; SetCurrent(nullptr) does that. If another factory has been
    // installed meanwhile, it stays current.
    if (g_currentBehaviourFactory == this) g_currentBehaviourFactory = nullptr;
}

// Type names are compared through their ids only; the behaviour kinds join this table with
// their own code.
CXR_Behaviour* CXR_BehaviourFactory::Create(const CXR_Behaviour::SXR_Params* record)
{
    if (!record) return nullptr;
    // The id's value is compared and not its address. GetClassId is virtual, so the id is that of
    // the record's real type even through the base pointer.
    const uint64_t id = *record->GetClassId();
    // Each test is for an exact id: a record type derived from one of these but with an id of its
    // own does not match its base. A new kind needs its header, its class id and a line here, and
    // the class made must fit the record type because Init receives only the base pointer.
    if (id == BehavMoverClassId()) return Made<CXR_BehavMover>(record);
    if (id == BehavRollClassId()) return Made<CXR_BehavRoll>(record);
    if (id == BehavRotationClassId()) return Made<CXR_BehavRotation>(record);
    if (id == BehavZoomClassId()) return Made<CXR_BehavZoom>(record);
    if (id == BehavReplayZoomClassId()) return Made<CXR_BehavReplayZoom>(record);
    if (id == BehavAutoFocalClassId()) return Made<CXR_BehavAutoFocal>(record);
    if (id == BehavExtraFocalClassId()) return Made<CXR_BehavExtraFocal>(record);
    if (id == NearplaneAdjusterClassId()) return Made<CXR_NearplaneAdjuster>(record);
    if (id == BehavQuickWatchClassId()) return Made<CXR_BehavQuickWatch>(record);
    if (id == Behav2DQuickWatchClassId()) return Made<CXR_Behav2DQuickWatch>(record);
    if (id == BehavSmorzerClassId()) return Made<CXR_BehavSmorzer>(record);
    if (id == BehavLinearSmorzerClassId()) return Made<CXR_BehavLinearSmorzer>(record);
    if (id == BehavAngularSmorzerClassId()) return Made<CXR_BehavAngularSmorzer>(record);
    if (id == BehavInterestSmorzerClassId()) return Made<CXR_BehavInterestSmorzer>(record);
    if (id == BehavCollisionClassId()) return Made<CXR_BehavCollision>(record);
    if (id == BehavPhotoModeCollisionClassId()) return Made<CXR_BehavPhotoModeCollision>(record);
    if (id == BehavNearRectCollisionClassId()) return Made<CXR_BehavNearRectCollision>(record);
    if (id == BellEdgeEllipseCollisionClassId()) return Made<CXR_BellEdgeEllipseCollision>(record);
    if (id == BehavObstacleReactorClassId()) return Made<CXR_BehavObstacleReactor>(record);
    if (id == BehavShakeClassId()) return Made<CXR_BehavShake>(record);
    if (id == BehavLandingShakeClassId()) return Made<CXR_BehavLandingShake>(record);
    if (id == BehavVibrationClassId()) return Made<CXR_BehavVibration>(record);
    if (id == BehavTargetNoiseClassId()) return Made<CXR_BehavTargetNoise>(record);
    if (id == BehavAnticipationClassId()) return Made<CXR_BehavAnticipation>(record);
    if (id == BehavBrakeAffectorClassId()) return Made<CXR_BehavBrakeAffector>(record);
    if (id == BehavVcrPlayerClassId()) return Made<CXR_BehavVcrPlayer>(record);
    if (id == BehavRecorderClassId()) return Made<CXR_BehavRecorder>(record);
    if (id == BehavAnimOffsetClassId()) return Made<CXR_BehavAnimOffset>(record);
    if (id == BehavAnimPositionClassId()) return Made<CXR_BehavAnimPosition>(record);
    if (id == BehavAnimZoomClassId()) return Made<CXR_BehavAnimZoom>(record);
    if (id == BehavCameraSwitchClassId()) return Made<CXR_BehavCameraSwitch>(record);
    if (id == BehavCameraModifierClassId()) return Made<CXR_BehavCameraModifier>(record);
    if (id == ExternalSetBehavClassId()) return Made<CXR_ExternalSetBehav>(record);
    if (id == AfxTimeLineBehavClassId()) return Made<CXR_AfxTimeLineBehav>(record);
    if (id == AfxCorrectionBehaviourClassId()) return Made<CXR_AfxCorrectionBehaviour>(record);
    if (id == GetAfxModifierId()) return Made<CXR_AfxModifier>(record);
    // CXR_Camera::Initialise takes a null result as a reason to remove the record from the
    // camera's parameters and free it.
    return nullptr;
}

// The base class has a virtual destructor, so the base pointer is enough for any kind. CXR_Camera
// frees its behaviours with MemDeleteObject directly and does not call this, so an installed
// factory must create objects that MemDeleteObject can free.
void CXR_BehaviourFactory::Destroy(CXR_Behaviour* behaviour) { MemDeleteObject(behaviour); }

// Can be null after the current factory has been destroyed, so callers have to check.
CXR_BehaviourFactory* CXR_BehaviourFactory::GetCurrent() { return g_currentBehaviourFactory; }
void CXR_BehaviourFactory::SetCurrent(CXR_BehaviourFactory* factory)
{
    // The factory is not owned: whoever installs it keeps it alive while it is current and frees
    // it afterwards.
    g_currentBehaviourFactory = factory ? factory : &g_libraryBehaviourFactory;
}

} // namespace cameralib
