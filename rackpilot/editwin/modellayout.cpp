// The one window design adapted to the model: four-output models show every channel at its
// design place; two-output models hide inputs C, D and outputs 3, 4 and move the second input
// and output into the fourth column.
#include "common/widgets/choicebox.h"
#include "common/widgets/uilayout.h"
#include "rackpilot/dynamics/gainfader.h"
#include "rackpilot/editwin/editpopulation.h"
#include "rackpilot/editwin/editwindowcontrols.h"
#include "rackpilot/editwin/inputstrip.h"
#include "rackpilot/editwin/outputstrip.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/meters/barmeter.h"
#include "rackpilot/widgets/editpagebar.h"

using UiLayout::Left;
using UiLayout::SetLeft;

namespace BlockCommands {

// Fits the shared edit-window controls to one device's model code. The flag v, true for codes 0,
// 1, 2 and 8, drives nearly everything: it shows or hides the controls of the third and fourth
// channels, and places the second input and output either at fixed design positions or in the
// column of the hidden fourth one. The mute and gain frames copy the faders' positions, so they
// are set after the faders have moved. An invalid slot or a code outside 0 to 8 leaves the window
// untouched.
void ArrangeModelLayout(EditWindowControls& w, qint16 device) {
    if (!DeviceTables::IsValidSlot(device)) return;
    const qint16 model = DeviceTables::DeviceTable[device].ModelCode;
    if (model < 0 || model > 8) return;
    const bool v = model == 0 || model == 1 || model == 2 || model == 8;
    // In the meter, caption, fader and mute arrays inputs sit at 0 to 3 and outputs at 4 to 7, so
    // i reaches inputs 2 and 3 and i + 4 reaches outputs 6 and 7.
    for (int i = 2; i <= 3; ++i) {
        for (QWidget* x :
             {static_cast<QWidget*>(w.LevelMeters[i]), static_cast<QWidget*>(w.ChannelCaptions[i]),
              static_cast<QWidget*>(w.LevelMeters[i + 4]),
              static_cast<QWidget*>(w.ChannelCaptions[i + 4]),
              static_cast<QWidget*>(w.GainFaders[i]), static_cast<QWidget*>(w.GainFaders[i + 4]),
              w.FrameG[7], w.FrameMute[i], w.FrameMute[i + 4]})
            x->setVisible(v);
        w.FrameTwoChannelCover[0]->setVisible(!v);
        w.FrameTwoChannelCover[1]->setVisible(!v);
        // The last caption index is 9 + 5 * (i - 2), which gives 9 for i = 2 and 14 for i = 3.
        for (QWidget* x :
             {static_cast<QWidget*>(w.LabelTemp[i]), static_cast<QWidget*>(w.StatusCaptions[i]),
              w.ShapeTemperature[i], w.ShapeProtect[i],
              static_cast<QWidget*>(w.StatusCaptions[14 + i]), w.ShapeSpeakerDrive100[i],
              w.ShapeSpeakerDrive70[i], w.ShapeSpeakerDrive2Ohm[i], w.ShapeSpeakerDrive4Ohm[i],
              w.ShapeSpeakerDrive8Ohm[i], static_cast<QWidget*>(w.StatusCaptions[10 + i]),
              w.ShapeBridge[i], static_cast<QWidget*>(w.StatusCaptions[9 + 5 * (i - 2)])})
            x->setVisible(v);
    }
    // The loop's index formulas never yield 15, so this caption is switched on its own.
    w.StatusCaptions[15]->setVisible(v);
    if (v) {
        // The literals undo the other branch, so a window that last showed a two-output model gets
        // its second column back.
        SetLeft(w.LevelMeters[1], 1350);
        SetLeft(w.ChannelCaptions[1], 1170);
        SetLeft(w.LevelMeters[5], 9900);
        SetLeft(w.ChannelCaptions[5], 9750);
        SetLeft(w.GainFaders[1], 1170);
        SetLeft(w.GainFaders[5], 9750);
    } else {
        // Hidden widgets keep their geometry, and elements 3 and 7 are not moved here, so repeated
        // calls give the same positions.
        SetLeft(w.LevelMeters[1], Left(w.LevelMeters[3]));
        SetLeft(w.ChannelCaptions[1], Left(w.ChannelCaptions[3]));
        SetLeft(w.LevelMeters[5], Left(w.LevelMeters[7]));
        SetLeft(w.ChannelCaptions[5], Left(w.ChannelCaptions[7]));
        SetLeft(w.GainFaders[1], Left(w.GainFaders[3]));
        SetLeft(w.GainFaders[5], Left(w.GainFaders[7]));
    }
    SetLeft(w.FrameG[5], Left(w.GainFaders[5]));
    SetLeft(w.FrameMute[1], Left(w.GainFaders[1]));
    SetLeft(w.FrameMute[5], Left(w.GainFaders[5]));
    // The two calls take opposite values: with all channels shown this one gets 0 and the page bar
    // gets 1.
    w.LatencyInfo->Initialize(v ? 0 : 1);
    w.PageBar->ConfigGui(v ? 1 : 0);
    for (QWidget* x :
         {static_cast<QWidget*>(w.BlockInp[2]), static_cast<QWidget*>(w.BlockInp[3]),
          static_cast<QWidget*>(w.BlockOut[2]), static_cast<QWidget*>(w.BlockOut[3]),
          static_cast<QWidget*>(w.RoutingNames[2]), static_cast<QWidget*>(w.RoutingNames[3]),
          static_cast<QWidget*>(w.RoutingNames[10]), static_cast<QWidget*>(w.RoutingNames[11]),
          static_cast<QWidget*>(w.ImageLinkSpeakerDrive[1]), w.LineLinkSpeakerDrive[3],
          w.LineLinkSpeakerDrive[1], w.LineChnOut[2]})
        x->setVisible(v);
    // These lines are only hidden here; with v true their visibility is left as it was.
    if (!v) w.LineBridge[1]->setVisible(false);
    w.LineChnOut[3]->setVisible(v);
    if (!v) {
        for (int k = 4; k <= 7; ++k) w.LineRout[k]->setVisible(false);
        for (int k = 4; k <= 11; ++k) w.LineSource[k]->setVisible(false);
    }
    for (QWidget* x :
         {static_cast<QWidget*>(w.ComboInpSrc[1]), static_cast<QWidget*>(w.LabelSrc[5]),
          static_cast<QWidget*>(w.ComboSrc[2]), static_cast<QWidget*>(w.ComboSrc[3]),
          static_cast<QWidget*>(w.LabelSrc[2]), static_cast<QWidget*>(w.LabelSrc[3]),
          w.FrameMixer[2], w.ShapeProtect[6], w.ShapeProtect[7],
          static_cast<QWidget*>(w.StatusCaptions[24]), static_cast<QWidget*>(w.StatusCaptions[25])})
        x->setVisible(v);
    // This choice is separate from v: codes 4 and 5 use the two-output layout and still pass true.
    const bool link = model != 3 && model != 6 && model != 7;
    ShowSpeakerDriveLink(w, 0, link);
}

}  // namespace BlockCommands
