// The one window design adapted to the model: four-output models show every channel at its
// design place; two-output models hide inputs C, D and outputs 3, 4 and move the second input
// and output into the fourth column.
#include "common/widgets/uilayout.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/frmeditdevice.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/ucblockinput.h"
#include "rackpilot/editwin/ucblockoutput.h"
#include "rackpilot/link/modvar.h"
#include "rackpilot/meters/ucmeterlabel.h"
#include "rackpilot/widgets/ucbtnpage.h"
#include "rackpilot/widgets/uccombo.h"

using UiLayout::Left;
using UiLayout::SetLeft;

void FrmEditDevice::ArrangeModelLayout(qint16 device) {
    if (!ModVar::IsValidSlot(device)) return;
    const qint16 model = ModVar::DeviceTable[device].ModelCode;
    if (model < 0 || model > 8) return;
    const bool v = model == 0 || model == 1 || model == 2 || model == 8;
    for (int i = 2; i <= 3; ++i) {
        for (QWidget* w :
             {static_cast<QWidget*>(UCMeterLevel[i]), static_cast<QWidget*>(Label15[i]),
              static_cast<QWidget*>(UCMeterLevel[i + 4]), static_cast<QWidget*>(Label15[i + 4]),
              static_cast<QWidget*>(UCGains[i]), static_cast<QWidget*>(UCGains[i + 4]), FrameG[7],
              Frame4[i], Frame4[i + 4]})
            w->setVisible(v);
        FrameGainCover23[0]->setVisible(!v);
        FrameGainCover23[1]->setVisible(!v);
        for (QWidget* w :
             {static_cast<QWidget*>(LabelTemp[i]), static_cast<QWidget*>(Label8[i]), Shape7[i],
              ShapeProtect[i], static_cast<QWidget*>(Label8[14 + i]), ShapeSpeakerDrive100[i],
              ShapeSpeakerDrive70[i], ShapeSpeakerDrive2Ohm[i], ShapeSpeakerDrive4Ohm[i],
              ShapeSpeakerDrive8Ohm[i], static_cast<QWidget*>(Label8[10 + i]), ShapeBridge[i],
              static_cast<QWidget*>(Label8[9 + 5 * (i - 2)])})
            w->setVisible(v);
    }
    Label8[15]->setVisible(v);
    if (v) {
        SetLeft(UCMeterLevel[1], 1350);
        SetLeft(Label15[1], 1170);
        SetLeft(UCMeterLevel[5], 9900);
        SetLeft(Label15[5], 9750);
        SetLeft(UCGains[1], 1170);
        SetLeft(UCGains[5], 9750);
    } else {
        SetLeft(UCMeterLevel[1], Left(UCMeterLevel[3]));
        SetLeft(Label15[1], Left(Label15[3]));
        SetLeft(UCMeterLevel[5], Left(UCMeterLevel[7]));
        SetLeft(Label15[5], Left(Label15[7]));
        SetLeft(UCGains[1], Left(UCGains[3]));
        SetLeft(UCGains[5], Left(UCGains[7]));
    }
    SetLeft(FrameG[5], Left(UCGains[5]));
    SetLeft(Frame4[1], Left(UCGains[1]));
    SetLeft(Frame4[5], Left(UCGains[5]));
    UCLatencyShow->Inizialize(v ? 0 : 1);
    UCButtonPage->ConfigGui(v ? 1 : 0);
    for (QWidget* w : {static_cast<QWidget*>(UCBlockInp[2]), static_cast<QWidget*>(UCBlockInp[3]),
                       static_cast<QWidget*>(UCBlockOut[2]), static_cast<QWidget*>(UCBlockOut[3]),
                       static_cast<QWidget*>(Label300[2]), static_cast<QWidget*>(Label300[3]),
                       static_cast<QWidget*>(Label300[10]), static_cast<QWidget*>(Label300[11]),
                       static_cast<QWidget*>(ImageLinkSpeakerDrive[1]), LineLinkSpeakerDrive[3],
                       LineLinkSpeakerDrive[1], LineChnOut[2]})
        w->setVisible(v);
    if (!v) LineBridge[1]->setVisible(false);
    LineChnOut[3]->setVisible(v);
    if (!v) {
        for (int k = 4; k <= 7; ++k) LineRout[k]->setVisible(false);
        for (int k = 4; k <= 11; ++k) LineSource[k]->setVisible(false);
    }
    for (QWidget* w : {static_cast<QWidget*>(UCComboInpSrc[1]), static_cast<QWidget*>(LabelSrc[5]),
                       static_cast<QWidget*>(UCComboSrc[2]), static_cast<QWidget*>(UCComboSrc[3]),
                       static_cast<QWidget*>(LabelSrc[2]), static_cast<QWidget*>(LabelSrc[3]),
                       Frame9[2], ShapeProtect[6], ShapeProtect[7],
                       static_cast<QWidget*>(Label8[24]), static_cast<QWidget*>(Label8[25])})
        w->setVisible(v);
    const bool link = model != 3 && model != 6 && model != 7;
    ModEditDevice::ShowSpeakerDriveLink(*this, 0, link);
}
