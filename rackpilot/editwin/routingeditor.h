// rackpilot/editwin/routingeditor.h — RoutingEditor: the edit window's routing page edits: input
// sources (popup owner 21), routing sources (popup owner 2), mixing cells and the noise generator.
#pragma once
#include <QtGlobal>

struct EditWindowControls;

class RoutingEditor {
public:
    explicit RoutingEditor(EditWindowControls& c) : m_c(c) {}

    void ConnectRoutingControls();
    void ComboInpSrc_Click(qint16 Index);
    void InpSrcSelectedItem(qint16 pair, qint16 item);  // pair 0 IN-A/B, 1 IN-C/D
    void ComboSrc_Click(qint16 Index);
    void SrcRoutSelectedItem(qint16 source, qint16 item);  // source 0..3: CH-A .. CH-D
    void MixerCell_StatusChanged(qint16 Index, qint16 status);
    void MixerCell_ValueChanged(qint16 Index, qint16 value);
    void SignalGenerator_LevelChanged(quint8 level);
    void SignalGenerator_TypeChanged(quint8 type);
    void SignalGenerator_EnableChanged(quint8 on);

private:
    qint16 Dev() const;  // the slot the window shows
    EditWindowControls& m_c;
};
