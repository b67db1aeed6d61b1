// rackpilot/dspmath/modimportfdt.h — module ModImportFdt: the bin grid of the response import.
#pragma once
#include <array>

namespace ModImportFdt {
// Frequency of bin i in Hz, i x 2.9296875, bins 0..8193; built by ModGraph::InitGraphArrays.
extern std::array<double, 8194> FreqList;
}  // namespace ModImportFdt
