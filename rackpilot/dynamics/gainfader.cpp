/*
 * Shows and edits one channel's gain on a single fader, beside a group-gain text and a lock
 * picture. Upload turns a device code into a step index and only displays it, while a user's
 * change ends in RaiseGainChanged, which rereads the slider and emits UpdateGain. Upload expects
 * the code with its 420 offset, but UpdateGain carries the bare index.
 */
#include "rackpilot/dynamics/gainfader.h"

#include <QLabel>

#include "common/widgets/uilayout.h"
#include "rackpilot/dynamics/pictures.h"
#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/blockranges.h"
#include "rackpilot/link/devicelink.h"

namespace {
constexpr int kSteps = BlockRanges::kGainCodeMax - BlockRanges::kGainCodeMin + 1;
constexpr int kZeroDb = 180;
constexpr int kCodeOffset = 420;
}  // namespace

GainFader::GainFader(QWidget* parent) : LevelFader(parent, kSteps, -18, 12, 2210) {
    m_groupGain = MakeLabel(this, QStringLiteral("+12.0"), 90, 3660, 1020, 240);
    QPalette pal = m_groupGain->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 128, 0));
    m_groupGain->setPalette(pal);
    m_locked = Dynamics::MakeLockPicture(this, 870, 60);
    LabelCmpParFix(0)->setText(QStringLiteral("[dB]"));
}

void GainFader::Initialize(qint16 tIDCode, qint16 idlang, bool tGroupGainUsed) {
    m_decimalCode = tIDCode;
    m_decimalComma = tIDCode != 0;
    m_locked->hide();
    m_groupGainUsed = tGroupGainUsed;
    m_levelIndex = kZeroDb;
    m_language = idlang;
    RefreshCaptions();
    m_groupGainByte = 120;
    m_visible = true;
    ShowLevel();
    SetStringGroupGain(120);
}

// Code 600 gives index 600 - 420 = 180, which is 0.0 dB.
void GainFader::Upload(quint8 GH, quint8 GL) { ShowIndex(GH * 256 + GL - kCodeOffset); }

void GainFader::ChangeLanguage(qint16 idlang) {
    m_language = idlang;
    RefreshCaptions();
}

void GainFader::Locked(bool tvisible, bool tEnabled) {
    ShowEditing(tvisible);
    setEnabled(tEnabled);
    m_locked->setVisible(tvisible && !tEnabled);
    // ShowGroupGainText reads m_visible, so the flag is stored before the kept byte is shown
    // again.
    m_visible = tvisible;
    SetStringGroupGain(quint8(m_groupGainByte));
}

void GainFader::SetStringGroupGain(quint8 value) {
    if (m_groupGainUsed)
        ShowGroupGainText(value);
    else
        m_groupGain->hide();
}

void GainFader::ShowGroupGainText(quint8 value) {
    m_groupGainByte = value;
    const double g = (value - 120) / 10.0;  // value / 10 - 12, without the subtraction's residue
    if (g == 0) {
        m_groupGain->hide();
        m_groupGain->setText(Dynamics::ValueText(g));
        return;
    }
    m_groupGain->setVisible(m_visible);
    // Byte 135 gives 1.5 and needs the plus sign added; 105 gives -1.5 and brings its own sign.
    m_groupGain->setText(g > 0 ? QStringLiteral("+") + Dynamics::ValueText(g)
                               : Dynamics::ValueText(g));
}

void GainFader::RefreshCaptions() { ApplyLevelTexts("GAIN", "增益"); }

void GainFader::ColumnDoubleClick(int) {
    SetSliderValue(0, kSteps - kZeroDb);
    RaiseGainChanged();
}

void GainFader::RaiseGainChanged() {
    ShowLevel();
    const auto bytes = BitBytes::BigEndian32(m_levelIndex);
    // The low 16 bits are enough: index 300 goes out as 1 and 44.
    emit UpdateGain(bytes[2], bytes[3]);
}
