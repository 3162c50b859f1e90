// The page on which the player picks a driving style (a preset of aids and realism) for
// the coming event: the database's styles, then the player's own. A pick is applied to the
// options and to the event's race options and fires "STYLE_SELECTED". Published as
// "Controller" and its list as "Controller.StylesList".
#pragma once
#include <cstdint>

#include "game/dataviews/VehicleRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class StyleSelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kStyleSelectionControllerType;
    static constexpr const char* kMenuBarQuery = "Controller.StylesList/Style";
    static constexpr const char* kListName = "Controller.StylesList";

    StyleSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // Publishes the page and lists every style, valued from 1 in order.
    virtual void FillStyles();
    // The style at the index applied to both option modules; nothing without either module
    // or without a style there.
    void Pick(int32_t index);

    const DataView::StyleList& GetStyles() const { return m_styles; }
    int32_t GetCurrentStyle() const { return m_iCurrentStyle; }
    int32_t GetDrawingFace() const { return m_iDrawingFace; }

    ZUN_METADATA_DECLARE(StyleSelectionController);

protected:
    int32_t m_iCurrentStyle = 0;
    int32_t m_iDrawingFace = 0;
    int32_t m_iInitialFocus = 0;
    const char* m_szMenuBarQuery = kMenuBarQuery;
    DataView::StyleList m_styles;
    FrontEnd::PublishedNames m_published;
};
