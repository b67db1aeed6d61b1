// Opening, re-targeting and closing the one edit window.
#include "rackpilot/editwin/editwindowhost.h"

#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/mainwin/mainstate.h"

// Answers each request from two states: whether the window is loaded, and m_shutdown. That flag is
// never cleared, so after Shutdown neither Show nor BringToFront reaches the window. The
// destructor runs Shutdown as well, which closes a window that is still loaded before its owning
// pointer is released.
EditWindowHost::EditWindowHost(std::unique_ptr<DeviceEditWindow> window, QWidget* owner)
    : m_window(std::move(window)) {
    m_window->Owner = owner;
}

EditWindowHost::~EditWindowHost() { Shutdown(); }

bool EditWindowHost::IsOpen() const { return m_window->Loaded(); }

void EditWindowHost::Show(qint16 slot) {
    if (m_shutdown || !DeviceTables::IsValidSlot(slot)) return;
    if (m_window->Loaded()) {
        qint16 device = slot;
        m_window->InitGUI(device);
    } else {
        m_window->Form_Load(slot);
    }
    m_window->show();
    m_window->raise();
}

void EditWindowHost::BringToFront(qint16 slot) {
    if (m_shutdown || !m_window->Loaded() || slot != m_window->Slots.CurrentDevice) return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void EditWindowHost::Unload(qint16 slot) {
    if (!m_window->Loaded()) return;
    m_window->Form_QueryUnload(slot);
}

void EditWindowHost::Shutdown() {
    // Set before the close, so a Show that arrives while the window is closing is already refused.
    m_shutdown = true;
    if (m_window->Loaded()) m_window->Form_QueryUnload();
}
