/*
 * Ties the showroom camera to the controller's lifetime: the constructor activates it, the
 * destructor deactivates it, and Update passes each frame on to the module. Beside that it carries
 * the selected category from the input package to the output package and turns the back event into
 * a label.
 */
#include "game/menu/controllers/ShowRoomController.h"

#include "fsm/DataPackage.h"
#include "game/dataviews/CarShowroomDataView.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/flow/modules/ShowRoomModule.h"
#include "game/menu/controllers/ControllerFrame.h"

ZUN_METADATA_DEFINE(ShowRoomController, "ShowRoomController")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("SelectedCategory", &ShowRoomController::m_oSelectedCategory);
}

ShowRoomController::ShowRoomController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                       IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner)
{
    m_pResources = FrontEnd::GetModule<IResources3dModule>(*this);
    m_pShowRoom = FrontEnd::GetModule<IShowRoomModule>(*this);
    // The main menu gave the showroom module the camera of the 3D resources' scene; without
    // that scene there is nothing to orbit.
    if (m_pResources && m_pShowRoom) {
        m_pShowRoom->Activate();
        m_bActive = true;
    }
}

ShowRoomController::~ShowRoomController()
{
    // m_bActive is set only after both modules were found, so it also guarantees that m_pShowRoom
    // is not null here.
    if (m_bActive) m_pShowRoom->Deactivate();
}

void ShowRoomController::Update(float dt)
{
    // Tests the module alone, so it receives its frames even when the camera was not activated.
    if (m_pShowRoom) m_pShowRoom->Update(dt);
}

void ShowRoomController::OnActivate()
{
    auto* view = FrontEnd::ExistingDataView<DataView::CarShowroomDataView>();
    if (!view) return;
    view->ZoomOutBitmap.Set("icon_extra5");
    view->ZoomOutBitmap.SetChanged(true);
    view->ZoomInBitmap.Set("icon_extra6");
    view->ZoomInBitmap.SetChanged(true);
    // One commit covers both icons, after both have been set and marked as changed.
    view->CommitChanges();
}

void ShowRoomController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (FrontEnd::EventIs(name, "BACK")) FireLabel("BACK");
}

void ShowRoomController::ReadInputPackage(DataPackage& package)
{
    ViewController::ReadInputPackage(package);
    // A package without the property leaves the category as it was. The untyped pointer is cast
    // unchecked, so the sender must store a ZUN::CObjectId under this name.
    if (const void* value = package.GetProperty(kCategoryMember))
        m_oSelectedCategory = *static_cast<const ZUN::CObjectId*>(value);
}

void ShowRoomController::DeclareOutputPackage(DataPackageBuilder& builder)
{
    builder.AddMember(ZUN::Metadata::Declare<ZUN::CObjectId>(kCategoryMember));
}

// Passes the member's address untyped; its type has to match the one declared in
// DeclareOutputPackage.
void ShowRoomController::FillOutputPackage(DataPackage& package) { package.SetValue(kCategoryMember, &m_oSelectedCategory); }
