// A bound on one exchange with a daemon, which may answer slowly, a byte at a time, or not at
// all. A thread of the watch waits for the exchange to end; when its time is up, or when
// SIGINT or SIGTERM waits to be taken, it shuts the exchange's socket down, so that the read
// in progress returns at once and the program goes on, or ends, instead of waiting on the
// daemon. The signal is left waiting for the clock of the run, which ends the run on it.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace lunaplan::tracking {

class CommandWatch {
 public:
  enum class Cut {
    kNone,     // the exchange ended by itself
    kTimeUp,   // the socket was shut down when the time was up
    kStopped,  // the socket was shut down for a signal that ends the run
  };

  // `socket` gives the exchange's descriptor as it stands when asked (a negative number while
  // there is none); it is asked from the watch's thread. Only a socket above the standard
  // descriptors is ever shut down.
  CommandWatch(std::chrono::milliseconds limit, std::function<int()> socket);
  ~CommandWatch();
  CommandWatch(const CommandWatch&) = delete;
  CommandWatch& operator=(const CommandWatch&) = delete;

  // The exchange is over: ends the watch and says whether and why it cut the socket.
  Cut finish();

 private:
  void watch(std::chrono::steady_clock::time_point end);

  std::function<int()> socket_;
  int done_ = -1;     // an eventfd: written when the exchange is over
  int signals_ = -1;  // a signalfd of SIGINT and SIGTERM: readable while one waits
  Cut cut_ = Cut::kNone;
  std::thread thread_;
  bool finished_ = false;
};

// Runs one call that talks to a daemon under a watch; its result and the watch's verdict.
template <class Call>
auto watched(std::chrono::milliseconds limit, std::function<int()> socket, Call call,
             CommandWatch::Cut& cut) {
  CommandWatch watch(limit, std::move(socket));
  auto result = call();
  cut = watch.finish();
  return result;
}

}  // namespace lunaplan::tracking
