// eqwizard/app/designpanellayout.cpp — DesignPanelLayout: the design panels laid out one by one:
// the correction panel's frames built and placed for the correction type, the target, post-EQ
// and smoothing panels stacking their labels, grids and buttons, each registering its content
// height; the design page's controls are first moved into their panels, and the geometry choice
// onto the welcome page.
#include "eqwizard/app/designpanellayout.h"

#include <QLabel>
#include <QLineEdit>
#include <initializer_list>
#include <utility>

#include "common/widgets/uilayout.h"
#include "eqwizard/app/designformstate.h"
#include "eqwizard/app/fixedlabels.h"
#include "eqwizard/app/layoutwrites.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/wizardcontrols.h"
#include "eqwizard/design/designcontrols.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/design/geometrypictures.h"
#include "eqwizard/results/aeqresults.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/toolstartup.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "platform/color.h"
#include "platform/vbnum.h"

namespace eqwizard {

using UiLayout::Height;
using UiLayout::Left;
using UiLayout::Top;
using UiLayout::Width;

namespace {

// The height of a closed panel, which also serves as the rounding unit in LayoutSmoothPanel.
constexpr double kPanelClosed = DesignPanelLayout::kPanelClosed;
constexpr double kViewportWidth = DesignPanelLayout::kPanelWidth;
constexpr quint32 kNoHelpColor = 0x8080FF;  // light red
// The common columns of the panels, in twips. A value box runs from 1900 to 2800, which leaves 50
// before the stepper at 2850.
constexpr double kInset = 60;
constexpr double kCaptionWidth = 1500, kCaptionHeight = 255;
constexpr double kValueLeft = 1900, kBoxWidth = 900, kBoxHeight = 285, kStepperLeft = 2850;

// Reads the placed rectangle in twips, so chains of positions do not gather pixel rounding.
double Bottom(const QWidget* w) { return Top(w) + Height(w); }

// Sets each widget's top to the bottom of the one before it (the first: top) plus its gap;
// returns the last one's bottom.
double StackRows(double top, std::initializer_list<std::pair<QWidget*, double>> rows) {
    // With top 1000 and a gap of 100, a caption 255 high sits at 1100 and ends at 1355; a grid
    // with gap 40 then starts at 1395. The widgets are used without a null check, so callers test
    // labels that may be missing first.
    for (const auto& [w, gap] : rows) {
        LSetTop(w, top + gap);
        top = Bottom(w);
    }
    return top;
}

// Panel index of stack opens to height, at its own width, and the stack closes up around it.
void RegisterOpenHeight(PanelStack& stack, int index, double height) {
    // State, width and caption are taken over from the table entry, so a new height neither opens
    // nor closes the panel.
    const PanelDescriptor& p = stack.Table[std::size_t(index)];
    stack.RegisterPanel(index, p.State, true, p.Width, float(kPanelClosed), float(height), 0,
                        p.Caption);
    stack.RestackPanels();
}

// Moves w into parent at (left, top); a width or height of 0 keeps the widget's own.
void Put(QWidget* w, QWidget* parent, double left, double top, double width = 0,
         double height = 0) {
    // A missing widget or parent is passed over, so one absent label does not stop the rest of the
    // page.
    if (!w || !parent) return;
    // Qt hides a widget when its parent changes, which is why Put ends with show(). Code that
    // wants a widget hidden has to hide it after Put.
    if (w->parentWidget() != parent) w->setParent(parent);
    UiLayout::Place(w, left, top, width > 0 ? width : UiLayout::Width(w),
                    height > 0 ? height : Height(w));
    w->show();
}

}  // namespace

// Has to run before PlaceDesignControls, which puts controls into the frames made here, and before
// LayoutCorrPanel, which moves and sizes them. The Qt parent owns each new frame and grid.
void DesignPanelLayout::BuildCorrPanel() {
    QWidget* panel = m_parts.Panels[4];
    // The top of 0 is provisional, as LayoutCorrPanel stacks the frames. It also sets the heights
    // of the magnitude, phase and IIR frames, but the FIR frame keeps the height given here.
    const auto frame = [panel](const char* name, double height) {
        auto* f = new QWidget(panel);
        f->setObjectName(QString::fromLatin1(name));
        UiLayout::Place(f, 30, 0, kViewportWidth - 60, height);
        return f;
    };
    const auto grid = [](QWidget* parent, const char* name, double top) {
        auto* g = new QWidget(parent);
        g->setObjectName(QString::fromLatin1(name));
        // The frame is 60 narrower than the panel, so 180 less than the panel width leaves 60 free
        // on both sides of the grid.
        UiLayout::Place(g, 60, top, kViewportWidth - 180, 1200);
        return g;
    };
    for (int i = 0; i < 2; ++i) {
        if (QLabel* l = m_parts.Labels.Label(QStringLiteral("LabelOptionCorr(%1)").arg(i))) {
            l->setParent(panel);
            UiLayout::Place(l, 300 + 1500 * i, 330, 1200, 255);
            l->show();
        }
    }
    FrameMagn = frame("FrameMagn", 2000);
    FramePhase = frame("FramePhase", 2000);
    // Must hold the fixed rows that PlaceDesignControls puts in it: the last option row starts at
    // 1860 and ends at 2115.
    FrameFir = frame("FrameFir", 2400);
    FrameIir = frame("FrameIir", 2000);
    GridAEQMagn = grid(FrameMagn, "GridAEQMagn", 600);
    GridAEQPhase = grid(FramePhase, "GridAEQPhase", 600);
    for (int i = 0; i < 2; ++i) {
        FlatPushButton* show = m_parts.Controls.LabelShow[std::size_t(i)];
        show->setParent(i == 0 ? FrameMagn : FramePhase);
        // The top is a starting value; LayoutCorrPanel keeps the button directly below its grid.
        UiLayout::Place(show, 60, 1800, 1095, 285);
        show->show();
    }
    QLabel* heading = m_parts.Labels.Label(QStringLiteral("LabelIirHeading"));
    QLabel* count = m_parts.Labels.Label(QStringLiteral("CaptionIirFilterCount"));
    QLabel* reset = m_parts.Labels.Label(QStringLiteral("LabelOptionIIR"));
    QLabel* noHelp = m_parts.Labels.Label(QStringLiteral("CaptionIirNoHelp"));
    for (QLabel* l : {heading, count, reset}) {
        // A label the form does not have is skipped, here and in the placements below.
        if (!l) continue;
        l->setParent(FrameIir);
        l->show();
    }
    if (heading) {
        UiLayout::Place(heading, 60, 180, kViewportWidth - 180, 255);
        heading->setAlignment(Qt::AlignCenter);
    }
    if (count) UiLayout::Place(count, 60, 600, 1500, 255);
    if (reset) UiLayout::Place(reset, 360, 1000, 2400, 255);
    ImgOptionIIR = new ClickLabel(QString(), FrameIir);
    ImgOptionIIR->setObjectName(QStringLiteral("ImgOptionIIR"));
    // Ends at 300, which leaves 60 before its caption at 360.
    UiLayout::Place(ImgOptionIIR, 60, 1000, 240, 240);
    // 1455 is the top LayoutCorrPanel also arrives at while the reset option shows: that caption
    // ends at 1000 + 255 = 1255, plus 200.
    GridIIRAeq = grid(FrameIir, "GridIIRAeq", 1455);
    if (noHelp) {
        // Said below the grid when the design found no filter that helps.
        noHelp->setParent(FrameIir);
        noHelp->setWordWrap(true);
        UiLayout::Place(noHelp, 60, 1455, kViewportWidth - 180, 510);
        // Changing a copy of the palette keeps the label's other colours.
        QPalette pal = noHelp->palette();
        pal.setColor(QPalette::WindowText, Platform::ColorFromVb(kNoHelpColor));
        noHelp->setPalette(pal);
        // Stays hidden until LayoutCorrPanel finds IirNoHelpShown set.
        noHelp->hide();
    }
}

// Call it once, after BuildCorrPanel: each call would add the signal connections at the end again,
// and every change of a grid would then lay its panel out more than once.
void DesignPanelLayout::PlaceDesignControls(QWidget* welcome) {
    if (!m_parts.Page) return;
    DesignPage& d = *m_parts.Page;

    // IR window panel: one row per value, caption on the left, box (and switch) on the right.
    QWidget* window = m_parts.Panels[1];
    const char* windowCaptions[5] = {"CaptionCutStart", "CaptionCutStop", "CaptionWindowLength",
                                     "CaptionTaper", "CaptionAutoWindow"};
    // Rows are 360 apart, at 330, 690, 1050, 1410 and 1770. Edit boxes start 30 higher than their
    // caption because they are 30 taller, which keeps the centres within a few twips.
    for (int i = 0; i < 5; ++i)
        Put(m_parts.Labels.Label(QString::fromLatin1(windowCaptions[i])), window, kInset,
            330 + 360 * i, kValueLeft - kInset - 60, kCaptionHeight);
    Put(d.IrCut.TextIrCutWin[0], window, kValueLeft, 300, kBoxWidth, kBoxHeight);
    Put(d.IrCut.TextIrCutWin[1], window, kValueLeft, 660, kBoxWidth, kBoxHeight);
    Put(d.IrCut.LabelIrCutWin, window, kValueLeft, 1050, kBoxWidth, kCaptionHeight);
    Put(d.IrCut.TextTaper, window, kValueLeft, 1380, kBoxWidth, kBoxHeight);
    // Without a width and height Put keeps the control's own size.
    Put(m_parts.Controls.UpDownTaper, window, kStepperLeft, 1395);
    Put(m_parts.Controls.LabelAutoIrCutWin, window, kValueLeft, 1740);

    // Correction panel: the type row above the magnitude/phase option row; the frames follow
    // LayoutCorrPanel.
    QWidget* corr = m_parts.Panels[4];
    // Three columns at 60, 1260 and 2460, each 1080 wide with 120 between them.
    for (int i = 0; i < 3; ++i) {
        Put(d.CorrType.ShapeSelCorr[std::size_t(i)], corr, kInset + 1200 * i, 300, 1080, 300);
        Put(d.CorrType.LabelSelCorr[std::size_t(i)], corr, kInset + 1200 * i + 60, 330, 960, kCaptionHeight);
        d.CorrType.LabelSelCorr[std::size_t(i)]->setAlignment(Qt::AlignCenter);
        // Shape and caption are siblings that overlap, so the caption is raised or the shape could
        // cover it.
        d.CorrType.LabelSelCorr[std::size_t(i)]->raise();
    }
    for (int i = 0; i < 2; ++i) {
        // The picture takes 60 to 300 and its caption starts right there; the second pair is 1500
        // further on.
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
            Put(m_parts.Labels.Label(QString::fromLatin1(captions[k][c])), frame, left[c], 30,
                width[c], kCaptionHeight);
        // The boxes are stored in pairs, minimum then maximum: 0 and 1 for magnitude, 2 and 3 for
        // phase.
        Put(d.Ranges.TextFreqMinMax[std::size_t(2 * k)], frame, left[0], 300, 900, kBoxHeight);
        Put(d.Ranges.TextFreqMinMax[std::size_t(2 * k + 1)], frame, left[1], 300, 900, kBoxHeight);
        Put(m_parts.Controls.LabelAutoFreq[std::size_t(k)], frame, left[2], 300);
    }
    // FIR frame: boost, taps, latency and the automatic latency, then the four options in two
    // columns.
    const char* firCaptions[4] = {"CaptionMaxBoost", "CaptionFirTaps", "CaptionFirLatency",
                                  "CaptionAutoLatency"};
    // Captions at 60, 420, 780 and 1140, with each box 30 above its caption as in the window
    // panel.
    for (int i = 0; i < 4; ++i)
        Put(m_parts.Labels.Label(QString::fromLatin1(firCaptions[i])), FrameFir, kInset,
            60 + 360 * i, kValueLeft - kInset - 60, kCaptionHeight);
    Put(d.Fir.TextBoost, FrameFir, kValueLeft, 30, kBoxWidth, kBoxHeight);
    Put(m_parts.Controls.UpDownBoost, FrameFir, kStepperLeft, 45);
    Put(d.Fir.TextTaps, FrameFir, kValueLeft, 390, kBoxWidth, kBoxHeight);
    Put(d.Fir.TextLatency, FrameFir, kValueLeft, 750, kBoxWidth, kBoxHeight);
    Put(d.Fir.ShapeAutoLatency, FrameFir, kValueLeft, 1110, 1095, kBoxHeight);
    // Inset by 30 on both sides of its shape: 1930 to 2965 inside 1900 to 2995. It is raised below
    // for the same overlap.
    Put(d.Fir.LabelAutoLatency, FrameFir, kValueLeft + 30, 1125, 1035, kCaptionHeight);
    d.Fir.LabelAutoLatency->setAlignment(Qt::AlignCenter);
    d.Fir.LabelAutoLatency->raise();
    // The order decides the place: even entries go to the left column, odd ones to the right, and
    // each two make a row.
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
    Put(m_parts.Controls.UpDownIirCount, FrameIir, kStepperLeft, 585);

    // Target panel: level and preset at the top; the rest follows LayoutTargetPanel.
    QWidget* target = m_parts.Panels[3];
    Put(m_parts.Labels.Label(QStringLiteral("CaptionTargetLevel")), target, kInset, 330,
        kCaptionWidth, kCaptionHeight);
    Put(d.Target.TextTargetLevel, target, 1650, 300, 900, 285);
    Put(m_parts.Controls.UpDownTargetLevel, target, 2610, 300);
    Put(m_parts.Labels.Label(QStringLiteral("CaptionTargetPreset")), target, kInset, 690,
        kCaptionWidth, kCaptionHeight);
    // Its bottom edge is where LayoutTargetPanel starts stacking, so moving it moves everything
    // below.
    Put(m_parts.Controls.LabelFileList, target, kInset, 960);
    // A top of 0 here and in the lines below is a placeholder; the layout call at the end of this
    // method sets the real one.
    Put(m_parts.Labels.Label(QStringLiteral("CaptionTargetSegments")), target, kInset, 0,
        kCaptionWidth, kCaptionHeight);
    Put(d.Target.GridTargetSeg, target, kInset, 0);
    Put(m_parts.Labels.Label(QStringLiteral("CaptionTargetPeq")), target, kInset, 0, kCaptionWidth,
        kCaptionHeight);
    Put(d.Peq.GridEQTarget, target, kInset, 0);
    Put(m_parts.Controls.LabelSaveTarget, target, kInset, 0);

    // Post-EQ panel.
    QWidget* post = m_parts.Panels[5];
    Put(m_parts.Labels.Label(QStringLiteral("CaptionPostEqPreset")), post, kInset, 330,
        kCaptionWidth, kCaptionHeight);
    // The fixed point for LayoutPostEqPanel, as LabelFileList is for the target panel.
    Put(m_parts.Controls.LabelFileListPPeq, post, kInset, 600);
    Put(m_parts.Labels.Label(QStringLiteral("CaptionPostEqPeq")), post, kInset, 0, kCaptionWidth,
        kCaptionHeight);
    Put(d.Peq.GridEQpostTarget, post, kInset, 0);
    Put(m_parts.Controls.LabelSavePost, post, kInset, 0);

    // Smoothing panel.
    QWidget* smooth = m_parts.Panels[2];
    // The same 330 is the first gap in LayoutSmoothPanel, which sets this top again; change both
    // together.
    Put(m_parts.Labels.Label(QStringLiteral("CaptionSmoothMagnitude")), smooth, kInset, 330,
        kCaptionWidth, kCaptionHeight);
    Put(d.Smoothing.GridSmoothMagn, smooth, kInset, 0);
    Put(m_parts.Labels.Label(QStringLiteral("CaptionSmoothPhase")), smooth, kInset, 0,
        kCaptionWidth, kCaptionHeight);
    Put(d.Smoothing.GridSmoothPhase, smooth, kInset, 0);

    // The geometry choice of the welcome page: heading, three labels, the two pictures and
    // their notes. Which of them show follows the AEQ mode.
    const bool shown = m_parts.DesignForm.AeqTypeParams.AeqMode != 0;
    // Put shows whatever it places, so the visibility has to be set again afterwards, once all of
    // these widgets have been placed.
    const auto keepShown = [shown](QWidget* w) {
        if (w) w->setVisible(shown);
    };
    // The picture sizes are in pixels and Put expects twips.
    const double pictureW = UiLayout::Twips(GeometryPictures::kGeoPictureWidth);
    const double pictureH = UiLayout::Twips(GeometryPictures::kGeoPictureHeight);
    Put(d.Mode.LabelGeometryTitle, welcome, 600, 2400, 3000, kCaptionHeight);
    for (int i = 0; i < 3; ++i)
        Put(d.Mode.LabelGeo[std::size_t(i)], welcome, 600, 2760 + 330 * i, 3600, kCaptionHeight);
    // The second picture starts 240 twips after the first one ends.
    for (int i = 0; i < 2; ++i)
        Put(d.Mode.ImageGeo[std::size_t(i)], welcome, 600 + (pictureW + 240) * i, 3900, pictureW,
            pictureH);
    // The notes begin 60 below the pictures, which start at 3900, and are 300 apart.
    for (int i = 0; i < 2; ++i)
        Put(d.Mode.LabelGeoNotes[std::size_t(i)], welcome, 600, 3960 + pictureH + 300 * i, 7200,
            kCaptionHeight);
    keepShown(d.Mode.LabelGeometryTitle);
    for (QWidget* w : d.Mode.LabelGeo) keepShown(w);
    for (QWidget* w : d.Mode.ImageGeo) keepShown(w);
    for (QWidget* w : d.Mode.LabelGeoNotes) keepShown(w);

    // Each grid that changes height lays its panel out again.
    connect(d.Target.GridTargetSeg, &GridTab::AutoSizeGrid, this, &DesignPanelLayout::LayoutTargetPanel);
    // The layout methods change a grid's top and not its height, so a layout does not itself ask
    // for the next one by resizing a grid.
    connect(d.Peq.GridEQTarget, &GridTab::AutoSizeGrid, this, &DesignPanelLayout::LayoutTargetPanel);
    connect(d.Peq.GridEQpostTarget, &GridTab::AutoSizeGrid, this,
            &DesignPanelLayout::LayoutPostEqPanel);
    connect(d.Smoothing.GridSmoothMagn, &GridTab::AutoSizeGrid, this,
            &DesignPanelLayout::LayoutSmoothPanel);
    connect(d.Smoothing.GridSmoothPhase, &GridTab::AutoSizeGrid, this,
            &DesignPanelLayout::LayoutSmoothPanel);
    connect(d.CorrBands.GridAEQMagn, &GridTab::AutoSizeGrid, this, &DesignPanelLayout::LayoutCorrPanel);
    connect(d.CorrBands.GridAEQPhase, &GridTab::AutoSizeGrid, this, &DesignPanelLayout::LayoutCorrPanel);
    connect(d.Iir.GridIIRAeq, &GridTab::AutoSizeGrid, this, &DesignPanelLayout::LayoutCorrPanel);
    // So does a change of the correction type, its options or the IIR filter count.
    connect(&d, &DesignPage::CorrPanelChanged, this, &DesignPanelLayout::LayoutCorrPanel);
    // Runs last, when every control has its parent and size, and replaces the placeholder tops.
    LayoutSmoothPanel();
    LayoutTargetPanel();
    LayoutPostEqPanel();
    LayoutCorrPanel();
}

// Stacks the panel's lower part under the preset list. It returns without a change when a needed
// part is missing, as StackRows would use it unchecked.
void DesignPanelLayout::LayoutTargetPanel() {
    if (!m_parts.Page || !m_parts.Stack) return;
    const DesignPage& d = *m_parts.Page;
    QLabel* segments = m_parts.Labels.Label(QStringLiteral("CaptionTargetSegments"));
    QLabel* peq = m_parts.Labels.Label(QStringLiteral("CaptionTargetPeq"));
    if (!segments || !peq || !m_parts.Controls.LabelFileList || !m_parts.Controls.LabelSaveTarget)
        return;
    const double bottom = StackRows(Bottom(m_parts.Controls.LabelFileList),
                                    {{segments, 100},
                                     {d.Target.GridTargetSeg, 40},
                                     {peq, 100},
                                     {d.Peq.GridEQTarget, 40},
                                     {m_parts.Controls.LabelSaveTarget, 100}});
    // 100 twips stay free below the save button.
    RegisterOpenHeight(*m_parts.Stack, 3, bottom + 100);
}

// Works like LayoutTargetPanel with one caption and one grid, and registers panel 5.
void DesignPanelLayout::LayoutPostEqPanel() {
    if (!m_parts.Page || !m_parts.Stack) return;
    const DesignPage& d = *m_parts.Page;
    QLabel* peq = m_parts.Labels.Label(QStringLiteral("CaptionPostEqPeq"));
    if (!peq || !m_parts.Controls.LabelFileListPPeq || !m_parts.Controls.LabelSavePost) return;
    const double bottom =
        StackRows(Bottom(m_parts.Controls.LabelFileListPPeq),
                  {{peq, 60}, {d.Peq.GridEQpostTarget, 40}, {m_parts.Controls.LabelSavePost, 100}});
    RegisterOpenHeight(*m_parts.Stack, 5, bottom + 100);
}

void DesignPanelLayout::LayoutSmoothPanel() {
    if (!m_parts.Page || !m_parts.Stack) return;
    const DesignPage& d = *m_parts.Page;
    QLabel* magn = m_parts.Labels.Label(QStringLiteral("CaptionSmoothMagnitude"));
    QLabel* phase = m_parts.Labels.Label(QStringLiteral("CaptionSmoothPhase"));
    if (!magn || !phase) return;
    // Nothing fixed lies above the first caption, so the stack starts at the panel's top edge and
    // 330 leaves room for the panel's own heading row.
    const double bottom = StackRows(0, {{magn, 330},
                                        {d.Smoothing.GridSmoothMagn, 20},
                                        {phase, 150},
                                        {d.Smoothing.GridSmoothPhase, 20}});
    // The next multiple of 240 above the content (an exact multiple still gains a step).
    const double h = bottom + 100;
    // Content ending at 1000 gives h = 1100, 1100 / 240 is cut to 4, and 5 * 240 = 1200 is
    // registered. With h = 1200 the result is 1440.
    RegisterOpenHeight(*m_parts.Stack, 2, (Platform::Int(h / kPanelClosed) + 1) * kPanelClosed);
}

// Runs a position y down the panel and lets each visible frame push it on; a frame that is not
// wanted is hidden and takes no room. CorrType 0 leaves out the IIR frame, 1 leaves out the phase
// and FIR frames, and other values allow all of them.
void DesignPanelLayout::LayoutCorrPanel() {
    const Platform::AeqParamSet& p = m_parts.DesignForm.AeqTypeParams;
    const auto bottom = [](const QWidget* w) { return Top(w) + Height(w); };
    // The correction records can be absent, which counts as switched off.
    const bool magnOn = p.MagnCorr && p.MagnCorr->Enabled;
    const bool phaseOn = p.PhaseCorr && p.PhaseCorr->Enabled;
    QLabel* optionCorr = m_parts.Labels.Label(QStringLiteral("LabelOptionCorr(0)"));
    double y = optionCorr ? bottom(optionCorr) : 0;
    if (magnOn) {
        LSetLeft(FrameMagn, 30);
        LSetTop(FrameMagn, y + 100);
        // The order matters: the button follows the grid, the frame's height follows the button,
        // and y follows the frame. The button's bottom can serve as the height because it is
        // measured inside the frame.
        LSetTop(m_parts.Controls.LabelShow[0], bottom(GridAEQMagn));
        LSetHeight(FrameMagn, bottom(m_parts.Controls.LabelShow[0]));
        // The next frame adds 100 of its own, so 200 separate it from this one.
        y = bottom(FrameMagn) + 100;
    }
    LShow(FrameMagn, magnOn);
    // Phase correction can stay enabled in the parameters while CorrType 1 hides its frame.
    const bool phaseShown = phaseOn && p.CorrType != 1;
    if (phaseShown) {
        LSetLeft(FramePhase, 30);
        LSetTop(FramePhase, y + 100);
        LSetTop(m_parts.Controls.LabelShow[1], bottom(GridAEQPhase));
        LSetHeight(FramePhase, bottom(m_parts.Controls.LabelShow[1]) + 20);
        y = bottom(FramePhase) + 100;
    }
    LShow(FramePhase, phaseShown);
    if (p.CorrType != 1) {
        LSetLeft(FrameFir, 30);
        LSetTop(FrameFir, y + 100);
        // No extra 100 here, so the IIR frame follows after 100 instead of 200.
        y = bottom(FrameFir);
    }
    LShow(FrameFir, p.CorrType != 1);
    if (p.CorrType != 0) {
        LSetLeft(FrameIir, 30);
        LSetTop(FrameIir, y + 100);
        // Without a design page the limit falls back to the PEQ band count of the current channel.
        const qint32 limit = m_parts.Page
                                 ? m_parts.Page->Iir.SetIirDesignLimits()
                                 : m_parts.Device.GetPeqBandCount(m_parts.Device.AeqChannel);
        QLabel* count = m_parts.Labels.Label(QStringLiteral("CaptionIirFilterCount"));
        QLabel* reset = m_parts.Labels.Label(QStringLiteral("LabelOptionIIR"));
        // With the filter count at the limit the reset option is hidden and the grid moves up into
        // its place.
        const bool full = p.Iir && p.Iir->FilterCount == limit;
        LShow(reset, !full);
        LShow(ImgOptionIIR, !full);
        // Full: the count caption ends at 600 + 255 = 855 and the grid starts at 1055. Otherwise
        // it starts 200 below the reset caption, at 1455.
        LSetTop(GridIIRAeq, (full ? bottom(count) : bottom(reset)) + 200);
        // The read-only grid has no button strip; a design that cannot help says so below it.
        QLabel* noHelp = m_parts.Labels.Label(QStringLiteral("CaptionIirNoHelp"));
        const bool cannotHelp = noHelp && m_parts.IirNoHelpShown;
        // Placed before the frame is sized, because the frame's height below is taken from this
        // label's bottom when it shows.
        if (cannotHelp) LSetTop(noHelp, bottom(GridIIRAeq) + 100);
        // Also hides the note again once a later design does find helpful filters.
        if (noHelp) LShow(noHelp, cannotHelp);
        LSetHeight(FrameIir, cannotHelp ? bottom(noHelp) + 60 : bottom(GridIIRAeq));
        y = bottom(FrameIir);
    }
    LShow(FrameIir, p.CorrType != 0);
    y += 200;
    // State and caption are kept as in RegisterOpenHeight, but the width is set to the full panel
    // width instead of the registered one.
    const PanelDescriptor& d = m_parts.Stack->Table[4];
    m_parts.Stack->RegisterPanel(4, d.State, true, float(kViewportWidth), float(kPanelClosed),
                                 float(y), 0, d.Caption);
    m_parts.Stack->RestackPanels();
}

}  // namespace eqwizard
