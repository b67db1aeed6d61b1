// rackpilot/editwin/stripcontrols.h — the channel-strip controls of the routing page: link
// selectors (UCLink), mixing cells (UCRout), the noise generator (UCNoiseGen), each in a file of
// its own, and the latency strip (UCLatencyLink).
#pragma once
#include "rackpilot/editwin/uclink.h"
#include "rackpilot/editwin/ucnoisegen.h"
#include "rackpilot/editwin/ucrout.h"
#include <QString>
#include <QWidget>
#include <array>

class QLabel;

class UCLatencyLink : public QWidget {
    Q_OBJECT
public:
    explicit UCLatencyLink(QWidget* parent = nullptr);
    void Inizialize(qint16 layout);  // 0 four outputs, 1 two outputs
    void SetLatency(qint16 index, const QString& text, qint16 linked);
    qint16 Layout() const { return m_layout; }
    QString Text(int index) const;
    qint16 Linked(int index) const { return m_linked[index]; }
    QLabel* ValueLabel(int index) const { return m_labels[index]; }

signals:
    void Click(qint16 index);  // event 1: the value label of output index was clicked

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint16 m_layout = 0;
    std::array<QLabel*, 4> m_labels{};
    std::array<qint16, 4> m_linked{};
};
