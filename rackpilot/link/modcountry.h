// rackpilot/link/modcountry.h — module ModCountry: locale facts the number fields follow.
#pragma once
#include <QtGlobal>

namespace ModCountry {
extern qint32 DecimalComma;  // 1 when the locale's decimal separator is not ".", else 0
}  // namespace ModCountry
