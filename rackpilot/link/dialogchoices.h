// rackpilot/link/dialogchoices.h — DialogChoices: choices the user made in a dialog that hold
// until the program ends. The edit window holds them (EditWindowControls::Choices) and hands them
// to the dialogs it and its plot window open.
#pragma once
#include <QtGlobal>

struct DialogChoices {
    qint16 WarningNoShow = 0;  // 1: the crossover-mode question is not asked again; 0 at start-up
    // The file filter (1-based) the IR import and the FIR file open dialogs offer first; 1 at
    // start-up.
    qint16 IrFilterIndex = 1;
    // The IR import's smoothing choice, 0..5 into ResponseFileImport::SmoothingTable; 2 at
    // start-up.
    qint16 IrSmoothingIndex = 2;
};
