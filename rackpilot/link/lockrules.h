// rackpilot/link/lockrules.h — module LockRules: whether a slot's functions are locked and
// whether its program may be edited, from the lock words and the passwords it holds.
#pragma once
#include <QtGlobal>

namespace LockRules {

// The Pwd checks give -1 or 0, the others 1 or 0. A slot outside 0..32 gives 0.
qint16 IsProgramPwdAdminPwd(qint16 slot);     // image 1040..1045 == settings 39..44
qint16 IsTypedProgramPwd(qint16 slot);        // image 1040..1045 == DeviceTables::TypedProgramPwd
qint16 IsFunctionLocked(qint16 slot, int n);  // device lock word, settings 47 / 46
qint16 IsProgramFunctionLocked(qint16 slot, int n);  // program lock word, image 1047 / 1046
qint16 IsLockedAny(qint16 slot, int n);
qint16 IsAdminEditAllowed(qint16 slot);
qint16 IsProgramUnlocked(qint16 slot);

}  // namespace LockRules
