// A byte-for-byte copy of one file of the data directory under another name.
#pragma once

#include <string>

#include "files/datadir.h"

namespace lunaplan {

// Makes `to` an exact copy of `from`, every byte of it (line ends, character 26 and what
// follows it included). The copy is written beside `to` and put in place in one step, so a
// failure leaves `to` as it was. The copy takes the permissions of `from`. Returns the result code
// of opening `from` (nothing is written unless it is kOk); a failure to create or write `to`, or to
// read `from` once opened, is thrown as IoError.
int copyFile(DataDir& dir, const std::string& from, const std::string& to);

}  // namespace lunaplan
