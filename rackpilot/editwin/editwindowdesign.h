// rackpilot/editwin/editwindowdesign.h — EditWindowDesign: creates every control of the edit
// window and places it in twips: the fixed strip (toolbar, on-line state, page bar), the splitter
// between the scrolled pages and the docked plot's frame, and the four page frames with their
// controls. Nothing here reads a device or connects a handler.
#pragma once
#include <QtGlobal>

#include "rackpilot/link/localefacts.h"

struct EditWindowControls;
class PlotDock;

class EditWindowDesign {
public:
    // outputUnit: the main window's unit of output levels, read by the output dynamics panels.
    // locale: the program's, read by the typed number boxes it creates.
    EditWindowDesign(EditWindowControls& c, PlotDock& dock, const qint16& outputUnit,
                     const LocaleFacts::Facts& locale)
        : m_c(c), m_dock(dock), m_outputUnit(outputUnit), m_locale(locale) {}

    void Build();
    // The focus boxes 1..10 join element 0 at load, all out of sight.
    void LoadFocusBoxes();

private:
    void BuildFrames();
    void BuildToolbar();
    void BuildChannelPage();
    void BuildLevelPage();
    void BuildRoutingPage();
    void BuildXoverEntries();

    EditWindowControls& m_c;
    PlotDock& m_dock;
    const qint16& m_outputUnit;
    const LocaleFacts::Facts& m_locale;
};
