// The edit window's part of the slot operations' views.
#include "rackpilot/editwin/editdeviceviews.h"

#include "rackpilot/blockcmd/blockcommands.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editwindowhost.h"
#include "rackpilot/link/deviceslots.h"

// Applies the results of slot operations to the one edit window, mostly only while it is open and
// shows the slot concerned; calls for another slot are dropped. Shows tests IsOpen before it
// touches the window, and that order must stay.
bool EditDeviceViews::Shows(qint16 slot) const {
    return m_host.IsOpen() && slot == m_host.Window().Slots.CurrentDevice;
}

void EditDeviceViews::UnloadEditWindow(qint16 slot) {
    if (Shows(slot)) m_host.Unload(slot);
}

void EditDeviceViews::SetEditOnline(qint16 slot, const QString& caption, const QColor&) {
    if (Shows(slot)) m_host.Window().LabelStatusEdit->setText(caption);
}

// The slot is ignored: an open window is enabled or disabled whichever device it shows.
void EditDeviceViews::SetEditWindowEnabled(qint16, bool enabled) {
    if (m_host.IsOpen()) m_host.Window().setEnabled(enabled);
}

// There are three latency labels, so an index outside 0..2 is dropped.
void EditDeviceViews::SetFirLatencyCaption(qint16 slot, qint16 index, const QString& caption) {
    if (Shows(slot) && index >= 0 && index < 3)
        m_host.Window().LabelLatencyFIR[index]->setText(caption);
}

void EditDeviceViews::SetFirTapsCaption(qint16 slot, const QString& caption) {
    if (Shows(slot)) m_host.Window().LabelFirTaps->setText(caption);
}

void EditDeviceViews::SetFirNameCaption(qint16 slot, const QString& caption) {
    if (Shows(slot)) m_host.Window().LabelNameFIR->setText(caption);
}

// The next views come first and unconditionally, so they are updated even with the edit window
// closed.
void EditDeviceViews::ShowStandbyState(qint16 slot) {
    m_next.ShowStandbyState(slot);
    if (Shows(slot)) BlockCommands::ShowStandbyState(&m_host.Window(), slot);
}
