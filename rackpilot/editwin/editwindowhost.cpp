// Opening, re-targeting and closing the one edit window.
#include "rackpilot/editwin/editwindowhost.h"

#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/mainwin/mainstate.h"

EditWindowHost::EditWindowHost(SharedWindowState& shared, DeviceSlots::SlotState& slotState,
                               const InstallPaths::Folders& folders,
                               const LocaleFacts::Facts& locale, ToolSession& tool,
                               PlotCurves::CurveStore& curves,
                               const BlockCommands::ChannelFileHooks& channelFiles,
                               const PlotDocking::ServiceHooks& plotServices,
                               const MainWindowState::ServiceHooks& mainServices,
                               const LanguageTexts& texts, QWidget* owner)
    : m_window(std::make_unique<DeviceEditWindow>(shared, slotState, folders, locale, tool, curves,
                                                  channelFiles, plotServices, mainServices,
                                                  texts)) {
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
    m_shutdown = true;
    if (m_window->Loaded()) m_window->Form_QueryUnload();
}
