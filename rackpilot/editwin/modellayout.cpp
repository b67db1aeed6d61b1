// The one window design adapted to the model: four-output models show every channel at its
// design place; two-output models hide inputs C, D and outputs 3, 4 and move the second input
// and output into the fourth column.
#include "common/widgets/uilayout.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/editwin/deviceeditwindow.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/widgets/choicebox.h"
#include "rackpilot/widgets/editpagebar.h"

using UiLayout::Left;
using UiLayout::SetLeft;

void DeviceEditWindow::ArrangeModelLayout(qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return;
    const qint16 model = DeviceTables::DeviceTable[device].ModelCode;
    if (model < 0 || model > 8) return;
    const bool v = model == 0 || model == 1 || model == 2 || model == 8;
    for (int i = 2; i <= 3; ++i) {
        for (QWidget* w :
             {static_cast<QWidget*>(LevelMeters[i]), static_cast<QWidget*>(ChannelCaptions[i]),
              static_cast<QWidget*>(LevelMeters[i + 4]),
              static_cast<QWidget*>(ChannelCaptions[i + 4]), static_cast<QWidget*>(GainFaders[i]),
              static_cast<QWidget*>(GainFaders[i + 4]), FrameG[7], FrameMute[i], FrameMute[i + 4]})
            w->setVisible(v);
        FrameTwoChannelCover[0]->setVisible(!v);
        FrameTwoChannelCover[1]->setVisible(!v);
        for (QWidget* w :
             {static_cast<QWidget*>(LabelTemp[i]), static_cast<QWidget*>(StatusCaptions[i]),
              ShapeTemperature[i], ShapeProtect[i], static_cast<QWidget*>(StatusCaptions[14 + i]),
              ShapeSpeakerDrive100[i], ShapeSpeakerDrive70[i], ShapeSpeakerDrive2Ohm[i],
              ShapeSpeakerDrive4Ohm[i], ShapeSpeakerDrive8Ohm[i],
              static_cast<QWidget*>(StatusCaptions[10 + i]), ShapeBridge[i],
              static_cast<QWidget*>(StatusCaptions[9 + 5 * (i - 2)])})
            w->setVisible(v);
    }
    StatusCaptions[15]->setVisible(v);
    if (v) {
        SetLeft(LevelMeters[1], 1350);
        SetLeft(ChannelCaptions[1], 1170);
        SetLeft(LevelMeters[5], 9900);
        SetLeft(ChannelCaptions[5], 9750);
        SetLeft(GainFaders[1], 1170);
        SetLeft(GainFaders[5], 9750);
    } else {
        SetLeft(LevelMeters[1], Left(LevelMeters[3]));
        SetLeft(ChannelCaptions[1], Left(ChannelCaptions[3]));
        SetLeft(LevelMeters[5], Left(LevelMeters[7]));
        SetLeft(ChannelCaptions[5], Left(ChannelCaptions[7]));
        SetLeft(GainFaders[1], Left(GainFaders[3]));
        SetLeft(GainFaders[5], Left(GainFaders[7]));
    }
    SetLeft(FrameG[5], Left(GainFaders[5]));
    SetLeft(FrameMute[1], Left(GainFaders[1]));
    SetLeft(FrameMute[5], Left(GainFaders[5]));
    LatencyInfo->Initialize(v ? 0 : 1);
    PageBar->ConfigGui(v ? 1 : 0);
    for (QWidget* w :
         {static_cast<QWidget*>(BlockInp[2]), static_cast<QWidget*>(BlockInp[3]),
          static_cast<QWidget*>(BlockOut[2]), static_cast<QWidget*>(BlockOut[3]),
          static_cast<QWidget*>(RoutingNames[2]), static_cast<QWidget*>(RoutingNames[3]),
          static_cast<QWidget*>(RoutingNames[10]), static_cast<QWidget*>(RoutingNames[11]),
          static_cast<QWidget*>(ImageLinkSpeakerDrive[1]), LineLinkSpeakerDrive[3],
          LineLinkSpeakerDrive[1], LineChnOut[2]})
        w->setVisible(v);
    if (!v) LineBridge[1]->setVisible(false);
    LineChnOut[3]->setVisible(v);
    if (!v) {
        for (int k = 4; k <= 7; ++k) LineRout[k]->setVisible(false);
        for (int k = 4; k <= 11; ++k) LineSource[k]->setVisible(false);
    }
    for (QWidget* w :
         {static_cast<QWidget*>(ComboInpSrc[1]), static_cast<QWidget*>(LabelSrc[5]),
          static_cast<QWidget*>(ComboSrc[2]), static_cast<QWidget*>(ComboSrc[3]),
          static_cast<QWidget*>(LabelSrc[2]), static_cast<QWidget*>(LabelSrc[3]), FrameMixer[2],
          ShapeProtect[6], ShapeProtect[7], static_cast<QWidget*>(StatusCaptions[24]),
          static_cast<QWidget*>(StatusCaptions[25])})
        w->setVisible(v);
    const bool link = model != 3 && model != 6 && model != 7;
    BlockCommands::ShowSpeakerDriveLink(*this, 0, link);
}
