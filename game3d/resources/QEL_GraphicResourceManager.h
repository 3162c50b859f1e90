// The one graphic resource manager of the game: the registry of built resources with the
// start-up registration of the works that build them, and the tables the car builders read
// (wheel materials per surface, wheel positions, the textures a tyre material sets).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game3d/resources/IGameGraphicResourceManager.h"
#include "game3d/resources/TextureCompression.h"
#include "game3d/resources/TextureSetupStep.h"
#include "game3d/resources/TextureWriteData.h"
#include "game3d/resources/TextureWriting.h"
#include "game3d/resources/VehicleComponentMaker.h"
#include "game3d/resources/WorkSequence.h"
#include "libs/genericlib/Functor.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/zunutils/TextureWriter.h"

namespace ZUN {
class CObject3d;
class CThreadManager;
} // namespace ZUN
class CComposedTexture;
class CComposedTextureRender;
namespace GCLib {
class GraphicComponentInterface;
}

namespace ResourceManagement {

class QEL_GraphicResourceManager : public IGameGraphicResourceManager {
public:
    struct MaterialTextureParam {
        ZUN::CObjectId label;
        uint32_t shaderParamId;
    };
    enum eSurface : int { kAsphalt = 0, kGravel, kSnow, kSurfaceCount };

    // The program's instance, made on first use and kept until the process ends.
    static QEL_GraphicResourceManager& GetInstance();

    QEL_GraphicResourceManager() = default;
    ~QEL_GraphicResourceManager() override;
    QEL_GraphicResourceManager(const QEL_GraphicResourceManager&) = delete;
    QEL_GraphicResourceManager& operator=(const QEL_GraphicResourceManager&) = delete;

    // Reads the resource types, files the construction works and the game-data load in the
    // works registry, gives the font registry the render device and fills the tables.
    // True only when the descriptions loaded and the font registry took the device; the
    // works and tables are there either way. A second call files the works again (a
    // creator filed again replaces itself) and leaves the tables as they are. With an
    // engine, the texture sequence is attached to its thread manager (once): tear it down
    // (DestroyTextureSequence) before that engine goes.
    bool Initialize(const char* descriptorFile, ZUN::CEngine* engine) override;

    const std::vector<MaterialTextureParam>& GetMaterialTextureParams() const { return m_materialTextureParams; }
    const std::vector<std::string>& GetWheelMaterialPrefixes(eSurface surface) const
    {
        return m_wheelMaterialPrefixes[surface];
    }
    const std::vector<std::string>& GetWheelPositions() const { return m_wheelPositions; }

    // The track's scene ("TrackBin") as a world resource, with the sky's world ("Sky", a
    // scene archive) among its files when it loads; an id already built is answered
    // without loading again. Null when the scene does not load (its reason in
    // GetLastFileError).
    Resource* CreateTrack(const Id& id, const Params& request) override;
    // The graphic dressing lists the request's files name (drivers, cars, tyres, tracks
    // into "DEFAULT_CONTENT", teams, liveries, sponsors, flags), each only when its label
    // gives a path; the composite is
    // registered whatever the readers answered (their refusals in GetDressingReport).
    Resource* ImportGfxZunXmlFiles(const Id& id, const Params& request) override;
    // The pool of render textures the composed car textures are written through, found by
    // its alias "CustomTexturePool"; null (and the id free again) when its textures cannot
    // be made.
    Resource* CreateCustomTexturePool(const Id& id) override;
    // What the last dressing import read and refused, one line each.
    std::string GetDressingReport();
    // A course marker (a gate post or a challenge sign) of the given type: a copy of the
    // first hierarchy of its "TrackSignBin" scene in a world of its own, filed as the
    // scene's path followed by "_Cloned" so that every marker owns its objects. Null when
    // the scene does not load or holds no object (the reason in GetLastBuildError).
    Resource* CreateTrackSign(const Id& id, const Id& typeId, const Params& request) override;
    // Has the render device load every effect file of "Shaders" in order; the first one
    // refused stops the import with nothing registered (the ones before stay loaded in the
    // device). Null without an engine.
    Resource* ImportShaders(const Id& id, const Params& request) override;
    // The ghost car's spline texture ("PhantomSplineTexture") in a world of its own filed
    // as "phantom_spline"; null, nothing kept, when the texture cannot be read.
    Resource* ImportPhantomSplineTextures(const Id& id, const Params& request) override;
    // The front-end's world, set up from its scene description ("MenuWorldSceneFile") with
    // the request's view settings; the scene its "ScnFile0" names is moved into it.
    Resource* CreateMenuWorld(const Id& id, const Params& request, const WorldViewSettings& settings) override;
    // Reads the first file of "CarMeshPriorityXml" into the program's mesh-priority table;
    // null when the type has no file or the file cannot be read.
    Resource* CreateCarMeshPriority(const Id& id) override;
    // A particle system ("SLegacyPSystem") or type ("SLegacyPType") record read from its
    // file; null when it cannot be read (the reason in GetLastBuildError).
    Resource* ImportParticleSystem(const Id& id, const Params& request) override;
    Resource* ImportParticleType(const Id& id, const Params& request) override;

    // --- Cars, crews, cockpits and name plates, built from their scenes on the worker.
    // The vehicle graphics' maker (not owned; null refuses the builds that need it).
    void SetVehicleComponentMaker(VehicleComponentMaker* maker) { m_pVehicleMaker = maker; }
    VehicleComponentMaker* GetVehicleComponentMaker() const { return m_pVehicleMaker; }
    // The thread manager the components are handed (deleted through); the engine's unless
    // one is set.
    void SetThreadManager(ZUN::CThreadManager* threads) { m_pThreadManager = threads; }
    ZUN::CThreadManager* GetThreadManager() const;
    // Why the last car, crew or cockpit build failed (empty after a success).
    std::string GetLastBuildError();

    Resource* CreateCrewIndividual(const Id& id, const Id& typeId, const Params& request,
                                   const PilotConfigParam* settings) override;
    Resource* CreateRaceCar(const Id& id, const Params& request, const VehicleConfigParam* settings) override;
    Resource* CreatePhantomCar(const Id& id, const Params& request) override;
    Resource* LinkRaceCarAndCrew(const Id& id, const Params& request) override;
    Resource* CreateTyreTexture(const Id& id, const Params& request) override;
    Resource* LinkMenuCar(const Id& id, const Params& request) override;
    Resource* CustomizeCar(const Id& id, const Params& request) override;
    Resource* CreateCockpit(const Id& id, const Params& request, const CockpitConfigParam* settings) override;
    Resource* CreateHands(const Id& id, const Params& request, const PilotConfigParam* settings) override;
    Resource* LinkCockpitAndHands(const Id& id, const Params& request, const CockpitConfigParam* settings) override;
    Resource* CreateDriverName(const Id& id, const Params& request) override;
    Resource* CreateDriverNameTexturePool(const Id& id, const Params& request) override;

    // The tyre textures' files on the car's wheel materials of the texture's surface
    // ("GRAV", "SNOW", else tarmac); nothing for null.
    void ApplyTyreMaterialTextures(GCLib::GraphicComponentInterface* car, Resource* tyreTexture);
    // No tyre texture on any surface's wheel materials.
    void ClearTyreMaterialTextures(GCLib::GraphicComponentInterface* car);
    // Loads the scene and copies its hierarchies into a new file world registered under the
    // clone name; false (nothing kept) when either does not come about.
    bool LoadClonedScene(const FileEntry& file, const std::string& cloneName, ResourcesManager::FileHandle* source,
                         ResourcesManager::FileHandle* clone);
    // Tyres, rims and the spare wheel's strap of every surface at the wheel dummies.
    void BuildWheelInstances(ZUN::CWorld* world, GCLib::GraphicComponentInterface* car);
    // A copy of the template placed at the dummy (the spare wheel moved up by `offset`),
    // its materials named after it; one reference for the caller.
    ZUN::CObject3d* InstanceWheelPart(const std::string& name, const std::string& decoration,
                                      ZUN::CObject3d* wheelTemplate, ZUN::CObject3d* dummy, float offset);
    // A texture file of the car: its textures join the car world.
    void AttachExtraSceneFile(const FileEntry& file, ZUN::CWorld* world, Resource& resource);
    // "IS_VEHICLE_OBJECT" on every 3D object of the world.
    static void MarkVehicleObjects(ZUN::CWorld* world);

    // --- Texture writing: one batch at a time through the texture sequence.
    using TextureWriteCompletion = WorkSequence::Sequence::Completion;
    // Starts the batch when the sequence is idle; otherwise the batch and its completion
    // target wait, in arrival order, for the batches before them. The target (may be null)
    // is called with the batch once it is written. False, with nothing queued, when the
    // queues cannot grow.
    bool QueueTextureWrite(TextureWriteData* batch, TextureWriteCompletion* done = nullptr);
    // The sequence's completion: the batch is marked finished, its target told, and the
    // first waiting batch starts.
    void OnTextureWriteFinished(WorkSequence::SequenceData* data);
    // Empties both queues and frees their storage, then destroys the sequence. The waiting
    // batches stay their owners'. The destructor runs it.
    void DestroyTextureSequence();
    WorkSequence::Sequence& GetTextureSequence() { return m_textureSequence; }
    // Gives the sequence its three steps (set-up on the worker, writing in the second hook,
    // compression on the worker) when it has none, and attaches it to the thread manager
    // (none: the batches wait until one is given; the caller destroys the sequence before
    // that manager goes). Initialize runs it with the engine's thread manager.
    void SetUpTextureSequence(ZUN::CThreadManager* threads);
    const ZUN::CGrowableArray<TextureWriteData*>& GetPendingTextureWrites() const { return m_pendingTextureWrites; }
    // Whether the batch is being written or waits to be: its finish will be reported.
    bool HoldsTextureWrite(const TextureWriteData* batch) const;
    const ZUN::CGrowableArray<TextureWriteCompletion*>& GetPendingTextureWriteTargets() const
    {
        return m_pendingTextureWriteTargets;
    }

    // --- Composed car textures: the detail, livery, glass and glass-mask layers of a car,
    // built as resources from the type's "TextureConfig" description and pictures.
    // An id already built answers its resource when it is a composed texture, else null.
    Resource* CreateTextureDetail(const Id& id, const Params& request, const CrewLiveryInfo* info) override;
    Resource* CreateLiveryTexture(const Id& id, const Params& request, const CrewLiveryInfo* info) override;
    Resource* CreateGlassTexture(const Id& id, const Params& request, const CrewLiveryInfo* info) override;
    Resource* CreateGlassMask(const Id& id, const Params& request, const CrewLiveryInfo* info) override;

    // Layer operations act on every layer whose name has the id, in layer order.
    // The file's first texture on the layers, the file kept by the resource being built; a
    // file that does not load disables the layers. False only when the file loaded without
    // a texture container.
    bool LoadLayerTexture(const FileEntry* file, CComposedTexture* texture, const ZUN::CObjectId& layerId,
                          ResourceComposite& building);
    static void SetLayerColour(CComposedTexture* texture, const ZUN::CObjectId& layerId, uint32_t colour);
    // Key 0 is pure red, 1 pure green, 2 pure blue; any other key is itself the colour the
    // livery replaces.
    static void ReplaceLayerKeyColour(CComposedTexture* texture, uint32_t key, uint32_t colour);
    // Sets the texture and enables the layers.
    static void SetLayerTexture(CComposedTexture* texture, const ZUN::CObjectId& layerId, ZUN::ITexture* picture);
    static void DisableLayer(CComposedTexture* texture, const ZUN::CObjectId& layerId);

    // The textures the crew's texts are written into, and the work textures (8-bit colour) the
    // painted car textures are converted into (made by Initialize).
    enum eNameTexture : int { kDriverNameTexture = 0, kCodriverNameTexture, kLicensePlateTexture, kCarNumberTexture, kNameTextureCount };
    static constexpr int kWorkTextureCount = 6;
    void CreateNameTextures();
    void CreateWorkTextures();
    ZUN::ITexture* GetNameTexture(int which) const;
    ZUN::ITexture* GetWorkTexture(int index) const;
    // The writers of the plate, the car number and the crew names (not owned; null: that
    // text is not written). InitTextureWriter points them at the manager's own three.
    void SetTextWriters(TextureWriter* plate, TextureWriter* number, TextureWriter* crewNames);
    // Gives the manager's crew-name, number and plate writers their fonts ("NameFontFile",
    // "NumberFontFile", "LicensePlateFontFile") and layouts ("NameWriterConfig", ...) from
    // the "TextureWriter" type's files; the texts are written from then on. Null, nothing
    // registered and the reason in GetLastBuildError, when a font cannot be read; an
    // unreadable layout keeps the writer's defaults.
    Resource* InitTextureWriter(const Id& id, const Params& request) override;
    // The manager's own writers (set up by InitTextureWriter).
    enum eTextWriter : int { kCrewNameWriter = 0, kNumberWriter, kPlateWriter, kTextWriterCount };
    TextureWriter& GetOwnTextWriter(int which) { return m_aTextWriters[which]; }
    bool AreTextWritersReady() const { return m_pPlateWriter == &m_aTextWriters[kPlateWriter]; }
    void WriteCarNumberAndPlate(const CrewLiveryInfo& info);
    // Empty names leave their textures as they are.
    void WriteCrewNames(const CrewLiveryInfo& info);

    // --- Texture-write items queued into batches; a complete batch starts or waits.
    // The car body's texture: its car textures' base image under the detail layers. A car
    // without its car textures marks the batch failed and finished (its owner waits on it).
    void QueueChassisTextureWrite(TextureWriteData* batch, CComposedTextureRender* renderer,
                                  GCLib::GraphicComponentInterface* car, const Params& carRequest,
                                  const Params& detailRequest);
    // A custom livery: the livery layers, then the car's detail layers; what is missing is
    // skipped.
    void QueueLiveryTextureWrite(TextureWriteData* batch, CComposedTextureRender* renderer,
                                 GCLib::GraphicComponentInterface* car, const Params& carTextureRequest,
                                 const Params& carRequest, const Params& liveryRequest,
                                 TextureWriteCompletion* done = nullptr);
    // The windscreen and its mask, one batch each; the mask always waits behind the queue.
    void QueueGlassTextureWrites(TextureWriteData* glass, TextureWriteData* mask, CComposedTextureRender* renderer,
                                 GCLib::GraphicComponentInterface* car, const Params& request,
                                 TextureWriteCompletion* glassDone = nullptr, TextureWriteCompletion* maskDone = nullptr);

    // The texture the car's body paint shows now: the one its configuration names for the
    // "CHASSIS@Car" material of the car's id (the painted work texture once bound); null
    // for a car whose configuration names none.
    static ZUN::Object* FindBodyTexture(const GCLib::GraphicComponentInterface* car, const std::string& carId);
    // The car's painted textures in its materials: the body's painted texture ("CHASSIS@Car"
    // and the car's name) shows the chassis work texture, the large one for the local
    // player; with `glass`, the windscreen ("GLASS_FRONT@Car" and the name) its glass and
    // glass-mask work textures. Nothing for a car without them.
    void BindPaintedTextures(GCLib::GraphicComponentInterface* car, const std::string& carId, bool localPlayer,
                             bool glass);

    // The pool's texture sizes: the main set, the glass and the glass mask.
    static constexpr uint32_t kPoolMainSize = 2048;
    static constexpr uint32_t kPoolSecondSize = 512;
    static constexpr uint32_t kPoolThirdSize = 256;

private:
    // Marks the world's objects as the car's; clears their categories unless kept.
    static void PrepareObjects(ZUN::CWorld* world, bool keepCategories);
    // The wheel materials of the surfaces (index -1: all three) that the car has.
    std::vector<int32_t> CollectWheelMaterials(GCLib::GraphicComponentInterface* car, int surface) const;
    Resource* BuildCockpit(const Id& id, const Params& request, const CockpitConfigParam* settings, bool fallback);
    // A scene loaded into a new world (one reference for the caller) and the file's handle.
    ZUN::CWorld* LoadSceneIntoNewWorld(const FileEntry& file, bool keepCategories,
                                       ResourcesManager::FileHandle* handle);
    void SetBuildError(std::string why);
    // A failed build's copied scene leaves the resource and the file cache.
    void DropCopiedScene(Resource& resource, const ResourcesManager::FileHandle& copy);
    // Cancels a begun build, its object and children given back, with the reason kept.
    void AbandonBuild(Resource& resource, std::string why);

    VehicleComponentMaker* m_pVehicleMaker = nullptr;
    ZUN::CThreadManager* m_pThreadManager = nullptr;
    std::string m_buildError;

    std::vector<MaterialTextureParam> m_materialTextureParams;
    std::vector<std::string> m_wheelMaterialPrefixes[kSurfaceCount];
    std::vector<std::string> m_wheelPositions;
    bool m_bTablesFilled = false;
    std::string m_dressingReport;

    // The composed-texture builders' shared start and end.
    CComposedTexture* StartComposedTexture(ResourceComposite& resource, const Id& id, const ZUN::CObjectId& type,
                                           const Params& request, std::vector<FileEntry>* files);
    Resource* EndComposedTexture(ResourceComposite& resource, CComposedTexture* texture);
    bool LoadLayerByLabel(const std::vector<FileEntry>& files, const char* label, CComposedTexture* texture,
                          const char* layer, ResourceComposite& building);
    // A new item for the batch with a reference on the car's vehicle object.
    TextureWriteItem StartItem(TextureWriteData* batch, GCLib::GraphicComponentInterface* car, bool composed);
    void RecordBatch(TextureWriteData* batch, CComposedTextureRender* renderer, GCLib::GraphicComponentInterface* car);
    // The item's composed texture placed by the batch's projection object (its inverse world
    // matrix), when both are there.
    static void PlaceByProjection(const TextureWriteData& batch, TextureWriteItem& item);
    // Finished as a failure: its owner waits for it, so it is not dropped.
    static void FailBatch(TextureWriteData* batch);
    // The item joins the batch; false, the batch failed, when it could not.
    static bool AddItem(TextureWriteData* batch, const TextureWriteItem& item);
    void CopyEnabledLayers(const Id& resourceId, CComposedTexture* into);
    void CompleteBatch(TextureWriteData* batch, TextureWriteCompletion* done);
    ZUN::ITexture* FindCarChassisTexture(const Params& carRequest);
    ZUN::ITexture* m_apNameTextures[kNameTextureCount] = {};
    ZUN::ITexture* m_apWorkTextures[kWorkTextureCount] = {};
    TextureWriter m_aTextWriters[kTextWriterCount];
    TextureWriter* m_pPlateWriter = nullptr;
    TextureWriter* m_pNumberWriter = nullptr;
    TextureWriter* m_pCrewNameWriter = nullptr;

    // Hands the batch to the sequence and runs it from its first step.
    void StartNextTextureWrite(TextureWriteData* batch, TextureWriteCompletion* done);
    WorkSequence::Sequence m_textureSequence;
    TextureSetupStep m_textureSetupStep{this};
    TextureWriting m_textureWritingStep;
    TextureCompression m_textureCompressionStep{this};
    // The batches waiting while the sequence runs, and the completion target of each.
    ZUN::CGrowableArray<TextureWriteData*> m_pendingTextureWrites;
    ZUN::CGrowableArray<TextureWriteCompletion*> m_pendingTextureWriteTargets;
    TextureWriteData* m_pRunningTextureWrite = nullptr;
    TextureWriteCompletion* m_pRunningTextureWriteTarget = nullptr;
    ZUN::GFunctor1C<QEL_GraphicResourceManager, WorkSequence::SequenceData*> m_textureWriteDone{
        this, &QEL_GraphicResourceManager::OnTextureWriteFinished};
};

} // namespace ResourceManagement
