// rackpilot/app/rackpilotapp.h — the program's composition root: the main window, the services
// behind it, and every hook the layers below call filled in. main() and the whole-program
// tests build the program through this one class.
#pragma once
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rackpilot/blockcmd/editviews.h"
#include "rackpilot/chanfiles/chanfilehooks.h"
#include "rackpilot/link/installpaths.h"
#include "rackpilot/link/localefacts.h"
#include "rackpilot/plots/plotdocking.h"

class EditDeviceViews;
class EditLiveViews;
class EditWindowHost;
class FormTestRead;
class GroupWindowSet;
class DspWriteWindow;
class LostReplyWatch;
class RackMainWindow;
class ToolBridge;

namespace AutoUpdates {
class LiveViews;
}

namespace Platform {
class FirmwareLoader;
class ScreenGuard;
}

class RackpilotApp {
public:
    // Creates the main window (not shown, not loaded) and fills every hook. One instance at a
    // time: the hooks are program-wide.
    RackpilotApp();
    // Empties every hook before the windows they point at go.
    ~RackpilotApp();
    RackpilotApp(const RackpilotApp&) = delete;
    RackpilotApp& operator=(const RackpilotApp&) = delete;

    RackMainWindow& MainWindow() { return *m_main; }
    // The program's folders: empty until the start-up form fills them in, then read by the
    // windows and file commands at each use.
    InstallPaths::Folders& Folders() { return m_folders; }
    // The locale facts and screen scale: the defaults until the start-up form reads them, then
    // read by the windows at each use.
    LocaleFacts::Facts& Locale() { return m_locale; }
    ToolBridge* Bridge() { return m_bridge.get(); }
    EditWindowHost& EditWindow() { return *m_edit; }
    GroupWindowSet& GroupWindows() { return *m_groups; }
    DspWriteWindow* TestWindow() { return m_testWindow.get(); }  // the engineering window, or none
    FormTestRead* TestReadWindow() { return m_testReadWindow.get(); }  // the read-back one
    // The search dialog's address range, kept between its openings.
    const std::array<qint16, 8>& SearchRange() const { return m_searchRange; }
    // Object name of the mark a tile shows while a group window's member row is pressed.
    static constexpr const char* kTileHighlightName = "ShapeGroupHighlight";

    // The hook tables the program fills and hands to the code that calls them.
    BlockCommands::ChannelFileHooks& ChannelFiles() { return m_channelFiles; }
    PlotDocking::ServiceHooks& PlotServices() { return m_plotServices; }
    BlockCommands::ServiceHooks& BlockServices() { return m_blockServices; }

    // A new firmware loader for each opening of the firmware window. The program's loader
    // reports that flashing is not available; the tests give a scripted one.
    std::function<std::unique_ptr<Platform::FirmwareLoader>()> FirmwareLoaders;

private:
    void WireMainWindow();
    void WireDialogs();
    void WirePrograms();
    void WireProcessing();
    void WireTool();
    void WireEditWindow();
    void WireGroups();
    void ShowEditWindowDocked(qint16 slot);
    void OpenGroupMember(qint16 device, qint16 channel);
    void HighlightGroupMemberTile(qint16 device, bool shown);
    void OnLoaded();

    InstallPaths::Folders m_folders;                       // before the windows that read it
    LocaleFacts::Facts m_locale;                           // likewise
    // Hook tables: before the windows that call them, emptied before those windows go.
    BlockCommands::ChannelFileHooks m_channelFiles;
    PlotDocking::ServiceHooks m_plotServices;
    BlockCommands::ServiceHooks m_blockServices;
    std::unique_ptr<Platform::ScreenGuard> m_screenGuard;  // first: it outlives every window
    std::unique_ptr<RackMainWindow> m_main;
    std::unique_ptr<AutoUpdates::LiveViews> m_liveViews;
    std::unique_ptr<EditWindowHost> m_edit;
    std::unique_ptr<EditLiveViews> m_editLiveViews;  // m_liveViews with the edit window's part
    std::unique_ptr<EditDeviceViews> m_editDeviceViews;
    std::unique_ptr<ToolBridge> m_bridge;
    std::unique_ptr<GroupWindowSet> m_groups;
    std::unique_ptr<DspWriteWindow> m_testWindow;    // the engineering window while it exists
    std::unique_ptr<FormTestRead> m_testReadWindow;  // the read-back window while it exists
    std::unique_ptr<LostReplyWatch> m_lostReplyWatch;  // reads back amplifiers that went silent
    std::array<qint16, 8> m_searchRange;
};

namespace AppHooks {
// Names of the hooks no window fills yet, each with the window that will: the hook-coverage
// test accepts exactly these as empty, and the whole-program tests let them be called.
struct Awaited {
    const char* Hook;
    const char* Owner;
};
const std::vector<Awaited>& AwaitedHooks();
bool IsAwaited(const std::string& name);

// Every hook of every list that is empty right now.
std::vector<std::string> UnsetHooks(RackpilotApp& app);
}  // namespace AppHooks
