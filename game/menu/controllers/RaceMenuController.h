// The page shown before each stage of an offline event: names the driver whose turn it is,
// describes the coming stage and lets the player start it or leave the event. It is never
// made by itself: the flow makes one of its kinds by class name (single stage, tournament,
// time attack ...). While it lives it is published as "Views.RaceMenuController", where
// the page binds its data. Its owner is the race's macro controller; an owner of another
// class is not kept.
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class RaceMenuController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRaceMenuControllerType;
    static constexpr const char* kPublishedName = "Views.RaceMenuController";

    RaceMenuController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                       IFSMTransitionHandler* target, CMacroController* owner);
    ~RaceMenuController() override = default;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The kind's part of a refresh: its ticker line.
    virtual void FillTicker() {}

    // The race's macro controller that owns the page; null when the owner is of another
    // class or none.
    CMacroController* GetRaceOwner() const { return m_pRaceOwner; }

    ZUN_METADATA_DECLARE(RaceMenuController);

private:
    FrontEnd::PublishedNames m_published;
    CMacroController* m_pRaceOwner = nullptr;
};
