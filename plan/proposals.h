// Free times for a schedule between two stations, in the windows in which both see the Moon
// within their limits and clear of every schedule either has in the book; what the Moon is
// over each and how good the path is at its middle; the best of them; and the line that adds
// one of them to the book.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "book/schedule.h"
#include "dates/utctime.h"
#include "plan/pairmoon.h"
#include "plan/slots.h"
#include "sky/pathquality.h"
#include "sky/windows.h"

namespace lunaplan {

struct ProposeRequest {
  std::string call1, call2;  // in capitals
  UtcMinute from = 0;        // now: the first minute a slot may start
  int days = 7;
  int lengthMinutes = 60;
  int everyMinutes = 30;
  std::size_t count = 10;
  sky::ElevationLimits limitsA, limitsB;
  std::optional<double> freqMhz;
  // Every free slot rather than the first count, for the best of them (bestProposals).
  bool best = false;
};

// The frequency of the degradation when none is given.
inline constexpr double kProposeDefaultFreqMhz = 144;

struct Proposal {
  UtcMinute start = 0;
  UtcMinute end = 0;
  SlotMoon moon;
  // The path from the first station to the second at the slot's middle: its distance term and,
  // under the sky conditions, the mean of both stations' skies and the degradation.
  sky::EchoFigures path;
  std::optional<double> dopplerHz;  // of the path from the first station to the second
};

// The starts of the free slots of the request over the book, at most request.count (all with
// request.best), with the Moon of the request's two stations over its period.
std::vector<UtcMinute> proposalStarts(const std::vector<Schedule>& book, const ProposeRequest& r,
                                      const PairMoon& moon);

// The proposal of the slot from start, with the Moon over it and the path at its middle under
// the sky conditions (none: no sky temperature, no degradation).
Proposal describeSlot(const ProposeRequest& r, const PairMoon& moon, UtcMinute start,
                      const sky::SkyConditions* sky);

// The count best of the proposals (each with its degradation): in the order of the degradation
// as shown (to 0.01 dB), then of the lowest common elevation (the higher first), then of the
// start; a proposal that overlaps a better one is left out, so that each stands for a time of
// its own.
std::vector<Proposal> bestProposals(std::vector<Proposal> proposals, std::size_t count);

// The schedule line a proposal becomes: Stat A the first call, Stat B the second, month, day
// and time HHMM of its start, the frequency field, no pass marks, the note "proposed".
Schedule proposedSchedule(const ProposeRequest& r, UtcMinute start, const std::string& freqField);

}  // namespace lunaplan
