// The match creation page's view: the rows of the match parameter pages over the creation
// lists (privacy, category, policy, damage, the stages of a rally, a championship and a
// super special stage, the most players, the content packs' use), the rows without an option
// marked 10; a change of the game mode switch "GameModeSwitch" asks the controller for that
// mode's rows ("ChangedGameMode").
#pragma once
#include "game/online/OL_BaseMatchParamsView.h"

inline constexpr ZUN::TypeDescriptor kOL_CreateMatchViewTypeDescriptor{"OL_CreateMatchView",
                                                                        &kOL_BaseMatchParamsViewTypeDescriptor};

class OL_CreateMatchView : public OL_BaseMatchParamsView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_CreateMatchViewTypeDescriptor;

    OL_CreateMatchView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
        : OL_BaseMatchParamsView(movie, name, parent)
    {
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    int32_t GetOptionKindCount() const override { return 9; }
    int32_t GetNoOptionKind() const override { return 10; }
    const char* GetOptionLabelText() const override { return "OL_CREATE_MATCH"; }
    const char* GetOptionDescriptionText() const override { return "SCROLL_BAR_ONLINE_CREATE"; }

protected:
    void PrepareOptionTables() override;
};
