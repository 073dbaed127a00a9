/*
 * Maps each kind of beep to a fixed list of steps and hands both to the io object; the lists are
 * static, so the returned references outlive the call.
 */
#include "console/console.h"

namespace lunaplan {

const std::vector<ToneStep>& beepSteps(Beep kind) {
  static const std::vector<ToneStep> kAlarm = {{800, 30}, {0, 30}, {800, 30}, {0, 100},
                                               {800, 30}, {0, 30}, {800, 30}};
  static const std::vector<ToneStep> kError = {{300, 70}, {600, 70}};
  static const std::vector<ToneStep> kWarning = {{800, 100}, {0, 50}, {800, 50}};
  switch (kind) {
    case Beep::kAlarm:
      return kAlarm;
    case Beep::kError:
      return kError;
    case Beep::kWarning:
      break;
  }
  // Also reached by a value outside the three cases.
  return kWarning;
}

void Console::beep(Beep kind) {
  io.playBeep(kind, beepSteps(kind), screen);
}

}  // namespace lunaplan
