// eqwizard/plotengine/traceselector.cpp — the trace legend.
#include "eqwizard/plotengine/traceselector.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "eqwizard/cursors/markerhandle.h"
#include "eqwizard/plotengine/plotimages.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "platform/color.h"
#include "platform/twips.h"

namespace M = PlotShared;

namespace {
// Paints the trace legend and turns clicks on it into a new draw order or a changed shown flag.
// InitializeTraceSelector copies in the records, positions and front trace. After that a click on
// a name or tick changes the copies, repaints and emits UpdateTraceList, so the owner can follow.
// Record index and position are separate: the index names the trace, the position sets its row,
// and position 0 is the front trace at the top. The layout is kept in twips and converted to
// pixels for painting, and back for the mouse.
constexpr int kMaxRows = 12;
constexpr int kRowLeft = 60, kRowWidth = 1920, kRowHeight = 255;
// See-through, so the curves under the legend stay in view; the texts are drawn solid.
const QColor kBack{0x40, 0x40, 0x40, 0x70};
const QColor kRowBack{0x20, 0x20, 0x20, 0x90};
const QColor kText{0xA0, 0xA0, 0xA0};
double Px(double tw) { return Platform::TwipsToPx(tw); }
double Tw(double px) { return Platform::PxToTwips(px); }
}  // namespace

LegendBinding DesignLegendBinding() { return {&TraceSelector::TraceLongName, true}; }

TraceSelector::TraceSelector(std::function<qint16()> currentKind, const PlotLanguage* lang,
                             QWidget* parent)
    : TraceSelector(DesignLegendBinding(), std::move(currentKind), lang, parent) {}

// The kind callback is not called here but when the legend is filled. lang is kept as a plain
// pointer and handed on at each tool tip, so it must outlive the widget.
TraceSelector::TraceSelector(LegendBinding binding, std::function<qint16()> currentKind,
                             const PlotLanguage* lang, QWidget* parent)
    : QWidget(parent), m_bind(binding), m_kind(std::move(currentKind)), m_lang(lang) {
    Q_ASSERT(m_bind.LongName);
    setCursor(HandPointer());
    ApplySize();
}

// A name that is not listed gives an empty string, which makes the tool tip hide. Without a
// language object the text key itself is returned.
QString TraceSelector::TraceLongName(const QString& name, const PlotLanguage* lang) {
    if (name == "IR") return "IR";
    if (name == "IR-C") return "IR Cut";
    if (name == "IR-C Win") return lang ? lang->GetLangText("StrIRCutWin") : QString("StrIRCutWin");
    if (name == "AEQ") return "AEQ";
    if (name == "IR-C Equalized") return "IR Cut Equalized";
    if (name == "IR-CS Equalized") return "IR Cut Smooth Equalized";
    if (name == "IR-CS") return "IR Cut Smooth";
    if (name == "Target") return "Target";
    if (name == "PostEQ") return "PostEQ";
    if (name == "Target + PostEQ") return "Target + PostEQ";
    return QString();
}

void TraceSelector::InitializeTraceSelector(qint16 idPlot, const std::vector<TraceRecord>& records,
                                            const std::vector<qint16>& positions, qint16 front) {
    m_idPlot = idPlot;
    const std::size_t n = std::min<std::size_t>(records.size(), kMaxRows);
    m_records.assign(records.begin(), records.begin() + qsizetype(n));
    // Rows without a given position stay at 0.
    m_positions.assign(n, 0);
    for (std::size_t i = 0; i < n && i < positions.size(); ++i) m_positions[i] = positions[i];
    // A front index past the rows falls back to 0. A negative one is kept, and RefreshRows then
    // moves nothing.
    m_selected = front < qint16(n) ? front : 0;
    // Kept until the next fill, so row hiding and height stay in step even if the plot changes its
    // kind in between.
    m_kindShown = m_kind ? m_kind() : 0;
    const int last = int(n) - 1;
    const bool rowHidden = m_bind.DesignRows && m_kindShown != 0;
    // Five rows on kind 0 give 4 * 220 + 540 = 1420 twips. Ten rows on kind 1 with one hidden give
    // 8 * 220 + 540 = 2300.
    m_expandedHeight = (rowHidden ? last - 1 : last) * 220 + 540;
    m_expanded = 1;
    RefreshRows(m_selected);
    ApplySize();
}

void TraceSelector::setCheckbox(const std::vector<qint16>& valCheckbox) {
    // Stops at the shorter list: extra flags are ignored and rows without a flag keep theirs.
    for (std::size_t i = 0; i < valCheckbox.size() && i < m_records.size(); ++i)
        m_records[i].Shown = valCheckbox[i];
    update();
}

bool TraceSelector::RowVisible(int i) const {
    if (i < 0 || i >= int(m_records.size())) return false;
    // With the design rows, record 2 appears on kind 0 alone.
    return !(m_bind.DesignRows && m_kindShown != 0 && i == 2);
}

int TraceSelector::RowTopTwips(int i) const {
    // Position 0 starts at 225 and position 3 at 885. The pitch of 220 is less than the row height
    // of 255, which causes the overlap handled in RowAtTwips.
    return i >= 0 && i < int(m_positions.size()) ? 225 + 220 * m_positions[std::size_t(i)] : 0;
}

int TraceSelector::RowAtTwips(double yTwips) const {
    if (!m_expanded) return -1;
    // Rows overlap by 35 twips; the row drawn later (the one below) takes the click.
    int hit = -1, hitTop = -1;
    for (int i = 0; i < int(m_records.size()); ++i) {
        if (!RowVisible(i)) continue;
        const int top = RowTopTwips(i);
        if (yTwips >= top && yTwips < top + kRowHeight && top > hitTop) {
            hit = i;
            hitTop = top;
        }
    }
    return hit;
}

// Moves the selected trace to position 0 by stepwise swaps, so the others keep their order:
// positions {0, 1, 2} with sel 2 become {1, 2, 0}. An index out of range moves nothing but is
// still stored as the selection.
void TraceSelector::RefreshRows(qint16 sel) {
    if (sel >= 0 && sel < qint16(m_positions.size())) {
        while (m_positions[std::size_t(sel)] >= 1) {
            const qint16 p = m_positions[std::size_t(sel)];
            m_positions[std::size_t(sel)] = qint16(p - 1);
            for (std::size_t j = 0; j < m_positions.size(); ++j)
                if (qint16(j) != sel && m_positions[j] == p - 1) m_positions[j] = p;
        }
    }
    m_selected = sel;
    update();
}

void TraceSelector::LabelTrace_Click(qint16 Index) {
    RefreshRows(Index);
    emit UpdateTraceList(m_idPlot, m_selected);
}

void TraceSelector::ImgSingleView_Click(qint16 Index) {
    if (Index < 0 || Index >= qint16(m_records.size())) return;
    TraceRecord& r = m_records[std::size_t(Index)];
    // Any nonzero flag counts as shown and becomes 0; a hidden trace becomes -1.
    r.Shown = r.Shown ? 0 : -1;
    // The selection does not change, so a click on a tick leaves the front trace in front.
    RefreshRows(m_selected);
    emit UpdateTraceList(m_idPlot, m_selected);
}

void TraceSelector::ToggleEditMode() {
    m_expanded = 1 - m_expanded;
    ApplySize();
    update();
}

void TraceSelector::ApplySize() {
    const QSize s(int(Px(WidthTwips())), int(Px(HeightTwips())));
    if (size() != s) resize(s);
}

void TraceSelector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBack);
    p.setPen(kText);
    QFont title("Sans Serif");
    title.setPointSizeF(6.75);
    p.setFont(title);
    p.drawText(QRectF(Px(105), Px(15), Px(990), Px(165)), Qt::AlignLeft | Qt::AlignVCenter,
               "TRACES");
    // Drawn at 1740 with a width of 180, the same zone that mousePressEvent tests. Both have to be
    // moved together.
    p.drawPixmap(int(Px(1740)), 0,
                 BankPicture(PlotPic::Edit, m_expanded ? 0 : 1).scaled(int(Px(180)), int(Px(180))));
    if (!m_expanded) return;
    QFont rowFont("Arial Narrow");
    rowFont.setPointSizeF(8.25);
    p.setFont(rowFont);
    for (int i = 0; i < int(m_records.size()); ++i) {
        if (!RowVisible(i)) continue;
        const QRectF row(Px(kRowLeft), Px(RowTopTwips(i)), Px(kRowWidth), Px(kRowHeight));
        p.fillRect(row, kRowBack);
        const TraceRecord& r = m_records[std::size_t(i)];
        // ColorText holds the colour number as decimal text; text that is no number reads as 0.
        const QColor c = Platform::ColorFromVb(r.ColorText.toUInt());
        const double box = Px(135);
        p.fillRect(QRectF(row.left() + Px(60), row.top() + (row.height() - box) / 2, box, box), c);
        p.setPen(kText);
        p.drawText(QRectF(row.left() + Px(300), row.top(), Px(1350), row.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, r.Name);
        const double tick = Px(195);
        p.drawPixmap(
            QRectF(row.left() + Px(1665), row.top() + (row.height() - tick) / 2, tick, tick),
            BankPicture(PlotPic::Check, r.Shown ? 1 : 0), QRectF(3, 3, 16, 16));
    }
}

void TraceSelector::mousePressEvent(QMouseEvent* e) {
    const double x = Tw(e->position().x()), y = Tw(e->position().y());
    // The strip above the rows takes no row clicks; the first row starts at 225.
    if (y < 210) {
        if (x >= 1740 && x < 1920) ToggleEditMode();
        return;
    }
    const int row = RowAtTwips(y);
    if (row < 0) return;
    const double rx = x - kRowLeft;
    // The tick zone is tested first because the name zone reaches 30 twips into it, up to 1695.
    if (rx >= 1665 && rx < 1665 + 195)
        ImgSingleView_Click(qint16(row));
    else if (rx >= 0 && rx < 1695)
        LabelTrace_Click(qint16(row));
}

void TraceSelector::mouseDoubleClickEvent(QMouseEvent* e) {
    const double x = Tw(e->position().x()), y = Tw(e->position().y());
    if (y < 210 && x >= 105 && x < 1095)
        ToggleEditMode();
    else
        mousePressEvent(e);
}

bool TraceSelector::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        const int row = RowAtTwips(Tw(h->pos().y()));
        // The index can be used unchecked here, as RowAtTwips gives -1 or a row within the
        // records.
        const QString tip =
            row >= 0 ? m_bind.LongName(m_records[std::size_t(row)].Name, m_lang) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(h->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(e);
}
