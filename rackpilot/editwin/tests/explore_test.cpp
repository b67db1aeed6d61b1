/*
 * Prints what the edit window shows for the fixture device and saves pictures of four pages, for a
 * person to read. It has no expectations of its own, so wrong values do not fail it.
 */
#include "rackpilot/editwin/tests/editwinfixture.h"
#include "rackpilot/dynamics/ucgain.h"
#include "rackpilot/dynamics/ucrmscmp.h"
#include "rackpilot/widgets/ucpeqout.h"
#include "rackpilot/widgets/ucpeqinp.h"
#include "rackpilot/editwin/stripcontrols.h"
#include "rackpilot/editwin/ucblockinput.h"
#include <iostream>
#include "rackpilot/link/modlanguage.h"
#include "rackpilot/widgets/ucbutton.h"

TEST_F(EditWinTest, Explore) {
    Open(kDev);
    std::cout << W().windowTitle().toStdString() << "\n";
    std::cout << "lbl0 [" << W().LblBtn[0]->text().toStdString() << "] " << W().LblBtn[0]->isVisible() << " " << ModLanguage::GetString("StrLoadlc").toStdString() << " mute [" << W().UCBtnMute[8]->Caption().toStdString() << "]\n";
    for (int i = 0; i < 9; ++i) std::cout << "gain " << i << " " << W().UCGains[i]->Text1(0)->text().toStdString() << "\n";
    // Page 0 is input 0 and page 5 is output 1, so the shared gain fader should print -1 and then
    // -6 from the fixture image.
    for (int pg : {0, 5}) {
        W().ChangePages(kDev, pg);
        std::cout << "page " << pg << " gain8 " << W().UCGains[8]->Text1(0)->text().toStdString()
                  << " inpeq " << W().UCInpPeq->RowControls(0).TextPeqOutFreq->text().toStdString()
                  << " outpeq " << W().UCOutPeq->RowControls(0).TextPeqOutFreq->text().toStdString()
                  << " rms " << W().UCOutRmsCmp->Text1(0)->text().toStdString()
                  << " dly " << W().TextDly->text().toStdString() << "\n";
    }
    for (int i = 0; i < 8; ++i) std::cout << "rout " << W().UCRout1[i]->Text().toStdString() << " ";
    std::cout << "\n" << W().UCBlockInp[1]->Label300()->text().toStdString() << "\n";
    // Counted before the page changes below, so frames sent by those would not show here.
    std::cout << "frames " << sim.Frames().size() << "\n";
    for (int pg : {9, 8, 0, 4}) {
        W().ChangePages(kDev, pg);
        // QPixmap::save reports failure only through its return value, so an unwritable folder
        // leaves no picture and no failed test.
        W().grab().save(QString("/tmp/ew%1.png").arg(pg));
    }
}
