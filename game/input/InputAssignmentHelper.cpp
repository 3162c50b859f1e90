/*
 * Registers the button list and each button's rest value with the reflection system under the
 * string names given here.
 */
#include "game/input/InputAssignmentHelper.h"

#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(InputAssignmentHelper::ButtonConfig, "InputAssignmentHelperButtonConfig")
{
    c.Member("m_iRestValue", &InputAssignmentHelper::ButtonConfig::m_iRestValue);
}

ZUN_METADATA_DEFINE(InputAssignmentHelper, "InputAssignmentHelper")
{
    c.Member("m_aButtons", &InputAssignmentHelper::m_aButtons);
}
