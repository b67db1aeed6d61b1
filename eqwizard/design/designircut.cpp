// eqwizard/design/designircut.cpp — IrCutPanel: Tukey window curve, typed and dragged edges, taper
// stepper and box, automatic switch; one SetIrCut per accepted change.
#include "eqwizard/design/designircut.h"

#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "eqwizard/design/designcontext.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/results/aeqresults.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace {
// Keeps the impulse-response cut window the same in the parameter set, the boxes, the plot trace
// and the engine. Edges are stored in seconds but typed and shown in milliseconds; the manual pair
// depends on the AEQ mode, while the taper and the automatic flag are shared. Typed and dragged
// edges meet in ApplyManualIrCutWindow and taper changes in SetIrCutTaper; both leave automatic
// mode and send the parameters to the engine. RefreshIrCutWindow updates the display and the view
// state without telling the engine. Build has to run first, because the handlers use the boxes
// without a null test.
constexpr double kSample = 0.0000208333333333333;  // 1/48000 s

// A single-precision number as its text in ms (up to 7 significant digits).
QString SingleText(float v, QChar sep) {
    QString t = QString::number(double(v), 'g', 7);
    // The 'g' format turns to an exponent below 0.0001, so 0.00005 would read 5e-05; such values
    // are written by NumberToText instead.
    if (t.contains(QLatin1Char('e'))) t = Platform::NumberToText(double(v), sep);
    return t.replace(QLatin1Char('.'), sep);
}
}  // namespace

void IrCutPanel::Build(QWidget* page) {
    for (int i = 0; i < 2; ++i) {
        // A reference to the array slot, so assigning box fills the member itself.
        QLineEdit*& box = TextIrCutWin[std::size_t(i)];
        box = c.Host.TextIrCutWin[std::size_t(i)];
        if (!box) box = NewBox(page, QStringLiteral("TextIrCutWin%1").arg(i));
    }
    LabelIrCutWin = c.Host.LabelIrCutWin ? c.Host.LabelIrCutWin : new QLabel(page);
    TextTaper = c.Host.TextTaper ? c.Host.TextTaper : NewBox(page, QStringLiteral("TextTaper"));
}

// Returns a reference, so the same call reads and stores the edge. Mode 1 has its own pair; any
// other mode value uses the first pair.
double& IrCutPanel::CutStart() { return c.P.AeqMode == 1 ? c.P.IrCut->Start1 : c.P.IrCut->Start0; }
double& IrCutPanel::CutStop() { return c.P.AeqMode == 1 ? c.P.IrCut->Stop1 : c.P.IrCut->Stop0; }

void IrCutPanel::DrawWindowCurve(float xstart, float xstop) {
    if (!AeqResults::BuildCutWindow(c.Views, xstart, xstop, c.P.IrCut->Taper, AutoCut.PeakIndex))
        return;
    c.ForPlots([this](DesignPlot* p) { p->AddCurve(2, 0, qint32(c.Views.TraceColors[2])); });
}

void IrCutPanel::ShowWindowTexts(double start, double stop) {
    TextIrCutWin[0]->setText(SingleText(float(start) * 1000.0f, c.Sep()));
    TextIrCutWin[1]->setText(SingleText(float(stop) * 1000.0f, c.Sep()));
    LabelIrCutWin->setText(SingleText(float((stop - start) * 1000), c.Sep()));
}

// Takes edges in seconds that the caller has already limited. The box texts written here are what
// UpdateIrCutWindow later compares a drag with, so both must be formatted by SingleText.
void IrCutPanel::ApplyManualIrCutWindow(float xstart, float xstop) {
    DrawWindowCurve(xstart, xstop);
    TextIrCutWin[0]->setText(SingleText(xstart * 1000.0f, c.Sep()));
    TextIrCutWin[1]->setText(SingleText(xstop * 1000.0f, c.Sep()));
    c.P.IrCut->AutoWindow = false;
    // The box is rewritten by every taper change and refresh; a box left unreadable keeps the
    // taper.
    if (const auto t = c.Value(TextTaper->text()))
        c.P.IrCut->Taper = qint32(Platform::RoundHalfEven(*t));
    if (c.Host.LabelAutoIrCutWin) c.Host.LabelAutoIrCutWin->eStatus(0, c.T("StrENABLE"));
    CutStart() = double(xstart);
    CutStop() = double(xstop);
    // Sent once the flag, taper and both edges are stored, because the engine is given the whole
    // parameter object.
    c.gAeq.SetIrCut(*c.P.IrCut);
    // The length is worked out in double and shown in single precision: -5 to 75 ms is "80", not
    // the "80.00001" of a difference taken in single precision.
    LabelIrCutWin->setText(SingleText(float((double(xstop) - double(xstart)) * 1000), c.Sep()));
}

void IrCutPanel::TextIrCutWin_Enter(int Index) {
    if (Index < 0 || Index > 1) return;
    QLineEdit* box = TextIrCutWin[std::size_t(Index)];
    const auto v0 = c.Value(box->text());
    if (!v0) {
        c.WrongValue(c.T("StrIRCutWin"));
        box->setText(
            c.Num(Platform::RoundHalfEven((Index == 0 ? CutStart() : CutStop()) * 1000, 3)));
        return;
    }
    double v = Platform::RoundHalfEven(*v0, 3);
    const double first = c.Views.IrFirstTime, last = c.Views.IrLastTime;
    // The stop edge lies between 2 ms and the end of the response, or 500 ms when the response
    // runs past 0.5 s. With a last time of 0.3 s, an entry of 450 becomes 300.
    if (Index == 1) {
        if (v < 2) v = 2;
        if (last > 0.5) {
            if (v > 500) v = 500;
        } else if (v > last * 1000) {
            v = Platform::RoundHalfEven(last * 1000, 3);
        }
    } else {
        // The mirror case for the start edge: at most -2 ms, and no earlier than the response's
        // first time or -100 ms. With a first time of -0.05 s, -80 becomes -50.
        if (v > -2) v = -2;
        if (first < -0.1) {
            if (v < -100) v = -100;
        } else if (v < first * 1000) {
            v = Platform::RoundHalfEven(first * 1000, 3);
        }
    }
    box->setText(c.Num(v));
    // Compared with the rounded entry, so rounding alone raises no message: 12.34567 becomes
    // 12.346 silently.
    if (v != Platform::RoundHalfEven(*v0, 3)) c.LimitedValue(c.T("StrIRCutWin"), box->text());
    // The other edge is taken from its box, not from the stored pair, so in automatic mode the
    // edge shown there becomes part of the manual window.
    const auto other = c.Value(TextIrCutWin[std::size_t(1 - Index)]->text());
    if (!other) {
        c.WrongValue(c.T("StrIRCutWin"));
        box->setText(
            c.Num(Platform::RoundHalfEven((Index == 0 ? CutStart() : CutStop()) * 1000, 3)));
        return;
    }
    const double start = (Index == 0 ? v : *other) * 0.001;
    const double stop = (Index == 1 ? v : *other) * 0.001;
    CutStart() = start;
    CutStop() = stop;
    ApplyManualIrCutWindow(float(start), float(stop));
}

void IrCutPanel::UpdateIrCutWindow(qint16, float xstart, float xstop) {
    if (xstart > -0.002f) xstart = -0.002f;
    if (xstop < 0.002f) xstop = 0.002f;
    IrWindowDragged = true;
    // A drag too small to change either text is dropped here, which spares a redraw and an engine
    // call.
    if (SingleText(xstart * 1000.0f, c.Sep()) != TextIrCutWin[0]->text() ||
        SingleText(xstop * 1000.0f, c.Sep()) != TextIrCutWin[1]->text())
        ApplyManualIrCutWindow(xstart, xstop);
}

void IrCutPanel::LabelAutoIrCutWin_Click() {
    // Flipped first, since the refresh picks its window by this flag. The stored manual edges are
    // not touched, so switching back brings them up again.
    c.P.IrCut->AutoWindow = !c.P.IrCut->AutoWindow;
    RefreshIrCutWindow();
    c.gAeq.SetIrCut(*c.P.IrCut);
}

void IrCutPanel::ShowIrCutWindow(bool automatic) {
    const double start =
        automatic ? (c.P.AeqMode == 0 ? AutoCut.MagnStart : AutoCut.MagnPhaseStart) : CutStart();
    const double stop =
        automatic ? (c.P.AeqMode == 0 ? AutoCut.MagnStop : AutoCut.MagnPhaseStop) : CutStop();
    const double taper = automatic ? AutoCut.TaperPercent : c.P.IrCut->Taper;
    TextTaper->setText(c.Num(taper));
    // The stepper counts in fives: the default automatic taper of 25 gives position 5.
    c.SetStepper(c.Host.UpDownTaper, qint16(Platform::Int(Platform::RoundHalfEven(taper) / 5)));
    DrawWindowCurve(float(start), float(stop));
    ShowWindowTexts(start, stop);
}

void IrCutPanel::RefreshIrCutWindow() {
    if (c.Host.LabelAutoIrCutWin)
        c.Host.LabelAutoIrCutWin->eStatus(c.P.IrCut->AutoWindow ? 1 : 0, c.T("StrENABLE"));
    if (c.P.IrCut->AutoWindow) {
        c.Views.IrCutStart = c.P.AeqMode == 0 ? AutoCut.MagnStart : AutoCut.MagnPhaseStart;
        c.Views.IrCutStop = c.P.AeqMode == 0 ? AutoCut.MagnStop : AutoCut.MagnPhaseStop;
    } else {
        c.Views.IrCutStart = CutStart();
        c.Views.IrCutStop = CutStop();
    }
    // Turns the peak's sample index into seconds: index 480 gives 0.01.
    c.Views.IrRefTime = AutoCut.PeakIndex * kSample;
    ShowIrCutWindow(c.P.IrCut->AutoWindow);
}

void IrCutPanel::UpDownTaper_UpDownClick(qint16, qint16 UpDownValue) {
    if (c.SuppressEvents) return;
    SetIrCutTaper(qint16(UpDownValue * 5));
}

void IrCutPanel::TextTaper_Enter() {
    bool ok = false;
    const QString text = TextTaper->text().trimmed();
    const int n = text.toInt(&ok);
    // Numbers outside the 16-bit range are refused like unreadable text and the stored taper comes
    // back, while 150 is accepted and limited to 100.
    if (!ok || n < -32768 || n > 32767) {
        c.WrongValue(c.T("StrLabelIRWin_3"));
        TextTaper->setText(QString::number(c.P.IrCut->Taper));
        return;
    }
    int v = n;
    if (v > 100) v = 100;
    if (v < 0) v = 0;
    TextTaper->setText(QString::number(v));
    if (v != n) c.LimitedValue(c.T("StrLabelIRWin_3"), TextTaper->text());
    // Integer division drops to the multiple of five below: 47 gives 45 and stepper position 9,
    // and SetIrCutTaper then rewrites the box as 45.
    const int m = v / 5 * 5;
    c.SetStepper(c.Host.UpDownTaper, qint16(m / 5));
    SetIrCutTaper(qint16(m));
}

void IrCutPanel::SetIrCutTaper(qint16 taper) {
    if (c.P.IrCut->AutoWindow) {
        // The window shown becomes the manual window of the mode.
        const auto a = c.Value(TextIrCutWin[0]->text()), b = c.Value(TextIrCutWin[1]->text());
        // If either text can't be read, the stored manual edges stay as they are, and the length
        // below is taken from them.
        if (a && b) {
            CutStart() = *a * 0.001;
            CutStop() = *b * 0.001;
        }
        LabelIrCutWin->setText(SingleText(float((CutStop() - CutStart()) * 1000), c.Sep()));
        c.P.IrCut->AutoWindow = false;
    }
    c.P.IrCut->Taper = taper;
    if (c.Host.LabelAutoIrCutWin)
        c.Host.LabelAutoIrCutWin->eStatus(c.P.IrCut->AutoWindow ? 1 : 0, c.T("StrENABLE"));
    TextTaper->setText(QString::number(c.P.IrCut->Taper));
    c.gAeq.SetIrCut(*c.P.IrCut);
}

}  // namespace eqwizard
