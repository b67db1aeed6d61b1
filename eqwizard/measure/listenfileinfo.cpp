/*
 * Shows the data of the stored correction held in ListenState and decides from it which session
 * and verification buttons can be used. ShowListenFileInfo writes the value labels or clears the
 * loaded state, then hands over to CheckAeqDeviceMatch, which compares type, taps and filters with
 * the device's current channel and sets colours, mismatch mark and buttons. ListenLoaded steers
 * that check, so a caller has to set it, with ListenInfo filled, before asking for the display.
 * The check also writes back to the shared state: ListenFileInDevice is recomputed there, and
 * VerifyViewOn is dropped whenever verification is ruled out.
 */
#include "eqwizard/measure/listenfileinfo.h"

#include <QLabel>

#include "eqwizard/measure/audiochoice.h"
#include "eqwizard/measure/dialogparts.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/store/aeqloader.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/color.h"

namespace eqwizard {

namespace {

// These numbers hold blue in the high byte and red in the low one, so 0x8080FF is red 255, green
// 128, blue 128; a grey reads the same in either order.
constexpr quint32 kGrey = 0xA0A0A0;
constexpr quint32 kRed = 0x8080FF;  // &H8080FF: light red
// Positions and sizes are in twips, as PlaceTwips takes them.
constexpr int kFirst = 330, kPitch = 300, kCaptionLeft = 240, kValueLeft = 1740;
constexpr int kFrameWidth = 3675, kErrLeft = 1200;
// Rows top down: date, type, mode, FIR taps, IIR filters (label indexes).
constexpr int kRowOf[5] = {1, 2, 3, 4, 0};
const QString kNone = QStringLiteral("--");

QColor TextColor(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

// The null test has to come before TextColor, which reads the label's palette. An unchanged colour
// returns early, so repeated checks do not set the palette again.
void SetColor(QLabel* l, quint32 vb) {
    const QColor c = Platform::ColorFromVb(vb);
    if (!l || TextColor(l) == c) return;
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// Compares with isHidden, not isVisible: isHidden gives the widget's own setting even while its
// window is not on screen, so a change made before the window is shown still counts.
void SetShown(QWidget* w, bool shown) {
    if (w && w->isHidden() == shown) w->setVisible(shown);
}

void Enable(FlatPushButton* b, bool on) {
    if (b) b->eEnabled(on);
}

void Status(FlatPushButton* b, qint16 status, const QString& text) {
    if (b) b->eStatus(status, text);
}

// Pads a one-digit date or time part: 7 gives "07", 12 stays "12".
QString TwoDigits(qint16 v) { return (v < 10 ? QStringLiteral("0") : QString()) + QString::number(v); }

}  // namespace

QString ListenFileInfo::T(const char* key) const {
    return m_language.GetLangText(QString::fromLatin1(key));
}

ListenFileInfo::ListenFileInfo(ListenFileInfoControls controls, const PlotViewState& views,
                               ListenState& listen, const SessionList& sessions,
                               const AudioChoice& audio, const DeviceState& device,
                               const LanguageTable& language, QWidget* infoFrame)
    : QObject(infoFrame),
      m_c(controls),
      m_views(views),
      m_listen(listen),
      m_sessions(sessions),
      m_audio(audio),
      m_device(device),
      m_language(language) {
    // Index and row differ: label 4 (the date) has row 0 and top 330, label 0 (the type) row 1 and
    // top 630, label 3 row 4 and top 1530. The caption of the same index gets the same top, so
    // both stay on one line.
    for (int i = 0; i < 5; ++i) {
        const int top = kFirst + kPitch * kRowOf[i];
        LabelInfos[std::size_t(i)] =
            DialogParts::Label(infoFrame, kNone, kValueLeft, top, 1800, 255, kGrey, false);
        LabelInfos[std::size_t(i)]->setObjectName(QStringLiteral("LabelInfos(%1)").arg(i));
        if (QLabel* fix = m_c.LabelInfosFix[std::size_t(i)]) {
            fix->setParent(infoFrame);
            DialogParts::PlaceTwips(fix, kCaptionLeft, top, kValueLeft - kCaptionLeft, 255);
            SetColor(fix, kGrey);
            fix->show();
        }
    }
    // The mismatch mark sits on the title row, right of the frame's title.
    ImageErr =
        DialogParts::Label(infoFrame, QStringLiteral("\u26A0"), kErrLeft, 0, 240, 240, kRed, true);
    ImageErr->setObjectName(QStringLiteral("ImageErr"));
    ImageErr->hide();
    ImageErr->raise();
    if (m_c.LabelErr) {
        m_c.LabelErr->setParent(infoFrame);
        // The text starts at 1500 with a width of 3675 - 1200 - 330 = 2145, so it ends at 3645, 30
        // twips inside the frame's width.
        DialogParts::PlaceTwips(m_c.LabelErr, kErrLeft + 300, 0, kFrameWidth - kErrLeft - 330, 240);
        SetColor(m_c.LabelErr, kRed);
        m_c.LabelErr->setText(T("StrMsgBox_1"));
        m_c.LabelErr->hide();
        // Raised, like the mark, so that the title row's other widgets do not cover it.
        m_c.LabelErr->raise();
    }
}

void ListenFileInfo::ShowListenFileInfo(bool Show) {
    if (Show) {
        const StoredAeqInfoRecord& f = m_listen.ListenInfo;
        LabelInfos[0]->setText(f.CorrectionType == 0   ? QStringLiteral("FIR")
                               : f.CorrectionType == 1 ? QStringLiteral("IIR")
                                                       : QStringLiteral("FIR + IIR"));
        // The two flags choose the mode text: 0 and 0 give "--", a single 1 names that correction,
        // and two 1s join both names with " + ".
        const qint16 m = f.MagnCorrOn, p = f.PhaseCorrOn;
        if (m == 0 && p == 0) LabelInfos[1]->setText(kNone);
        else if (m == 0 && p == 1) LabelInfos[1]->setText(T("StrPhaselc"));
        else if (m == 1 && p == 0) LabelInfos[1]->setText(T("StrMagnlc"));
        else if (m == 1 && p == 1)
            LabelInfos[1]->setText(T("StrMagnlc") + QStringLiteral(" + ") + T("StrPhaselc"));
        LabelInfos[2]->setText(f.TapCount != 0 ? QString::number(f.TapCount) : QStringLiteral("0"));
        LabelInfos[3]->setText(f.IirCount > 0 ? QString::number(f.IirCount) : QStringLiteral("0"));
        // Day comes before month, and the year is not padded: day 5, month 3, 2024 at 7:09 reads
        // "05/03/2024 07:09".
        LabelInfos[4]->setText(TwoDigits(f.Day) + QLatin1Char('/') + TwoDigits(f.Month) +
                               QLatin1Char('/') + QString::number(f.Year) + QLatin1Char(' ') +
                               TwoDigits(f.Hour) + QLatin1Char(':') + TwoDigits(f.Minute));
    } else {
        // ListenInfo keeps its old values here; with ListenLoaded false the check below returns
        // before it reads them.
        m_listen.ListenFile.clear();
        m_listen.ListenLoaded = false;
        m_listen.ListenFileInDevice = false;
        for (QLabel* l : LabelInfos) l->setText(kNone);
        for (int i = 2; i <= 5; ++i) Enable(m_c.BtnSession[std::size_t(i)], false);
    }
    CheckAeqDeviceMatch();
}

void ListenFileInfo::ShowMismatch(bool shown) {
    SetShown(ImageErr, shown);
    SetShown(m_c.LabelErr, shown);
}

// Clears the view flag together with the button's status, so the button does not go on showing a
// view that has been switched off.
void ListenFileInfo::DisableVerify() {
    Enable(m_c.BtnAsio[2], false);
    Enable(m_c.BtnAsio[3], false);
    m_listen.VerifyViewOn = 0;
    Status(m_c.BtnAsio[3], 0, T("StrMainBtn_5"));
}

// Works from the strongest obstacle down: no file loaded, a file that does not fit the channel, a
// file of another session or already in the device, and last a file ready to store. Each case
// returns with its own button set, so a new case must set STORE and the verification buttons
// itself.
void ListenFileInfo::CheckAeqDeviceMatch() {
    const auto& b = m_c.BtnSession;
    if (!m_listen.ListenLoaded) {
        ShowMismatch(false);
        for (int i : {0, 2, 3}) SetColor(LabelInfos[std::size_t(i)], kGrey);
        for (int i = 2; i <= 5; ++i) Enable(b[std::size_t(i)], false);
        Status(b[4], 0, T("StrSTORE"));
        DisableVerify();
        return;
    }
    // The device's AEQ mark is the one record of what the device holds.
    m_listen.ListenFileInDevice =
        PlotShared::IsCurrentAeqFile(m_views, m_listen.ListenSession, m_listen.ListenFile);
    const qint16 channel = m_device.AeqChannel;
    const qint32 c = AeqLoader::GetChannelAeqCapability(m_device, channel);
    const qint16 type = m_listen.ListenInfo.CorrectionType;
    // The first rule that fails marks its value red; every other value is grey, whatever the
    // file checked before had marked.
    int red = -1;
    // Capability 0 refuses IIR files, 1 refuses FIR files, and a combined file needs 2. A type 2
    // file on a channel of capability 1 therefore marks row 0, and its taps and filters are not
    // compared. A count equal to the channel's limit still fits, since the tests are strict.
    if ((type == 0 && c == 1) || (type == 1 && c == 0) || (type == 2 && c != 2))
        red = 0;
    else if (m_device.FirTapsMax(channel) < m_listen.ListenInfo.TapCount)
        red = 2;
    else if (m_device.GetPeqBandCount(channel) < m_listen.ListenInfo.IirCount)
        red = 3;
    const bool mismatch = red >= 0;
    for (int i : {0, 2, 3}) SetColor(LabelInfos[std::size_t(i)], i == red ? kRed : kGrey);
    ShowMismatch(mismatch);
    // Delete and rename depend on a loaded file alone, so they stay enabled on a mismatch too.
    Enable(b[2], true);
    Enable(b[3], true);
    if (mismatch) {
        Enable(b[5], false);
        Enable(b[4], false);
        Status(b[4], 0, T("StrSTORE"));
        DisableVerify();
        return;
    }
    Enable(b[5], true);
    const bool otherSession = m_sessions.Current() != m_listen.ListenSession;
    // Storing is refused for a file of another session and has no use for one the device already
    // holds. Being in the device wins over the session: such a file can be measured for
    // verification even when another session is current.
    if (otherSession || m_listen.ListenFileInDevice) {
        Enable(b[4], false);
        Status(b[4], 0, T("StrSTORE"));
        if (m_listen.ListenFileInDevice) {
            Enable(m_c.BtnAsio[2], true);
            if (m_audio.VerifyAvailable != 0) Enable(m_c.BtnAsio[3], true);
            return;
        }
        DisableVerify();
        return;
    }
    Enable(b[4], true);
    // The blink comes from repeated calls: each call that gets here flips the flag, so the first
    // gives status 1, the second 0, the third 1. A single call leaves STORE in one state.
    StoreBlink = !StoreBlink;
    Status(b[4], StoreBlink ? 1 : 0, T("StrSTORE"));
    DisableVerify();
}

// Channels 0 to 3 are inputs with a fixed 12 bands and no taps; 4 to 7 are outputs whose limits
// are asked of the device, with taps counted only if the output is a FIR crossover. A number
// outside both ranges keeps the zeros and shows "Max 0 PEQ" and the text for not available.
void ListenFileInfo::ShowChannelLimits(qint16 Channel) {
    qint32 peq = 0, taps = 0;
    if (Channel >= 0 && Channel <= 3) {
        peq = 12;
    } else if (Channel >= 4 && Channel <= 7) {
        peq = m_device.GetPeqBandCount(Channel);
        taps = m_device.OutputIsFirXover(Channel) ? m_device.FirTapsMax(Channel) : 0;
    }
    const QString label = PlotShared::ChannelLabels().value(Channel);
    if (m_c.ComboLabelChannel)
        m_c.ComboLabelChannel->cCaption(
            (Channel <= 3 ? QStringLiteral("Inp CH-") : QStringLiteral("Out CH-")) + label);
    if (m_c.ComboLabelIIRMax) m_c.ComboLabelIIRMax->cCaption(QStringLiteral("Max %1 PEQ").arg(peq));
    if (m_c.ComboLabelFIRMax)
        m_c.ComboLabelFIRMax->cCaption(taps != 0 ? QStringLiteral("Max %1 Taps").arg(taps)
                                                 : T("StrNotAvailable"));
}

}  // namespace eqwizard
