/*
 * Plays a prepared list of keys in place of a keyboard and records the screens, beeps and delays
 * it is given. Scripts are parsed and appended to keys_, while next_ marks the first unread key
 * and moves only forward, in readKey and discardKeys. Delays are noted, not waited for.
 */
#include "console/scripted.h"

#include <algorithm>
#include <map>

namespace lunaplan {

std::vector<Key> parseKeyScript(std::string_view script) {
  static const std::map<std::string, Key> kNames = [] {
    std::map<std::string, Key> m = {
        {"Enter", Key::ch(keys::kEnter)},
        {"Esc", Key::ch(keys::kEsc)},
        {"Tab", Key::ch(keys::kTab)},
        {"BS", Key::ch(keys::kBackspace)},
        {"lt", Key::ch('<')},
        {"Up", Key::ext(keys::kUp)},
        {"Down", Key::ext(keys::kDown)},
        {"Left", Key::ext(keys::kLeft)},
        {"Right", Key::ext(keys::kRight)},
        {"PgUp", Key::ext(keys::kPgUp)},
        {"PgDn", Key::ext(keys::kPgDn)},
        {"Home", Key::ext(keys::kHome)},
        {"End", Key::ext(keys::kEnd)},
        {"Ins", Key::ext(keys::kIns)},
        {"Del", Key::ext(keys::kDel)},
        {"Wait", kWaitMark},
    };
    for (int f = 1; f <= 10; ++f) {
      // Relies on consecutive codes: F10 is kF1 + 9.
      m["F" + std::to_string(f)] = Key::ext(static_cast<std::uint8_t>(keys::kF1 + f - 1));
    }
    for (char c = 'A'; c <= 'Z'; ++c) m[std::string("Alt") + c] = Key::ext(altLetterCode(c));
    return m;
  }();
  std::vector<Key> out;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '<') {
      out.push_back(Key::ch(static_cast<std::uint8_t>(script[i])));
      continue;
    }
    // A '>' outside a name is an ordinary key; a literal '<' has to be written as <lt>.
    std::size_t end = script.find('>', i);
    if (end == std::string_view::npos) throw std::invalid_argument("unclosed < in key script");
    std::string name(script.substr(i + 1, end - i - 1));
    auto it = kNames.find(name);
    if (it == kNames.end()) throw std::invalid_argument("unknown key <" + name + ">");
    out.push_back(it->second);
    // Leaves i on the '>', which the loop's increment then passes.
    i = end;
  }
  return out;
}

void ScriptedFrontend::addKeys(std::string_view script) {
  // Parsed in full first, so a script that throws adds no keys.
  auto more = parseKeyScript(script);
  keys_.insert(keys_.end(), more.begin(), more.end());
}

Key ScriptedFrontend::readKey(const Screen& screen) {
  // Recorded before the end check, so the final screen is kept even when ScriptEnd is thrown.
  shown_.push_back(screen);
  if (onKeyRead_) onKeyRead_();
  while (next_ < keys_.size() && keys_[next_] == kWaitMark) ++next_;
  if (next_ >= keys_.size()) throw ScriptEnd();
  return keys_[next_++];
}

void ScriptedFrontend::discardKeys() {
  // Drops keys through the next wait mark: in "ab<Wait>c" the next read gives c. With no mark
  // ahead, nothing is dropped.
  auto wait = std::find(keys_.begin() + static_cast<std::ptrdiff_t>(next_), keys_.end(), kWaitMark);
  if (wait != keys_.end()) next_ = static_cast<std::size_t>(wait - keys_.begin()) + 1;
}

void ScriptedFrontend::playBeep(Beep kind, const std::vector<ToneStep>& steps, const Screen&) {
  beeps_.push_back(kind);
  tones_.insert(tones_.end(), steps.begin(), steps.end());
}

void ScriptedFrontend::delay(int ms, const Screen& screen) {
  delays_.push_back(ms);
  shownAtDelays_.push_back(screen);
}

void ScriptedFrontend::show(const Screen& screen) {
  shownWorking_.push_back(screen);
}

int ScriptedFrontend::count(Beep kind) const {
  return static_cast<int>(std::count(beeps_.begin(), beeps_.end(), kind));
}

}  // namespace lunaplan
