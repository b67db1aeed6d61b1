// Latency strip of the routing page.
#include "rackpilot/editwin/stripcontrols.h"

#include <QLabel>
#include <QMouseEvent>

#include "rackpilot/editwin/designparts.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/modlanguagestrings.h"
#include "rackpilot/widgets/uilayout.h"

using namespace EditDesign;

namespace {
const QColor kLinked(250, 160, 28);
const QColor kFree(192, 192, 192);
}  // namespace

UCLatencyLink::UCLatencyLink(QWidget* parent) : QWidget(parent) {
    UiLayout::Place(this, 0, 0, 4800, 255);
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = MakeLabel(this, "", 1200 * i, 0, 1185, 255);
        m_labels[i]->installEventFilter(this);
    }
}

bool UCLatencyLink::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        dynamic_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (int i = 0; i < 4; ++i)
            if (watched == m_labels[i]) {
                emit Click(qint16(i));
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

void UCLatencyLink::Inizialize(qint16 layout) {
    m_layout = layout;
    for (int i = 2; i < 4; ++i) m_labels[i]->setVisible(layout == 0);
}

void UCLatencyLink::SetLatency(qint16 index, const QString& text, qint16 linked) {
    if (index < 0 || index > 3) return;
    m_labels[index]->setText(text);
    m_linked[index] = linked;
    SetTextColor(m_labels[index], linked == 1 ? kLinked : kFree);
}

QString UCLatencyLink::Text(int index) const { return m_labels[index]->text(); }
