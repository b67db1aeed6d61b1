/*
 * Holds the shared storage for the bin frequencies, zero until filled.
 */
#include "rackpilot/dspmath/modimportfdt.h"

namespace ModImportFdt {
std::array<double, 8194> FreqList{};
}  // namespace ModImportFdt
