// The engine controller a driven 3D object carries: a behaviour's matrix, level of detail
// and hidden value wait in it, on the main thread, until the synchronisation point applies
// them to the object. Also the object-level helpers every behaviour reads and writes with.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Controller.h"
#include "platform/render/Object3d.h"

namespace GCLib {

class BufferControllersManager;

class BufferController : public ZUN::CController {
public:
    // The engine controller class id under which the controller is made and found.
    static constexpr uint32_t kControllerId = 0x5B97553Eu;
    // Value entries.
    static constexpr int kValueLod = 0;
    static constexpr int kValueHidden = 1;

    // A registration in the manager's pool: (node, sequence number).
    struct Handle {
        int32_t node = -1;
        int32_t sequence = -1;
        bool IsInvalid() const { return node == -1 && sequence == -1; }
    };

    BufferController();
    ~BufferController() override;

    // Makes, sets and initialises a controller on the object (or answers the one it has).
    static BufferController* Attach(ZUN::CObject3d* object);
    static BufferController* Get(const ZUN::CObject3d* object);
    // Makes the class known to the engine's controller manager (done at load; idempotent).
    static void RegisterClass();

    // Reserves the entries and takes the manager; before this every operation does nothing.
    void Initialize(BufferControllersManager* manager);
    bool IsInitialized() const { return m_bInitialized; }

    // Each write marks its entry pending and registers the controller for the next
    // synchronisation point; 0 when the controller is not initialised (or the index bad).
    int SetMatrix(const ZUN::GMatrix& matrix, int index = 0);
    // Replaces only the translation of matrix 0, keeping the rotation and scale the object
    // has (or the pending matrix's).
    int SetTranslation(const ZUN::GVector3& translation);
    int SetValue(int32_t value, int index);
    // The value written into the entry of every object's controller (one is attached to an
    // object that has none; null objects are passed over), the manager's lock taken once
    // for the lot rather than once an object.
    static void SetValueOnAll(ZUN::CObject3d* const* objects, size_t count, int32_t value, int index);
    // The same into controllers already found (null entries are passed over): a list written
    // every frame need not look its objects' controllers up each time.
    static void SetValueOnAll(BufferController* const* controllers, size_t count, int32_t value, int index);

    // Each matrix into the entry of the controller at its position (null or uninitialised
    // controllers passed over), in list order, each manager's lock taken once for a run of
    // its controllers: as many SetMatrix calls, for a behaviour that moves several parts.
    static void SetMatrixOnAll(BufferController* const* controllers, const ZUN::GMatrix* matrices, size_t count,
                               int index);

    // The pending entry, or null when nothing waits there.
    const ZUN::GMatrix* GetBufferedMatrix(int index) const;
    const int32_t* GetBufferedValue(int index) const;

    // The world matrix the object will have once the pending matrices are applied (pending
    // matrix 0, else the local matrix, times the parent's controller world matrix).
    const ZUN::GMatrix* GetWorldMatrix();
    // The world matrix the engine had at the last synchronisation point.
    const ZUN::GMatrix* GetEngineWorldMatrix();

    // At the synchronisation point: pending values reach the object; true when anything did.
    bool Apply();
    void RefreshEngineWorldMatrix();
    bool HasPending() const;

    const Handle& GetHandle() const { return m_handle; }
    void SetHandle(const Handle& handle) { m_handle = handle; }

private:
    struct MatrixEntry {
        bool pending = false;
        ZUN::GMatrix matrix;
    };
    struct ValueEntry {
        bool pending = false;
        int32_t value = 0;
    };
    // SetValue's and SetMatrix's writes, the lock already held.
    void WriteValue(int32_t value, int index);
    void WriteMatrix(const ZUN::GMatrix& matrix, int index);
    // `write(controller, position)` for each controller `controllerAt` gives (null and
    // uninitialised ones skipped), the managers' locks taken once for each run of
    // controllers of one manager.
    template <class ControllerAt, class Write>
    static void WriteOnAll(size_t count, ControllerAt controllerAt, Write write);
    void MarkWorldStale();
    static uint64_t NextWorldStamp();
    void Register();

    bool m_bInitialized = false;
    BufferControllersManager* m_pManager = nullptr;
    std::vector<MatrixEntry> m_matrices;
    std::vector<ValueEntry> m_values;
    // The world matrix is valid while the own matrix is unchanged and the parent's
    // controller still has the world matrix stamped m_parentWorldStamp (0: none).
    bool m_bWorldValid = false;
    ZUN::GMatrix m_world;
    uint64_t m_worldStamp = 0;
    uint64_t m_parentWorldStamp = 0;
    bool m_bEngineWorldValid = false;
    ZUN::GMatrix m_engineWorld;
    Handle m_handle;
};

// The matrix that drives the object: its deformable collidable controller's, else the
// pending local matrix, else the local matrix.
ZUN::GMatrix GetObjectDrivingMatrix(const ZUN::CObject3d* object);
// Through the object's buffer controller; the identity for an object without one.
ZUN::GMatrix GetObjectWorldMatrix(const ZUN::CObject3d* object);
ZUN::GMatrix GetObjectCachedWorldMatrix(const ZUN::CObject3d* object);
// The pending level, else the engine's active level (-1 for an object without levels).
int32_t GetObjectLod(const ZUN::CObject3d* object);
bool IsObjectHidden(const ZUN::CObject3d* object);
// Buffered writes; a controller is attached to an object that has none.
void SetObjectMatrix(ZUN::CObject3d* object, const ZUN::GMatrix& matrix);
void SetObjectLod(ZUN::CObject3d* object, int32_t level);
// The value written is 1 for a flag of 1, else 0.
void SetObjectHidden(ZUN::CObject3d* object, int32_t flag);
// The same for every object of the list, under one lock.
void SetObjectsHidden(const std::vector<ZUN::CObject3d*>& objects, int32_t flag);

} // namespace GCLib
