// The race construction's fifth step (at the second hook, one call): the phantoms'
// driver-name labels take their textures from the name-texture pool's world, slot i from
// the pool's texture i. Nothing is done without phantoms, without "ShowDriverName", or when
// the pool is not a world.
#pragma once
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/WorkSequence.h"
#include "libs/genericlib/ObjectId.h"

class QEL_WriteDriverNameStep : public WorkSequence::SequenceStep {
public:
    // The alias the name-texture pool is registered under.
    static constexpr ZUN::CObjectId kPoolAlias = g_driverNameTextureNamePoolId;

    QEL_WriteDriverNameStep() : SequenceStep(kSecondHook) {}
    bool Run(WorkSequence::SequenceData* data) override;
    // How many label slots the last run gave a texture (0 when it wrote none).
    int GetWrittenSlotCount() const { return m_written; }

private:
    int m_written = 0;
};
