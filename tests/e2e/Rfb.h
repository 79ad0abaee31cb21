#pragma once
// A client of the remote-framebuffer protocol (version 3.8), just enough to be a player at a
// VNC server: the handshake without security, then pointer and key events. The tests use it
// with the wayvnc attached to their compositor, whose virtual pointer and keyboard reach the
// windows as a real seat's would; the pictures come from grim.
#include <cstdint>
#include <string>
#include <vector>

namespace qb::e2e {

class RfbClient {
 public:
  // Connects to the server listening on the unix socket `path`; throws std::runtime_error,
  // naming the step, when it cannot.
  explicit RfbClient(const std::string& path);
  ~RfbClient();
  RfbClient(const RfbClient&) = delete;
  RfbClient& operator=(const RfbClient&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Buttons pressed while the pointer is at (x, y) of the framebuffer: bit 0 the left button,
  // bit 1 the middle one, bit 2 the right one.
  void Pointer(int x, int y, std::uint8_t buttons);
  void KeyEvent(std::uint32_t keysym, bool down);

 private:
  void Handshake(const std::string& path);
  void Send(const std::vector<std::uint8_t>& bytes);
  void Receive(void* into, std::size_t size);
  std::uint32_t ReceiveU32();
  std::uint16_t ReceiveU16();

  int fd_ = -1;
  int width_ = 0;
  int height_ = 0;
};

// The X keysym of one of xdotool's key names ("Return", "F1", "y", "alt"); 0 for a name it
// does not know.
std::uint32_t KeysymOf(const std::string& name);

}  // namespace qb::e2e
