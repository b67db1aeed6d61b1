// rackpilot/editwin/channelfileactions.h — ChannelFileActions: the shown channel's file buttons
// (channel preset, PEQ and target files, FIR file load and save) and the AEQ button, with the
// tool bridge's view of it for the shown slot.
#pragma once
#include <QString>
#include <QtGlobal>

#include "rackpilot/chanfiles/chanfilehooks.h"
#include "rackpilot/link/installpaths.h"

struct EditWindowControls;
class CrossoverEditor;
class PlotDock;
struct ToolSession;

class ChannelFileActions {
public:
    // folders: the program's; the FIR files and the AEQ tool's hand-over are under them. tool:
    // the main window's tool session, which outlives the actions. files: the composition root's
    // preset and PEQ file commands, read at each click.
    ChannelFileActions(EditWindowControls& c, PlotDock& dock, CrossoverEditor& crossover,
                       const InstallPaths::Folders& folders, ToolSession& tool,
                       const BlockCommands::ChannelFileHooks& files)
        : m_c(c),
          m_dock(dock),
          m_crossover(crossover),
          m_folders(folders),
          m_tool(tool),
          m_files(files) {}

    void ConnectFileControls();
    // The tool connected (pointers back to normal), and a new status and caption.
    void AeqToolStarted(qint16 slot);
    void AeqButtonStatus(qint16 slot, qint16 state, const QString& caption);

private:
    void ImageLoadFIR_Click();
    void ImageSaveFirFix_Click();
    void ButtonAEQ_Click();
    bool LaunchAeqTool(qint16 idx);

    EditWindowControls& m_c;
    PlotDock& m_dock;
    CrossoverEditor& m_crossover;  // sends a loaded FIR file
    const InstallPaths::Folders& m_folders;
    ToolSession& m_tool;
    const BlockCommands::ChannelFileHooks& m_files;
};
