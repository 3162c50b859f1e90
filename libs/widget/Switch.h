// A plug-in that steps a value through a list model with two arrow buttons ("BTN_prev",
// "BTN_next" under its root widget) and the left and right inputs, and shows the model's
// text or picture for the value in a value widget. Page views observe it to hear value
// changes (event 0 with the value); it observes its model to refresh when the list changes.
#pragma once
#include <cstdint>
#include <string>

#include "libs/genericlib/IObject.h"
#include "libs/widget/Plugin.h"

class PTK_ListModel;
class CXR_ZNavigationObj;

namespace Widgets {

class Switch : public Plugin, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kSwitchTypeDescriptor;
    static constexpr int32_t kValueChangedEvent = 0;
    // Alpha of a read-only switch's root, and of an editable one.
    static constexpr uint8_t kReadOnlyAlpha = 100;
    static constexpr uint8_t kEditableAlpha = 255;

    Switch(const char* name, View* owner);
    // Destroys its model unless "SaveModel" is set.
    ~Switch() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds the root and its arrows, makes the model named by "ModelType", shows the arrows.
    void OnShow() override;
    // "Value": a bound integer sets the value without notice.
    void RegisterDataProperties() override;
    // Left and right step the value while the root is focused; a press the hidden or
    // disabled arrow cannot take, or any press of a read-only switch, is passed on.
    bool OnInputPress(const SInputMessage& message) override;
    // Left and right releases are consumed while the root is focused.
    bool OnInputRelease(const SInputMessage& message) override;
    // The model's list-changed notice refreshes the switch; a model going is let go of.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    virtual void Refresh();
    // The descriptor's "Value": announced to the observers.
    void SetValue(int32_t value) { ChangeValue(value, true); }
    void ChangeValue(int32_t value, bool notify);
    virtual void FillValue();
    void UpdateArrows();
    // The model's step either way (it decides the ends); announced even when unchanged.
    void Next();
    void Previous();

    // The same model changes nothing; another one replaces (and, unless saved, destroys)
    // the current one and the value becomes its first index, without notice.
    void SetModel(PTK_ListModel* model);
    PTK_ListModel* GetModel() const { return m_pModel; }
    void SetModelType(const ZUN::TString& type) { m_szModelType = type; }
    void SetRootWidgetName(const ZUN::TString& name) { m_szRootWidget = name; }
    void SetSaveModel(bool save) { m_bSaveModel = save; }
    void SetAlwaysVisibleButtons(bool always) { m_bAlwaysVisibleButtons = always; }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    // Linked into the root's bindings when the root is known.
    void SetValueWidget(Widget* widget);
    Widget* GetValueWidget() const { return m_pValueWidget; }
    int32_t GetValue() const { return m_iValue; }
    Widget* GetRootWidget() const { return m_pRootWidget; }
    Widget* GetPrevButton() const { return m_pPrevButton; }
    Widget* GetNextButton() const { return m_pNextButton; }

    // The arrow's movie button pressed (state 4) when it is there, enabled and visible.
    bool PressNextButton();
    bool PressPrevButton();
    // Back to focused (state 2) when there and enabled (the previous one also visible).
    bool ReleaseNextButton();
    bool ReleasePrevButton();

    // The value widget (or, unnamed, its cells), then the plug-in's widgets and plug-ins.
    bool OfferObject(CXR_ZPlacedObj* object) override;

private:
    // Whether the root's movie object is focused: only then do left and right step.
    bool IsRootFocused() const;
    bool OnValueData(DataView::IModel* model);
    void DropModel();

    Widget* m_pRootWidget = nullptr;
    Widget* m_pPrevButton = nullptr;
    Widget* m_pNextButton = nullptr;
    PTK_ListModel* m_pModel = nullptr;
    std::string m_szModelType;
    std::string m_szRootWidget;
    bool m_bSaveModel = false;
    bool m_bAlwaysVisibleButtons = false;
    bool m_bReadOnly = false;
    int32_t m_iValue = 0;
    Widget* m_pValueWidget = nullptr;
};

// Whether an input code steps left or right.
bool IsLeftCode(int32_t code);
bool IsRightCode(int32_t code);

} // namespace Widgets
