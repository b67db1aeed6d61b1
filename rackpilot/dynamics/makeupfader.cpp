/*
 * Edits one output's makeup gain on a single fader. Display, typed entry and dragging come from
 * the shared level fader. Upload only shows a value, while RaiseLevelChanged rereads the slider
 * and emits the index in the byte order Upload takes.
 */
#include "rackpilot/dynamics/makeupfader.h"

#include <QLabel>

#include "rackpilot/link/bitbytes.h"
#include "rackpilot/link/devicelink.h"

MakeupFader::MakeupFader(QWidget* parent) : LevelFader(parent, 1201, 0, 12, 2370) {
    TitleLabel()->setText(QStringLiteral("MAKE-UP"));
    LabelCmpParFix(0)->setText(QStringLiteral("[dBu]"));
}

void MakeupFader::Initialize(qint16 tIDCode, qint16 idlang) {
    m_decimalCode = tIDCode;
    m_decimalComma = tIDCode != 0;
    m_levelIndex = 0;
    m_language = idlang;
    RefreshCaptions();
    ShowLevel();
}

// Bytes 3 and 232 make index 1000, shown as 10 dB.
void MakeupFader::Upload(quint8 tLevelH, quint8 tLevelL) { ShowIndex(tLevelH * 256 + tLevelL); }

void MakeupFader::ChangeLanguage(qint16 idlang) {
    m_language = idlang;
    RefreshCaptions();
}

void MakeupFader::Locked(bool tvisible, bool tEnabled) {
    ShowEditing(tvisible);
    setEnabled(tEnabled);
}

void MakeupFader::RefreshCaptions() { ApplyLevelTexts("MAKEUP", "补偿"); }

void MakeupFader::RaiseLevelChanged() {
    ShowLevel();
    const auto bytes = BitBytes::BigEndian32(m_levelIndex);
    emit UpdateMakeUp(bytes[2], bytes[3]);
}
