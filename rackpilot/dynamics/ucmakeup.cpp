/*
 * Make-up level fader built on LevelFader: Upload shows a level received as two bytes, and a
 * change by the user goes out through UpdateMakeUp as two bytes.
 */
#include "rackpilot/dynamics/ucmakeup.h"

#include <QLabel>

#include "rackpilot/link/modcommon.h"
#include "rackpilot/link/modrxtx.h"

UCMakeup::UCMakeup(QWidget* parent) : LevelFader(parent, 1201, 0, 12, 2370) {
    Label10()->setText(QStringLiteral("MAKE-UP"));
    LabelCmpParFix(0)->setText(QStringLiteral("[dBu]"));
}

void UCMakeup::Inizialize(qint16 tIDCode, qint16 idlang) {
    m_decimalCode = tIDCode;
    m_decimalComma = tIDCode != 0;
    m_levelIndex = 0;
    m_language = idlang;
    RefreshCaptions();
    ShowLevel();
}

// High byte first: 1 and 44 show index 300.
void UCMakeup::Upload(quint8 tLevelH, quint8 tLevelL) { ShowIndex(tLevelH * 256 + tLevelL); }

void UCMakeup::ChangeLanguage(qint16 idlang) {
    m_language = idlang;
    RefreshCaptions();
}

void UCMakeup::Locked(bool tvisible, bool tEnabled) {
    ShowEditing(tvisible);
    setEnabled(tEnabled);
}

void UCMakeup::RefreshCaptions() {
    ApplyLevelTexts("MAKEUP", "补偿");
}

void UCMakeup::RaiseLevelChanged() {
    ShowLevel();
    // Must run before the emit, which takes its arguments from AddrBytes.
    ModCommon::PutBigEndian32(m_levelIndex, 0);
    emit UpdateMakeUp(ModRxTx::AddrBytes[2], ModRxTx::AddrBytes[3]);
}
