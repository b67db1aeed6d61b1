// The all-channel response window.
#include "rackpilot/plots/frmviewgraph.h"

#include <QFrame>

#include "common/widgets/ucbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/dspmath/modfilter.h"
#include "rackpilot/dspmath/modgraph.h"
#include "rackpilot/dspmath/viewcurves.h"
#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/moddevice.h"
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/link/modrxtx.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/plots/ucplotviewall.h"

namespace {
// These bound the sizes resizeEvent calculates with, not the window itself: a smaller window keeps
// the minimum layout and clips it.
constexpr double kMinWidth = 14085, kMinHeight = 9645;  // twips
constexpr quint32 kButtonBack = 0x141414;

QString Letter(int channel) {
    const auto l = ModCommon::ChannelLetters[std::size_t(channel)];
    return QString::fromLatin1(l.data(), qsizetype(l.size()));
}
}  // namespace

// Builds the widgets and their click connections only. Captions, button states, the place of the
// reset button and the curves come from Form_Load, which has to run before the window is of use.
FrmViewGraph::FrmViewGraph(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmViewGraph");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    setPalette(p);
    resize(UiLayout::Px(16110), UiLayout::Px(8100));
    UCPlotView = new UCPlotViewAll(this);
    UiLayout::Place(UCPlotView, 150, 270, 15855, 4845);
    Frame10 = new QFrame(this);
    UiLayout::Place(Frame10, 120, 5220, 15855, 2775);
    for (int i = 0; i < 2; ++i) {
        Label1[std::size_t(i)] = new QLabel(Frame10);
        Label1[std::size_t(i)]->setStyleSheet(QStringLiteral("color: #c0c0c0;"));
    }
    UiLayout::Place(Label1[0], 90, 150, 750, 195);
    UiLayout::Place(Label1[1], 120, 750, 795, 195);
    for (int i = 0; i < 8; ++i) {
        // Inputs 0 to 3 form a row, outputs 4 to 7 a column. Output 5 lands at top 1170 + 390 * 1
        // = 1560, the same top as Frame2[1] below, so each output's add buttons stand on its own
        // line.
        auto* b = UCBtnCh[std::size_t(i)] = new UCButton(Frame10);
        if (i < 4)
            UiLayout::Place(b, 1050 + 1560 * i, 90, 1455, 285);
        else
            UiLayout::Place(b, 120, 1170 + 390 * (i - 4), 1455, 285);
        connect(b, &UCButton::Click, this, [this, i] { UCBtnCh_Click(qint16(i)); });
    }
    for (int k = 0; k < 4; ++k) {
        QFrame* f = Frame2[std::size_t(k)] = new QFrame(Frame10);
        UiLayout::Place(f, 1830, 1170 + 390 * k, 7065, 285);
        UCBtnIn1[std::size_t(k)] = new UCButton(f);
        UCBtnIn2[std::size_t(k)] = new UCButton(f);
        UiLayout::Place(UCBtnIn1[std::size_t(k)], 0, 0, 1455, 285);
        UiLayout::Place(UCBtnIn2[std::size_t(k)], 1560, 0, 1455, 285);
        connect(UCBtnIn1[std::size_t(k)], &UCButton::Click, this, [this, k] { UCBtnIn1_Click(qint16(k)); });
        connect(UCBtnIn2[std::size_t(k)], &UCButton::Click, this, [this, k] { UCBtnIn2_Click(qint16(k)); });
    }
    UCBtnReset = new UCButton(Frame10);
    connect(UCBtnReset, &UCButton::Click, this, [this] { UCBtnReset_Click(); });
}

QString FrmViewGraph::ChannelCaption(int i) const { return QStringLiteral("CH ") + Letter(i); }
QString FrmViewGraph::AddCaption(int k, int j) const {
    return QStringLiteral("+ CH-") + Letter(SourceInput(k, j));
}

// The edit window computes a channel's curve when it shows that channel; one whose page was
// never opened would draw flat, so every channel is brought up to date from the image here
// (unchanged bands cost nothing).
void FrmViewGraph::UpdateChannelCurve(qint16 device, qint16 c) {
    // Channels 0 to 3 are inputs and have their own band count. Outputs also have two crossover
    // responses, and these must be current before CalcChannelCurve runs last.
    const int bands = c < 4 ? ModVar::ProgramField::kInPeqBands : ModVar::ProgramField::kOutPeqBands;
    for (qint16 b = 0; b < bands; ++b) ModFilter::CalcPeqBandResponse(device, c, b);
    if (c >= 4) {
        ModFilter::CalcCrossoverResponse(device, c, 0);
        ModFilter::CalcCrossoverResponse(device, c, 1);
    }
    ModGraph::CalcChannelCurve(device, c);
}

// Fills the window for the current device; with no valid slot it returns and leaves everything as
// built. The order matters: both the channel flags and the add flags must be read from the record
// before the refresh near the end, because that refresh writes all sixteen entries back.
void FrmViewGraph::Form_Load() {
    const qint16 cur = ModDevice::CurrentDevice;
    if (!ModVar::IsValidSlot(cur)) return;
    for (int i = 0; i < 8; ++i) {
        ModGraph::ViewCurveMag[std::size_t(i)].assign(ModGraph::kPoints, 0.0f);
        ModGraph::ViewCurvePhase[std::size_t(i)].assign(ModGraph::kPoints, 0.0f);
    }
    Label1[0]->setText(ModLanguage::GetString(QStringLiteral("StrINPUT")));
    Label1[1]->setText(ModLanguage::GetString(QStringLiteral("StrOUTPUT")));
    for (QLabel* l : Label1) UiLayout::FitTextFont(l, l->font());
    ResetCaption = ModLanguage::Language == 0 ? QStringLiteral("RESET ALL")
                                              : QStringLiteral("\u91CD\u7F6E\u5168\u90E8");
    UCBtnReset->Initialize(ResetCaption, 8, QString(), 0, kButtonBack, 0, true, 285, 1455);
    for (int i = 0; i < 8; ++i)
        UCBtnCh[std::size_t(i)]->Initialize(ChannelCaption(i), 8, QString(), 0, kButtonBack, 0, true, 285, 1455);
    // Entries 0 to 7 hold the channel flags, 8 to 11 the first add button of each output and 12 to
    // 15 the second. Output 2 with button 1 is therefore at 8 + 4 * 1 + 2 = 14.
    const auto& record = ModVar::ViewEntries[std::size_t(cur)];
    bool any = false;
    for (int i = 0; i < 8; ++i) any = any || record[std::size_t(i)] != 0;
    // When no channel is marked in the record, the device's selected channel is shown instead of
    // an empty plot. The add flags don't count for this test. The refresh below then stores that
    // choice as the device's record.
    for (int i = 0; i < 8; ++i)
        ModGraph::ViewChannelFlags[std::size_t(i)] =
            any ? record[std::size_t(i)] : qint16(i == ModDevice::SelChannel[std::size_t(cur)] ? 1 : 0);
    for (int i = 0; i < 8; ++i)
        UCBtnCh[std::size_t(i)]->eStatus(ModGraph::ViewChannelFlags[std::size_t(i)], ChannelCaption(i));
    UCPlotView->Inizialize(cur);
    for (int k = 0; k < 4; ++k) {
        UCBtnIn1[std::size_t(k)]->Initialize(AddCaption(k, 0), 8, QString(), 0, kButtonBack, 0, true, 285, 1455);
        UCBtnIn2[std::size_t(k)]->Initialize(AddCaption(k, 1), 8, QString(), 0, kButtonBack, 0, true, 285, 1455);
        for (int j = 0; j < 2; ++j)
            InputAddFlags[std::size_t(k)][std::size_t(j)] = record[std::size_t(8 + 4 * j + k)];
    }
    // The frame is made to end 240 twips below the last output button: 2340 + 285 + 240 = 2865,
    // give or take pixel rounding.
    const double btnTop = UiLayout::Top(UCBtnCh[7]), btnHeight = UiLayout::Height(UCBtnCh[7]);
    UiLayout::Place(Frame10, UiLayout::Left(Frame10), UiLayout::Top(Frame10), UiLayout::Width(Frame10),
                    btnTop + btnHeight + 240);
    UiLayout::SetLeft(UCBtnReset, UiLayout::Width(UCPlotView) - UiLayout::Width(UCBtnReset) - 120);
    UiLayout::SetTop(UCBtnReset, UiLayout::Top(UCBtnCh[0]));
    for (int i = 0; i < 8; ++i) ShowChannelButton(i);
    ModRxTx::StoreBusy = 0;
    // Must precede the refresh, which only copies and sums the channel curves and doesn't
    // calculate them.
    for (qint16 c = 0; c < 8; ++c) UpdateChannelCurve(cur, c);
    RefreshCurrentView();
    resize(width(), UiLayout::Px(10645));
    setWindowTitle(ModLanguage::GetString(QStringLiteral("StrViewAlllc")));
}

// Keeps the button frame's height fixed at the bottom and gives the remaining height to the plot.
// With a height of 10645 and a frame of 2865, the frame starts at 7300 and the plot, from top 270,
// gets 7300 - 270 - 180 = 6850 twips.
void FrmViewGraph::resizeEvent(QResizeEvent*) {
    if (isMinimized() || !Frame10) return;
    const double w = std::max(UiLayout::Twips(width()), kMinWidth);
    const double h = std::max(UiLayout::Twips(height()), kMinHeight);
    const double plotLeft = UiLayout::Left(UCPlotView), plotTop = UiLayout::Top(UCPlotView);
    const double plotWidth = w - plotLeft - 180;
    const double frameTop = h - UiLayout::Height(Frame10) - 480;
    UiLayout::Place(UCPlotView, plotLeft, plotTop, plotWidth, frameTop - plotTop - 180);
    UiLayout::Place(Frame10, plotLeft, frameTop, plotWidth, UiLayout::Height(Frame10));
    UiLayout::SetLeft(UCBtnReset, plotWidth - UiLayout::Width(UCBtnReset) - 120);
}

// An output that is switched off shows both add buttons as off, but InputAddFlags keeps their
// values, so switching the output on again brings the earlier choice back.
void FrmViewGraph::ShowChannelButton(int i) {
    UCBtnCh[std::size_t(i)]->eStatus(ModGraph::ViewChannelFlags[std::size_t(i)], ChannelCaption(i));
    if (i < 4) return;
    if (ModGraph::ViewChannelFlags[std::size_t(i)] == 1)
        ShowInputAddButtons(i - 4);
    else
        ShowInputAddOff(i - 4);
}

void FrmViewGraph::ShowInputAddButtons(int k) {
    UCBtnIn1[std::size_t(k)]->eStatus(InputAddFlags[std::size_t(k)][0], AddCaption(k, 0));
    UCBtnIn2[std::size_t(k)]->eStatus(InputAddFlags[std::size_t(k)][1], AddCaption(k, 1));
}

void FrmViewGraph::ShowInputAddOff(int k) {
    UCBtnIn1[std::size_t(k)]->eStatus(0, AddCaption(k, 0));
    UCBtnIn2[std::size_t(k)]->eStatus(0, AddCaption(k, 1));
}

void FrmViewGraph::UCBtnCh_Click(qint16 i) {
    if (i < 0 || i > 7) return;
    qint16& flag = ModGraph::ViewChannelFlags[std::size_t(i)];
    // Toggles between 0 and 1, and relies on the flag holding no other value.
    flag = qint16(1 - flag);
    ShowChannelButton(i);
    RefreshView(ModDevice::CurrentDevice);
}

void FrmViewGraph::InputAddClick(int k, int j) {
    // Add buttons of an output that isn't shown are ignored, so the kept choice can't change
    // unseen.
    if (k < 0 || k > 3 || ModGraph::ViewChannelFlags[std::size_t(4 + k)] == 0) return;
    auto& flags = InputAddFlags[std::size_t(k)];
    // The two buttons exclude each other, yet both may be off. With {1, 0}, a click on button 1
    // gives {0, 1}, and a second click on it gives {0, 0}.
    if (flags[std::size_t(j)] != 0) {
        flags[std::size_t(j)] = 0;
    } else {
        flags[std::size_t(j)] = 1;
        flags[std::size_t(1 - j)] = 0;
    }
    ShowInputAddButtons(k);
    RefreshView(ModDevice::CurrentDevice);
}

void FrmViewGraph::UCBtnIn1_Click(qint16 k) { InputAddClick(k, 0); }
void FrmViewGraph::UCBtnIn2_Click(qint16 k) { InputAddClick(k, 1); }

void FrmViewGraph::UCBtnReset_Click() {
    const auto answer =
        Platform::MsgBox(QStringLiteral("Are yuo sure?"), Platform::MsgButtons::YesNo,
                         Platform::MsgIcon::None, ResetCaption);
    if (answer != Platform::MsgResult::Yes) return;
    const qint16 cur = ModDevice::CurrentDevice;
    if (!ModVar::IsValidSlot(cur)) return;
    // The stored record, the channel flags and the add flags are cleared together before the
    // buttons are redrawn from them. As the record is then all zero, the next Form_Load falls back
    // to the selected channel.
    ModVar::ViewEntries[std::size_t(cur)].fill(0);
    ModGraph::ViewChannelFlags.fill(0);
    for (auto& f : InputAddFlags) f = {0, 0};
    for (int i = 0; i < 8; ++i) ShowChannelButton(i);
    RefreshView(cur);
}

// Adds the step between two input points to the previous output and corrects by one turn if the
// result leaves -180 to 180. After an input and output of 170, an input of 200 gives -160, and
// then 210 gives 210 - 200 - 160 = -150. The previous point is kept in members, so a curve must be
// passed in order and finished before another starts. The first point is returned unchanged.
float FrmViewGraph::RewrapPhase(float x, int notFirst) {
    if (notFirst == 0) {
        m_prevIn = x;
        m_prevOut = x;
        return x;
    }
    float v = x - m_prevIn + m_prevOut;
    if (v > 180)
        v -= 360;
    else if (v < -180)
        v += 360;
    m_prevIn = x;
    m_prevOut = v;
    return v;
}

// Builds the view curves from the channel curves, then saves the flags to the device's view
// record, so every refresh also stores the user's choice.
void FrmViewGraph::ComputeViewCurves(qint16 device) {
    if (!ModVar::IsValidSlot(device)) return;
    const auto channel = [device](int c) -> const ModGraph::CurvePair& {
        // The curves lie in one flat array, with all slots of channel 0 first, then all slots of
        // channel 1, and so on.
        return ModGraph::ChannelCurveArrays[std::size_t(device + ModVar::kSlotCount * c)];
    };
    constexpr std::size_t n = ModGraph::kPoints;
    const auto copy = [](const ModGraph::Curve& from, std::vector<float>& to) {
        to.assign(n, 0.0f);
        // A source shorter than kPoints leaves the target flat at zero instead of being read past
        // its end.
        if (from.size() >= n) std::copy(from.begin(), from.begin() + std::ptrdiff_t(n), to.begin());
    };
    for (int i = 0; i < 8; ++i) {
        // A channel that is off keeps its old view curve; it is rebuilt once the flag is set
        // again.
        if (ModGraph::ViewChannelFlags[std::size_t(i)] == 0) continue;
        auto& mag = ModGraph::ViewCurveMag[std::size_t(i)];
        auto& phase = ModGraph::ViewCurvePhase[std::size_t(i)];
        copy(channel(i).Magnitude, mag);
        copy(channel(i).Phase, phase);
        if (i < 4) continue;
        const int k = i - 4;
        bool added = false;
        for (int j = 0; j < 2; ++j) {
            if (InputAddFlags[std::size_t(k)][std::size_t(j)] != 1) continue;
            const ModGraph::CurvePair& s = channel(SourceInput(k, j));
            // An input without complete curves is left out, and the output's own curve stays as
            // copied.
            if (s.Magnitude.size() < n || s.Phase.size() < n) continue;
            for (std::size_t p = 0; p < n; ++p) {
                mag[p] += s.Magnitude[p];
                phase[p] += s.Phase[p];
            }
            added = true;
        }
        // Summed phases can leave the range of one turn, so only curves that received an input are
        // wrapped again. Point index 0 restarts the wrapping for each output.
        if (added)
            for (std::size_t p = 0; p < n; ++p) phase[p] = RewrapPhase(phase[p], int(p));
    }
    auto& record = ModVar::ViewEntries[std::size_t(ModDevice::CurrentDevice)];
    for (int i = 0; i < 8; ++i) record[std::size_t(i)] = ModGraph::ViewChannelFlags[std::size_t(i)];
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 2; ++j)
            record[std::size_t(8 + 4 * j + k)] = InputAddFlags[std::size_t(k)][std::size_t(j)];
}

void FrmViewGraph::RefreshView(qint16 device) {
    // Comes before the redraw so that the plot is refreshed with curves matching the current
    // flags.
    ComputeViewCurves(device);
    UCPlotView->RefreshPlot(device);
}

void FrmViewGraph::RefreshCurrentView() { RefreshView(ModDevice::CurrentDevice); }
