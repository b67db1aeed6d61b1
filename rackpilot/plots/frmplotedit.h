// rackpilot/plots/frmplotedit.h — FrmPlotEdit: the response plot window of the edit window. This
// is the window's frame only: it is created, initialised for a device, titled and closed as the
// edit window asks; it draws no curves and has no handles yet.
#pragma once
#include <QWidget>

class FrmPlotEdit : public QWidget {
    Q_OBJECT
public:
    explicit FrmPlotEdit(QWidget* parent = nullptr);

    void PlotInitialize(qint16 device);
    void ResetCursorBig();  // no handle is enlarged in this frame
    void SetAllPosCursor(qint16 device, qint16 channel);
    void PrintExtIR(qint16 device, qint16 channel);
    // Covers the plot (covered true) for a user without the EQ and crossover rights.
    void HidePlot(qint16 device, bool covered);
    bool Covered() const { return m_covered; }
    qint16 PlotDevice() const { return m_device; }

protected:
    // A user's close docks the window back (hides it) unless the edit window forces the unload.
    void closeEvent(QCloseEvent* e) override;

private:
    qint16 m_device = 0;
    bool m_covered = false;
};
