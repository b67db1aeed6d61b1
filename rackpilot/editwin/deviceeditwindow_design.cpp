// The edit window's design: toolbar, page bar, the four page frames and every control on them,
// placed in twips. Nothing here reads a device.
#include <QLineEdit>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "common/widgets/updownstepper.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/dynamics/hardlimiterpanel.h"
#include "rackpilot/dynamics/loudnessfilterpanel.h"
#include "rackpilot/dynamics/makeupfader.h"
#include "rackpilot/dynamics/noisegatepanel.h"
#include "rackpilot/dynamics/peaklimiterpanel.h"
#include "rackpilot/dynamics/pictures.h"
#include "rackpilot/dynamics/rmscompressorpanel.h"
#include "rackpilot/editwin/designparts.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/meters/channelmeter.h"
#include "rackpilot/widgets/choicebox.h"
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
using EditDesign::kToolbarHeight;
using EditDesign::kWindowWidth;
// BuildToolbar starts the page bar at this left edge too, so it lines up with the editors.
constexpr double kEditorLeft = 1800;  // the channel page's editor frames, right of the strip
const QColor kShapeOff(64, 64, 64);
const QColor kShapeBorder(128, 128, 128);

// Moves a control without changing its size and returns it with its own type, so one expression
// can create, place and store it. The parent given to the constructor owns the control; the
// members merely point to it.
template <class W>
W* Put(W* w, double left, double top) {
    SetLeft(w, left);
    SetTop(w, top);
    return w;
}

// Toolbar and load or save icons are plain labels with a hand cursor, so the look of a button
// comes from here while the click has to be connected elsewhere.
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

void DeviceEditWindow::BuildToolbar() {
    FrameBtnIcon = MakeFrame(Header, 0, 0, kWindowWidth, kToolbarHeight);
    // Toolbar order on screen.
    namespace T = EditToolbar;
    // This list sets the order on screen, while the control arrays and the two tables below are
    // indexed by the EditToolbar number. Reordering buttons means changing this list alone; a
    // number that is not listed gets no icon or caption here.
    constexpr int kOrder[] = {T::Load,          T::Save,           T::Store,          T::Recall,
                              T::FactoryRecall, T::CopyChannels,   T::FirmwareUpdate, T::Settings,
                              T::UiLock,        T::FrontPanelLock, T::Login,          T::Backup,
                              T::Restore,       T::Version};
    // The two tables must stay in step, entry for entry. Both are blank at 7 to 11, so a button
    // given one of those numbers needs a caption and a glyph added first.
    const char* kDesign[T::kCount] = {
        "Load", "Save",      "Store",    "Recall",  "GUI",   "Pwd",  "Version", "",      "", "", "",
        "",     "FW Update", "Settings", "Factory", "Panel", "Copy", "Restore", "Backup"};
    const char* kGlyph[T::kCount] = {
        "\u21E9", "\u21E7", "\u25A3", "\u21BA", "\u2610", "\u263A", "\u2139", "",       "",      "",
        "",       "",       "\u2191", "\u2699", "\u2302", "\u2612", "\u2750", "\u21B6", "\u21B7"};
    double left = 150;
    for (int i : kOrder) {
        // The 405 wide icon, set in by 225, is centred over its 855 wide caption: 225 + 405 + 225
        // = 855. Columns are 900 apart, which leaves a gap of 45.
        ToolbarImages[i] = Picture(FrameBtnIcon, QString::fromUtf8(kGlyph[i]), left + 225, 15);
        ToolbarCaptions[i] = MakeLabel(FrameBtnIcon, kDesign[i], left, 330, 855, 240);
        ToolbarCaptions[i]->setAlignment(Qt::AlignCenter);
        left += 900;
    }
    // Identify is not in the list and takes the next free column: after 14 buttons left is 150 +
    // 14 * 900 = 12750.
    ImageButtonIdentify = Picture(FrameBtnIcon, QStringLiteral("\u25CE"), left + 225, 15);
    LblButtonIdentify = MakeLabel(FrameBtnIcon, "Identify", left, 330, 855, 240);
    LblButtonIdentify->setAlignment(Qt::AlignCenter);
    LabelStatusEdit = MakeLabel(FrameBtnIcon, "ON-LINE", 16500, 150, 1800, 285);
    // Form_Load shows these two labels in test mode and hides them otherwise.
    LabelTestRead = MakeLabel(FrameBtnIcon, "READ", 18450, 150, 650, 285);
    LabelTestWrite = MakeLabel(FrameBtnIcon, "TEST", 19200, 150, 600, 285);
    PageBar = new EditPageBar(Header);
    Place(PageBar, kEditorLeft, kToolbarHeight, 6000, kPageBarHeight);
}

// One page serves all the channels: the strip at the left stays, and three editor frames share the
// same rectangle beside it, for an input, an output, and an output with the expanded equalizer.
// They overlap completely, so one of them has to be shown at a time.
void DeviceEditWindow::BuildChannelPage() {
    QWidget* page = FramePage[0];
    // The channel's own strip: meter, fader, mute, polarity, AEQ and the channel preset.
    MeterPanel = Put(new ChannelMeter(page), 60, 60);
    // Faders and mutes 0 to 7 belong to the columns of the level page, so the strip of this page
    // takes element 8. Mutes 9 and 10 are the master mutes of the level and routing pages.
    GainFaders[8] = Put(new GainFader(page), 60, 2950);
    BtnMute[8] = Put(new FlatPushButton(page), 60, 7000);
    FramePolarity = MakeFrame(page, 0, 7350, 1750, 720);
    SectionTitles[5] = MakeLabel(FramePolarity, "POLARITY", 60, 0, 1200, 255);
    BtnPolarity = Put(new FlatPushButton(FramePolarity), 60, 300);
    // Lies within the polarity frame's area but is a child of the page. Created after the frame,
    // it stacks above it; made earlier, it would be covered.
    ImageLocked[4] = LockMark(page, 1200, 7650);
    ButtonAEQ = Put(new FlatPushButton(page), 60, 8160);
    SectionTitles[7] = MakeLabel(page, "AEQ", 960, 8160, 700, 255);
    ImageLocked[3] = LockMark(page, 1200, 8460);
    SectionTitles[21] = MakeLabel(page, "CH PRESET", 60, 8760, 1650, 255);
    ImageLoadChnPreset = Picture(page, QStringLiteral("\u21E9"), 60, 9060);
    ImageSaveChnPreset = Picture(page, QStringLiteral("\u21E7"), 600, 9060);

    // Input editors.
    FrameInOut[0] = MakeFrame(page, kEditorLeft, 0, kWindowWidth - kEditorLeft, kPageHeight);
    InpGate = Put(new NoiseGatePanel(FrameInOut[0]), 0, 0);
    InpDLF = Put(new LoudnessFilterPanel(FrameInOut[0]), 3600, 0);
    InpPeq = Put(new InputPeqEditor(FrameInOut[0]), 0, 4400);

    // Output editors, standard page.
    QWidget* out = FrameInOut[1] =
        MakeFrame(page, kEditorLeft, 0, kWindowWidth - kEditorLeft, kPageHeight);
    FrameXover = MakeFrame(out, 0, 0, 3650, 4300);
    SectionTitles[2] = MakeLabel(FrameXover, "XOVER MODE", 60, 0, 2400, 255);
    ComboXoverMode = Put(new ChoiceBox(FrameXover), 60, 300);
    const char* kFirTitle[3] = {"FIR", "FIR", "MIR"};
    // Position m in these tables is the mode frame, and the value is the label's number in
    // SectionTitles or XoverCaptions. The numbers follow no pattern, so other code has to use the
    // same ones: mode 1, for example, has title 0, high-pass title 19 and low-pass title 1.
    const int kFirTitleLabel[3] = {13, 0, 15};
    const int kHpTitle[3] = {9, 19, 16}, kLpTitle[3] = {11, 1, 17};
    const int kSlope[6] = {2, 5, 38, 0, 7, 8}, kFreq[6] = {3, 4, 37, 1, 6, 9};
    for (int m = 0; m < 3; ++m) {
        // The three mode frames lie on the same spot under the mode combo, so the visible one
        // decides which crossover controls can be reached.
        QWidget* f = FrameXoverMode[m] = MakeFrame(FrameXover, 0, 700, 3650, 3600);
        SectionTitles[kFirTitleLabel[m]] = MakeLabel(f, kFirTitle[m], 60, 0, 1200, 255);
        SectionTitles[kHpTitle[m]] = MakeLabel(f, "HP FILTER", 60, 300, 1700, 255);
        SectionTitles[kLpTitle[m]] = MakeLabel(f, "LP FILTER", 1860, 300, 1700, 255);
        LabelLatencyFIR[m] = MakeLabel(f, "", 60, 3300, 3500, 255);
    }
    // k / 2 picks the mode frame and k % 2 the column, high-pass left and low-pass right. For k =
    // 3 that is frame 1 at 60 + 1800 = 1860, with captions 0 (slope) and 1 (frequency).
    for (int k = 0; k < 6; ++k) {
        QWidget* f = FrameXoverMode[k / 2];
        XoverCaptions[kSlope[k]] = MakeLabel(f, "Slope/Type", 60 + 1800 * (k % 2), 600, 1700, 255);
        XoverCaptions[kFreq[k]] = MakeLabel(f, "Freq [Hz]", 60 + 1800 * (k % 2), 1200, 1700, 255);
    }
    // Each combo sits at 900, between its slope caption at 600 and the frequency caption at 1200,
    // with the same numbering as the captions above.
    for (int k = 0; k < 6; ++k)
        ComboXpLp[k] = Put(new ChoiceBox(FrameXoverMode[k / 2]), 60 + 1800 * (k % 2), 900);
    BtnFirByp = Put(new FlatPushButton(FrameXoverMode[0]), 60, 1600);
    BtnLatency = Put(new FlatPushButton(FrameXoverMode[2]), 60, 1600);
    LabelFirTaps = MakeLabel(FrameXoverMode[0], "", 60, 2000, 3500, 255);
    LabelNameFIR = MakeLabel(FrameXoverMode[0], "", 60, 2300, 3500, 255);
    // The four pictures are 450 apart and 405 wide, so the last one ends at 60 + 1350 + 405 =
    // 1815, just short of the save icon at 1900.
    for (int k = 0; k < 4; ++k)
        ImgFirType[k] = Picture(FrameXoverMode[1], QString::number(k + 1), 60 + 450 * k, 1600);
    ImageSaveFirFix[0] = Picture(FrameXoverMode[0], QStringLiteral("\u21E7"), 1000, 1600);
    ImageSaveFirFix[1] = Picture(FrameXoverMode[1], QStringLiteral("\u21E7"), 1900, 1600);
    ImageLoadFIR = Picture(FrameXoverMode[1], QStringLiteral("\u21E9"), 2400, 1600);
    ComboWinType = Put(new ChoiceBox(FrameXoverMode[1]), 60, 2300);
    PanelCaptions[28] = MakeLabel(FrameXoverMode[1], "Window Type", 60, 2000, 1800, 255);
    PanelCaptions[29] = MakeLabel(FrameXoverMode[1], "Att [dB]", 2000, 2000, 900, 255);
    UpDownAtt = Put(new UpDownStepper(FrameXoverMode[1]), 2000, 2300);
    PanelCaptions[24] = MakeLabel(FrameXoverMode[1], "Taps", 60, 2650, 900, 255);
    UpDownTaps = Put(new UpDownStepper(FrameXoverMode[1]), 60, 2950);
    PanelCaptions[27] = MakeLabel(FrameXoverMode[1], "Lo Freq [Hz]", 1000, 2650, 1300, 255);
    PanelCaptions[26] = MakeLabel(FrameXoverMode[1], "Hi Freq [Hz]", 2300, 2650, 1300, 255);
    ImageLocked[1] = LockMark(out, 3300, 0);
    // The cover has the same rectangle as the crossover frame and an opaque dark background. It is
    // created after the frame and its padlock, so showing it hides both; controls added to this
    // block later must be created before it. The delay and equalizer covers below work the same
    // way.
    FrameCoverXover = MakeFrame(out, 0, 0, 3650, 4300);
    FrameCoverXover->hide();

    FramePar[10] = MakeFrame(out, 3700, 0, 3650, 1800);
    SectionTitles[10] = MakeLabel(FramePar[10], "DELAY", 60, 0, 1500, 255);
    TextDly = new QLineEdit(FramePar[10]);
    Place(TextDly, 60, 300, 1200, 285);
    BtnDelayUnit[0] = Put(new FlatPushButton(FramePar[10]), 1350, 300);
    BtnDelayUnit[1] = Put(new FlatPushButton(FramePar[10]), 1800, 300);
    AdjustCaptions[8] = MakeLabel(FramePar[10], "Adj", 60, 700, 600, 255);
    UpDownDlyA = Put(new UpDownStepper(FramePar[10]), 700, 700);
    FineCaptions[8] = MakeLabel(FramePar[10], "Fine", 1300, 700, 600, 255);
    UpDownDlyF = Put(new UpDownStepper(FramePar[10]), 1900, 700);
    LabelDelayGroup = MakeLabel(FramePar[10], "", 60, 1100, 3500, 255);
    ImageLocked[0] = LockMark(out, 7050, 0);
    FrameCoverDelay = MakeFrame(out, 3700, 0, 3650, 1800);
    FrameCoverDelay->hide();

    // These four get a parent here but no position; the panels' ranges and first values follow in
    // InitModelDynamics, which InitGUI calls.
    OutRmsCmp = new RmsCompressorPanel(out);
    OutPeakLimiter = new PeakLimiterPanel(out);
    HardLimiter = new HardLimiterPanel(out);
    OutMakeup = new MakeupFader(out);

    FramePar[4] = MakeFrame(out, 0, 4400, 9000, 1200);
    SectionTitles[4] = MakeLabel(FramePar[4], "EQUALIZER", 60, 0, 1800, 255);
    SectionTitles[8] = MakeLabel(FramePar[4], "MODE", 60, 300, 900, 255);
    // The mode combo, the open button and the load icon exist twice: element 0 here on the
    // standard output page, element 1 on the expanded one. Both copies describe the same channel,
    // so a change to one has to reach the other.
    ComboEqMode[0] = Put(new ChoiceBox(FramePar[4]), 1000, 300);
    SectionTitles[14] = MakeLabel(FramePar[4], "PEQ", 3500, 300, 900, 255);
    BtnOutPEQByp = Put(new FlatPushButton(FramePar[4]), 4400, 300);
    BtnEqOpen[0] = Put(new FlatPushButton(FramePar[4]), 5400, 300);
    ImageLoadEQ[0] = Picture(FramePar[4], QStringLiteral("\u21E9"), 6400, 300);
    ImageLocked[2] = LockMark(out, 8700, 4400);
    FrameCoverEQ = MakeFrame(out, 0, 4400, 9000, 1200);
    FrameCoverEQ->hide();

    // Output page with the expanded EQ.
    QWidget* eq = FrameInOut[2] =
        MakeFrame(page, kEditorLeft, 0, kWindowWidth - kEditorLeft, kPageHeight);
    SectionTitles[3] = MakeLabel(eq, "MODE", 60, 60, 900, 255);
    ComboEqMode[1] = Put(new ChoiceBox(eq), 1000, 60);
    BtnEqOpen[1] = Put(new FlatPushButton(eq), 3500, 60);
    FramePar[11] = MakeFrame(eq, 4500, 0, 5000, 700);
    SectionTitles[12] = MakeLabel(FramePar[11], "TARGET", 60, 60, 1500, 255);
    BtnOutTargetPEQByp = Put(new FlatPushButton(FramePar[11]), 1700, 60);
    ImageLoadEQ[1] = Picture(FramePar[11], QStringLiteral("\u21E9"), 2700, 60);
    ImageLocked[5] = LockMark(eq, 9600, 60);
    OutPeq = Put(new OutputPeqEditor(eq), 0, 700);
    BuildXoverEntries();
}

// Inputs fill columns 0 to 3 and outputs columns 4 to 7, both 1170 apart, with a middle column
// between the groups and the status panels at the right. Children are stacked in the order they
// are created, so the order of the frames matters here.
void DeviceEditWindow::BuildLevelPage() {
    QWidget* page = FramePage[1];
    constexpr double kMeterLeft[8] = {210, 1350, 2520, 3660, 8760, 9900, 11070, 12240};
    constexpr double kColumn[8] = {0, 1170, 2340, 3510, 8580, 9750, 10920, 12090};
    const char* kLetters[8] = {"A", "B", "C", "D", "1", "2", "3", "4"};
    for (int i = 0; i < 8; ++i) {
        LevelMeters[i] = Put(new BarMeter(page), kMeterLeft[i], 90);
        ChannelCaptions[i] = MakeLabel(page, kLetters[i], kColumn[i], 3000, 1095, 255);
        ChannelCaptions[i]->setAlignment(Qt::AlignCenter);
        GainFaders[i] = Put(new GainFader(page), kColumn[i], 4050);
        UiLayout::SetWidth(GainFaders[i], 1140);  // inside its column: it reaches no neighbour
        FrameMute[i] = MakeFrame(page, kColumn[i], 8070, 1110, 675);
        BtnMute[i] = Put(new FlatPushButton(FrameMute[i]), 120, 150);
    }
    // These frames sit behind the faders of outputs 2 and 4 (columns 5 and 7). They end at 4050 +
    // 3975 = 8025, just above the mute frames at 8070.
    FrameG[5] = MakeFrame(page, 9750, 4050, 1110, 3975);
    FrameG[7] = MakeFrame(page, 12090, 4050, 1110, 3975);
    // The frames were created after the faders and would cover them; lowering puts them at the
    // back.
    FrameG[5]->lower();
    FrameG[7]->lower();
    // Each cover spans two columns, faders and mutes together: the first reaches from 1170 to 3450
    // over B and C and stops before D at 3510, the second from 9750 to 12030 over outputs 2 and 3.
    // Being created later, they lie above those controls.
    FrameTwoChannelCover[0] = MakeFrame(page, 1170, 4050, 2280, 5385);
    FrameTwoChannelCover[1] = MakeFrame(page, 9750, 4050, 2280, 5385);

    // The middle column between the groups; widened to 8520 it covers the output faders.
    FrameGain[3] = MakeFrame(page, 4650, 3000, 3840, 5745);
    QWidget* mid = FrameGain[3];
    SectionTitles[18] = MakeLabel(mid, "Inputs Meter [BG]", 120, 0, 3600, 255);
    SectionTitles[20] = MakeLabel(mid, "Outputs Meter [AP]", 120, 300, 3600, 255);
    KeepLinkedCaptions[0] = MakeLabel(mid, "MASTER MUTE", 120, 1050, 3600, 255);
    BtnLinkGain[0] = Put(new FlatPushButton(mid), 120, 1350);
    KeepLinkedCaptions[1] = MakeLabel(mid, "MASTER MUTE", 120, 1950, 3600, 255);
    BtnLinkGain[1] = Put(new FlatPushButton(mid), 120, 2250);
    PanelCaptions[6] = MakeLabel(mid, "MASTER MUTE", 120, 2850, 3600, 255);
    BtnMute[9] = Put(new FlatPushButton(mid), 120, 3150);

    // Status panels, one column per amplifier output.
    constexpr double kPanelLeft = 13500;
    // The panels are all created at top 0, one over the other; Form_Load spreads them down the
    // column.
    for (int k = 30; k <= 34; ++k) Frameparam[k] = MakeFrame(page, kPanelLeft, 0, 6500, 1100);
    QWidget* temp = Frameparam[30];
    PanelCaptions[16] = MakeLabel(temp, "TEMPERATURE ['C ]", 60, 0, 4000, 255);
    QWidget* drive = Frameparam[31];
    PanelCaptions[15] = MakeLabel(drive, "SPEAKER DRIVE", 60, 0, 3000, 255);
    UiLayout::SetWidth(drive, 6500);
    QWidget* protect = Frameparam[32];
    PanelCaptions[1] = MakeLabel(protect, "CHANNEL PROTECTION", 60, 0, 4000, 255);
    QWidget* bridge = Frameparam[33];
    PanelCaptions[3] = MakeLabel(bridge, "BRIDGE MODE", 60, 0, 4000, 255);
    QWidget* power = Frameparam[34];
    PanelCaptions[0] = MakeLabel(power, "POWER SAVE", 60, 0, 2000, 255);
    StatusCaptions[4] = MakeLabel(power, "AUTO-SLEEP MODE", 60, 300, 2400, 255);
    StatusCaptions[5] = MakeLabel(power, "AUTO-STANDBY MODE", 60, 600, 2400, 255);
    StatusCaptions[20] = MakeLabel(power, "ENABLED", 2500, 0, 1000, 255);
    StatusCaptions[21] = MakeLabel(power, "STATUS", 3600, 0, 1000, 255);
    BtnPowerSave[0] = Put(new FlatPushButton(power), 4800, 300);
    // Elements 0 (enabled) and 1 (state) of each row; 2 and 3 are on the routing page.
    for (int k = 0; k < 2; ++k) {
        ShapeAutoSleep[k] =
            MakeShape(power, 2500 + 1100 * k, 330, 600, 210, kShapeOff, kShapeBorder);
        ShapeAutoStandby[k] =
            MakeShape(power, 2500 + 1100 * k, 630, 600, 210, kShapeOff, kShapeBorder);
    }
    // Caption numbers for outputs 1 to 4. The protection captions run backwards, from 19 to 16,
    // and the bridge captions jump from 9 to 14, so neither can be computed from i.
    const int kProtectHeader[4] = {19, 18, 17, 16};
    const int kBridgeHeader[4] = {7, 8, 9, 14};
    const char* kOutNames[4] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i) {
        const double x = 60 + 1000 * i;
        StatusCaptions[i] = MakeLabel(temp, kOutNames[i], x, 300, 900, 255);
        ShapeTemperature[i] = MakeShape(temp, x, 600, 900, 285, kShapeOff, kShapeBorder);
        // The text lies over the coloured shape, set in by 60 on both sides (60 + 780 + 60 = 900).
        // It must be created after the shape; being transparent, it lets the shape's colour show.
        LabelTemp[i] = MakeLabel(temp, "25", x + 60, 615, 780, 255);
        StatusCaptions[10 + i] = MakeLabel(drive, kOutNames[i], x, 300, 900, 255);
        // Addresses of the members, so that the loop can store each new bar in its own array. The
        // order here is the order on screen from top to bottom.
        QWidget** rows[5] = {&ShapeSpeakerDrive8Ohm[i], &ShapeSpeakerDrive100[i],
                             &ShapeSpeakerDrive70[i], &ShapeSpeakerDrive4Ohm[i],
                             &ShapeSpeakerDrive2Ohm[i]};
        // Bars are 75 high and 90 apart: the fifth starts at 600 + 360 = 960 and ends at 1035,
        // inside the 1100 high panel.
        for (int r = 0; r < 5; ++r)
            *rows[r] = MakeShape(drive, x, 600 + 90 * r, 900, 75, kShapeOff, kShapeBorder);
        StatusCaptions[kProtectHeader[i]] = MakeLabel(protect, kOutNames[i], x, 300, 900, 255);
        ShapeProtect[i] = MakeShape(protect, x, 600, 900, 285, kShapeOff, kShapeBorder);
        StatusCaptions[kBridgeHeader[i]] = MakeLabel(bridge, kOutNames[i], x, 300, 900, 255);
        ShapeBridge[i] = MakeShape(bridge, x, 600, 900, 285, kShapeOff, kShapeBorder);
    }
    // These stand in the gaps between paired outputs: the shape of output 1 ends at 960 and that
    // of output 2 starts at 1060. The same holds for outputs 3 and 4, from 2960 to 3060.
    StatusCaptions[6] = MakeLabel(bridge, "&", 975, 600, 90, 255);
    StatusCaptions[15] = MakeLabel(bridge, "&", 2975, 600, 90, 255);
    // The boxes are a mere 90 twips wide, so the font is fitted to them.
    for (int i : {6, 15}) UiLayout::FitTextFont(StatusCaptions[i], StatusCaptions[i]->font());
}

// Draws the signal path from left to right in four rows: input names, source lines, channel
// strips, routing lines, output strips and output names. The selectors, mixer and link controls go
// below, and the standby page is filled at the end.
void DeviceEditWindow::BuildRoutingPage() {
    QWidget* page = FramePage[2];
    constexpr double kTops[4] = {630, 1500, 2370, 3240};
    const char* kIn[4] = {"IN-A", "IN-B", "IN-C", "IN-D"};
    const char* kOut[4] = {"OUT-1", "OUT-2", "OUT-3", "OUT-4"};
    for (int i = 0; i < 4; ++i) {
        // Input names take elements 0 to 3 and output names 8 to 11. Right alignment puts the end
        // of an input name next to the start of its source lines at 1050.
        RoutingNames[i] = MakeLabel(page, kIn[i], 60, kTops[i] + 90, 930, 255);
        RoutingNames[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        BlockInp[i] = Put(new InputStrip(page), 1830, kTops[i]);
        BlockOut[i] = Put(new OutputStrip(page), 7140, kTops[i]);
        RoutingNames[8 + i] = MakeLabel(page, kOut[i], 17100, kTops[i] + 90, 900, 255);
        LineChnOut[i] = MakeLine(page, 16785, kTops[i] + 195, 17070, kTops[i] + 195);
    }
    for (int k = 0; k < 2; ++k) {
        // Joins the output lines of a pair, rows 2k and 2k + 1: for k = 1 it runs from 2370 + 195
        // = 2565 down to 3240 + 195 = 3435.
        LineBridge[k] = MakeLine(page, 16935, kTops[2 * k] + 195, 16935, kTops[2 * k + 1] + 195,
                                 QColor(250, 160, 28));
        // The link sign stands beside a line broken at its height. For k = 0 the upper piece runs
        // from 1035 to 1110, the sign takes 1110 to 1410, and the lower piece goes on to the next
        // strip at 1500. Pieces k and k + 2 belong to pair k.
        ImageLinkSpeakerDrive[k] =
            MakeLabel(page, QStringLiteral("\u26AD"), 14100, kTops[2 * k] + 480, 285, 300);
        LineLinkSpeakerDrive[k] =
            MakeLine(page, 14000, kTops[2 * k] + 405, 14000, kTops[2 * k] + 480);
        LineLinkSpeakerDrive[k + 2] =
            MakeLine(page, 14000, kTops[2 * k] + 780, 14000, kTops[2 * k + 1]);
    }
    // Source lines join the inputs named at the left to the channel strips they feed; between
    // the channel strips and the outputs, routing lines join the two channels of an output's
    // pair (A/B or C/D) to the output.
    const auto rowY = [&](int row) { return kTops[row] + 195; };
    // kStripsStart and kOutputs repeat the left edges given to the input and output strips above;
    // moving a strip means changing both.
    constexpr double kInputs = 1050, kStripsStart = 1830, kStripsEnd = 5985, kOutputs = 7140;
    // Line k joins input kSourceInput[k] to strip kSourceChannel[k]: lines 0..3 inputs A, B to
    // strips A and B, 4..7 inputs A..D to strip C, 8..11 inputs A..D to strip D.
    constexpr int kSourceInput[12] = {0, 1, 0, 1, 0, 1, 2, 3, 0, 1, 2, 3};
    constexpr int kSourceChannel[12] = {0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    for (int k = 0; k < 12; ++k)
        LineSource[k] =
            MakeLine(page, kInputs, rowY(kSourceInput[k]), kStripsStart, rowY(kSourceChannel[k]));
    for (int k = 0; k < 8; ++k) {
        // Cell 2b + a: channel a of output b's pair into output b.
        const int a = k % 2, b = k / 2;
        // The integer division finds the first row of the output's pair. For k = 5, a is 1 and b
        // is 2, so the line goes from row 2 * 1 + 1 = 3 (channel D) to row 2 (output 3).
        LineRout[k] = MakeLine(page, kStripsEnd, rowY(2 * (b / 2) + a), kOutputs, rowY(b),
                               QColor(250, 160, 28));
    }
    LegendMarks[3] = MakeLabel(page, "BG", 6400, 330, 400, 255);
    LegendMarks[4] = MakeLabel(page, "BC", 16300, 330, 400, 255);
    LegendLines[3] = MakeLine(page, 6400, 600, 7100, 600);
    LegendLines[4] = MakeLine(page, 16300, 600, 16800, 600);

    RoutingTitles[2] = MakeLabel(page, "INPUT SOURCE", 60, 4200, 3000, 255);
    ComboInpSrc[0] = Put(new ChoiceBox(page), 60, 4500);
    // Elements 0 to 3 label the channel source combos further down, so the two input pairs take 6
    // and 5.
    LabelSrc[6] = MakeLabel(page, "IN-A/B", 1700, 4500, 1000, 255);
    ComboInpSrc[1] = Put(new ChoiceBox(page), 60, 4900);
    LabelSrc[5] = MakeLabel(page, "IN-C/D", 1700, 4900, 1000, 255);
    RoutingTitles[0] = MakeLabel(page, "CH-X SOURCE", 3000, 4200, 3000, 255);
    const char* kSrc[4] = {"CH-A", "CH-B", "CH-C", "CH-D"};
    for (int k = 0; k < 4; ++k) {
        LabelSrc[k] = MakeLabel(page, kSrc[k], 3000, 4500 + 400 * k, 1000, 255);
        ComboSrc[k] = Put(new ChoiceBox(page), 4000, 4500 + 400 * k);
    }
    FrameMixer[0] = MakeFrame(page, 6200, 4200, 3100, 2100);
    FrameMixer[2] = MakeFrame(page, 9300, 4200, 3300, 2100);
    ImageLocked[6] = LockMark(page, 6000, 4200);
    RoutingTitles[3] = MakeLabel(FrameMixer[0], "OUTPUT ROUTING", 60, 0, 3000, 255);
    RoutingTitles[1] = MakeLabel(FrameMixer[0], "MIXING [dB]", 60, 1800, 3000, 255);
    for (int i = 0; i < 8; ++i) {
        // Cell 2b + a: mixer row a, output b; outputs 3 and 4 live in FrameMixer(2).
        const int a = i % 2, b = i / 2;
        // Cell 7 has a = 1 and b = 3: it goes into the second frame at 1300 + 900 = 2200 across
        // and 400 + 500 = 900 down. Both frames use the same inner positions.
        MixerCells[i] = Put(new RoutingCell(LanguageTable::GetString, FrameMixer[b < 2 ? 0 : 2]),
                            1300 + 900 * (b % 2), 400 + 500 * a);
    }
    for (int ch = 0; ch < 8; ++ch) {
        // Each frame names its two rows (CH-A, CH-B or CH-C, CH-D) at the left and its two
        // outputs under the cells.
        QWidget* f = FrameMixer[(ch < 4 ? ch : ch - 4) < 2 ? 0 : 2];
        // Labels 0 to 3 name the rows and 4 to 7 the outputs; taking 4 off an output's number
        // gives its frame. Label 6 is output 3: 6 - 4 = 2 selects the second frame, and 6 % 2 = 0
        // puts it at 1300, under that output's cells.
        LabelRout[ch] = ch < 4 ? MakeLabel(f, "", 60, 400 + 500 * (ch % 2), 1200, 255)
                               : MakeLabel(f, "", 1300 + 900 * (ch % 2), 1500, 850, 255);
    }
    SignalGenerator = Put(new SignalGeneratorPanel(page), 12800, 3750);
    LabelInLink = MakeLabel(page, "INP LINK", 60, 6500, 1500, 255);
    InpLink = Put(new LinkSelector(page), 60, 6800);
    LabelOutLink = MakeLabel(page, "OUT LINK", 4000, 6500, 1500, 255);
    OutLink = Put(new LinkSelector(page), 4000, 6800);
    LabelOutLatency = MakeLabel(page, "OUT LATENCY LINK", 60, 7300, 3000, 255);
    LatencyInfo = Put(new LatencyStrip(page), 60, 7600);
    PanelCaptions[17] = MakeLabel(page, "MASTER MUTE", 12800, 5600, 2400, 255);
    BtnMute[10] = Put(new FlatPushButton(page), 12800, 5900);
    PanelCaptions[2] = MakeLabel(page, "CHANNEL PROTECTION", 8000, 6500, 3000, 255);
    for (int i = 0; i < 4; ++i) {
        // A second set of protection indicators for the same outputs: shapes 0 to 3 are on the
        // level page and 4 to 7 here, so a status update has to paint both i and 4 + i.
        StatusCaptions[22 + i] =
            MakeLabel(page, QString::number(i + 1), 8000 + 700 * i, 6800, 600, 255);
        ShapeProtect[4 + i] =
            MakeShape(page, 8000 + 700 * i, 7100, 600, 285, kShapeOff, kShapeBorder);
    }
    PanelCaptions[5] = MakeLabel(page, "POWER SAVE", 12800, 6500, 2400, 255);
    StatusCaptions[36] = MakeLabel(page, "AUTO-SLEEP MODE", 12800, 6800, 2400, 255);
    StatusCaptions[35] = MakeLabel(page, "AUTO-STANDBY MODE", 12800, 7100, 2400, 255);
    StatusCaptions[34] = MakeLabel(page, "ENABLED", 15300, 6500, 1000, 255);
    StatusCaptions[33] = MakeLabel(page, "STATUS", 16400, 6500, 1000, 255);
    for (int k = 0; k < 2; ++k) {
        ShapeAutoSleep[2 + k] =
            MakeShape(page, 15300 + 1100 * k, 6830, 600, 210, kShapeOff, kShapeBorder);
        ShapeAutoStandby[2 + k] =
            MakeShape(page, 15300 + 1100 * k, 7130, 600, 210, kShapeOff, kShapeBorder);
    }
    BtnPowerSave[1] = Put(new FlatPushButton(page), 17600, 6800);

    // The standby page is a frame of its own, separate from the routing page, with a caption and a
    // button for waking the device.
    QWidget* standby = FramePage[3];
    StandbyCaption = MakeLabel(standby, "STANDBY", 8000, 3000, 4000, 600, QColor(250, 160, 28));
    StandbyCaption->setFont(UiLayout::DesignFont(18, true));
    StandbyCaption->setAlignment(Qt::AlignCenter);
    StandbyCaption->setCursor(UiLayout::PointerCursor(99));  // the hand: a click wakes
    BtnWake = Put(new FlatPushButton(standby), 9250, 3900);
    ImageStandby = MakeLabel(standby, "", 9000, 4000, 1200, 1200);
}

void DeviceEditWindow::ConnectHandlers() {
    // Channel numbers run through both groups: input strips report 0 to 3 and output strips 4 to
    // 7. The signal's own argument is ignored, and i is captured by value because the loop
    // variable is gone when a click arrives.
    for (int i = 0; i < 4; ++i) {
        connect(BlockInp[i], &InputStrip::BlockTitleClick, this,
                [this, i](qint16) { BlockTitleClick(i); });
        connect(BlockOut[i], &OutputStrip::BlockTitleClick, this,
                [this, i](qint16) { BlockTitleClick(i + 4); });
    }
    connect(PageBar, &EditPageBar::PageChanged, this, [this](qint16 p) { PageBarClick(p); });
    for (int i = 0; i < 2; ++i)
        connect(BtnEqOpen[i], &FlatPushButton::Click, this, [this, i] { EqOpenClick(i); });
    ConnectXoverHandlers();
    ConnectHpLpHandlers();
    ConnectFileHandlers();
    ConnectToolbarHandlers();
    ConnectEditHandlers();
}

void DeviceEditWindow::LoadFocusBoxes() {
    // Element 0 belongs to the design; 1..10 join at load, all at its place, out of sight.
    for (int i = 0; i <= 10; ++i) {
        if (!TextFocus[i]) {
            TextFocus[i] = new QLineEdit(Body);
            Place(TextFocus[i], -600, -600, 300, 285);
        }
        // The boxes must count as visible although nobody sees them, because Qt gives keyboard
        // focus to visible widgets only. A child added after its parent was shown also stays
        // hidden until it is shown itself.
        TextFocus[i]->setVisible(true);
    }
}
