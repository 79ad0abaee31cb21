/*
 * Connects to a VNC server over a unix socket, agrees on a session without a password, then sends
 * pointer and key events as small big-endian messages. The constructor does the whole handshake,
 * so an object that exists is ready for events and knows the framebuffer's size. Writes go through
 * Send and reads through Receive, which turn a lost or silent server into an exception. Once the
 * handshake is over nothing is read, so an event returns without confirmation that it took effect.
 * KeysymOf stands apart and turns key names into the numbers KeyEvent takes.
 */
#include "e2e/Rfb.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

namespace qb::e2e {

namespace {

constexpr char kVersion[] = "RFB 003.008\n";
// Leaves out the terminating zero: the version message is exactly 12 bytes, and a 13th would be
// taken as the start of the next message.
constexpr std::size_t kVersionSize = sizeof kVersion - 1;
constexpr std::uint8_t kSecurityNone = 1;
// Client to server.
constexpr std::uint8_t kKey = 4, kPointerEvent = 5;
// The longest the server may take to answer one step; it answers in milliseconds.
constexpr int kAnswerMs = 5000;

void PutU16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// High half first, as the protocol wants: 0xFF0D goes out as 00 00 FF 0D.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v >> 16);
  PutU16(out, v & 0xFFFF);
}

// Coordinates travel as 16 unsigned bits. Without the limit -1 would wrap to 65535, the far edge;
// here it becomes 0, and 70000 becomes 65535.
std::uint16_t Clamped(int v) {
  return static_cast<std::uint16_t>(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v);
}

}  // namespace

RfbClient::RfbClient(const std::string& path) {
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must be shorter than sun_path, since the copy below brings its terminating zero
  // along.
  if (fd_ < 0 || path.size() >= sizeof address.sun_path)
    throw std::runtime_error("cannot make a socket for the VNC server at " + path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // Taken before close, which may overwrite errno.
    const std::string reason = std::strerror(errno);
    close(fd_);
    fd_ = -1;
    throw std::runtime_error("cannot connect to the VNC server at " + path + ": " + reason);
  }
  try {
    Handshake(path);
  } catch (...) {
    close(fd_);  // no destructor runs for an object whose constructor threw
    fd_ = -1;
    throw;
  }
}

// Each step reads exactly the bytes the server sends for it; one too few or too many would shift
// every later field.
void RfbClient::Handshake(const std::string& path) {
  char version[kVersionSize];
  Receive(version, kVersionSize);
  if (std::memcmp(version, "RFB 003.", 8) != 0)
    throw std::runtime_error("the VNC server at " + path + " speaks no RFB 3.x");
  Send(std::vector<std::uint8_t>(kVersion, kVersion + kVersionSize));

  // The server offers a list of security types, one byte each. An empty list leaves `none` false
  // and ends in the same exception as a list without type 1.
  std::uint8_t count = 0;
  Receive(&count, 1);
  std::vector<std::uint8_t> types(count);
  if (count) Receive(types.data(), count);
  bool none = false;
  for (std::uint8_t t : types) none = none || t == kSecurityNone;
  if (!none) throw std::runtime_error("the VNC server at " + path + " asks for a password");
  Send({kSecurityNone});
  if (ReceiveU32() != 0) throw std::runtime_error("the VNC server at " + path + " refused us");

  Send({1});  // ClientInit: share the desktop with any other client
  width_ = ReceiveU16();
  height_ = ReceiveU16();
  // The pixel format and the desktop's name are not used, but must be taken off the stream.
  std::uint8_t format[16];
  Receive(format, sizeof format);
  std::string name(ReceiveU32(), '\0');
  if (!name.empty()) Receive(name.data(), name.size());

  // No pictures are asked for, so the server sends nothing more that would have to be read.
}

RfbClient::~RfbClient() {
  if (fd_ >= 0) close(fd_);
}

// `buttons` is the state of all buttons, not a change: a click takes one message with the bit set
// and another with it cleared.
void RfbClient::Pointer(int x, int y, std::uint8_t buttons) {
  std::vector<std::uint8_t> m = {kPointerEvent, buttons};
  PutU16(m, Clamped(x));
  PutU16(m, Clamped(y));
  Send(m);
}

void RfbClient::KeyEvent(std::uint32_t keysym, bool down) {
  // The two zeros are padding the protocol puts before the keysym.
  std::vector<std::uint8_t> m = {kKey, static_cast<std::uint8_t>(down ? 1 : 0), 0, 0};
  PutU32(m, keysym);
  Send(m);
}

void RfbClient::Send(const std::vector<std::uint8_t>& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a vanished server
    // an error return instead of a SIGPIPE that would end the test program.
    const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      throw std::runtime_error("the VNC server went away: " + std::string(std::strerror(errno)));
    sent += static_cast<std::size_t>(n);
  }
}

void RfbClient::Receive(void* into, std::size_t size) {
  auto* at = static_cast<std::uint8_t*>(into);
  // One deadline covers the whole field, so a server that trickles single bytes cannot stretch the
  // wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
  while (size > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) == 0)
      throw std::runtime_error("the VNC server did not answer");
    const ssize_t n = recv(fd_, at, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("the VNC server closed the connection");
    at += n;
    size -= static_cast<std::size_t>(n);
  }
}

std::uint32_t RfbClient::ReceiveU32() {
  std::uint8_t b[4];
  Receive(b, 4);
  // Widened before the shift: a byte of 0x80 or more moved 24 places would not fit the int it is
  // promoted to.
  return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
         static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

std::uint16_t RfbClient::ReceiveU16() {
  std::uint8_t b[2];
  Receive(b, 2);
  return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
}

std::uint32_t KeysymOf(const std::string& name) {
  static const std::map<std::string, std::uint32_t> kNamed = {
      {"space", 0x20},      {"BackSpace", 0xFF08}, {"Tab", 0xFF09},         {"Return", 0xFF0D},
      {"Escape", 0xFF1B},   {"Home", 0xFF50},      {"Left", 0xFF51},        {"Up", 0xFF52},
      {"Right", 0xFF53},    {"Down", 0xFF54},      {"End", 0xFF57},         {"Delete", 0xFFFF},
      {"shift", 0xFFE1},    {"Shift_L", 0xFFE1},   {"ctrl", 0xFFE3},        {"Control_L", 0xFFE3},
      {"alt", 0xFFE9},      {"Alt_L", 0xFFE9},     {"super", 0xFFEB},       {"Super_L", 0xFFEB},
      {"KP_Enter", 0xFF8D}, {"KP_Add", 0xFFAB},    {"KP_Subtract", 0xFFAD}, {"plus", 0x2B},
      {"minus", 0x2D},      {"equal", 0x3D},       {"comma", 0x2C},         {"period", 0x2E},
  };
  constexpr std::uint32_t kF1 = 0xFFBE;
  constexpr int kFunctionKeys = 12;
  if (auto it = kNamed.find(name); it != kNamed.end()) return it->second;
  // Letters and digits are their own keysyms.
  if (name.size() == 1 && static_cast<unsigned char>(name[0]) > 0x20 &&
      static_cast<unsigned char>(name[0]) < 0x7F)
    return static_cast<unsigned char>(name[0]);
  if (name.size() >= 2 && name[0] == 'F') {
    const int n = std::atoi(name.c_str() + 1);
    // Turning the number back into text rejects forms atoi lets through, such as "F01" or "F5x".
    // "F12" gives 0xFFBE + 11 = 0xFFC9; a lone "F" was already returned as a letter.
    if (n >= 1 && n <= kFunctionKeys && std::to_string(n) == name.substr(1)) return kF1 + n - 1;
  }
  return 0;
}

}  // namespace qb::e2e
