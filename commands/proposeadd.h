// "propose --add K": one proposal appended to SCHED.LPD as a schedule line, after the book is
// read again to make sure that the slot is still free.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "files/datadir.h"
#include "plan/proposals.h"

namespace lunaplan {

// Appends the proposal numbered k (from 1) of the starts to the book through the file layer
// and returns the line added, ended by a line end. Refused, with nothing written, when there
// is no such proposal, when the full-screen book is open in the directory, when the book's
// table is full, or when a schedule of either call now stands in the slot.
std::string addProposal(DataDir& dir, const ProposeRequest& r, const std::vector<UtcMinute>& starts,
                        std::size_t k, const std::string& freqField);

}  // namespace lunaplan
