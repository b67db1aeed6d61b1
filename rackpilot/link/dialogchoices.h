// rackpilot/link/dialogchoices.h — module DialogChoices: choices the user made in a dialog that
// hold until the program ends.
#pragma once
#include <QtGlobal>

namespace DialogChoices {

extern qint16 WarningNoShow;  // 1: the crossover-mode question is not asked again; 0 at start-up
// The file filter (1-based) the IR import and the FIR file open dialogs offer first; 1 at start-up.
extern qint16 IrFilterIndex;
// The IR import's smoothing choice, 0..5 into ResponseFileImport::SmoothingTable; 2 at start-up.
extern qint16 IrSmoothingIndex;

// All back to their start-up values.
void ResetState();

}  // namespace DialogChoices
