// rackpilot/copych/frmcopych.h — FrmCopyCh: the modal dialog that copies chosen blocks of one
// channel to other channels of the same side of a device, with the output lock rules.
#pragma once
#include <QDialog>
#include <QString>
#include <QtGlobal>
#include <array>

#include "rackpilot/copych/channelcopy.h"

class QLabel;
class UCButton;

namespace ModAutoUpdate {
class LiveViews;
}

class FrmCopyCh : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog for device (a slot 0..32); the views are refreshed after each copy.
    FrmCopyCh(qint16 device, ModAutoUpdate::LiveViews& views, QWidget* parent = nullptr);

    void Form_Load();
    void UCBtnInOut_Click(qint16 n);
    void UCBtnSrc_Click(qint16 n);
    void UCBtnDst_Click(qint16 n);
    void UCBtnEn_Click(qint16 n);
    void UCBtn_Click(qint16 n);  // 0 COPY, 1 CLOSE
    // BlockLocked := the selected output blocks of channel 4..7 that a lock bit in force for a
    // user without admin editing refuses; all 0 for any other channel.
    void CheckLockedParam(qint16 device, qint16 channel);

    // Kept for the program's run: the last source (0..3 within the side) and the destination
    // flags, shared by both sides.
    static qint16 SourceChannel;
    static std::array<qint16, 8> DestSelected;
    static void ResetState();

    qint16 Side = 0;  // 0 inputs, 1 outputs
    ModEditDevice::CopyBlockFlags BlockSelected{};
    ModEditDevice::CopyBlockFlags InputBlockSelected{};
    ModEditDevice::CopyBlockFlags OutputBlockSelected{};
    ModEditDevice::CopyBlockFlags BlockLocked{};
    std::array<QString, 6> InputBlockCaptions;
    std::array<QString, 9> OutputBlockCaptions;
    qint16 InputCount = 0;
    qint16 OutputCount = 0;

    std::array<UCButton*, 2> UCBtnInOut{};
    std::array<UCButton*, 4> UCBtnSrc{};
    std::array<UCButton*, 4> UCBtnDst{};
    std::array<UCButton*, 9> UCBtnEn{};
    std::array<UCButton*, 2> UCBtn{};
    std::array<QLabel*, 6> Label4{};  // 2 source, 3 title, 4 destination, 5 parameters

private:
    void ShowSide(qint16 side);
    void SelectSource(qint16 n);
    void ShowChannelButtons();
    void ShowDestination(qint16 n);
    void ShowBlock(qint16 n);
    void CopySequence();
    QString ChannelCaption(qint16 i) const;  // channel i of the shown side
    qint16 ChannelCount() const { return Side == 0 ? InputCount : OutputCount; }

    qint16 m_device;
    ModAutoUpdate::LiveViews& m_views;
};
