// What the edit-car page shows of the current career car: one row per upgrade category in
// exactly one of three states (fully developed, ready or out of reach with what it needs,
// under development with the weeks left), the single category the research page shows,
// the car's information sheet and the research page's free-slot box.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/dataviews/CareerEditCarInfo.h"
#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"
#include "libs/widget/WrappedDataViewProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerEditCarDataView : public GlobalDataView {
public:
    // The upgrade categories a list shows.
    static constexpr size_t kRows = 6;

    // What every row kind shows of its category: its name, the car's level in it and
    // whether it has 1, 2 or 3 levels for the car.
    class MovDevelopRow : public Widgets::DataView::IModel {
    public:
        Widgets::DataView::WrappedProperty<bool> Visible;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> Component;
        Widgets::DataView::WrappedProperty<uint32_t> DevelopProgress;
        Widgets::DataView::WrappedProperty<bool> ShowDevelop1;
        Widgets::DataView::WrappedProperty<bool> ShowDevelop2;
        Widgets::DataView::WrappedProperty<bool> ShowDevelop3;

    protected:
        // What follows a row's "Visible" and its own properties: "Component" on.
        void RegisterCommon();
    };
    class MovDevelopFully : public MovDevelopRow {
    public:
        MovDevelopFully();
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> Fully;
    };
    class MovDevelopReq : public MovDevelopRow {
    public:
        MovDevelopReq();
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> Request;
    };
    class MovDevelop : public MovDevelopRow {
    public:
        MovDevelop();
        Widgets::DataView::WrappedProperty<float> ClippedImage;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> WeeksLeft;
    };
    class MovDevelopList : public Widgets::DataView::IModel {
    public:
        MovDevelopList();
        Widgets::DataView::WrappedDataViewArrayProperty<MovDevelopFully> DevelopFully;
        Widgets::DataView::WrappedDataViewArrayProperty<MovDevelopReq> DevelopReq;
        Widgets::DataView::WrappedDataViewArrayProperty<MovDevelop> Develop;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> TitleDevelop;
    };
    class MovDevelopPart : public Widgets::DataView::IModel {
    public:
        MovDevelopPart();
        Widgets::DataView::WrappedDataViewProperty<MovDevelopFully> DevelopFully;
        Widgets::DataView::WrappedDataViewProperty<MovDevelopReq> DevelopReq;
        Widgets::DataView::WrappedDataViewProperty<MovDevelop> Develop;
        Widgets::DataView::WrappedProperty<bool> Visible;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> TitleDevelop;
    };
    class MovNewComponent : public Widgets::DataView::IModel {
    public:
        MovNewComponent();
        Widgets::DataView::WrappedProperty<bool> Visible;
        Widgets::DataView::WrappedProperty<TextLib::TextEntry> Text;
    };

    static const ZUN::CObjectId& ClassId();
    CareerEditCarDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<bool> Visible;
    Widgets::DataView::WrappedDataViewProperty<MovDevelopList> DevelopList;
    Widgets::DataView::WrappedDataViewProperty<MovDevelopPart> DevelopPart;
    Widgets::DataView::WrappedDataViewProperty<CareerEditCarInfo> InfoList;
    Widgets::DataView::WrappedDataViewProperty<MovNewComponent> NewComponent;
};

} // namespace DataView
