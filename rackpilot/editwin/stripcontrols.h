// rackpilot/editwin/stripcontrols.h — the channel-strip controls of the routing page: link
// selectors (LinkSelector), mixing cells (RoutingCell), the noise generator (SignalGeneratorPanel),
// each in a file of its own, and the latency strip (LatencyStrip).
#pragma once
#include <QString>
#include <QWidget>
#include <array>

#include "common/widgets/routingcell.h"
#include "rackpilot/editwin/linkselector.h"
#include "rackpilot/editwin/signalgeneratorpanel.h"

class QLabel;

class LatencyStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCells = 4;
    explicit LatencyStrip(QWidget* parent = nullptr);
    // Layout 0: four output cells side by side; any other value: the first two. The control
    // takes the size of the cells it shows.
    void Initialize(qint16 layout);
    // Shows text in the cell of output index (0..3); linked 1 lights the cell's frame.
    void SetLatency(qint16 index, const QString& text, qint16 linked);
    qint16 Layout() const { return m_layout; }
    qint16 Linked(int index) const { return m_linked[index]; }

    // Per output: its number above the cell, the latency inside the cell's frame.
    std::array<QLabel*, kCells> LabelInfoOutLatencyFix{};
    std::array<QLabel*, kCells> LabelInfoOutLatency{};
    std::array<QWidget*, kCells> ShapeInfoOutLatency{};

signals:
    void Click(qint16 index);  // event 1: the latency of output index was clicked

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint16 m_layout = 0;
    std::array<qint16, kCells> m_linked{};
};
