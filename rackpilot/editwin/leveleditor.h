// rackpilot/editwin/leveleditor.h — LevelEditor: the edit window's level edits: mute (strip
// blocks and buttons), polarity, gain with the gain link, noise gate, loudness filter and delay.
// Each handler acts on the slot the window shows (Slots.CurrentDevice) and, unless an index names
// the channel, on its selected channel: it stores the edit in the images, sends the block and lets
// the linked channels follow; an exchange that fails during the edit puts back and shows what the
// amplifier holds.
#pragma once
#include <QtGlobal>

#include "rackpilot/link/localefacts.h"

struct EditWindowControls;
class PlotDock;

class LevelEditor {
public:
    // locale: the program's, read by the delay box.
    LevelEditor(EditWindowControls& c, PlotDock& dock, const LocaleFacts::Facts& locale)
        : m_c(c), m_dock(dock), m_locale(locale) {}

    void ConnectLevelControls();
    void BlockInp_MuteClick(qint16 Index);
    void BlockOut_MuteClick(qint16 Index);
    void BtnMute_Click(qint16 Index);  // 0..7 channels, 8 s, 9 and 10 the whole device
    void BtnPolarity_Click();
    void GainFaders_Change(qint16 Index, quint8 tGainH, quint8 tGainL);  // channel 8 = s
    void CalcNewGains(qint16 device, qint16 channel, qint16 index);
    void SetChannelGain(qint16 device, qint16 channel, qint16 index);
    void StoreChannelGain(qint16 device, qint16 channel, qint16 index);
    void InpGate_Change(qint16 tThr, qint16 tRel, qint16 tAtk);
    void InpDLF_Change(qint16 tLoBoost, qint16 tHiBoost, qint16 tRel);
    void BtnDelayUnit_Click(qint16 Index);
    void UpDownDlyA_Change(qint16 DecrIncr, qint16 value);
    void UpDownDlyF_Change(qint16 DecrIncr, qint16 value);
    void TextDly_Enter();  // the key filter reported Enter in TextDly

private:
    qint16 Dev() const;  // the slot the window shows
    EditWindowControls& m_c;
    PlotDock& m_dock;
    const LocaleFacts::Facts& m_locale;
};
