// eqwizard/app/wizardpanels.cpp — WizardWindow's design panels laid out one by one: the target,
// post-EQ and smoothing panels stack their labels, grids and buttons and register their
// content height; the design page's controls are first moved into their panels, and the
// geometry choice onto the welcome page.
#include <QLabel>
#include <QLineEdit>
#include <utility>

#include "common/widgets/uilayout.h"
#include "eqwizard/app/designparams.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/design/geometrypictures.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "platform/vbnum.h"

namespace eqwizard {

using UiLayout::Height;
using UiLayout::Top;

namespace {

constexpr double kClosedHeight = 240;
constexpr double kInset = 60;
constexpr double kCaptionWidth = 1500, kCaptionHeight = 255;
constexpr double kValueLeft = 1900, kBoxWidth = 900, kBoxHeight = 285, kStepperLeft = 2850;

double Bottom(const QWidget* w) { return Top(w) + Height(w); }

// Moves w into parent at (left, top); a width or height of 0 keeps the widget's own.
void Put(QWidget* w, QWidget* parent, double left, double top, double width = 0,
         double height = 0) {
    if (!w || !parent) return;
    if (w->parentWidget() != parent) w->setParent(parent);
    UiLayout::Place(w, left, top, width > 0 ? width : UiLayout::Width(w),
                    height > 0 ? height : Height(w));
    w->show();
}

}  // namespace

void WizardWindow::PlaceDesignControls() {
    if (!PageDesign) return;
    DesignPage& d = *PageDesign;

    // IR window panel: one row per value, caption on the left, box (and switch) on the right.
    QWidget* window = FrameParam[1];
    const char* windowCaptions[5] = {"CaptionCutStart", "CaptionCutStop", "CaptionWindowLength",
                                     "CaptionTaper", "CaptionAutoWindow"};
    for (int i = 0; i < 5; ++i)
        Put(Label(QString::fromLatin1(windowCaptions[i])), window, kInset, 330 + 360 * i,
            kValueLeft - kInset - 60, kCaptionHeight);
    Put(d.IrCut.TextIrCutWin[0], window, kValueLeft, 300, kBoxWidth, kBoxHeight);
    Put(d.IrCut.TextIrCutWin[1], window, kValueLeft, 660, kBoxWidth, kBoxHeight);
    Put(d.IrCut.LabelIrCutWin, window, kValueLeft, 1050, kBoxWidth, kCaptionHeight);
    Put(d.IrCut.TextTaper, window, kValueLeft, 1380, kBoxWidth, kBoxHeight);
    Put(UpDownTaper, window, kStepperLeft, 1395);
    Put(LabelAutoIrCutWin, window, kValueLeft, 1740);

    // Correction panel: the type row above the magnitude/phase option row; the frames follow
    // LayoutCorrPanel.
    QWidget* corr = FrameParam[4];
    for (int i = 0; i < 3; ++i) {
        Put(d.CorrType.ShapeSelCorr[std::size_t(i)], corr, kInset + 1200 * i, 300, 1080, 300);
        Put(d.CorrType.LabelSelCorr[std::size_t(i)], corr, kInset + 1200 * i + 60, 330, 960, kCaptionHeight);
        d.CorrType.LabelSelCorr[std::size_t(i)]->setAlignment(Qt::AlignCenter);
        d.CorrType.LabelSelCorr[std::size_t(i)]->raise();
    }
    for (int i = 0; i < 2; ++i) {
        Put(d.CorrType.ImgOptionCorr[std::size_t(i)], corr, kInset + 1500 * i, 690, 240, kCaptionHeight);
        Put(d.CorrType.LabelOptionCorr[std::size_t(i)], corr, 300 + 1500 * i, 690, 1200, kCaptionHeight);
    }
    // The band frames: range boxes and the automatic-range switch above the grid.
    for (int k = 0; k < 2; ++k) {
        QWidget* frame = k == 0 ? FrameMagn : FramePhase;
        const char* captions[2][3] = {
            {"CaptionMagnitudeMinFreq", "CaptionMagnitudeMaxFreq", "CaptionMagnitudeAutoRange"},
            {"CaptionPhaseMinFreq", "CaptionPhaseMaxFreq", "CaptionPhaseAutoRange"}};
        // Each column as wide as its caption's longest text; the switch ends at the frame's edge.
        const double left[3] = {kInset, 1335, 2595}, width[3] = {1260, 1245, 1095};
        for (int c = 0; c < 3; ++c)
            Put(Label(QString::fromLatin1(captions[k][c])), frame, left[c], 30, width[c],
                kCaptionHeight);
        Put(d.Ranges.TextFreqMinMax[std::size_t(2 * k)], frame, left[0], 300, 900, kBoxHeight);
        Put(d.Ranges.TextFreqMinMax[std::size_t(2 * k + 1)], frame, left[1], 300, 900, kBoxHeight);
        Put(LabelAutoFreq[std::size_t(k)], frame, left[2], 300);
    }
    // FIR frame: boost, taps, latency and the automatic latency, then the four options in two
    // columns.
    const char* firCaptions[4] = {"CaptionMaxBoost", "CaptionFirTaps", "CaptionFirLatency",
                                  "CaptionAutoLatency"};
    for (int i = 0; i < 4; ++i)
        Put(Label(QString::fromLatin1(firCaptions[i])), FrameFir, kInset, 60 + 360 * i,
            kValueLeft - kInset - 60, kCaptionHeight);
    Put(d.Fir.TextBoost, FrameFir, kValueLeft, 30, kBoxWidth, kBoxHeight);
    Put(UpDownBoost, FrameFir, kStepperLeft, 45);
    Put(d.Fir.TextTaps, FrameFir, kValueLeft, 390, kBoxWidth, kBoxHeight);
    Put(d.Fir.TextLatency, FrameFir, kValueLeft, 750, kBoxWidth, kBoxHeight);
    Put(d.Fir.ShapeAutoLatency, FrameFir, kValueLeft, 1110, 1095, kBoxHeight);
    Put(d.Fir.LabelAutoLatency, FrameFir, kValueLeft + 30, 1125, 1035, kCaptionHeight);
    d.Fir.LabelAutoLatency->setAlignment(Qt::AlignCenter);
    d.Fir.LabelAutoLatency->raise();
    const std::array<std::pair<ClickLabel*, ClickLabel*>, 4> checks = {
        std::pair{d.Fir.ImgCheckMinPhase, d.Fir.LabelCheckMinPhase},
        std::pair{d.Fir.ImgCheckLinearPhase, d.Fir.LabelCheckLinearPhase},
        std::pair{d.Fir.ImgCheckMinLatency, d.Fir.LabelCheckMinLatency},
        std::pair{d.Fir.ImgCheckMinError, d.Fir.LabelCheckMinError}};
    for (std::size_t i = 0; i < checks.size(); ++i) {
        // The left column's captions are the longer ones.
        const double left = kInset + 1890 * double(i % 2), top = 1500 + 360 * double(i / 2);
        Put(checks[i].first, FrameFir, left, top, 270, kCaptionHeight);
        Put(checks[i].second, FrameFir, left + 300, top, i % 2 ? 1440 : 1575, kCaptionHeight);
    }
    // IIR frame: the filter count beside its caption.
    Put(d.Iir.TextnFilterIIR, FrameIir, kValueLeft, 570, kBoxWidth, kBoxHeight);
    Put(UpDownIirCount, FrameIir, kStepperLeft, 585);

    // Target panel: level and preset at the top; the rest follows LayoutTargetPanel.
    QWidget* target = FrameParam[3];
    Put(Label(QStringLiteral("CaptionTargetLevel")), target, kInset, 330, kCaptionWidth,
        kCaptionHeight);
    Put(d.Target.TextTargetLevel, target, 1650, 300, 900, 285);
    Put(UpDownTargetLevel, target, 2610, 300);
    Put(Label(QStringLiteral("CaptionTargetPreset")), target, kInset, 690, kCaptionWidth,
        kCaptionHeight);
    Put(LabelFileList, target, kInset, 960);
    Put(Label(QStringLiteral("CaptionTargetSegments")), target, kInset, 0, kCaptionWidth,
        kCaptionHeight);
    Put(d.Target.GridTargetSeg, target, kInset, 0);
    Put(Label(QStringLiteral("CaptionTargetPeq")), target, kInset, 0, kCaptionWidth,
        kCaptionHeight);
    Put(d.Peq.GridEQTarget, target, kInset, 0);
    Put(LabelSaveTarget, target, kInset, 0);

    // Post-EQ panel.
    QWidget* post = FrameParam[5];
    Put(Label(QStringLiteral("CaptionPostEqPreset")), post, kInset, 330, kCaptionWidth,
        kCaptionHeight);
    Put(LabelFileListPPeq, post, kInset, 600);
    Put(Label(QStringLiteral("CaptionPostEqPeq")), post, kInset, 0, kCaptionWidth, kCaptionHeight);
    Put(d.Peq.GridEQpostTarget, post, kInset, 0);
    Put(LabelSavePost, post, kInset, 0);

    // Smoothing panel.
    QWidget* smooth = FrameParam[2];
    Put(Label(QStringLiteral("CaptionSmoothMagnitude")), smooth, kInset, 330, kCaptionWidth,
        kCaptionHeight);
    Put(d.Smoothing.GridSmoothMagn, smooth, kInset, 0);
    Put(Label(QStringLiteral("CaptionSmoothPhase")), smooth, kInset, 0, kCaptionWidth,
        kCaptionHeight);
    Put(d.Smoothing.GridSmoothPhase, smooth, kInset, 0);

    // The geometry choice of the welcome page: heading, three labels, the two pictures and
    // their notes. Which of them show follows the AEQ mode.
    QWidget* welcome = FramePages[0];
    const bool shown = StateFileStore::AeqTypeParams.AeqMode != 0;
    const auto keepShown = [shown](QWidget* w) {
        if (w) w->setVisible(shown);
    };
    const double pictureW = UiLayout::Twips(GeometryPictures::kGeoPictureWidth);
    const double pictureH = UiLayout::Twips(GeometryPictures::kGeoPictureHeight);
    Put(d.Mode.LabelGeometryTitle, welcome, 600, 2400, 3000, kCaptionHeight);
    for (int i = 0; i < 3; ++i)
        Put(d.Mode.LabelGeo[std::size_t(i)], welcome, 600, 2760 + 330 * i, 3600, kCaptionHeight);
    for (int i = 0; i < 2; ++i)
        Put(d.Mode.ImageGeo[std::size_t(i)], welcome, 600 + (pictureW + 240) * i, 3900, pictureW,
            pictureH);
    for (int i = 0; i < 2; ++i)
        Put(d.Mode.LabelGeoNotes[std::size_t(i)], welcome, 600, 3960 + pictureH + 300 * i, 7200,
            kCaptionHeight);
    keepShown(d.Mode.LabelGeometryTitle);
    for (QWidget* w : d.Mode.LabelGeo) keepShown(w);
    for (QWidget* w : d.Mode.ImageGeo) keepShown(w);
    for (QWidget* w : d.Mode.LabelGeoNotes) keepShown(w);

    // Each grid that changes height lays its panel out again.
    connect(d.Target.GridTargetSeg, &GridTab::AutoSizeGrid, this, &WizardWindow::LayoutTargetPanel);
    connect(d.Peq.GridEQTarget, &GridTab::AutoSizeGrid, this, &WizardWindow::LayoutTargetPanel);
    connect(d.Peq.GridEQpostTarget, &GridTab::AutoSizeGrid, this, &WizardWindow::LayoutPostEqPanel);
    connect(d.Smoothing.GridSmoothMagn, &GridTab::AutoSizeGrid, this, &WizardWindow::LayoutSmoothPanel);
    connect(d.Smoothing.GridSmoothPhase, &GridTab::AutoSizeGrid, this, &WizardWindow::LayoutSmoothPanel);
    connect(d.CorrBands.GridAEQMagn, &GridTab::AutoSizeGrid, this, &WizardWindow::LayoutCorrPanel);
    connect(d.CorrBands.GridAEQPhase, &GridTab::AutoSizeGrid, this, &WizardWindow::LayoutCorrPanel);
    connect(d.Iir.GridIIRAeq, &GridTab::AutoSizeGrid, this, &WizardWindow::LayoutCorrPanel);
    // So does a change of the correction type, its options or the IIR filter count.
    connect(&d, &DesignPage::CorrPanelChanged, this, &WizardWindow::LayoutCorrPanel);
    LayoutSmoothPanel();
    LayoutTargetPanel();
    LayoutPostEqPanel();
    LayoutCorrPanel();
}

void WizardWindow::LayoutTargetPanel() {
    if (!PageDesign || !DesignPanels) return;
    const DesignPage& d = *PageDesign;
    QLabel* segments = Label(QStringLiteral("CaptionTargetSegments"));
    QLabel* peq = Label(QStringLiteral("CaptionTargetPeq"));
    if (!segments || !peq || !LabelFileList || !LabelSaveTarget) return;
    LSetTop(segments, Bottom(LabelFileList) + 100);
    LSetTop(d.Target.GridTargetSeg, Bottom(segments) + 40);
    LSetTop(peq, Bottom(d.Target.GridTargetSeg) + 100);
    LSetTop(d.Peq.GridEQTarget, Bottom(peq) + 40);
    LSetTop(LabelSaveTarget, Bottom(d.Peq.GridEQTarget) + 100);
    const double height = Bottom(LabelSaveTarget) + 100;
    const PanelDescriptor& p = DesignPanels->Table[3];
    DesignPanels->RegisterPanel(3, p.State, true, p.Width, float(kClosedHeight), float(height), 0,
                                p.Caption);
    RestackPanels();
}

void WizardWindow::LayoutPostEqPanel() {
    if (!PageDesign || !DesignPanels) return;
    const DesignPage& d = *PageDesign;
    QLabel* peq = Label(QStringLiteral("CaptionPostEqPeq"));
    if (!peq || !LabelFileListPPeq || !LabelSavePost) return;
    LSetTop(peq, Bottom(LabelFileListPPeq) + 60);
    LSetTop(d.Peq.GridEQpostTarget, Bottom(peq) + 40);
    LSetTop(LabelSavePost, Bottom(d.Peq.GridEQpostTarget) + 100);
    const double height = Bottom(LabelSavePost) + 100;
    const PanelDescriptor& p = DesignPanels->Table[5];
    DesignPanels->RegisterPanel(5, p.State, true, p.Width, float(kClosedHeight), float(height), 0,
                                p.Caption);
    RestackPanels();
}

void WizardWindow::LayoutSmoothPanel() {
    if (!PageDesign || !DesignPanels) return;
    const DesignPage& d = *PageDesign;
    QLabel* magn = Label(QStringLiteral("CaptionSmoothMagnitude"));
    QLabel* phase = Label(QStringLiteral("CaptionSmoothPhase"));
    if (!magn || !phase) return;
    LSetTop(magn, 330);
    LSetTop(d.Smoothing.GridSmoothMagn, Bottom(magn) + 20);
    LSetTop(phase, Bottom(d.Smoothing.GridSmoothMagn) + 150);
    LSetTop(d.Smoothing.GridSmoothPhase, Bottom(phase) + 20);
    // The next multiple of 240 above the content (an exact multiple still gains a step).
    const double h = Bottom(d.Smoothing.GridSmoothPhase) + 100;
    const double height = (Platform::Int(h / kClosedHeight) + 1) * kClosedHeight;
    const PanelDescriptor& p = DesignPanels->Table[2];
    DesignPanels->RegisterPanel(2, p.State, true, p.Width, float(kClosedHeight), float(height), 0,
                                p.Caption);
    RestackPanels();
}

}  // namespace eqwizard
