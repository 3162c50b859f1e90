// The stage list of the online pages: the stages keyed by their folded ids. Built empty;
// the online pages fill it, every downloadable stage included when the all-content flag
// is set.
#pragma once

#include "game/dataviews/PTK_TextfieldHashListModel.h"

class StageModel : public PTK_TextfieldHashListModel {
public:
    explicit StageModel(bool allContent = false) : m_bAllContent(allContent) {}
    bool IsAllContent() const { return m_bAllContent; }

private:
    bool m_bAllContent;
};
