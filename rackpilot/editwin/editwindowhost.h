// rackpilot/editwin/editwindowhost.h — owner of the one edit window: opens it for a device or
// re-targets the open one, closes it for device removal and at program end, and never brings
// it back while the program ends or while the window is closing.
#pragma once
#include <QtGlobal>
#include <functional>
#include <memory>

class DeviceEditWindow;
class QWidget;

class EditWindowHost {
public:
    // Takes window (not yet loaded); owner: the window it opens over (it centres itself across
    // it); none = the screen.
    explicit EditWindowHost(std::unique_ptr<DeviceEditWindow> window, QWidget* owner = nullptr);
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
