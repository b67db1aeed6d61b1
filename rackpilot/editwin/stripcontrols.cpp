// Latency strip of the routing page: one cell per output, its number above a framed latency
// value; a click on the value toggles that output's latency link.
#include "rackpilot/editwin/stripcontrols.h"

#include <QLabel>
#include <QMouseEvent>

#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "rackpilot/editwin/designparts.h"

using namespace EditDesign;

namespace {
// Twips: cells side by side at the pitch of the output columns, the first 60 from the left.
constexpr double kFirstLeft = 60;
constexpr double kPitch = 690;
constexpr double kCellWidth = 630;
constexpr double kCaptionHeight = 255;
constexpr double kCellHeight = 285;

const QColor kLinkedFill = Platform::ColorFromVb(0x1CA0FA);
const QColor kFreeFill = Platform::ColorFromVb(0x646464);
const QColor kFreeBorder = Platform::ColorFromVb(0x836352);
const QColor kLinkedText(0, 0, 0);
const QColor kFreeText(230, 230, 230);

double CellLeft(int i) { return kFirstLeft + kPitch * i; }
}  // namespace

LatencyStrip::LatencyStrip(QWidget* parent) : QWidget(parent) {
    for (int i = 0; i < kCells; ++i) {
        LabelInfoOutLatencyFix[i] =
            MakeLabel(this, QString::number(i + 1), CellLeft(i), 0, kCellWidth, kCaptionHeight);
        LabelInfoOutLatencyFix[i]->setAlignment(Qt::AlignCenter);
        ShapeInfoOutLatency[i] = MakeShape(this, CellLeft(i), kCaptionHeight, kCellWidth,
                                           kCellHeight, kFreeFill, kFreeBorder);
        QLabel* value =
            MakeLabel(this, QString(), CellLeft(i), kCaptionHeight, kCellWidth, kCellHeight,
                      kFreeText);
        value->setAlignment(Qt::AlignCenter);
        value->setCursor(UiLayout::PointerCursor(99));
        value->installEventFilter(this);
        value->raise();
        LabelInfoOutLatency[i] = value;
    }
    Initialize(0);
}

// A filter sees the events of a disabled strip too: a locked window takes no click.
bool LatencyStrip::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        dynamic_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && isEnabled())
        for (int i = 0; i < kCells; ++i)
            if (watched == LabelInfoOutLatency[i]) {
                emit Click(qint16(i));
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

void LatencyStrip::Initialize(qint16 layout) {
    m_layout = layout;
    const int shown = layout == 0 ? kCells : 2;
    for (int i = 0; i < kCells; ++i)
        for (QWidget* w : {static_cast<QWidget*>(LabelInfoOutLatencyFix[i]),
                           static_cast<QWidget*>(LabelInfoOutLatency[i]), ShapeInfoOutLatency[i]})
            w->setVisible(i < shown);
    resize(UiLayout::Px(CellLeft(shown - 1) + kCellWidth),
           UiLayout::Px(kCaptionHeight + kCellHeight));
}

void LatencyStrip::SetLatency(qint16 index, const QString& text, qint16 linked) {
    if (index < 0 || index >= kCells) return;
    LabelInfoOutLatency[index]->setText(text);
    m_linked[index] = linked;
    const bool lit = linked == 1;
    SetShapeColors(ShapeInfoOutLatency[index], lit ? kLinkedFill : kFreeFill,
                   lit ? kLinkedFill : kFreeBorder);
    SetTextColor(LabelInfoOutLatency[index], lit ? kLinkedText : kFreeText);
}
