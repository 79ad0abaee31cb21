#pragma once
// A time limit for calls that take none of their own: Xlib's connection to an X server waits
// for ever on one that accepts and never answers, and SDL makes that connection inside its own
// start. Unless the Deadline goes within its time, it says "qb: <message>" on standard error
// and ends the program with status 1, from a thread of its own. Only for the start, before
// anything of the player's is open: ending there loses nothing.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace qb {

class Deadline {
 public:
  // Runs out after `ms`; with none, only once Restart gives it a time.
  Deadline();
  Deadline(int ms, std::string message);
  ~Deadline();
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

  // The time starts again, for what comes next, which `message` names.
  void Restart(int ms, std::string message);

 private:
  void Watch();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::chrono::steady_clock::time_point until_;
  std::string message_;
  bool gone_ = false;
  std::thread watcher_;
};

}  // namespace qb
