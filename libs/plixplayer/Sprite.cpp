// The sprite timeline step.
#include "libs/plixplayer/Sprite.h"

#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/ZBinParser.h"

bool CXR_ZSprite::SetSpriteDefinition(const CXR_ZSpriteDefinition& d)
{
    if (m_bHasDefinition) return false;
    m_oDefinition = d;
    m_bHasDefinition = true;
    return true;
}

void CXR_ZSprite::Frame(CXR_ZPlacedObj* placed, float dt)
{
    CXR_ZBookMark* mark = placed->GetBookMark();
    CXR_ZFlashFile* movie = GetMovie();
    if (!mark || mark->IsStopped() || !movie || !movie->GetParser()) return;
    float t = mark->GetTime() - dt;
    if (t < 0.0f) {
        CXR_ZBinParser* parser = movie->GetParser();
        if (parser->Parse(mark) == -1) {
            mark->Rewind(false);
            parser->Parse(mark);
        }
        t += 1.0f / movie->GetFrameRate();
        if (m_oDefinition.frameCount == 1) mark->SetStopped(true);
    }
    mark->SetTime(t);
}
