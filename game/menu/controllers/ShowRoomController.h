// The showroom page: the chosen car in the menus' 3D scene, its camera orbited and zoomed by
// the player while the page is open. The showroom camera runs only when both the 3D
// resources and the showroom module are there when the page opens. The selected car category
// passes through the page unchanged ("SelectedCategory" in, "SelectedCategory" out).
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/ObjectId.h"

class IResources3dModule;
class IShowRoomModule;

class ShowRoomController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kShowRoomControllerType;
    static constexpr const char* kCategoryMember = "SelectedCategory";

    ShowRoomController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                       IFSMTransitionHandler* target, CMacroController* owner);
    // The camera stops when it was started.
    ~ShowRoomController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The showroom module's frame, when there is one.
    void Update(float dt) override;
    // The zoom icons of the showroom's data view, when it exists.
    void OnActivate() override;
    // "BACK" is fired as the flow's label.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    void ReadInputPackage(DataPackage& package) override;
    void DeclareOutputPackage(DataPackageBuilder& builder) override;
    void FillOutputPackage(DataPackage& package) override;

    bool IsCameraActive() const { return m_bActive; }
    const ZUN::CObjectId& GetSelectedCategory() const { return m_oSelectedCategory; }

    ZUN_METADATA_DECLARE(ShowRoomController);

private:
    IResources3dModule* m_pResources = nullptr;
    IShowRoomModule* m_pShowRoom = nullptr;
    ZUN::CObjectId m_oSelectedCategory;
    bool m_bActive = false;
};
