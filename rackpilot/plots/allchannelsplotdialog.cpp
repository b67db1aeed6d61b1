// The all-channel response window.
#include "rackpilot/plots/allchannelsplotdialog.h"

#include <QFrame>

#include "common/widgets/flatpushbutton.h"
#include "common/widgets/uilayout.h"
#include "platform/msgbox.h"
#include "rackpilot/dspmath/filtermath.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/dspmath/viewcurves.h"
#include "rackpilot/link/deviceslots.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/plots/allchannelsplot.h"

namespace {
// resizeEvent lays the contents out for at least this size. It does not limit the window itself,
// so a smaller window cuts off the right and bottom parts.
constexpr double kMinWidth = 14085, kMinHeight = 9645;  // twips
constexpr quint32 kButtonBack = 0x141414;

QString Letter(int channel) {
    const auto l = ChannelMarks::ChannelLetters[std::size_t(channel)];
    return QString::fromLatin1(l.data(), qsizetype(l.size()));
}
}  // namespace

// Only builds and places the widgets. Captions, flags and curves are filled by Form_Load, which
// has to run before the window is of use. The plot is given a reference to the Curves member, so
// later changes there reach it without being passed on.
AllChannelsPlotDialog::AllChannelsPlotDialog(PlotCurves::CurveStore& store,
                                             const MainWindowState::DialogHooks& dialogs,
                                             const LanguageTexts& texts,
                                             const DeviceSlots::SlotState& slotState,
                                             QWidget* parent)
    : QDialog(parent), m_store(store), m_texts(texts), m_slots(slotState) {
    setObjectName("AllChannelsPlotDialog");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    setPalette(p);
    resize(UiLayout::Px(16110), UiLayout::Px(8100));
    AllChannelsView = new AllChannelsPlot(Curves, dialogs, texts, this);
    UiLayout::Place(AllChannelsView, 150, 270, 15855, 4845);
    FrameChannelPanel = new QFrame(this);
    UiLayout::Place(FrameChannelPanel, 120, 5220, 15855, 2775);
    for (int i = 0; i < 2; ++i) {
        RowCaptions[std::size_t(i)] = new QLabel(FrameChannelPanel);
        RowCaptions[std::size_t(i)]->setStyleSheet(QStringLiteral("color: #c0c0c0;"));
    }
    UiLayout::Place(RowCaptions[0], 90, 150, 750, 195);
    UiLayout::Place(RowCaptions[1], 120, 750, 795, 195);
    for (int i = 0; i < 8; ++i) {
        auto* b = BtnCh[std::size_t(i)] = new FlatPushButton(FrameChannelPanel);
        // Inputs 0..3 form a row along the top of the panel, outputs 4..7 a column at the left.
        // Positions are in twips: output button 5 sits at 1170 + 390 = 1560.
        if (i < 4)
            UiLayout::Place(b, 1050 + 1560 * i, 90, 1455, 285);
        else
            UiLayout::Place(b, 120, 1170 + 390 * (i - 4), 1455, 285);
        connect(b, &FlatPushButton::Click, this, [this, i] { BtnCh_Click(qint16(i)); });
    }
    for (int k = 0; k < 4; ++k) {
        QFrame* f = FrameOutputRow[std::size_t(k)] = new QFrame(FrameChannelPanel);
        // Same top and step as the output buttons above, so the add-input buttons of output k
        // stand beside BtnCh[4 + k].
        UiLayout::Place(f, 1830, 1170 + 390 * k, 7065, 285);
        BtnAddFirstInput[std::size_t(k)] = new FlatPushButton(f);
        BtnAddSecondInput[std::size_t(k)] = new FlatPushButton(f);
        UiLayout::Place(BtnAddFirstInput[std::size_t(k)], 0, 0, 1455, 285);
        UiLayout::Place(BtnAddSecondInput[std::size_t(k)], 1560, 0, 1455, 285);
        connect(BtnAddFirstInput[std::size_t(k)], &FlatPushButton::Click, this,
                [this, k] { BtnAddFirstInput_Click(qint16(k)); });
        connect(BtnAddSecondInput[std::size_t(k)], &FlatPushButton::Click, this,
                [this, k] { BtnAddSecondInput_Click(qint16(k)); });
    }
    BtnReset = new FlatPushButton(FrameChannelPanel);
    connect(BtnReset, &FlatPushButton::Click, this, [this] { BtnReset_Click(); });
}

QString AllChannelsPlotDialog::ChannelCaption(int i) const {
    return QStringLiteral("CH ") + Letter(i);
}
QString AllChannelsPlotDialog::AddCaption(int k, int j) const {
    return QStringLiteral("+ CH-") + Letter(SourceInput(k, j));
}

// The edit window computes a channel's curve when it shows that channel; one whose page was
// never opened would draw flat, so every channel is brought up to date from the image here
// (unchanged bands cost nothing).
void AllChannelsPlotDialog::UpdateChannelCurve(qint16 device, qint16 c) {
    // Inputs and outputs have different numbers of equaliser bands, and only outputs get the two
    // crossover responses.
    const int bands =
        c < 4 ? DeviceTables::ProgramField::kInPeqBands : DeviceTables::ProgramField::kOutPeqBands;
    for (qint16 b = 0; b < bands; ++b) FilterMath::CalcPeqBandResponse(m_store, device, c, b);
    if (c >= 4) {
        FilterMath::CalcCrossoverResponse(m_store, device, c, 0);
        FilterMath::CalcCrossoverResponse(m_store, device, c, 1);
    }
    // The channel's total comes last, as it has to follow the update of the band and crossover
    // responses.
    PlotCurves::CalcChannelCurve(m_store, device, c);
}

void AllChannelsPlotDialog::Form_Load() {
    const qint16 cur = m_slots.CurrentDevice;
    // Without a valid slot nothing is filled in, and ViewEntries and SelChannel are not indexed.
    if (!DeviceTables::IsValidSlot(cur)) return;
    for (int i = 0; i < 8; ++i) {
        // AllChannelsView->Initialize below already redraws before ComputeViewCurves has run.
        // Full-length zero arrays let that first drawing show flat lines; a short array would end
        // the trace list in Traces().
        Curves.Mag[std::size_t(i)].assign(PlotCurves::kPoints, 0.0f);
        Curves.Phase[std::size_t(i)].assign(PlotCurves::kPoints, 0.0f);
    }
    const LanguageTable::Table& table = m_texts.Table;
    RowCaptions[0]->setText(table.Text("StrINPUT"));
    RowCaptions[1]->setText(table.Text("StrOUTPUT"));
    for (QLabel* l : RowCaptions) UiLayout::FitTextFont(l, l->font());
    // Kept in a member because BtnReset_Click passes the same text to its message box.
    ResetCaption = table.Language == 0 ? QStringLiteral("RESET ALL")
                                       : QStringLiteral("\u91CD\u7F6E\u5168\u90E8");
    BtnReset->Initialize(ResetCaption, 8, QString(), 0, kButtonBack, 0, true, 285, 1455);
    for (int i = 0; i < 8; ++i)
        BtnCh[std::size_t(i)]->Initialize(ChannelCaption(i), 8, QString(), 0, kButtonBack, 0, true,
                                          285, 1455);
    const auto& record = DeviceTables::ViewEntries[std::size_t(cur)];
    // If the stored record shows no channel, the channel selected in this slot is shown alone:
    // with channel 5 selected only flag 5 becomes 1. This also applies when the window is opened
    // again after a reset.
    bool any = false;
    for (int i = 0; i < 8; ++i) any = any || record[std::size_t(i)] != 0;
    for (int i = 0; i < 8; ++i)
        Curves.ChannelFlags[std::size_t(i)] =
            any ? record[std::size_t(i)]
                : qint16(i == m_slots.SelChannel[std::size_t(cur)] ? 1 : 0);
    for (int i = 0; i < 8; ++i)
        BtnCh[std::size_t(i)]->eStatus(Curves.ChannelFlags[std::size_t(i)], ChannelCaption(i));
    AllChannelsView->Initialize(cur);
    for (int k = 0; k < 4; ++k) {
        BtnAddFirstInput[std::size_t(k)]->Initialize(AddCaption(k, 0), 8, QString(), 0, kButtonBack,
                                                     0, true, 285, 1455);
        BtnAddSecondInput[std::size_t(k)]->Initialize(AddCaption(k, 1), 8, QString(), 0,
                                                      kButtonBack, 0, true, 285, 1455);
        // Record layout: 0..7 channel flags, 8..11 the first add-input flag of outputs 0..3,
        // 12..15 the second. For k = 2, j = 1 the index is 8 + 4 + 2 = 14. ComputeViewCurves
        // writes the same layout.
        for (int j = 0; j < 2; ++j)
            InputAddFlags[std::size_t(k)][std::size_t(j)] = record[std::size_t(8 + 4 * j + k)];
    }
    // The panel is fitted to end 240 twips below the last output button, nominally 2340 + 285 +
    // 240 = 2865. resizeEvent reads this height back, so it is set before the resize at the end.
    const double btnTop = UiLayout::Top(BtnCh[7]), btnHeight = UiLayout::Height(BtnCh[7]);
    UiLayout::Place(FrameChannelPanel, UiLayout::Left(FrameChannelPanel),
                    UiLayout::Top(FrameChannelPanel), UiLayout::Width(FrameChannelPanel),
                    btnTop + btnHeight + 240);
    UiLayout::SetLeft(BtnReset, UiLayout::Width(AllChannelsView) - UiLayout::Width(BtnReset) - 120);
    UiLayout::SetTop(BtnReset, UiLayout::Top(BtnCh[0]));
    // Must follow the loading of InputAddFlags, since a shown output also lights its add-input
    // buttons from them.
    for (int i = 0; i < 8; ++i) ShowChannelButton(i);
    // Hidden channels are computed too: a later button click only copies from the store and does
    // not recalculate.
    for (qint16 c = 0; c < 8; ++c) UpdateChannelCurve(cur, c);
    RefreshCurrentView();
    resize(width(), UiLayout::Px(10645));
    setWindowTitle(table.Text("StrViewAlllc"));
}

void AllChannelsPlotDialog::resizeEvent(QResizeEvent*) {
    // A resize can arrive before the constructor has made the panel; a minimised window keeps its
    // last layout.
    if (isMinimized() || !FrameChannelPanel) return;
    const double w = std::max(UiLayout::Twips(width()), kMinWidth);
    const double h = std::max(UiLayout::Twips(height()), kMinHeight);
    const double plotLeft = UiLayout::Left(AllChannelsView),
                 plotTop = UiLayout::Top(AllChannelsView);
    const double plotWidth = w - plotLeft - 180;
    // Laid out from the bottom up: the panel keeps its height and the plot takes the rest. With h
    // = 9645 and a panel of 2865, frameTop is 6300 and the plot, starting at 270, gets 6300 - 270
    // - 180 = 5850.
    const double frameTop = h - UiLayout::Height(FrameChannelPanel) - 480;
    UiLayout::Place(AllChannelsView, plotLeft, plotTop, plotWidth, frameTop - plotTop - 180);
    UiLayout::Place(FrameChannelPanel, plotLeft, frameTop, plotWidth,
                    UiLayout::Height(FrameChannelPanel));
    UiLayout::SetLeft(BtnReset, plotWidth - UiLayout::Width(BtnReset) - 120);
}

void AllChannelsPlotDialog::ShowChannelButton(int i) {
    BtnCh[std::size_t(i)]->eStatus(Curves.ChannelFlags[std::size_t(i)], ChannelCaption(i));
    if (i < 4) return;
    // The add-input buttons are lit from their flags only while their output is shown.
    if (Curves.ChannelFlags[std::size_t(i)] == 1)
        ShowInputAddButtons(i - 4);
    else
        ShowInputAddOff(i - 4);
}

void AllChannelsPlotDialog::ShowInputAddButtons(int k) {
    BtnAddFirstInput[std::size_t(k)]->eStatus(InputAddFlags[std::size_t(k)][0], AddCaption(k, 0));
    BtnAddSecondInput[std::size_t(k)]->eStatus(InputAddFlags[std::size_t(k)][1], AddCaption(k, 1));
}

// Changes the buttons only. InputAddFlags keeps its values, so showing the output again brings
// back its earlier choice.
void AllChannelsPlotDialog::ShowInputAddOff(int k) {
    BtnAddFirstInput[std::size_t(k)]->eStatus(0, AddCaption(k, 0));
    BtnAddSecondInput[std::size_t(k)]->eStatus(0, AddCaption(k, 1));
}

void AllChannelsPlotDialog::BtnCh_Click(qint16 i) {
    if (i < 0 || i > 7) return;
    qint16& flag = Curves.ChannelFlags[std::size_t(i)];
    // Relies on the flag being 0 or 1; ShowChannelButton compares with 1 as well.
    flag = qint16(1 - flag);
    ShowChannelButton(i);
    RefreshView(m_slots.CurrentDevice);
}

void AllChannelsPlotDialog::InputAddClick(int k, int j) {
    // Clicks are ignored while the output itself is hidden, as there is no curve to add to.
    if (k < 0 || k > 3 || Curves.ChannelFlags[std::size_t(4 + k)] == 0) return;
    auto& flags = InputAddFlags[std::size_t(k)];
    // Choosing one input drops the other, and clicking the chosen one clears it: from {1, 0}, a
    // click on j = 1 gives {0, 1} and a second click {0, 0}.
    if (flags[std::size_t(j)] != 0) {
        flags[std::size_t(j)] = 0;
    } else {
        flags[std::size_t(j)] = 1;
        flags[std::size_t(1 - j)] = 0;
    }
    ShowInputAddButtons(k);
    RefreshView(m_slots.CurrentDevice);
}

void AllChannelsPlotDialog::BtnAddFirstInput_Click(qint16 k) { InputAddClick(k, 0); }
void AllChannelsPlotDialog::BtnAddSecondInput_Click(qint16 k) { InputAddClick(k, 1); }

void AllChannelsPlotDialog::BtnReset_Click() {
    const auto answer =
        Platform::MsgBox(QStringLiteral("Are yuo sure?"), Platform::MsgButtons::YesNo,
                         Platform::MsgIcon::None, ResetCaption);
    if (answer != Platform::MsgResult::Yes) return;
    const qint16 cur = m_slots.CurrentDevice;
    if (!DeviceTables::IsValidSlot(cur)) return;
    // Only the choices of the view are cleared; the curves in the store stay. The record, the
    // flags and the add-input flags go together, because RefreshView writes the flags back into
    // the record.
    DeviceTables::ViewEntries[std::size_t(cur)].fill(0);
    Curves.ChannelFlags.fill(0);
    for (auto& f : InputAddFlags) f = {0, 0};
    for (int i = 0; i < 8; ++i) ShowChannelButton(i);
    RefreshView(cur);
}

// Adds the step between two inputs to the previous result and corrects by 360 at most once. Inputs
// 170, 190, 200 give 170, then 190 - 360 = -170, then -160. The state lives in m_prevIn and
// m_prevOut, so a curve's points must come in order, starting with notFirst 0, which returns its
// point unchanged.
float AllChannelsPlotDialog::RewrapPhase(float x, int notFirst) {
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

void AllChannelsPlotDialog::ComputeViewCurves(qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return;
    const auto channel = [this, device](int c) -> const PlotCurves::CurvePair& {
        return m_store.Channel(device, c);
    };
    constexpr std::size_t n = PlotCurves::kPoints;
    const auto copy = [](const PlotCurves::Curve& from, std::vector<float>& to) {
        // A source curve that is missing or too short leaves zeros of full length, so the channel
        // is drawn flat and does not stop the channels after it.
        to.assign(n, 0.0f);
        if (from.size() >= n) std::copy(from.begin(), from.begin() + std::ptrdiff_t(n), to.begin());
    };
    for (int i = 0; i < 8; ++i) {
        // Arrays of hidden channels keep old data, which is harmless to the drawing because
        // Traces() skips them by flag.
        if (Curves.ChannelFlags[std::size_t(i)] == 0) continue;
        auto& mag = Curves.Mag[std::size_t(i)];
        auto& phase = Curves.Phase[std::size_t(i)];
        // The sums below are made in these copies, so the store's curves stay unchanged and
        // repeated refreshes do not add an input twice.
        copy(channel(i).Magnitude, mag);
        copy(channel(i).Phase, phase);
        if (i < 4) continue;
        const int k = i - 4;
        bool added = false;
        for (int j = 0; j < 2; ++j) {
            if (InputAddFlags[std::size_t(k)][std::size_t(j)] != 1) continue;
            const PlotCurves::CurvePair& s = channel(SourceInput(k, j));
            if (s.Magnitude.size() < n || s.Phase.size() < n) continue;
            for (std::size_t p = 0; p < n; ++p) {
                // Adding decibels and degrees gives the response of input and output in series: +3
                // dB in the input and -6 dB in the output show as -3 dB.
                mag[p] += s.Magnitude[p];
                phase[p] += s.Phase[p];
            }
            added = true;
        }
        // A sum of phases can leave the -180..180 range, so it is wrapped again. Point 0 restarts
        // RewrapPhase for this output; without an added input the copied phase stays as it is.
        if (added)
            for (std::size_t p = 0; p < n; ++p) phase[p] = RewrapPhase(phase[p], int(p));
    }
    // Every refresh saves the choices, so closing the window needs no save step. Flags of
    // add-inputs whose output is hidden are kept as well.
    auto& record = DeviceTables::ViewEntries[std::size_t(m_slots.CurrentDevice)];
    for (int i = 0; i < 8; ++i) record[std::size_t(i)] = Curves.ChannelFlags[std::size_t(i)];
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 2; ++j)
            record[std::size_t(8 + 4 * j + k)] = InputAddFlags[std::size_t(k)][std::size_t(j)];
}

void AllChannelsPlotDialog::RefreshView(qint16 device) {
    // The curves must be ready first, because RefreshPlot redraws from Curves.
    ComputeViewCurves(device);
    AllChannelsView->RefreshPlot(device);
}

void AllChannelsPlotDialog::RefreshCurrentView() { RefreshView(m_slots.CurrentDevice); }
