// rackpilot/link/connectdialogstate.h — module ConnectDialogState: what the connect, change-link
// and search dialogs share with their openers and with the timers that must wait for them.
#pragma once
#include <QtGlobal>
#include <array>

namespace ConnectDialogState {

// Default IP scan range: first address (0..3) and last address (4..7).
inline constexpr std::array<qint16, 8> kDefaultSearchRange = {192, 168, 0, 1, 192, 168, 0, 253};

extern qint16 ConnectDialogOpen;  // -1 around the connect and change-link dialogs and removal
extern qint16 ConnectAll;         // -1: the connect dialog serves ConnectDevice only
extern qint16 ConnectDevice;
// Range of the search dialog, kept between openings: first address 0..3, last 4..7.
extern std::array<qint16, 8> SearchInit;

// Every variable above back to its start-up value.
void ResetState();

}  // namespace ConnectDialogState
