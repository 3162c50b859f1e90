#include "game3d/graphic_component/gclib/BufferController.h"

#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "platform/render/ControllerManager.h"
#include "platform/render/LODModel3d.h"

#include <atomic>

namespace GCLib {

namespace {

ZUN::CController* MakeBufferController()
{
    auto* controller = new BufferController();
    ZUN::ObjectRef::AddRef(controller);
    return controller;
}

// The class is known as soon as the library is loaded.
const bool s_bufferControllerRegistered = (BufferController::RegisterClass(), true);

// The manager's lock around a write or a run of writes, when there is a manager.
class WriteGuard {
public:
    explicit WriteGuard(BufferControllersManager* manager) : m_pLock(manager ? &manager->GetWriteLock() : nullptr)
    {
        if (m_pLock) m_pLock->Enter();
    }
    ~WriteGuard()
    {
        if (m_pLock) m_pLock->Leave();
    }
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;

private:
    CriticalSection* m_pLock;
};

} // namespace

BufferController::BufferController() : ZUN::CController(kControllerId) {}

// The helpers of every write are inline: each frame's writes reach thousands of controllers,
// and a call out of the library (interposable, so never inlined) for each one was most of
// their cost.
inline void BufferController::Register()
{
    if (!m_handle.IsInvalid() || !m_pManager) return;
    m_pManager->Register(this);
}

inline void BufferController::MarkWorldStale()
{
    // Descendants see the change through the stamp of this controller's next world matrix.
    m_bWorldValid = false;
}

inline void BufferController::WriteValue(int32_t value, int index)
{
    // An initialised controller has the level and hidden entries from the start.
    if (index > kValueHidden && static_cast<size_t>(index) >= m_values.size())
        m_values.resize(static_cast<size_t>(index) + 1);
    ValueEntry& entry = m_values[static_cast<size_t>(index)];
    entry.pending = true;
    entry.value = value;
    Register();
}

BufferController::~BufferController()
{
    if (m_pManager && !m_handle.IsInvalid()) m_pManager->Unregister(m_handle);
}

void BufferController::RegisterClass()
{
    ZUN::ControllerManager::Register(kControllerId, &MakeBufferController);
}

BufferController* BufferController::Get(const ZUN::CObject3d* object)
{
    if (!object) return nullptr;
    return static_cast<BufferController*>(object->GetControllerById(kControllerId));
}

BufferController* BufferController::Attach(ZUN::CObject3d* object)
{
    if (!object) return nullptr;
    if (BufferController* existing = Get(object)) return existing;
    if (!ZUN::ControllerManager::IsRegistered(kControllerId)) RegisterClass();
    auto* controller = static_cast<BufferController*>(ZUN::ControllerManager::Create(kControllerId));
    if (!controller) return nullptr;
    object->SetController(controller);
    controller->Initialize(&BufferControllersManager::Instance());
    ZUN::ObjectRef::Release(controller);
    return Get(object);
}

void BufferController::Initialize(BufferControllersManager* manager)
{
    m_matrices.reserve(1);
    m_matrices.resize(1);
    m_values.reserve(2);
    m_values.resize(2);
    m_pManager = manager;
    m_bInitialized = true;
}

inline void BufferController::WriteMatrix(const ZUN::GMatrix& matrix, int index)
{
    if (static_cast<size_t>(index) >= m_matrices.size()) m_matrices.resize(static_cast<size_t>(index) + 1);
    MatrixEntry& entry = m_matrices[static_cast<size_t>(index)];
    entry.pending = true;
    entry.matrix = matrix;
    if (index == 0) MarkWorldStale();
    Register();
}

int BufferController::SetMatrix(const ZUN::GMatrix& matrix, int index)
{
    if (!m_bInitialized || index < 0) return 0;
    WriteGuard guard(m_pManager);
    WriteMatrix(matrix, index);
    return 1;
}

void BufferController::SetMatrixOnAll(BufferController* const* controllers, const ZUN::GMatrix* matrices, size_t count,
                                      int index)
{
    if (!controllers || !matrices || index < 0) return;
    WriteOnAll(
        count, [controllers](size_t i) { return controllers[i]; },
        [matrices, index](BufferController* c, size_t i) { c->WriteMatrix(matrices[i], index); });
}

int BufferController::SetTranslation(const ZUN::GVector3& translation)
{
    if (!m_bInitialized) return 0;
    WriteGuard guard(m_pManager);
    if (!m_matrices[0].pending) {
        const ZUN::CObject3d* owner = GetOwner();
        if (!SetMatrix(owner ? owner->GetLocalMatrix() : ZUN::GMatrix::IDENTITY, 0)) return 0;
    }
    m_matrices[0].matrix.SetTranslation(translation);
    MarkWorldStale();
    return 1;
}

int BufferController::SetValue(int32_t value, int index)
{
    if (!m_bInitialized || index < 0) return 0;
    WriteGuard guard(m_pManager);
    WriteValue(value, index);
    return 1;
}

template <class ControllerAt, class Write>
void BufferController::WriteOnAll(size_t count, ControllerAt controllerAt, Write write)
{
    // Each controller is asked for once, in order; a run of controllers of one manager is
    // written under one taking of its lock, and a controller of another manager ends the run.
    size_t i = 0;
    auto next = [&]() -> BufferController* {
        while (i < count) {
            BufferController* c = controllerAt(i++);
            if (c && c->m_bInitialized) return c;
        }
        return nullptr;
    };
    for (BufferController* c = next(); c;) {
        BufferControllersManager* const manager = c->m_pManager;
        WriteGuard guard(manager);
        do {
            write(c, i - 1);
            c = next();
        } while (c && c->m_pManager == manager);
    }
}

void BufferController::SetValueOnAll(ZUN::CObject3d* const* objects, size_t count, int32_t value, int index)
{
    if (!objects || index < 0) return;
    WriteOnAll(
        count, [objects](size_t i) { return Attach(objects[i]); },
        [value, index](BufferController* c, size_t) { c->WriteValue(value, index); });
}

void BufferController::SetValueOnAll(BufferController* const* controllers, size_t count, int32_t value, int index)
{
    if (!controllers || index < 0) return;
    WriteOnAll(
        count, [controllers](size_t i) { return controllers[i]; },
        [value, index](BufferController* c, size_t) { c->WriteValue(value, index); });
}

const ZUN::GMatrix* BufferController::GetBufferedMatrix(int index) const
{
    if (!m_bInitialized || index < 0 || static_cast<size_t>(index) >= m_matrices.size()) return nullptr;
    const MatrixEntry& entry = m_matrices[static_cast<size_t>(index)];
    return entry.pending ? &entry.matrix : nullptr;
}

const int32_t* BufferController::GetBufferedValue(int index) const
{
    if (!m_bInitialized || index < 0 || static_cast<size_t>(index) >= m_values.size()) return nullptr;
    const ValueEntry& entry = m_values[static_cast<size_t>(index)];
    return entry.pending ? &entry.value : nullptr;
}

const ZUN::GMatrix* BufferController::GetWorldMatrix()
{
    if (!m_bInitialized) return nullptr;
    // The parent's world is brought up to date first; a stamp other than the one this
    // matrix was made with means the parent moved, was re-parented or got its controller
    // since. Writes then cost nothing beyond their own object, and a query walks up its
    // ancestors only.
    const ZUN::CObject3d* owner = GetOwner();
    BufferController* parent = owner && owner->GetParent() ? Get(owner->GetParent()) : nullptr;
    const ZUN::GMatrix* parentWorld = parent ? parent->GetWorldMatrix() : nullptr;
    const uint64_t parentStamp = parentWorld ? parent->m_worldStamp : 0;
    if (!m_bWorldValid || parentStamp != m_parentWorldStamp) {
        const ZUN::GMatrix& local = m_matrices[0].pending || !owner ? m_matrices[0].matrix : owner->GetLocalMatrix();
        if (parentWorld) ZUN::GMatrix::Multiply(m_world, local, *parentWorld);
        else m_world = local;
        m_parentWorldStamp = parentStamp;
        m_worldStamp = NextWorldStamp();
        m_bWorldValid = true;
    }
    return &m_world;
}

const ZUN::GMatrix* BufferController::GetEngineWorldMatrix()
{
    if (!m_bInitialized) return nullptr;
    if (!m_bEngineWorldValid) {
        m_engineWorld = ZUN::GMatrix::IDENTITY;
        for (const ZUN::CObject3d* o = GetOwner(); o; o = o->GetParent())
            ZUN::GMatrix::Multiply(m_engineWorld, m_engineWorld, o->GetLocalMatrix());
        m_bEngineWorldValid = true;
    }
    return &m_engineWorld;
}

void BufferController::RefreshEngineWorldMatrix()
{
    if (!m_bInitialized || !GetOwner()) return;
    m_engineWorld = GetOwner()->GetWorldMatrix();
    m_bEngineWorldValid = true;
}

bool BufferController::HasPending() const
{
    for (const MatrixEntry& e : m_matrices)
        if (e.pending) return true;
    for (const ValueEntry& e : m_values)
        if (e.pending) return true;
    return false;
}

bool BufferController::Apply()
{
    if (!m_bInitialized) return false;
    ZUN::CObject3d* owner = GetOwner();
    bool applied = false;
    if (owner) {
        if (m_matrices[0].pending) {
            owner->SetLocalMatrix(m_matrices[0].matrix);
            applied = true;
        }
        if (m_values[kValueLod].pending) {
            if (auto* lod = dynamic_cast<ZUN::CLODModel3d*>(owner)) lod->SetActiveLOD(m_values[kValueLod].value);
            applied = true;
        }
        if (m_values[kValueHidden].pending) {
            // 1 and above hide; 0 and negative values show. Only the hidden bit changes: the
            // other flags (shadow casting) are the world's.
            const bool hide = m_values[kValueHidden].value >= 1;
            owner->SetFlags(hide ? ZUN::CObject3d::kFlagHidden : 0u, ZUN::CObject3d::kFlagHidden);
            applied = true;
        }
    }
    for (MatrixEntry& e : m_matrices) e.pending = false;
    for (ValueEntry& e : m_values) e.pending = false;
    return applied;
}

uint64_t BufferController::NextWorldStamp()
{
    // Stamps are never reused, so a controller made where a removed one was is not taken for it.
    static std::atomic<uint64_t> s_next{0};
    return s_next.fetch_add(1, std::memory_order_relaxed) + 1;
}

ZUN::GMatrix GetObjectDrivingMatrix(const ZUN::CObject3d* object)
{
    if (!object) return ZUN::GMatrix::IDENTITY;
    if (const BufferController* c = BufferController::Get(object))
        if (const ZUN::GMatrix* m = c->GetBufferedMatrix(0)) return *m;
    return object->GetLocalMatrix();
}

ZUN::GMatrix GetObjectWorldMatrix(const ZUN::CObject3d* object)
{
    if (BufferController* c = BufferController::Get(object))
        if (const ZUN::GMatrix* m = c->GetWorldMatrix()) return *m;
    return ZUN::GMatrix::IDENTITY;
}

namespace {
// Where a parent stands in the engine's world: its controller's copy, else its own matrix on
// its parent's.
ZUN::GMatrix ParentWorld(const ZUN::CObject3d* parent)
{
    if (!parent) return ZUN::GMatrix::IDENTITY;
    if (BufferController::Get(parent)) return GetObjectCachedWorldMatrix(parent);
    ZUN::GMatrix world;
    ZUN::GMatrix::Multiply(world, parent->GetLocalMatrix(), ParentWorld(parent->GetParent()));
    return world;
}
} // namespace

ZUN::GMatrix GetObjectCachedWorldMatrix(const ZUN::CObject3d* object)
{
    BufferController* c = BufferController::Get(object);
    if (!c) return ZUN::GMatrix::IDENTITY;
    // The manager refreshes the copy of the controllers it holds; one it let go (nothing wrote
    // to it for a while: a hand place on a steering wheel that only its parent turns) would
    // keep the place it had then, so it is taken from its own matrix on where its parent is.
    if (c->GetHandle().IsInvalid() && object->GetParent()) {
        ZUN::GMatrix world;
        ZUN::GMatrix::Multiply(world, object->GetLocalMatrix(), ParentWorld(object->GetParent()));
        return world;
    }
    if (const ZUN::GMatrix* m = c->GetEngineWorldMatrix()) return *m;
    return ZUN::GMatrix::IDENTITY;
}

int32_t GetObjectLod(const ZUN::CObject3d* object)
{
    if (!object) return ZUN::CLODModel3d::kAutomaticLOD;
    if (const BufferController* c = BufferController::Get(object))
        if (const int32_t* v = c->GetBufferedValue(BufferController::kValueLod)) return *v;
    if (const auto* lod = dynamic_cast<const ZUN::CLODModel3d*>(object)) return lod->GetActiveLOD();
    return ZUN::CLODModel3d::kAutomaticLOD;
}

bool IsObjectHidden(const ZUN::CObject3d* object)
{
    if (!object) return false;
    if (const BufferController* c = BufferController::Get(object))
        if (const int32_t* v = c->GetBufferedValue(BufferController::kValueHidden)) return (*v & 1) != 0;
    return (object->GetFlags() & ZUN::CObject3d::kFlagHidden) != 0;
}

void SetObjectMatrix(ZUN::CObject3d* object, const ZUN::GMatrix& matrix)
{
    if (BufferController* c = BufferController::Attach(object)) c->SetMatrix(matrix, 0);
}

void SetObjectLod(ZUN::CObject3d* object, int32_t level)
{
    if (BufferController* c = BufferController::Attach(object)) c->SetValue(level, BufferController::kValueLod);
}

void SetObjectHidden(ZUN::CObject3d* object, int32_t flag)
{
    if (BufferController* c = BufferController::Attach(object))
        c->SetValue(flag == 1 ? 1 : 0, BufferController::kValueHidden);
}

void SetObjectsHidden(const std::vector<ZUN::CObject3d*>& objects, int32_t flag)
{
    BufferController::SetValueOnAll(objects.data(), objects.size(), flag == 1 ? 1 : 0, BufferController::kValueHidden);
}

} // namespace GCLib
