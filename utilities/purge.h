// The purge of past schedules: every schedule from 1 January up to a given day is removed from
// SCHED.LPD, and the book is then loaded again from the file.
#pragma once

#include "book/book.h"
#include "console/console.h"
#include "files/datadir.h"

namespace lunaplan {

// The question, the month and day fields and the rewrite of the used slots (the caller finds
// the first free slot before and loads the book again after).
void purgeMode(Console& con, DataDir& dir, const Book& book);

// Rewrites SCHED.LPD with the schedules dated after month/day and those without a month or
// a day, the lines kept beyond the table's 630 filtered alike. The table is left as it is.
void purgeFile(const Book& book, DataDir& dir, int month, int day);

// True when a schedule survives a purge up to the cut-off day number.
bool keptByPurge(const Schedule& s, int cutOff);
// The day number of a month (1..12) and day: days before the month plus the day.
int purgeCutOff(int month, int day);

}  // namespace lunaplan
