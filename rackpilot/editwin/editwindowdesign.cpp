// The edit window's design: toolbar, page bar, the four page frames and every control on them,
// placed in twips. Nothing here reads a device.
#include "rackpilot/editwin/editwindowdesign.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "common/widgets/choicebox.h"
#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "common/widgets/updownstepper.h"
#include "platform/scrolledview.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/hardlimiterpanel.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/makeupfader.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/pictures.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/plotdock.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/meters/channelmeter.h"
#include "rackpilot/widgets/editpagebar.h"
#include "rackpilot/widgets/inputpeqeditor.h"
#include "rackpilot/widgets/outputpeqeditor.h"

using namespace EditDesign;
using UiLayout::Place;
using UiLayout::SetLeft;
using UiLayout::SetTop;

namespace {
using EditDesign::kPageBarHeight;
using EditDesign::kPageHeight;
using EditDesign::kPagesLeastPx;
using EditDesign::kPageTop;
using EditDesign::kPlotHeight;
using EditDesign::kPlotLeastPx;
using EditDesign::kToolbarHeight;
using EditDesign::kWindowWidth;
// Builds the edit window's widget tree once and stores each control in the shared
// EditWindowControls, where the other parts find it. Build makes the outer frames first, because
// the pages stand on Body and the toolbar on Header, and then fills one page after another. Places
// are relative to the direct parent, so moving a frame moves everything in it. Siblings made later
// are drawn over earlier ones, and the covers and padlocks rely on that order. LoadFocusBoxes is a
// separate step that needs the Body made by Build.
constexpr double kEditorLeft = 1800;  // the channel page's editor frames, right of the strip
const QColor kShapeOff(64, 64, 64);
const QColor kShapeBorder(128, 128, 128);

// Sets only the position and hands the widget back with its own type, so creating, placing and
// storing fit in one expression. The size stays what the widget's constructor gave it; a control
// that needs another width gets it afterwards, as the level page's faders do.
template <class W>
W* Put(W* w, double left, double top) {
    SetLeft(w, left);
    SetTop(w, top);
    return w;
}

// A picture is a plain label that shows one glyph and the hand cursor. It has no click signal of
// its own and none is attached here, so whoever wants the click has to catch the label's mouse
// events.
QLabel* Picture(QWidget* parent, const QString& glyph, double left, double top) {
    QLabel* l = MakeLabel(parent, glyph, left, top, 405, 300);
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(UiLayout::PointerCursor(99));
    return l;
}

// The blocks' painted padlock: no font the program draws with has a padlock sign.
QWidget* LockMark(QWidget* parent, double left, double top) {
    return Dynamics::MakeLockPicture(parent, left, top);
}
}  // namespace

// The order matters: BuildFrames creates Body and Header, the loop creates the four page frames,
// and only then can the page routines put controls on them. Building twice would replace the
// stored pointers while the first widgets still stand in the window.
void EditWindowDesign::Build() {
    BuildFrames();
    // The four pages lie on the same rectangle of Body, so just one of them can be seen at a time.
    for (int i = 0; i < 4; ++i)
        m_c.FramePage[i] = EditDesign::MakeFrame(m_c.Body, 0, 0, kWindowWidth, kPageHeight);
    BuildToolbar();
    BuildChannelPage();
    BuildLevelPage();
    BuildRoutingPage();
    // The standby page is made last and would otherwise lie over the other three.
    m_c.FramePage[3]->hide();
    // The box lies wholly left of and above Body's origin, so it is clipped away but still counts
    // as visible and can hold the keyboard focus, which a hidden widget cannot.
    m_c.TextFocus[0] = new QLineEdit(m_c.Body);
    UiLayout::Place(m_c.TextFocus[0], -600, -600, 300, 285);
}

// The window from top to bottom: the fixed strip (toolbar, state, page bar), then a splitter
// between the scrolled pages and the docked plot's frame.
void EditWindowDesign::BuildFrames() {
    // Passing the window to the constructor installs the layout on it, and Qt accepts only one
    // layout for each widget, so the window must come here without one.
    auto* layout = new QVBoxLayout(m_c.Window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // HeaderView acts as a viewport and Header as its content. Header is in no layout, so nothing
    // undoes the moves that make it follow the horizontal scroll bar.
    m_c.HeaderView = new QWidget(m_c.Window);
    m_c.HeaderView->setFixedHeight(UiLayout::Px(kPageTop));
    m_c.Header = new QWidget(m_c.HeaderView);
    // The extra width is that of a vertical scroll bar. Say the window is 1000 pixels wide, the
    // pages 1300 and the bar 20: the page viewport has 980, so the scroll value reaches 320. A
    // header of 1320 moved left by 320 still ends at 1000; at 1300 it would leave 20 bare pixels
    // at the right.
    m_c.Header->resize(
        UiLayout::Px(kWindowWidth) +
            m_c.Window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_c.Window),
        UiLayout::Px(kPageTop));
    layout->addWidget(m_c.HeaderView);

    m_c.PlotSplit = new QSplitter(Qt::Vertical, m_c.Window);
    // With collapsing off, a drag stops at the least heights set below and cannot shut the pages
    // or the plot away entirely.
    m_c.PlotSplit->setChildrenCollapsible(false);
    m_c.PlotSplit->setOpaqueResize(true);
    m_c.PlotSplit->setHandleWidth(6);
    m_c.PageArea = new QScrollArea(m_c.PlotSplit);
    m_c.PageArea->setFrameShape(QFrame::NoFrame);
    m_c.PageArea->setPalette(m_c.Window->palette());
    // This least height and the one of the plot frame are pixels, while the design sizes are twips
    // and pass through Px.
    m_c.PageArea->setMinimumHeight(kPagesLeastPx);
    m_c.Body = new QWidget;
    m_c.Body->setAutoFillBackground(true);
    m_c.Body->setPalette(m_c.Window->palette());
    // Body has a fixed size and the scroll area is left non-resizable, its default, so a smaller
    // window gives scroll bars instead of squeezed pages.
    m_c.Body->resize(UiLayout::Px(kWindowWidth), UiLayout::Px(kPageHeight));
    // Body was created without a parent; from here on the scroll area owns it and deletes it.
    m_c.PageArea->setWidget(m_c.Body);
    m_c.FrameParPlot = EditDesign::MakeFrame(m_c.PlotSplit, 0, 0, kWindowWidth, kPlotHeight);
    m_c.FrameParPlot->setMinimumHeight(kPlotLeastPx);
    // The filter lets m_dock see the frame's events before the frame handles them, so the dock can
    // react to the frame without a subclass.
    m_c.FrameParPlot->installEventFilter(&m_dock);
    m_c.FrameParPlot->hide();  // until the plot docks
    // Both parts are already children of the splitter. Adding them in this order settles the
    // indexes, pages 0 and plot 1, on which the stretch factors and the handle below depend.
    m_c.PlotSplit->addWidget(m_c.PageArea);
    m_c.PlotSplit->addWidget(m_c.FrameParPlot);
    // Height gained when the window grows goes to the pages; the plot frame keeps its share until
    // the user drags the handle.
    m_c.PlotSplit->setStretchFactor(0, 1);
    m_c.PlotSplit->setStretchFactor(1, 0);
    // The handle a user drags to share the height: a grey bar between the two dark parts.
    QSplitterHandle* grip = m_c.PlotSplit->handle(1);
    // Handle 1 lies between parts 0 and 1; a splitter's handle 0 is never shown. The Window colour
    // set below is painted as background only because auto-fill is switched on.
    grip->setAutoFillBackground(true);
    QPalette g = grip->palette();
    g.setColor(QPalette::Window, QColor(80, 80, 80));
    grip->setPalette(g);
    grip->setCursor(Qt::SplitVCursor);
    // The header strip has a fixed height, so the splitter takes all the rest.
    layout->addWidget(m_c.PlotSplit, 1);

    QScrollBar* sideways = m_c.PageArea->horizontalScrollBar();
    QWidget* header = m_c.Header;
    // A scroll value of 200 puts the header at -200, which keeps its columns above those of the
    // pages. Naming header as the context ends the connection with the widget, so the captured
    // pointer is not used after its deletion.
    QObject::connect(sideways, &QScrollBar::valueChanged, header,
                     [header](int x) { header->move(-x, 0); });
    Platform::MarkScrolledView(m_c.HeaderView, sideways);
}

void EditWindowDesign::BuildToolbar() {
    m_c.FrameBtnIcon = MakeFrame(m_c.Header, 0, 0, kWindowWidth, kToolbarHeight);
    // Toolbar order on screen.
    namespace T = EditToolbar;
    // Screen order is kept apart from item numbers: this list says which item comes next, while
    // the caption and glyph tables below are indexed by the item itself. To move a button, change
    // this list alone. A new item needs an entry in all three, at its item number in the two
    // tables.
    constexpr int kOrder[] = {T::Load,          T::Save,           T::Store,          T::Recall,
                              T::FactoryRecall, T::CopyChannels,   T::FirmwareUpdate, T::Settings,
                              T::UiLock,        T::FrontPanelLock, T::Login,          T::Backup,
                              T::Restore,       T::Version};
    const char* kDesign[T::kCount] = {
        "Load", "Save",      "Store",    "Recall",  "GUI",   "Pwd",  "Version", "",      "", "", "",
        "",     "FW Update", "Settings", "Factory", "Panel", "Copy", "Restore", "Backup"};
    // Must stay parallel to the caption table. Empty entries only keep the later ones at their
    // item numbers; an item that is not in the screen order gets no label, so its pointers are not
    // set here.
    const char* kGlyph[T::kCount] = {
        "\u21E9", "\u21E7", "\u25A3", "\u21BA", "\u2610", "\u263A", "\u2139", "",       "",      "",
        "",       "",       "\u2191", "\u2699", "\u2302", "\u2612", "\u2750", "\u21B6", "\u21B7"};
    double left = 150;
    for (int i : kOrder) {
        // The glyph table holds narrow strings, hence the UTF-8 decoding. The offset centres the
        // picture over its caption: (855 - 405) / 2 = 225.
        m_c.ToolbarImages[i] =
            Picture(m_c.FrameBtnIcon, QString::fromUtf8(kGlyph[i]), left + 225, 15);
        m_c.ToolbarCaptions[i] = MakeLabel(m_c.FrameBtnIcon, kDesign[i], left, 330, 855, 240);
        m_c.ToolbarCaptions[i]->setAlignment(Qt::AlignCenter);
        // Captions are 855 wide, which leaves a gap of 45. Fourteen items starting at 150 end with
        // left at 150 + 14 * 900 = 12750, and the Identify button takes that place.
        left += 900;
    }
    m_c.ImageButtonIdentify = Picture(m_c.FrameBtnIcon, QStringLiteral("\u25CE"), left + 225, 15);
    m_c.LblButtonIdentify = MakeLabel(m_c.FrameBtnIcon, "Identify", left, 330, 855, 240);
    m_c.LblButtonIdentify->setAlignment(Qt::AlignCenter);
    m_c.LabelStatusEdit = MakeLabel(m_c.FrameBtnIcon, "ON-LINE", 16500, 150, 1800, 285);
    m_c.LabelTestRead = MakeLabel(m_c.FrameBtnIcon, "READ", 18450, 150, 650, 285);
    m_c.LabelTestWrite = MakeLabel(m_c.FrameBtnIcon, "TEST", 19200, 150, 600, 285);
    // The bar stands in the header under the toolbar, with its left edge on that of the channel
    // page's editors.
    m_c.PageBar = new EditPageBar(m_c.Header);
    Place(m_c.PageBar, kEditorLeft, kToolbarHeight, 6000, kPageBarHeight);
}

void EditWindowDesign::BuildChannelPage() {
    QWidget* page = m_c.FramePage[0];
    // The channel's own strip: meter, fader, mute, polarity, AEQ and the channel preset.
    m_c.MeterPanel = Put(new ChannelMeter(page), 60, 60);
    m_c.GainFaders[8] = Put(new GainFader(page), 60, 2950);
    m_c.BtnMute[8] = Put(new FlatPushButton(page), 60, 7000);
    m_c.FramePolarity = MakeFrame(page, 0, 7350, 1750, 720);
    m_c.SectionTitles[5] = MakeLabel(m_c.FramePolarity, "POLARITY", 60, 0, 1200, 255);
    m_c.BtnPolarity = Put(new FlatPushButton(m_c.FramePolarity), 60, 300);
    // The padlock is a child of the page, not of the polarity frame it lies on, so hiding or
    // disabling the frame leaves it alone. Being made later than the frame, it is drawn over it.
    m_c.ImageLocked[4] = LockMark(page, 1200, 7650);
    m_c.ButtonAEQ = Put(new FlatPushButton(page), 60, 8160);
    m_c.SectionTitles[7] = MakeLabel(page, "AEQ", 960, 8160, 700, 255);
    m_c.ImageLocked[3] = LockMark(page, 1200, 8460);
    m_c.SectionTitles[21] = MakeLabel(page, "CH PRESET", 60, 8760, 1650, 255);
    m_c.ImageLoadChnPreset = Picture(page, QStringLiteral("\u21E9"), 60, 9060);
    m_c.ImageSaveChnPreset = Picture(page, QStringLiteral("\u21E7"), 600, 9060);

    // Input editors.
    m_c.FrameInOut[0] = MakeFrame(page, kEditorLeft, 0, kWindowWidth - kEditorLeft, kPageHeight);
    m_c.InpGate = Put(new NoiseGatePanel(m_c.FrameInOut[0]), 0, 0);
    m_c.InpDLF = Put(new LoudnessFilterPanel(m_c.FrameInOut[0]), 3600, 0);
    m_c.InpPeq = Put(new InputPeqEditor(m_c.Language.Table, m_c.FrameInOut[0]), 0, 4400);

    // Output editors, standard page.
    QWidget* out = m_c.FrameInOut[1] =
        MakeFrame(page, kEditorLeft, 0, kWindowWidth - kEditorLeft, kPageHeight);
    m_c.FrameXover = MakeFrame(out, 0, 0, 3650, 4300);
    m_c.SectionTitles[2] = MakeLabel(m_c.FrameXover, "XOVER MODE", 60, 0, 2400, 255);
    m_c.ComboXoverMode = Put(new ChoiceBox(m_c.FrameXover), 60, 300);
    const char* kFirTitle[3] = {"FIR", "FIR", "MIR"};
    // The caption arrays have fixed element numbers that do not follow the screen, so these tables
    // map each mode panel to its elements. Panel 0, for example, gets SectionTitles 13, 9 and 11,
    // and panel 2 gets 15, 16 and 17.
    const int kFirTitleLabel[3] = {13, 0, 15};
    const int kHpTitle[3] = {9, 19, 16}, kLpTitle[3] = {11, 1, 17};
    const int kSlope[6] = {2, 5, 38, 0, 7, 8}, kFreq[6] = {3, 4, 37, 1, 6, 9};
    for (int m = 0; m < 3; ++m) {
        QWidget* f = m_c.FrameXoverMode[m] = MakeFrame(m_c.FrameXover, 0, 700, 3650, 3600);
        m_c.SectionTitles[kFirTitleLabel[m]] = MakeLabel(f, kFirTitle[m], 60, 0, 1200, 255);
        m_c.SectionTitles[kHpTitle[m]] = MakeLabel(f, "HP FILTER", 60, 300, 1700, 255);
        m_c.SectionTitles[kLpTitle[m]] = MakeLabel(f, "LP FILTER", 1860, 300, 1700, 255);
        m_c.LabelLatencyFIR[m] = MakeLabel(f, "", 60, 3300, 3500, 255);
    }
    // The index k covers both panel and column: k / 2 is the mode panel, k % 2 is 0 for the
    // high-pass and 1 for the low-pass column. So k = 3 lands in panel 1 at left 1860 and fills
    // XoverCaptions 0 and 1. The combo boxes and the frequency entries use the same scheme.
    for (int k = 0; k < 6; ++k) {
        QWidget* f = m_c.FrameXoverMode[k / 2];
        m_c.XoverCaptions[kSlope[k]] =
            MakeLabel(f, "Slope/Type", 60 + 1800 * (k % 2), 600, 1700, 255);
        m_c.XoverCaptions[kFreq[k]] =
            MakeLabel(f, "Freq [Hz]", 60 + 1800 * (k % 2), 1200, 1700, 255);
    }
    for (int k = 0; k < 6; ++k)
        m_c.ComboXpLp[k] = Put(new ChoiceBox(m_c.FrameXoverMode[k / 2]), 60 + 1800 * (k % 2), 900);
    // The two buttons share one position without clashing, because they stand in different mode
    // panels.
    m_c.BtnFirByp = Put(new FlatPushButton(m_c.FrameXoverMode[0]), 60, 1600);
    m_c.BtnLatency = Put(new FlatPushButton(m_c.FrameXoverMode[2]), 60, 1600);
    m_c.LabelFirTaps = MakeLabel(m_c.FrameXoverMode[0], "", 60, 2000, 3500, 255);
    m_c.LabelNameFIR = MakeLabel(m_c.FrameXoverMode[0], "", 60, 2300, 3500, 255);
    // The pictures are captioned 1 to 4 but stored from 0. At 450 apart and 405 wide the last one
    // ends at 1815, clear of the save picture at 1900.
    for (int k = 0; k < 4; ++k)
        m_c.ImgFirType[k] =
            Picture(m_c.FrameXoverMode[1], QString::number(k + 1), 60 + 450 * k, 1600);
    m_c.ImageSaveFirFix[0] = Picture(m_c.FrameXoverMode[0], QStringLiteral("\u21E7"), 1000, 1600);
    m_c.ImageSaveFirFix[1] = Picture(m_c.FrameXoverMode[1], QStringLiteral("\u21E7"), 1900, 1600);
    // This parent and place are provisional: BuildXoverEntries moves the picture to panel 0 at the
    // end of the channel page.
    m_c.ImageLoadFIR = Picture(m_c.FrameXoverMode[1], QStringLiteral("\u21E9"), 2400, 1600);
    m_c.ComboWinType = Put(new ChoiceBox(m_c.FrameXoverMode[1]), 60, 2300);
    m_c.PanelCaptions[28] = MakeLabel(m_c.FrameXoverMode[1], "Window Type", 60, 2000, 1800, 255);
    m_c.PanelCaptions[29] = MakeLabel(m_c.FrameXoverMode[1], "Att [dB]", 2000, 2000, 900, 255);
    m_c.UpDownAtt = Put(new UpDownStepper(m_c.FrameXoverMode[1]), 2000, 2300);
    m_c.PanelCaptions[24] = MakeLabel(m_c.FrameXoverMode[1], "Taps", 60, 2650, 900, 255);
    m_c.UpDownTaps = Put(new UpDownStepper(m_c.FrameXoverMode[1]), 60, 2950);
    m_c.PanelCaptions[27] = MakeLabel(m_c.FrameXoverMode[1], "Lo Freq [Hz]", 1000, 2650, 1300, 255);
    m_c.PanelCaptions[26] = MakeLabel(m_c.FrameXoverMode[1], "Hi Freq [Hz]", 2300, 2650, 1300, 255);
    m_c.ImageLocked[1] = LockMark(out, 3300, 0);
    // The cover has the crossover frame's exact rectangle and is made after both the frame and its
    // padlock, so once shown it lies over the two and the mouse no longer reaches the controls
    // beneath. The delay and EQ covers work the same way, and a section that is moved or resized
    // needs its cover changed with it.
    m_c.FrameCoverXover = MakeFrame(out, 0, 0, 3650, 4300);
    m_c.FrameCoverXover->hide();

    m_c.FramePar[10] = MakeFrame(out, 3700, 0, 3650, 1800);
    m_c.SectionTitles[10] = MakeLabel(m_c.FramePar[10], "DELAY", 60, 0, 1500, 255);
    m_c.TextDly = new QLineEdit(m_c.FramePar[10]);
    Place(m_c.TextDly, 60, 300, 1200, 285);
    m_c.BtnDelayUnit[0] = Put(new FlatPushButton(m_c.FramePar[10]), 1350, 300);
    m_c.BtnDelayUnit[1] = Put(new FlatPushButton(m_c.FramePar[10]), 1800, 300);
    m_c.AdjustCaptions[8] = MakeLabel(m_c.FramePar[10], "Adj", 60, 700, 600, 255);
    m_c.UpDownDlyA = Put(new UpDownStepper(m_c.FramePar[10]), 700, 700);
    m_c.FineCaptions[8] = MakeLabel(m_c.FramePar[10], "Fine", 1300, 700, 600, 255);
    m_c.UpDownDlyF = Put(new UpDownStepper(m_c.FramePar[10]), 1900, 700);
    m_c.LabelDelayGroup = MakeLabel(m_c.FramePar[10], "", 60, 1100, 3500, 255);
    m_c.ImageLocked[0] = LockMark(out, 7050, 0);
    m_c.FrameCoverDelay = MakeFrame(out, 3700, 0, 3650, 1800);
    m_c.FrameCoverDelay->hide();

    // These four are created without Put, so this routine leaves them at the position and size
    // their constructors give. The compressor and the peak limiter are handed the same
    // m_outputUnit.
    m_c.OutRmsCmp = new RmsCompressorPanel(m_outputUnit, out);
    m_c.OutPeakLimiter = new PeakLimiterPanel(m_outputUnit, out);
    m_c.HardLimiter = new HardLimiterPanel(out);
    m_c.OutMakeup = new MakeupFader(out);

    m_c.FramePar[4] = MakeFrame(out, 0, 4400, 9000, 1200);
    m_c.SectionTitles[4] = MakeLabel(m_c.FramePar[4], "EQUALIZER", 60, 0, 1800, 255);
    m_c.SectionTitles[8] = MakeLabel(m_c.FramePar[4], "MODE", 60, 300, 900, 255);
    // Element 0 is on the standard output page and element 1 on the page with the expanded EQ, so
    // a change of mode has to be shown on both. BtnEqOpen and ImageLoadEQ are split between the
    // two pages in the same way.
    m_c.ComboEqMode[0] = Put(new ChoiceBox(m_c.FramePar[4]), 1000, 300);
    m_c.SectionTitles[14] = MakeLabel(m_c.FramePar[4], "PEQ", 3500, 300, 900, 255);
    m_c.BtnOutPEQByp = Put(new FlatPushButton(m_c.FramePar[4]), 4400, 300);
    m_c.BtnEqOpen[0] = Put(new FlatPushButton(m_c.FramePar[4]), 5400, 300);
    m_c.ImageLoadEQ[0] = Picture(m_c.FramePar[4], QStringLiteral("\u21E9"), 6400, 300);
    m_c.ImageLocked[2] = LockMark(out, 8700, 4400);
    m_c.FrameCoverEQ = MakeFrame(out, 0, 4400, 9000, 1200);
    m_c.FrameCoverEQ->hide();

    // Output page with the expanded EQ.
    QWidget* eq = m_c.FrameInOut[2] =
        MakeFrame(page, kEditorLeft, 0, kWindowWidth - kEditorLeft, kPageHeight);
    m_c.SectionTitles[3] = MakeLabel(eq, "MODE", 60, 60, 900, 255);
    m_c.ComboEqMode[1] = Put(new ChoiceBox(eq), 1000, 60);
    m_c.BtnEqOpen[1] = Put(new FlatPushButton(eq), 3500, 60);
    m_c.FramePar[11] = MakeFrame(eq, 4500, 0, 5000, 700);
    m_c.SectionTitles[12] = MakeLabel(m_c.FramePar[11], "TARGET", 60, 60, 1500, 255);
    m_c.BtnOutTargetPEQByp = Put(new FlatPushButton(m_c.FramePar[11]), 1700, 60);
    m_c.ImageLoadEQ[1] = Picture(m_c.FramePar[11], QStringLiteral("\u21E9"), 2700, 60);
    m_c.ImageLocked[5] = LockMark(eq, 9600, 60);
    // Starts at 700, right below the target EQ frame, which is 700 high.
    m_c.OutPeq = Put(new OutputPeqEditor(m_c.Language.Table, eq), 0, 700);
    // Has to come after the mode panels and ImageLoadFIR exist, since it adds entries to the
    // former and moves the latter.
    BuildXoverEntries();
}

void EditWindowDesign::BuildLevelPage() {
    QWidget* page = m_c.FramePage[1];
    // In both tables elements 0..3 are inputs A to D and 4..7 are outputs 1 to 4. The columns of a
    // group are 1170 apart, and the wide step between elements 3 and 4 leaves room for the middle
    // column.
    constexpr double kMeterLeft[8] = {210, 1350, 2520, 3660, 8760, 9900, 11070, 12240};
    constexpr double kColumn[8] = {0, 1170, 2340, 3510, 8580, 9750, 10920, 12090};
    const char* kLetters[8] = {"A", "B", "C", "D", "1", "2", "3", "4"};
    for (int i = 0; i < 8; ++i) {
        m_c.LevelMeters[i] = Put(new BarMeter(page), kMeterLeft[i], 90);
        m_c.ChannelCaptions[i] = MakeLabel(page, kLetters[i], kColumn[i], 3000, 1095, 255);
        m_c.ChannelCaptions[i]->setAlignment(Qt::AlignCenter);
        m_c.GainFaders[i] = Put(new GainFader(page), kColumn[i], 4050);
        UiLayout::SetWidth(m_c.GainFaders[i], 1140);  // inside its column: it reaches no neighbour
        // The mute button stands in a frame of its own, so its place is relative to the column and
        // the two move together.
        m_c.FrameMute[i] = MakeFrame(page, kColumn[i], 8070, 1110, 675);
        m_c.BtnMute[i] = Put(new FlatPushButton(m_c.FrameMute[i]), 120, 150);
    }
    // These frames take the fader places of outputs 2 and 4, the lefts of columns 5 and 7. Made
    // after the faders, they would lie over them, so they are lowered behind all their siblings.
    m_c.FrameG[5] = MakeFrame(page, 9750, 4050, 1110, 3975);
    m_c.FrameG[7] = MakeFrame(page, 12090, 4050, 1110, 3975);
    m_c.FrameG[5]->lower();
    m_c.FrameG[7]->lower();
    // Each cover spans the two middle columns of its group: 1170 to 3450 is B and C, 9750 to 12030
    // is outputs 2 and 3. Those are the places left empty on a two-output model, where the second
    // input and output move to the fourth column. The covers stay above the faders, unlike the two
    // lowered frames.
    m_c.FrameTwoChannelCover[0] = MakeFrame(page, 1170, 4050, 2280, 5385);
    m_c.FrameTwoChannelCover[1] = MakeFrame(page, 9750, 4050, 2280, 5385);

    // The middle column between the groups; widened to 8520 it covers the output faders.
    m_c.FrameGain[3] = MakeFrame(page, 4650, 3000, 3840, 5745);
    QWidget* mid = m_c.FrameGain[3];
    m_c.SectionTitles[18] = MakeLabel(mid, "Inputs Meter [BG]", 120, 0, 3600, 255);
    m_c.SectionTitles[20] = MakeLabel(mid, "Outputs Meter [AP]", 120, 300, 3600, 255);
    m_c.KeepLinkedCaptions[0] = MakeLabel(mid, "MASTER MUTE", 120, 1050, 3600, 255);
    m_c.BtnLinkGain[0] = Put(new FlatPushButton(mid), 120, 1350);
    m_c.KeepLinkedCaptions[1] = MakeLabel(mid, "MASTER MUTE", 120, 1950, 3600, 255);
    m_c.BtnLinkGain[1] = Put(new FlatPushButton(mid), 120, 2250);
    m_c.PanelCaptions[6] = MakeLabel(mid, "MASTER MUTE", 120, 2850, 3600, 255);
    m_c.BtnMute[9] = Put(new FlatPushButton(mid), 120, 3150);

    // Status panels, one column per amplifier output.
    constexpr double kPanelLeft = 13500;
    // All five panels begin on one rectangle. Their contents are placed relative to the panel, so
    // a panel can get another top without touching them. Elements below 30 are not created here
    // and stay null, so code that walks the whole array must test for that.
    for (int k = 30; k <= 34; ++k) m_c.Frameparam[k] = MakeFrame(page, kPanelLeft, 0, 6500, 1100);
    QWidget* temp = m_c.Frameparam[30];
    m_c.PanelCaptions[16] = MakeLabel(temp, "TEMPERATURE ['C ]", 60, 0, 4000, 255);
    QWidget* drive = m_c.Frameparam[31];
    m_c.PanelCaptions[15] = MakeLabel(drive, "SPEAKER DRIVE", 60, 0, 3000, 255);
    UiLayout::SetWidth(drive, 6500);
    QWidget* protect = m_c.Frameparam[32];
    m_c.PanelCaptions[1] = MakeLabel(protect, "CHANNEL PROTECTION", 60, 0, 4000, 255);
    QWidget* bridge = m_c.Frameparam[33];
    m_c.PanelCaptions[3] = MakeLabel(bridge, "BRIDGE MODE", 60, 0, 4000, 255);
    QWidget* power = m_c.Frameparam[34];
    m_c.PanelCaptions[0] = MakeLabel(power, "POWER SAVE", 60, 0, 2000, 255);
    m_c.StatusCaptions[4] = MakeLabel(power, "AUTO-SLEEP MODE", 60, 300, 2400, 255);
    m_c.StatusCaptions[5] = MakeLabel(power, "AUTO-STANDBY MODE", 60, 600, 2400, 255);
    m_c.StatusCaptions[20] = MakeLabel(power, "ENABLED", 2500, 0, 1000, 255);
    m_c.StatusCaptions[21] = MakeLabel(power, "STATUS", 3600, 0, 1000, 255);
    m_c.BtnPowerSave[0] = Put(new FlatPushButton(power), 4800, 300);
    // Elements 0 (enabled) and 1 (state) of each row; 2 and 3 are on the routing page.
    for (int k = 0; k < 2; ++k) {
        // The lefts 2500 and 3600 are those of the ENABLED and STATUS headings above.
        m_c.ShapeAutoSleep[k] =
            MakeShape(power, 2500 + 1100 * k, 330, 600, 210, kShapeOff, kShapeBorder);
        m_c.ShapeAutoStandby[k] =
            MakeShape(power, 2500 + 1100 * k, 630, 600, 210, kShapeOff, kShapeBorder);
    }
    // The header captions have scattered element numbers. Protection counts down, output 1 at 19
    // and output 4 at 16, while the bridge row jumps from 9 to 14 because 10..13 head the speaker
    // drive columns.
    const int kProtectHeader[4] = {19, 18, 17, 16};
    const int kBridgeHeader[4] = {7, 8, 9, 14};
    const char* kOutNames[4] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i) {
        const double x = 60 + 1000 * i;
        m_c.StatusCaptions[i] = MakeLabel(temp, kOutNames[i], x, 300, 900, 255);
        m_c.ShapeTemperature[i] = MakeShape(temp, x, 600, 900, 285, kShapeOff, kShapeBorder);
        // Made after the coloured shape so that the temperature is drawn on top of it, inset by 60
        // at each side.
        m_c.LabelTemp[i] = MakeLabel(temp, "25", x + 60, 615, 780, 255);
        m_c.StatusCaptions[10 + i] = MakeLabel(drive, kOutNames[i], x, 300, 900, 255);
        // Addresses of the five members let one loop fill five separate arrays. The order is the
        // order on screen from top to bottom: rows are 75 high and 90 apart, so the last runs from
        // 960 to 1035 and stays within the panel's 1100.
        QWidget** rows[5] = {&m_c.ShapeSpeakerDrive8Ohm[i], &m_c.ShapeSpeakerDrive100[i],
                             &m_c.ShapeSpeakerDrive70[i], &m_c.ShapeSpeakerDrive4Ohm[i],
                             &m_c.ShapeSpeakerDrive2Ohm[i]};
        for (int r = 0; r < 5; ++r)
            *rows[r] = MakeShape(drive, x, 600 + 90 * r, 900, 75, kShapeOff, kShapeBorder);
        m_c.StatusCaptions[kProtectHeader[i]] = MakeLabel(protect, kOutNames[i], x, 300, 900, 255);
        m_c.ShapeProtect[i] = MakeShape(protect, x, 600, 900, 285, kShapeOff, kShapeBorder);
        m_c.StatusCaptions[kBridgeHeader[i]] = MakeLabel(bridge, kOutNames[i], x, 300, 900, 255);
        m_c.ShapeBridge[i] = MakeShape(bridge, x, 600, 900, 285, kShapeOff, kShapeBorder);
    }
    // The signs sit between outputs 1 and 2 and between 3 and 4, the pairs that can be bridged.
    // Only 100 twips separate the shapes there, which is why these narrow labels get a fitted
    // font.
    m_c.StatusCaptions[6] = MakeLabel(bridge, "&", 975, 600, 90, 255);
    m_c.StatusCaptions[15] = MakeLabel(bridge, "&", 2975, 600, 90, 255);
    for (int i : {6, 15})
        UiLayout::FitTextFont(m_c.StatusCaptions[i], m_c.StatusCaptions[i]->font());
}

void EditWindowDesign::BuildRoutingPage() {
    QWidget* page = m_c.FramePage[2];
    constexpr double kTops[4] = {630, 1500, 2370, 3240};
    const char* kIn[4] = {"IN-A", "IN-B", "IN-C", "IN-D"};
    const char* kOut[4] = {"OUT-1", "OUT-2", "OUT-3", "OUT-4"};
    for (int i = 0; i < 4; ++i) {
        m_c.RoutingNames[i] = MakeLabel(page, kIn[i], 60, kTops[i] + 90, 930, 255);
        m_c.RoutingNames[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_c.BlockInp[i] = Put(new InputStrip(page), 1830, kTops[i]);
        m_c.BlockOut[i] = Put(new OutputStrip(page), 7140, kTops[i]);
        // Output names start at element 8; elements 4..7 are not created here and stay null.
        m_c.RoutingNames[8 + i] = MakeLabel(page, kOut[i], 17100, kTops[i] + 90, 900, 255);
        m_c.LineChnOut[i] = MakeLine(page, 16785, kTops[i] + 195, 17070, kTops[i] + 195);
    }
    // Pair k owns rows 2k and 2k + 1. The bridge line stands at 16935, within the span 16785 to
    // 17070 of the output lines, so it joins the two outputs of the pair.
    for (int k = 0; k < 2; ++k) {
        m_c.LineBridge[k] = MakeLine(page, 16935, kTops[2 * k] + 195, 16935, kTops[2 * k + 1] + 195,
                                     QColor(250, 160, 28));
        m_c.ImageLinkSpeakerDrive[k] =
            MakeLabel(page, QStringLiteral("\u26AD"), 14100, kTops[2 * k] + 480, 285, 300);
        // The link line is in two pieces that leave the picture's height free. For k = 0 the upper
        // piece runs from 1035 to 1110, the picture from 1110 to 1410 and the lower piece from
        // 1410 to 1500, the top of the next row. Elements k and k + 2 therefore belong together
        // and must be shown or hidden as a pair.
        m_c.LineLinkSpeakerDrive[k] =
            MakeLine(page, 14000, kTops[2 * k] + 405, 14000, kTops[2 * k] + 480);
        m_c.LineLinkSpeakerDrive[k + 2] =
            MakeLine(page, 14000, kTops[2 * k] + 780, 14000, kTops[2 * k + 1]);
    }
    // Source lines join the inputs named at the left to the channel strips they feed; between
    // the channel strips and the outputs, routing lines join the two channels of an output's
    // pair (A/B or C/D) to the output.
    const auto rowY = [&](int row) { return kTops[row] + 195; };
    // The strips begin at kStripsStart and kOutputs, the lefts used for BlockInp and BlockOut
    // above; moving a strip means changing its value here too.
    constexpr double kInputs = 1050, kStripsStart = 1830, kStripsEnd = 5985, kOutputs = 7140;
    // Line k joins input kSourceInput[k] to strip kSourceChannel[k]: lines 0..3 inputs A, B to
    // strips A and B, 4..7 inputs A..D to strip C, 8..11 inputs A..D to strip D.
    constexpr int kSourceInput[12] = {0, 1, 0, 1, 0, 1, 2, 3, 0, 1, 2, 3};
    constexpr int kSourceChannel[12] = {0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    for (int k = 0; k < 12; ++k)
        m_c.LineSource[k] =
            MakeLine(page, kInputs, rowY(kSourceInput[k]), kStripsStart, rowY(kSourceChannel[k]));
    for (int k = 0; k < 8; ++k) {
        // Cell 2b + a: channel a of output b's pair into output b.
        const int a = k % 2, b = k / 2;
        // For k = 5, a is 1 and b is 2: the line starts at row 2 * (2 / 2) + 1 = 3, channel D, and
        // ends at row 2, output 3. The integer division picks the pair, so b / 2 must not be
        // simplified away.
        m_c.LineRout[k] = MakeLine(page, kStripsEnd, rowY(2 * (b / 2) + a), kOutputs, rowY(b),
                                   QColor(250, 160, 28));
    }
    m_c.LegendMarks[3] = MakeLabel(page, "BG", 6400, 330, 400, 255);
    m_c.LegendMarks[4] = MakeLabel(page, "BC", 16300, 330, 400, 255);
    m_c.LegendLines[3] = MakeLine(page, 6400, 600, 7100, 600);
    m_c.LegendLines[4] = MakeLine(page, 16300, 600, 16800, 600);

    m_c.RoutingTitles[2] = MakeLabel(page, "INPUT SOURCE", 60, 4200, 3000, 255);
    // The labels run against the combo boxes: combo 0 has LabelSrc 6 and combo 1 has LabelSrc 5.
    // Elements 0..3 name the channel sources instead.
    m_c.ComboInpSrc[0] = Put(new ChoiceBox(page), 60, 4500);
    m_c.LabelSrc[6] = MakeLabel(page, "IN-A/B", 1700, 4500, 1000, 255);
    m_c.ComboInpSrc[1] = Put(new ChoiceBox(page), 60, 4900);
    m_c.LabelSrc[5] = MakeLabel(page, "IN-C/D", 1700, 4900, 1000, 255);
    m_c.RoutingTitles[0] = MakeLabel(page, "CH-X SOURCE", 3000, 4200, 3000, 255);
    const char* kSrc[4] = {"CH-A", "CH-B", "CH-C", "CH-D"};
    for (int k = 0; k < 4; ++k) {
        m_c.LabelSrc[k] = MakeLabel(page, kSrc[k], 3000, 4500 + 400 * k, 1000, 255);
        m_c.ComboSrc[k] = Put(new ChoiceBox(page), 4000, 4500 + 400 * k);
    }
    // Element 1 of FrameMixer is not created here and stays null. The second frame begins where
    // the first one ends, at 9300.
    m_c.FrameMixer[0] = MakeFrame(page, 6200, 4200, 3100, 2100);
    m_c.FrameMixer[2] = MakeFrame(page, 9300, 4200, 3300, 2100);
    m_c.ImageLocked[6] = LockMark(page, 6000, 4200);
    m_c.RoutingTitles[3] = MakeLabel(m_c.FrameMixer[0], "OUTPUT ROUTING", 60, 0, 3000, 255);
    m_c.RoutingTitles[1] = MakeLabel(m_c.FrameMixer[0], "MIXING [dB]", 60, 1800, 3000, 255);
    for (int i = 0; i < 8; ++i) {
        // Cell 2b + a: mixer row a, output b; outputs 3 and 4 live in FrameMixer(2).
        const int a = i % 2, b = i / 2;
        // The cell is given a lookup, not finished texts, so a text is fetched when the cell asks
        // for it. The lambda refers to the window's LanguageTexts, which therefore has to outlive
        // the cells.
        const auto text = [&texts = m_c.Language](const QString& key) {
            return texts.Table.Text(key);
        };
        // Cell 6, for example, has a = 0 and b = 3: second frame, upper row, right column, at 2200
        // and 400.
        m_c.MixerCells[i] = Put(new RoutingCell(text, m_c.FrameMixer[b < 2 ? 0 : 2]),
                                1300 + 900 * (b % 2), 400 + 500 * a);
    }
    for (int ch = 0; ch < 8; ++ch) {
        // Each frame names its two rows (CH-A, CH-B or CH-C, CH-D) at the left and its two
        // outputs under the cells.
        QWidget* f = m_c.FrameMixer[(ch < 4 ? ch : ch - 4) < 2 ? 0 : 2];
        // The first four labels caption rows and the last four caption columns. Label 6 is output
        // 3: 6 - 4 = 2 puts it in the second frame, under that frame's first cell at left 1300.
        // Their texts are empty until the channel names are shown.
        m_c.LabelRout[ch] = ch < 4 ? MakeLabel(f, "", 60, 400 + 500 * (ch % 2), 1200, 255)
                                   : MakeLabel(f, "", 1300 + 900 * (ch % 2), 1500, 850, 255);
    }
    m_c.SignalGenerator = Put(new SignalGeneratorPanel(m_locale, page), 12800, 3750);
    m_c.LabelInLink = MakeLabel(page, "INP LINK", 60, 6500, 1500, 255);
    m_c.InpLink = Put(new LinkSelector(page), 60, 6800);
    m_c.LabelOutLink = MakeLabel(page, "OUT LINK", 4000, 6500, 1500, 255);
    m_c.OutLink = Put(new LinkSelector(page), 4000, 6800);
    m_c.LabelOutLatency = MakeLabel(page, "OUT LATENCY LINK", 60, 7300, 3000, 255);
    m_c.LatencyInfo = Put(new LatencyStrip(page), 60, 7600);
    m_c.PanelCaptions[17] = MakeLabel(page, "MASTER MUTE", 12800, 5600, 2400, 255);
    m_c.BtnMute[10] = Put(new FlatPushButton(page), 12800, 5900);
    m_c.PanelCaptions[2] = MakeLabel(page, "CHANNEL PROTECTION", 8000, 6500, 3000, 255);
    // These repeat the level page's protection shapes: output i is element i there and 4 + i here,
    // so a change of state has to reach both. The power save shapes below repeat theirs at an
    // offset of 2.
    for (int i = 0; i < 4; ++i) {
        m_c.StatusCaptions[22 + i] =
            MakeLabel(page, QString::number(i + 1), 8000 + 700 * i, 6800, 600, 255);
        m_c.ShapeProtect[4 + i] =
            MakeShape(page, 8000 + 700 * i, 7100, 600, 285, kShapeOff, kShapeBorder);
    }
    m_c.PanelCaptions[5] = MakeLabel(page, "POWER SAVE", 12800, 6500, 2400, 255);
    m_c.StatusCaptions[36] = MakeLabel(page, "AUTO-SLEEP MODE", 12800, 6800, 2400, 255);
    m_c.StatusCaptions[35] = MakeLabel(page, "AUTO-STANDBY MODE", 12800, 7100, 2400, 255);
    m_c.StatusCaptions[34] = MakeLabel(page, "ENABLED", 15300, 6500, 1000, 255);
    m_c.StatusCaptions[33] = MakeLabel(page, "STATUS", 16400, 6500, 1000, 255);
    for (int k = 0; k < 2; ++k) {
        m_c.ShapeAutoSleep[2 + k] =
            MakeShape(page, 15300 + 1100 * k, 6830, 600, 210, kShapeOff, kShapeBorder);
        m_c.ShapeAutoStandby[2 + k] =
            MakeShape(page, 15300 + 1100 * k, 7130, 600, 210, kShapeOff, kShapeBorder);
    }
    m_c.BtnPowerSave[1] = Put(new FlatPushButton(page), 17600, 6800);

    QWidget* standby = m_c.FramePage[3];
    m_c.StandbyCaption = MakeLabel(standby, "STANDBY", 8000, 3000, 4000, 600, QColor(250, 160, 28));
    m_c.StandbyCaption->setFont(UiLayout::DesignFont(18, true));
    m_c.StandbyCaption->setAlignment(Qt::AlignCenter);
    m_c.StandbyCaption->setCursor(UiLayout::PointerCursor(99));  // the hand: a click wakes
    m_c.BtnWake = Put(new FlatPushButton(standby), 9250, 3900);
    m_c.ImageStandby = MakeLabel(standby, "", 9000, 4000, 1200, 1200);
}

// Needs Body, so it runs after Build.
void EditWindowDesign::LoadFocusBoxes() {
    // Element 0 belongs to the design; 1..10 join at load, all at its place, out of sight.
    for (int i = 0; i <= 10; ++i) {
        // Creates only what is missing, so element 0 is kept and a second call makes no
        // duplicates.
        if (!m_c.TextFocus[i]) {
            m_c.TextFocus[i] = new QLineEdit(m_c.Body);
            Place(m_c.TextFocus[i], -600, -600, 300, 285);
        }
        // A child added to a parent that is already on screen stays hidden until it is shown
        // explicitly.
        m_c.TextFocus[i]->setVisible(true);
    }
}

void EditWindowDesign::BuildXoverEntries() {
    auto box = [](QWidget* parent, double left, double top, double width) {
        auto* b = new QLineEdit(parent);
        UiLayout::Place(b, left, top, width, 285);
        return b;
    };
    // Each entry lies over the right part of its frequency caption, 900 in from the caption's left
    // edge. Entry 3 starts at 2760 and ends at 3510, inside the panel's width of 3650.
    for (int k = 0; k < 6; ++k)
        m_c.TextHpLp[k] = box(m_c.FrameXoverMode[k / 2], 960 + 1800 * (k % 2), 1200, 750);
    QWidget* fir = m_c.FrameXoverMode[1];
    // The attenuation and taps entries stand directly right of their steppers at 2000 and 60.
    m_c.TextAtt = box(fir, 2500, 2300, 600);
    m_c.TextTaps = box(fir, 500, 2950, 450);
    m_c.TextLoFreq = box(fir, 1000, 2950, 1200);
    m_c.TextHiFreq = box(fir, 2300, 2950, 1200);
    // The attenuation can be selected but not typed; the taps and the two frequencies remain
    // editable.
    m_c.TextAtt->setReadOnly(true);
    // The FIR file pictures belong to the IIR+FIR panel, beside its bypass button.
    m_c.ImageLoadFIR->setParent(m_c.FrameXoverMode[0]);
    // Changing the parent puts a widget at the new parent's origin, so it has to be placed again.
    // At 1500 it follows the save picture, which ends at 1405.
    UiLayout::Place(m_c.ImageLoadFIR, 1500, 1600, 405, 300);
}
