/*
 * Turns a command line into a request for slots between two stations, then lists the slots found
 * or hands one to addProposal. proposeCommand sets the order: request, frequency field, horizon
 * masks, book, positions, starts, and last the figures, which are left out when they are not
 * needed. The starts and the proposals have to stay in step, since the number given with --add
 * indexes the starts while the listing numbers the proposals.
 */
#include "commands/propose.h"

#include "book/frequency.h"
#include "commands/arguments.h"
#include "commands/columns.h"
#include "commands/commandsky.h"
#include "commands/errors.h"
#include "commands/horizons.h"
#include "commands/json.h"
#include "commands/proposeadd.h"
#include "commands/sources.h"
#include "commands/stationerrors.h"
#include "commands/subcommands.h"
#include "dates/utctext.h"
#include "numbers/fixedtext.h"

namespace lunaplan {

namespace {

std::string shownMinute(UtcMinute m) {
  UtcTime t = fromUtcMinute(m);
  return isoDate(t) + " " + clockTime(t);
}

// The end of a slot after its start: the time, "+1" when it is the next day's.
std::string shownEnd(UtcMinute start, UtcMinute end) {
  // Counts the day starts passed, not the slot's length: 23:50 to 00:20 gives 1 and so "00:20+1",
  // though only 30 minutes go by.
  const UtcMinute days = dayStartOf(end) / kMinutesPerDay - dayStartOf(start) / kMinutesPerDay;
  return clockTime(fromUtcMinute(end)) + (days > 0 ? "+" + std::to_string(days) : "");
}
}  // namespace

ProposeRequest proposeRequest(const CommandLine& cl, UtcMinute now) {
  ProposeRequest r;
  r.call1 = callArgument(cl.calls.at(0));
  r.call2 = callArgument(cl.calls.at(1));
  // Compared after callArgument, so two spellings that it turns into the same call are refused as
  // well.
  if (r.call1 == r.call2) throw usageError("propose needs two different calls");
  r.from = now;
  r.days = cl.days;
  r.lengthMinutes = cl.lengthMinutes;
  r.everyMinutes = cl.everyMinutes;
  r.count = static_cast<std::size_t>(cl.count);
  // A station's own minimum wins over the common one: with 5 for both and 10 for A, A gets 10 and
  // B gets 5. The maximum has no common value and may stay unset.
  r.limitsA = sky::ElevationLimits{cl.minElevationA.value_or(cl.minElevation), cl.maxElevationA};
  r.limitsB = sky::ElevationLimits{cl.minElevationB.value_or(cl.minElevation), cl.maxElevationB};
  if (cl.freq) r.freqMhz = cl.freq->mhz;
  r.best = cl.best;
  return r;
}

std::string proposalTable(const ProposeRequest& r, const std::vector<Proposal>& proposals) {
  // An empty result is told in a sentence with the length, calls and days searched, instead of a
  // table with a header only.
  if (proposals.empty()) {
    return "No free slot of " + std::to_string(r.lengthMinutes) + " minutes for " + r.call1 +
           " and " + r.call2 + " in the next " + std::to_string(r.days) +
           (r.days == 1 ? " day" : " days") + ".\n";
  }
  Columns table;
  table.header = {"#", "Start (UTC)", "End", "Lowest", "Az A", "Az B", "Loss", "Dgrd", "Sun"};
  table.rightAligned = {true, false, false, true, true, true, true, true, true, true};
  // The header follows the request, the cell the proposal's own Doppler value. The two must be set
  // together, or the rows get another number of cells than the header.
  if (r.freqMhz) table.header.push_back("Doppler");
  for (std::size_t i = 0; i < proposals.size(); ++i) {
    const Proposal& p = proposals[i];
    std::vector<std::string> row = {
        std::to_string(i + 1),
        shownMinute(p.start),
        shownEnd(p.start, p.end),
        fixedText(p.moon.lowestDeg, 1),
        fixedText(p.moon.azimuthADeg, 1),
        fixedText(p.moon.azimuthBDeg, 1),
        fixedText(p.path.distanceLossDb, 2),
        p.path.degradationDb ? fixedText(*p.path.degradationDb, 2) : "-",
        fixedText(p.moon.sunSeparationDeg, 0)};
    if (p.dopplerHz) row.push_back(fixedText(*p.dopplerHz, 0));
    table.rows.push_back(row);
  }
  return table.aligned();
}

// An empty list gets no sentence here as it does in the table: the array is then built from no
// objects. Optional values are passed on as they are, which leaves it to JsonObject how an absent
// one is written.
std::string proposalJson(const std::vector<Proposal>& proposals) {
  std::vector<std::string> objects;
  for (const Proposal& p : proposals) {
    objects.push_back(JsonObject()
                          .text("start", isoMinute(p.start))
                          .text("end", isoMinute(p.end))
                          .number("lowest", p.moon.lowestDeg, 2)
                          .number("az_a", p.moon.azimuthADeg, 2)
                          .number("az_b", p.moon.azimuthBDeg, 2)
                          .number("distance_loss_db", p.path.distanceLossDb, 3)
                          .number("degradation_db", p.path.degradationDb, 3)
                          .number("sky_temp_k", p.path.skyTempK, 2)
                          .number("sun_separation_deg", p.moon.sunSeparationDeg, 2)
                          .number("doppler_hz", p.dopplerHz, 0)
                          .str());
  }
  return jsonArray(objects);
}

std::string proposeCommand(const CommandLine& cl, const CommandEnv& env) {
  ProposeRequest r = proposeRequest(cl, env.now);
  std::string freqField;
  // Checked before the book and the stations are read, so that a frequency with no form for the
  // schedule line fails early. Without --freq the field stays empty.
  if (cl.addNumber > 0 && r.freqMhz) {
    std::optional<std::string> field = frequencyField(cl.freq->text);
    if (!field) {
      throw usageError("--freq " + cl.freq->text +
                       " does not fit the book's frequency field of 4 characters, nor lies in "
                       "a band it has a name for (2.3G 3.4G 5.7G 10G 24G 47G 76G)");
    }
    freqField = *field;
  }
  const Horizons horizons(env.horizons, {r.call1, r.call2}, cl.noHorizon);
  // proposalStarts and describeSlot take the limits from the request, so the masks have to be in
  // it before either runs.
  r.limitsA.horizon = horizons.required(r.call1);
  r.limitsB.horizon = horizons.required(r.call2);
  std::vector<Schedule> book = commandBook(env);
  StationPositions known;
  if (env.stations) known = env.stations({r.call1, r.call2});
  if (!known.fileFound) throw dataError("no EME.PCH in this directory");
  // Kept as a named object because requireStation returns references into it.
  StationPair where = known.pair ? known.pair(r.call1, r.call2) : StationPair{};
  const PairMoon moon(requireStation(where.a, where.problemA, r.call1),
                      requireStation(where.b, where.problemB, r.call2), r.from, r.days);
  std::vector<UtcMinute> starts = proposalStarts(book, r, moon);
  // The figures, unless only a proposal in time order is added.
  std::vector<Proposal> proposals;
  // Adding in time order skips this block and so works without a sky map; a listing or --best ends
  // in an error when the map is not there.
  if (cl.addNumber == 0 || r.best) {
    const sky::SkyMap map = requiredSkyMap(env);
    // The default serves the sky figures only. The request's own frequency stays unset, so the
    // table gets no Doppler column from it.
    const double freq = r.freqMhz.value_or(kProposeDefaultFreqMhz);
    // A ranking cannot do without the sky conditions and goes through requiredSky. A plain listing
    // takes what commandSky gives, and when that is empty describeSlot gets a null pointer.
    const std::optional<sky::SkyConditions> sky =
        r.best ? requiredSky(map, freq, cl, "--best") : commandSky(map, freq, cl);
    for (UtcMinute s : starts) proposals.push_back(describeSlot(r, moon, s, sky ? &*sky : nullptr));
  }
  // The starts are rebuilt in ranked order, so that --best --add 1 takes the best proposal and not
  // the earliest.
  if (r.best) {
    proposals = bestProposals(std::move(proposals), r.count);
    starts.clear();
    for (const Proposal& p : proposals) starts.push_back(p.start);
  }
  if (cl.addNumber > 0) {
    return addProposal(*env.dir, r, starts, static_cast<std::size_t>(cl.addNumber), freqField);
  }
  return cl.json ? proposalJson(proposals) : proposalTable(r, proposals);
}

}  // namespace lunaplan
