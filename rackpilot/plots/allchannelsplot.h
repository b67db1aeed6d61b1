// rackpilot/plots/allchannelsplot.h — AllChannelsPlot: the all-channel plot (20 Hz..20 kHz) of the
// channels flagged in the window's ViewCurves, each in its colour; Y zoom, shift and reset, the
// plot-type popup (owner 14) and a level read-out in the magnitude view. No handles.
#pragma once
#include <QWidget>

#include "rackpilot/dspmath/viewcurves.h"
#include "rackpilot/plots/responseplot.h"

struct LanguageTexts;
namespace MainWindowState {
struct DialogHooks;
}

class AllChannelsPlot : public QWidget {
    Q_OBJECT
public:
    // Draws the flagged channels of curves, in the language of texts; its plot-type selector
    // opens the shared popup of dialogs (the main window's). The caller keeps all three alive.
    AllChannelsPlot(const PlotCurves::ViewCurves& curves,
                    const MainWindowState::DialogHooks& dialogs, const LanguageTexts& texts,
                    QWidget* parent = nullptr);  // UserControl_Initialize

    void Initialize(qint16 device);
    void RefreshPlot(qint16 device);
    void PlotMenuItemSelected(qint16 index);
    void InitializePlotGrid();

    // The view control's tables: 20 Hz axis, 28 grid lines, 8 labels, 16 colours.
    static PlotEngine::Tables ViewTables();
    ResponsePlot* Plot() const { return m_plot; }
    qint16 Device() const { return m_device; }

protected:
    void resizeEvent(QResizeEvent*) override;  // UserControl_Resize

private:
    void LayoutPlot();
    std::vector<ResponsePlot::TraceSource> Traces() const;

    const PlotCurves::ViewCurves& m_curves;
    float m_yMin = -30, m_yMax = 30;  // the plot's dB range, -30..+30 at each Initialize
    ResponsePlot* m_plot = nullptr;
    qint16 m_device = 0;
};
