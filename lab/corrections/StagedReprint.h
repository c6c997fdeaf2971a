// The duplicate of a charge slip in the staged format, as the cancellation and refund windows
// reprint it: the user's staged lines replaced by the slip's still-charged lines
// (laboratory..Lab_Cancel_GetCharges), then "LabChargeSlip.RPT" previewed with the header values of
// the window's panel. A slip with nothing left says "Sorry, but you cannot print cancelled requests."
// and prints nothing. Writes no audit line of its own; database errors reach the caller.
#pragma once

namespace lab::corrections {

class ChargeSlipPanel;

void PrintStagedChargeSlip(const ChargeSlipPanel& panel);

}  // namespace lab::corrections
