// rackpilot/editwin/editwindowhost.h — owner of the one edit window: opens it for a device or
// re-targets the open one, closes it for device removal and at program end, and never brings
// it back while the program ends or while the window is closing.
#pragma once
#include <QtGlobal>
#include <functional>
#include <memory>

#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/localefacts.h"
#include "rackpilot/link/slotstate.h"

class DeviceEditWindow;
class QWidget;
struct LanguageTexts;
struct SharedWindowState;
struct ToolSession;
namespace PlotCurves {
class CurveStore;
}
namespace BlockCommands {
struct ChannelFileHooks;
}
namespace PlotDocking {
struct ServiceHooks;
}
namespace MainWindowState {
struct ServiceHooks;
}

class EditWindowHost {
public:
    // owner: the window the edit window opens over (it centres itself across it); none = the
    // screen. shared: the main window's flags, slotState: its slot state, folders and locale: the
    // program's, tool: the main window's tool session, curves: the main window's response curves,
    // channelFiles and plotServices: the composition root's channel file commands and channel
    // plot hooks, mainServices: the main window's hooks, texts: its language; all outlive the
    // host.
    EditWindowHost(SharedWindowState& shared, DeviceSlots::SlotState& slotState,
                   const InstallPaths::Folders& folders, const LocaleFacts::Facts& locale,
                   ToolSession& tool, PlotCurves::CurveStore& curves,
                   const BlockCommands::ChannelFileHooks& channelFiles,
                   const PlotDocking::ServiceHooks& plotServices,
                   const MainWindowState::ServiceHooks& mainServices, const LanguageTexts& texts,
                   QWidget* owner = nullptr);
    ~EditWindowHost();
    EditWindowHost(const EditWindowHost&) = delete;
    EditWindowHost& operator=(const EditWindowHost&) = delete;

    DeviceEditWindow& Window() { return *m_window; }
    bool IsOpen() const;

    // Opens the window for slot: a first show loads it, an open window is re-targeted with
    // InitGUI. Nothing happens once Shutdown has run.
    void Show(qint16 slot);
    void BringToFront(qint16 slot);
    // Program code closing the window of slot (device removal, project load, new project).
    void Unload(qint16 slot);
    // Program end: closes the window; later Show calls do nothing.
    void Shutdown();

private:
    std::unique_ptr<DeviceEditWindow> m_window;
    bool m_shutdown = false;
};
