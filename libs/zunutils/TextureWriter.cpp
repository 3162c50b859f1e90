#include "libs/zunutils/TextureWriter.h"

#include "libs/genericlib/Memory.h"

TextureWriter::~TextureWriter()
{
    if (!m_pPending) return;
    SynchCmdTexture* pending = m_pPending;
    pending->SetWriter(nullptr);
    m_pPending = nullptr;
    if (m_pManager) m_pManager->Remove(pending);
}

bool TextureWriter::Render()
{
    if (!m_pDevice || m_pDevice->IsLost()) return false;
    // The glyphs themselves come with the text formats; the drawing is one scene of its own.
    m_pDevice->BeginScene("TextureWriter");
    m_pDevice->EndScene();
    ++m_renders;
    return true;
}

bool TextureWriter::WriteLater(ZUN::CThreadManager* manager)
{
    if (!manager || m_pPending) return m_pPending != nullptr;
    SynchCmdTexture* command = SynchCmdTexture::Create(manager);
    if (!command) return false;
    command->SetWriter(this);
    m_pManager = manager;
    m_pPending = command;
    manager->Add(command);
    return true;
}

void TextureWriter::OnCommandGone(SynchCmdTexture* command)
{
    // The engine frees a finished command: the writer must not name it afterwards.
    if (m_pPending == command) m_pPending = nullptr;
}

TextureWriter::SynchCmdTexture* TextureWriter::SynchCmdTexture::Create(ZUN::CThreadManager* manager)
{
    auto* command = MemNew<SynchCmdTexture>();
    if (command && manager) command->CopyIdentityFrom(*manager);
    return command;
}

TextureWriter::SynchCmdTexture::~SynchCmdTexture()
{
    if (m_pWriter) m_pWriter->OnCommandGone(this);
}

void TextureWriter::SynchCmdTexture::SecondHook()
{
    if (m_pWriter) m_bDone = m_pWriter->Render();
}
