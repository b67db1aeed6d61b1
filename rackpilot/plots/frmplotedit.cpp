// The response plot window's frame: creation, device, cover and close protocol.
#include "rackpilot/plots/frmplotedit.h"

#include <QCloseEvent>

#include "rackpilot/plots/modexpandewin.h"

FrmPlotEdit::FrmPlotEdit(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("FrmPlotEdit");
    resize(600, 360);
}

void FrmPlotEdit::PlotInitialize(qint16 device) { m_device = device; }

void FrmPlotEdit::ResetCursorBig() {}

void FrmPlotEdit::SetAllPosCursor(qint16 device, qint16) { m_device = device; }

void FrmPlotEdit::PrintExtIR(qint16, qint16) {}

// Only records the state for Covered() and PlotDevice(); nothing is repainted here.
void FrmPlotEdit::HidePlot(qint16 device, bool covered) {
    m_device = device;
    m_covered = covered;
}

void FrmPlotEdit::closeEvent(QCloseEvent* e) {
    // Only the value -1 lets the window really close. Otherwise the event is refused and the
    // window merely hidden, so the object keeps its device and cover state.
    if (ModExpandeWin::PlotUnloadForced == -1) {
        e->accept();
        return;
    }
    e->ignore();
    hide();
}
