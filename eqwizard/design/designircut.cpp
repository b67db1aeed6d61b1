// eqwizard/design/designircut.cpp — the IR window panel: Tukey window curve, typed and dragged
// edges, taper stepper and box, automatic switch; one SetIrCut per accepted change.
#include <QLineEdit>
#include <cmath>

#include "eqwizard/design/designsides.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/results/aeqresults.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "eqwizard/engine/aeqengine.h"
#include "platform/vbnum.h"

namespace eqwizard {

namespace {
constexpr double kSample = 0.0000208333333333333;  // 1/48000 s

// A single-precision number as its text in ms (up to 7 significant digits).
QString SingleText(float v, QChar sep) {
    QString t = QString::number(double(v), 'g', 7);
    if (t.contains(QLatin1Char('e'))) t = Platform::NumberToText(double(v), sep);
    return t.replace(QLatin1Char('.'), sep);
}
}  // namespace

double& DesignPage::CutStart() { return P.AeqMode == 1 ? P.IrCut->Start1 : P.IrCut->Start0; }
double& DesignPage::CutStop() { return P.AeqMode == 1 ? P.IrCut->Stop1 : P.IrCut->Stop0; }

void DesignPage::DrawWindowCurve(float xstart, float xstop) {
    if (!AeqResults::BuildCutWindow(xstart, xstop, P.IrCut->Taper, IrCentreIndex)) return;
    ForPlots([](DesignPlot* p) { p->AddCurve(2, 0, qint32(PlotShared::TraceColors[2])); });
}

void DesignPage::ShowWindowTexts(double start, double stop) {
    TextIrCutWin[0]->setText(SingleText(float(start) * 1000.0f, Sep()));
    TextIrCutWin[1]->setText(SingleText(float(stop) * 1000.0f, Sep()));
    LabelIrCutWin->setText(SingleText(float((stop - start) * 1000), Sep()));
}

void DesignPage::ApplyManualIrCutWindow(float xstart, float xstop) {
    DrawWindowCurve(xstart, xstop);
    TextIrCutWin[0]->setText(SingleText(xstart * 1000.0f, Sep()));
    TextIrCutWin[1]->setText(SingleText(xstop * 1000.0f, Sep()));
    P.IrCut->AutoWindow = false;
    // The box is rewritten by every taper change and refresh; a box left unreadable keeps the taper.
    if (const auto t = Value(TextTaper->text())) P.IrCut->Taper = qint32(Platform::RoundHalfEven(*t));
    if (Host.LabelAutoIrCutWin) Host.LabelAutoIrCutWin->eStatus(0, T("StrENABLE"));
    CutStart() = double(xstart);
    CutStop() = double(xstop);
    gAeq.SetIrCut(*P.IrCut);
    // The length is worked out in double and shown in single precision: -5 to 75 ms is "80", not
    // the "80.00001" of a difference taken in single precision.
    LabelIrCutWin->setText(SingleText(float((double(xstop) - double(xstart)) * 1000), Sep()));
}

void DesignPage::TextIrCutWin_Enter(int Index) {
    if (Index < 0 || Index > 1) return;
    QLineEdit* box = TextIrCutWin[std::size_t(Index)];
    const auto v0 = Value(box->text());
    if (!v0) {
        WrongValue(T("StrIRCutWin"));
        box->setText(Num(Platform::RoundHalfEven((Index == 0 ? CutStart() : CutStop()) * 1000, 3)));
        return;
    }
    double v = Platform::RoundHalfEven(*v0, 3);
    const double first = PlotShared::IrFirstTime, last = PlotShared::IrLastTime;
    if (Index == 1) {
        if (v < 2) v = 2;
        if (last > 0.5) {
            if (v > 500) v = 500;
        } else if (v > last * 1000) {
            v = Platform::RoundHalfEven(last * 1000, 3);
        }
    } else {
        if (v > -2) v = -2;
        if (first < -0.1) {
            if (v < -100) v = -100;
        } else if (v < first * 1000) {
            v = Platform::RoundHalfEven(first * 1000, 3);
        }
    }
    box->setText(Num(v));
    if (v != Platform::RoundHalfEven(*v0, 3)) LimitedValue(T("StrIRCutWin"), box->text());
    const auto other = Value(TextIrCutWin[std::size_t(1 - Index)]->text());
    if (!other) {
        WrongValue(T("StrIRCutWin"));
        box->setText(Num(Platform::RoundHalfEven((Index == 0 ? CutStart() : CutStop()) * 1000, 3)));
        return;
    }
    const double start = (Index == 0 ? v : *other) * 0.001;
    const double stop = (Index == 1 ? v : *other) * 0.001;
    CutStart() = start;
    CutStop() = stop;
    ApplyManualIrCutWindow(float(start), float(stop));
}

void DesignPage::UpdateIrCutWindow(qint16, float xstart, float xstop) {
    if (xstart > -0.002f) xstart = -0.002f;
    if (xstop < 0.002f) xstop = 0.002f;
    IrWindowDragged = true;
    if (SingleText(xstart * 1000.0f, Sep()) != TextIrCutWin[0]->text() ||
        SingleText(xstop * 1000.0f, Sep()) != TextIrCutWin[1]->text())
        ApplyManualIrCutWindow(xstart, xstop);
}

void DesignPage::LabelAutoIrCutWin_Click() {
    P.IrCut->AutoWindow = !P.IrCut->AutoWindow;
    RefreshIrCutWindow();
    gAeq.SetIrCut(*P.IrCut);
}

void DesignPage::ShowIrCutWindow(bool automatic) {
    const double start = automatic ? (P.AeqMode == 0 ? AutoCutStart0 : AutoCutStart1) : CutStart();
    const double stop = automatic ? (P.AeqMode == 0 ? AutoCutStop0 : AutoCutStop1) : CutStop();
    const double taper = automatic ? AutoCutTaper : P.IrCut->Taper;
    TextTaper->setText(Num(taper));
    SetStepper(Host.UpDownTaper, qint16(Platform::Int(Platform::RoundHalfEven(taper) / 5)));
    DrawWindowCurve(float(start), float(stop));
    ShowWindowTexts(start, stop);
}

void DesignPage::RefreshIrCutWindow() {
    if (Host.LabelAutoIrCutWin)
        Host.LabelAutoIrCutWin->eStatus(P.IrCut->AutoWindow ? 1 : 0, T("StrENABLE"));
    if (P.IrCut->AutoWindow) {
        PlotShared::IrCutStart = P.AeqMode == 0 ? AutoCutStart0 : AutoCutStart1;
        PlotShared::IrCutStop = P.AeqMode == 0 ? AutoCutStop0 : AutoCutStop1;
    } else {
        PlotShared::IrCutStart = CutStart();
        PlotShared::IrCutStop = CutStop();
    }
    PlotShared::IrRefTime = IrCentreIndex * kSample;
    ShowIrCutWindow(P.IrCut->AutoWindow);
}

void DesignPage::UpDownTaper_UpDownClick(qint16, qint16 UpDownValue) {
    if (SuppressEvents) return;
    SetIrCutTaper(qint16(UpDownValue * 5));
}

void DesignPage::TextTaper_Enter() {
    bool ok = false;
    const QString text = TextTaper->text().trimmed();
    const int n = text.toInt(&ok);
    if (!ok || n < -32768 || n > 32767) {
        WrongValue(T("StrLabelIRWin_3"));
        TextTaper->setText(QString::number(P.IrCut->Taper));
        return;
    }
    int v = n;
    if (v > 100) v = 100;
    if (v < 0) v = 0;
    TextTaper->setText(QString::number(v));
    if (v != n) LimitedValue(T("StrLabelIRWin_3"), TextTaper->text());
    const int m = v / 5 * 5;
    SetStepper(Host.UpDownTaper, qint16(m / 5));
    SetIrCutTaper(qint16(m));
}

void DesignPage::SetIrCutTaper(qint16 taper) {
    if (P.IrCut->AutoWindow) {
        // The window shown becomes the manual window of the mode.
        const auto a = Value(TextIrCutWin[0]->text()), b = Value(TextIrCutWin[1]->text());
        if (a && b) {
            CutStart() = *a * 0.001;
            CutStop() = *b * 0.001;
        }
        LabelIrCutWin->setText(SingleText(float((CutStop() - CutStart()) * 1000), Sep()));
        P.IrCut->AutoWindow = false;
    }
    P.IrCut->Taper = taper;
    if (Host.LabelAutoIrCutWin)
        Host.LabelAutoIrCutWin->eStatus(P.IrCut->AutoWindow ? 1 : 0, T("StrENABLE"));
    TextTaper->setText(QString::number(P.IrCut->Taper));
    gAeq.SetIrCut(*P.IrCut);
}

}  // namespace eqwizard
