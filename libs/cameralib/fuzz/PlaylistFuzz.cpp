// Fuzz entry: any bytes as the binary image of a playlist file, read into a set record, its
// cameras made and bound to a small scene with an animator, and run for a few frames. A
// damaged or hostile file must give what it can and never touch memory outside.
#include <cstddef>
#include <cstdint>

#include "libs/cameralib/cameras/PlaylistSet.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/Hash.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("Fuzz.xml", true);
    if (!doc) return 0;
    if (doc->LoadBinaryImage(data, size) && doc->GetRootElement()) {
        ZUN::CGrowableArray<ZUN::TString> problems;
        auto* record = cameralib::CXR_PlaylistSet::Read(*doc->GetRootElement(), "fuzz", &problems);
        if (record) {
            ZUN::CWorld world;
            auto* node = new ZUN::CObject3d;
            node->SetId(ZUN::Hash64("CamNodeA"));
            world.GetObjectManager().Add(node);
            auto* clip = new ZUN::CAnimation(4.0f);
            clip->SetId(ZUN::CObjectId("Showroom").Get64());
            clip->AddTrack(0, 1.0f, 3.0f);
            auto* animator = new ZUN::CAnimator;
            animator->SetId(ZUN::CObjectId("ShowroomAnimator").Get64());
            animator->AddTarget(node);
            world.GetAnimationManager().Add(clip);
            world.GetAnimatorManager().Add(animator);
            cameralib::CXR_CameraMng::SXR_Params root;
            root.AddEntry(record);
            cameralib::CXR_CameraMng cameras;
            cameras.SetParams(&root);
            cameras.Initialise();
            cameras.AttachBehaviours(&cameras);
            if (auto* set = dynamic_cast<cameralib::CXR_PlaylistSet*>(cameras.GetEntry(0))) set->AttachPlaylistCameras(world);
            ZUN::CCamera engine;
            for (int i = 0; i < 8; ++i) cameras.UpdateFrame(cameralib::CameraFrameInput(&engine, nullptr, 0.7f));
        }
    }
    mng->Close(doc);
    return 0;
}
