/*
 * Tests the function locks and password decisions of one slot by writing its settings block and
 * program image directly. A function counts as locked if either the device or the program lock
 * word has its bit set. The password cases combine a program password, an admin password, a typed
 * one and the admin state.
 */
#include "rackpilot/link/lockrules.h"

#include <gtest/gtest.h>

#include <string>

#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/tests/linktestutil.h"

using namespace LockRules;

TEST_F(SlotTableTest, LockWordsAndPasswordDecisions) {
    auto& settings = DeviceTables::DeviceSettings[1];
    auto& image = DeviceTables::ProgramImages[1];
    settings[47] = 0x08;  // device lock bit 3
    // Byte 1046 holds the program lock word from bit 8 up, so its bit 0 locks function 8.
    image[1046] = 0x01;   // program lock bit 8
    EXPECT_EQ(IsFunctionLocked(1, 3), 1);
    EXPECT_EQ(IsFunctionLocked(1, 8), 0);
    EXPECT_EQ(IsProgramFunctionLocked(1, 8), 1);
    EXPECT_EQ(IsLockedAny(1, 3), 1);
    EXPECT_EQ(IsLockedAny(1, 8), 1);
    EXPECT_EQ(IsLockedAny(1, 4), 0);

    struct Case {
        const char* programPwd;  // image 1040..1045; "" = none
        const char* adminPwd;    // settings 39..44
        const char* typed;
        qint16 admin, unlocked, adminEdit;
    };
    // The program is open with no password, with a matching typed one, or in admin state when both
    // stored passwords are equal; admin edit needs the admin state as well.
    const Case kCases[] = {{"", "ADMIN1", "", 0, 1, 0},
                           {"", "ADMIN1", "", 1, 1, 1},
                           {"SECRET", "ADMIN1", "", 1, 0, 0},
                           {"SECRET", "SECRET", "", 1, 1, 1},
                           {"SECRET", "SECRET", "", 0, 0, 0},
                           {"SECRET", "ADMIN1", "SECRET", 0, 1, 0},
                           {"SECRET", "ADMIN1", "SECRET", 1, 1, 1},
                           {"SECRET", "ADMIN1", "SECRES", 1, 0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.programPwd) + "/" + c.typed + "/" + std::to_string(c.admin));
        for (int i = 0; i < 6; ++i) {
            image[1040 + i] = c.programPwd[0] ? quint8(c.programPwd[i]) : 0;
            settings[39 + i] = quint8(c.adminPwd[i]);
            DeviceTables::TypedProgramPwd[1][i] = c.typed[0] ? quint8(c.typed[i]) : 0;
        }
        DeviceTables::ProgramLists[1].AdminState = c.admin;
        EXPECT_EQ(IsProgramUnlocked(1), c.unlocked);
        EXPECT_EQ(IsAdminEditAllowed(1), c.adminEdit);
    }
    // The last row left SECRES typed, which differs from SECRET only in its sixth character.
    EXPECT_EQ(IsProgramPwdAdminPwd(1), 0);
    EXPECT_EQ(IsTypedProgramPwd(1), 0);
    DeviceTables::TypedProgramPwd[1] = {'S', 'E', 'C', 'R', 'E', 'T'};
    EXPECT_EQ(IsTypedProgramPwd(1), -1);
}
