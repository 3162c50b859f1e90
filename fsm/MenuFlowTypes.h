// The class identities of the menu flows' machines and states: the names their creators
// are registered under in the flow factory and that flow files give as "Type".
#pragma once
#include "libs/genericlib/TypeDescriptor.h"

inline constexpr ZUN::TypeDescriptor kStateTypeDescriptor{"State", nullptr};
inline constexpr ZUN::TypeDescriptor kDefaultStateTypeDescriptor{"DefaultState", &kStateTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kSavedStateTypeDescriptor{"SavedState", &kStateTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kViewStateTypeDescriptor{"ViewState", &kSavedStateTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kLayeredViewStateTypeDescriptor{"LayeredViewState", &kSavedStateTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kProceedStateTypeDescriptor{"ProceedState", &kDefaultStateTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kIdleStateTypeDescriptor{"IdleState", &kDefaultStateTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kMenuFSMTypeDescriptor{"MenuFSM", nullptr};
inline constexpr ZUN::TypeDescriptor kOLMenuFSMTypeDescriptor{"OLMenuFSM", &kMenuFSMTypeDescriptor};
