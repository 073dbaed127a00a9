/*
 * Reads one line of a call list into a CallListLine: a default-constructed one for blank lines and
 * // comments, a station with its call and locator in capitals, or a refusal with its reason. The
 * checks run in a fixed order and the first to fail supplies the reason, so a line never reports
 * more than one problem.
 */
#include "stations/calllist.h"

#include "stations/locator.h"

namespace lunaplan {

namespace {

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Shown in a report: at most 20 characters, and only printable ones.
std::string shown(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 20)) {
    // The casts keep bytes from 0x80 up from comparing as negative where char is signed; a
    // multi-byte UTF-8 character shows as one question mark per byte.
    out += static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f ? c : '?';
  }
  return "\"" + out + (text.size() > 20 ? "...\"" : "\"");
}

CallListLine refused(std::string problem) {
  CallListLine l;
  l.kind = CallListLine::Kind::kRefused;
  l.problem = std::move(problem);
  return l;
}

}  // namespace

CallListLine parseCallListLine(std::string_view line) {
  const std::string_view text = trimmed(line);
  if (text.empty() || text.substr(0, 2) == "//") return CallListLine{};
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos)
    return refused(shown(text) + " has no locator after a comma");
  const std::string call = capitals(trimmed(text.substr(0, comma)));
  std::string_view rest = text.substr(comma + 1);
  // A second comma ends the locator and the text after it is left unread: "ab1c, jn58 , note"
  // gives AB1C and JN58. Without one, find returns npos and substr takes everything.
  const std::string locator = capitals(trimmed(rest.substr(0, rest.find(','))));
  if (call.empty()) return refused("no call before the comma");
  bool letter = false, digit = false, plain = true;
  for (char c : call) {
    letter = letter || (c >= 'A' && c <= 'Z');
    digit = digit || (c >= '0' && c <= '9');
    plain = plain && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/');
  }
  if (!plain || !letter || !digit) return refused(shown(call) + " is not a call");
  // Comes after the character check, so the call can enter the message without shown().
  if (call.size() > kMaxListCall) {
    return refused("the call " + call + " is longer than " + std::to_string(kMaxListCall) +
                   " characters");
  }
  if (locator.empty()) return refused("no locator after the call " + call);
  if (!validLocator(locator)) {
    return refused(shown(locator) + " is not a locator of 4 or 6 characters");
  }
  CallListLine l;
  l.kind = CallListLine::Kind::kStation;
  l.call = call;
  l.locator = locator;
  return l;
}

}  // namespace lunaplan
