// eqwizard/plotengine/designhandlehost.cpp — what the design plot's handles read of their plot;
// placing a drag line held inside its picture.
#include "eqwizard/plotengine/designhandlehost.h"

#include <cmath>

#include "eqwizard/cursors/verticaldragline.h"
#include "eqwizard/plotengine/plotcontrol.h"
#include "eqwizard/plotengine/plotlanguage.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/plotengine/plotwidgets.h"
#include "platform/vbnum.h"

DesignHandleHost::DesignHandleHost(const PlotControl& plot, PlotParts parts)
    : m_plot(plot), m_parts(std::move(parts)) {}

PlotPictureBox* DesignHandleHost::HandlePicture() const { return m_plot.Pic(); }
qint16 DesignHandleHost::HandleKind() const { return m_plot.PlotTypeIndex(); }
qint16 DesignHandleHost::HandleScale(qint16 kind) const { return m_plot.LinLog(kind); }
PlotCore::RangeRecord& DesignHandleHost::HandleRange(qint16 kind) const {
    return PlotShared::DesignRange(m_parts.Views, m_plot.PlotIndex(), kind);
}
double DesignHandleHost::HandleTimeShift() const { return m_plot.TimeShift(); }
QChar DesignHandleHost::HandleDecimal() const { return m_parts.Lang.Decimal; }

void DesignHandleHost::ShowReadoutBox() { m_plot.LabelShowAxis()->show(); }
void DesignHandleHost::HideReadout() { m_plot.LabelShowAxis()->hide(); }

double DesignHandleHost::FreqToPixelX(double f) {
    PlotCore::PlotTransform& t = m_parts.Transform;
    const qint16 ll = m_plot.LinLog(m_plot.PlotTypeIndex());
    if (ll != 0 && ll != 1) return 0;
    t.PxPerUnitX = t.PicWidth * (ll == 0 ? t.XLogSpanInv : t.XLinSpanInv);
    return Platform::RoundHalfEven(t.FreqToX(f, ll, t.PicWidth));
}

double DesignHandleHost::PixelXToFreq(double x) const {
    const PlotCore::PlotTransform& t = m_parts.Transform;
    return t.XToFreq(x, m_plot.LinLog(m_plot.PlotTypeIndex()), t.PicWidth);
}

void DesignHandleHost::RaiseLegend() {
    m_plot.Legend()->raise();
    for (QWidget* w : m_aboveLegend) w->raise();
}

bool DesignHandleHost::MagnTraceShown(int t) const {
    const auto& tab = m_plot.Traces().Kind(PlotCore::kMagn).Table;
    return std::size_t(t) < tab.size() && tab[std::size_t(t)].Shown != 0;
}

int PlaceLineHeld(VerticalDragLine* l, int picWidth, double left, double lineX, int top) {
    // A line on the axis near one of its ends would leave part of its grab arrow outside the
    // picture: the control is held inside. A line off the axis stays where it is, out of sight.
    const int at = int(std::lround(left));
    const int room = picWidth - l->width();
    const bool onAxis = lineX >= -0.5 && lineX <= picWidth + 0.5;
    const int shown = onAxis && room >= 0 ? qBound(0, at, room) : at;
    PlotCore::MoveTo(l, QPointF(shown, top));
    l->SetLineX(int(std::lround(lineX)) - shown);
    return at - shown;
}
