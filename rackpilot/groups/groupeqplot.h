// rackpilot/groups/groupeqplot.h — GroupEqPlot: the response plot of one channel group's shared
// PEQ (magnitude or phase of the summed group curve, a Y range kept per group) with a draggable
// handle per group band. It never writes the group: band drags are reported as events.
#pragma once
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "rackpilot/link/groupservices.h"
#include "rackpilot/plots/peqhandledrag.h"

class ResponsePlot;
namespace PlotCurves {
class CurveStore;
}
namespace Grouping {
class GroupViews;
}
struct LanguageTexts;
namespace MainWindowState {
struct DialogHooks;
}

class GroupEqPlot : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBands = 12;

    // state: the group window set's; the plot keeps its range and cursor flag there per group.
    // groups: the records it draws (the main window's); curves: the main window's, whose group
    // curves it draws; views: the group windows a held band is marked on; dialogs: the main
    // window's hooks (the plot-type popup); texts: the language shown (the group window's).
    GroupEqPlot(Grouping::GroupWindowState& state, const Grouping::GroupState& groups,
                const PlotCurves::CurveStore& curves, Grouping::GroupViews& views,
                const MainWindowState::DialogHooks& dialogs, const LanguageTexts& texts,
                QWidget* parent = nullptr);
    ~GroupEqPlot() override;

    // Binds the control to group (once), resets the group's range to -30..+30 dB and draws.
    void Initialize(qint16 group);
    // Texts when they changed, then the redraw of the group curve.
    void RefreshPlot(qint16 group);
    void PlotMenuItemSelected(qint16 index);
    // Cursor flag: the CURSOR button's colour; the handles follow with SetAllPosCursor.
    void SetLabelCursor(qint16 flag);
    void SetPosCursor(qint16 group, qint16 band);
    void SetAllPosCursor(qint16 group);
    void ResetCursorBig();
    void RepositionBandHandles();
    void LabelCursor_Click();

    qint16 GroupIndex() const { return m_group; }
    ResponsePlot* Plot() const { return m_plot.get(); }
    QLabel* BandHandle(int band) const { return m_handle[band]; }
    QLabel* LabelCursor() const { return m_cursor; }
    // Q handles of the band pressed last: 0 right (QHandleRight), 1 left (QHandleLeft).
    QLabel* QHandle(int side) const { return m_qHandle[side]; }
    qint16 QBand() const { return m_qBand; }
    bool Shown(int band) const { return m_shown[band]; }
    // Where band's handle centre sits for a frequency (Hz) and a gain (dB), in Pic pixels.
    QPointF HandleCentre(double frequency, double gain) const;

signals:
    void BandCursorMoved(qint16 band, qint32 frequency, qint16 gainIndex, qint16 flag);  // event 1
    void QCursorMoved(qint16 band, qint16 qIndex, qint16 flag);                          // event 2

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void Layout();
    void MoveBandHandle(int band, double gain, double frequency);
    void SetLabelVisible(int band);
    void SelectBandHandle(int band, bool enlarged);
    void BandPress(int band, QPointF pos);
    void BandMove(int band, QPointF pos);
    void BandRelease(int band);
    void TimerCursor_Timer();
    void PlaceQHandles(int band, double length);
    void HideQHandles();
    double QLineLength() const;
    void QPress(QPointF pos);
    void QMove(int side, QPointF pos);
    void QRelease();
    // The read-out of a band: frequency (Hz), gain (dB) and the Q text of its type and qIndex.
    QString BandReadout(int band, double frequency, double gain, int qIndex) const;

    Grouping::GroupWindowState& m_state;
    const Grouping::GroupState& m_groups;
    const PlotCurves::CurveStore& m_curves;
    Grouping::GroupViews& m_views;
    const MainWindowState::DialogHooks& m_dialogs;
    const LanguageTexts& m_texts;
    qint16 m_group = 0;
    std::unique_ptr<ResponsePlot> m_plot;
    std::array<QLabel*, kBands> m_handle{};
    std::array<bool, kBands> m_shown{};
    std::array<bool, kBands> m_enlarged{};
    QLabel* m_cursor = nullptr;
    qint16 m_cursorFlag = 0;
    QTimer m_timerCursor;
    // Band drag.
    bool m_held = false;
    bool m_moved = false;
    bool m_echoSuppress = false;
    int m_dragType = 0;
    QPointF m_start;
    PeqHandleDrag m_drag;
    std::array<QPointF, kBands> m_placed{};  // each handle's top left before pixel rounding
    float m_lastFreq = 0, m_lastGain = 0;
    // Q handles and their lines (index 0 right, 1 left).
    std::array<QLabel*, 2> m_qHandle{};
    std::array<QWidget*, 2> m_qLine{};
    qint16 m_qBand = 0;
    bool m_qDrag = false;
    double m_qStartX = 0, m_qStartLength = 0;
};
