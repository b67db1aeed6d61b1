// rackpilot/copych/copychanneldialog.h — CopyChannelDialog: the modal dialog that copies chosen
// blocks of one channel to other channels of the same side of a device, with the output lock rules.
#pragma once
#include <QDialog>
#include <QString>
#include <QtGlobal>
#include <array>

#include "rackpilot/copych/channelcopy.h"

class QLabel;
struct LanguageTexts;
class FlatPushButton;

namespace AutoUpdates {
class LiveViews;
}
namespace PlotCurves {
class CurveStore;
}

class CopyChannelDialog : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog for device (a slot 0..32); the views are refreshed after each copy and
    // curves (the main window's) follow the copied blocks. texts: the language shown (the main
    // window's).
    CopyChannelDialog(qint16 device, AutoUpdates::LiveViews& views, PlotCurves::CurveStore& curves,
                      const LanguageTexts& texts,
                      QWidget* parent = nullptr);

    void Form_Load();
    void BtnInOut_Click(qint16 n);
    void BtnSrc_Click(qint16 n);
    void BtnDst_Click(qint16 n);
    void BtnEn_Click(qint16 n);
    void ActionButtons_Click(qint16 n);  // 0 COPY, 1 CLOSE
    // BlockLocked := the selected output blocks of channel 4..7 that a lock bit in force for a
    // user without admin editing refuses; all 0 for any other channel.
    void CheckLockedParam(qint16 device, qint16 channel);

    // Kept for the program's run: the last source (0..3 within the side) and the destination
    // flags, shared by both sides.
    static qint16 SourceChannel;
    static std::array<qint16, 8> DestSelected;
    static void ResetState();

    qint16 Side = 0;  // 0 inputs, 1 outputs
    BlockCommands::CopyBlockFlags BlockSelected{};
    BlockCommands::CopyBlockFlags InputBlockSelected{};
    BlockCommands::CopyBlockFlags OutputBlockSelected{};
    BlockCommands::CopyBlockFlags BlockLocked{};
    std::array<QString, 6> InputBlockCaptions;
    std::array<QString, 9> OutputBlockCaptions;
    qint16 InputCount = 0;
    qint16 OutputCount = 0;

    std::array<FlatPushButton*, 2> BtnInOut{};
    std::array<FlatPushButton*, 4> BtnSrc{};
    std::array<FlatPushButton*, 4> BtnDst{};
    std::array<FlatPushButton*, 9> BtnEn{};
    std::array<FlatPushButton*, 2> ActionButtons{};
    std::array<QLabel*, 6> SectionCaptions{};  // 2 source, 3 title, 4 destination, 5 parameters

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
    AutoUpdates::LiveViews& m_views;
    PlotCurves::CurveStore& m_curves;
    const LanguageTexts& m_texts;
};
