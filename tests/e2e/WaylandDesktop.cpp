// The desktop of a compositor of tests/e2e/wayland.sh: windows from sway's tree, pictures from
// grim, both run as the compositor's account; the pointer and keys through the wayvnc attached
// to it, whose virtual devices reach the focused window as a real seat's would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "e2e/Desktop.h"
#include "e2e/Process.h"
#include "e2e/Rfb.h"

namespace qb::e2e {

namespace {

using Json = nlohmann::json;

constexpr std::uint8_t kButtonMask[] = {0, 1, 2, 4};  // RFB's bits of buttons 1, 2, 3

class WaylandDesktop final : public Desktop {
 public:
  explicit WaylandDesktop(std::string name) : name_(std::move(name)) {
    for (const std::string& line : WaylandEnvironment(name_))
      if (line.starts_with("QB_VNC_SOCKET=")) vncSocket_ = line.substr(line.find('=') + 1);
    if (vncSocket_.empty()) throw std::runtime_error("wayland.sh names no VNC socket");
  }

  Rect Screen() override {
    const Json tree = Tree();
    return tree.is_object() ? RectOf(tree["rect"]) : Rect{};
  }

  std::vector<Window> Named(const std::string& name) override {
    std::vector<Window> found;
    Walk(Tree(), [&](const Json& node) {
      // A view (it has an app id) that the compositor shows: mapped, with a picture.
      if (node.value("name", Json()).is_string() && node["name"] == name &&
          node.contains("app_id") && node.value("visible", false))
        found.push_back(node["id"].get<Window>());
    });
    return found;
  }

  std::optional<Rect> Geometry(Window w) override {
    std::optional<Rect> r;
    Walk(Tree(), [&](const Json& node) {
      if (node.contains("app_id") && node["id"].get<Window>() == w) {
        // The picture's place: the container's rectangle, and the window's inside it.
        const Rect outer = RectOf(node["rect"]), inner = RectOf(node["window_rect"]);
        r = Rect{outer.X + inner.X, outer.Y + inner.Y, inner.W, inner.H};
      }
    });
    return r;
  }

  std::string Class(Window w) override {
    std::string c;
    Walk(Tree(), [&](const Json& node) {
      if (node.contains("app_id") && node["id"].get<Window>() == w && node["app_id"].is_string())
        c = node["app_id"].get<std::string>();
    });
    return c;
  }

  // A window that has gone already is left alone, as an X server ignores a close sent to one.
  void Close(Window w) override {
    if (Geometry(w)) Command("[con_id=" + std::to_string(w) + "] kill");
  }

  void Click(Window w, int x, int y, int button) override {
    const std::optional<Rect> r = Geometry(w);
    if (!r || button < 1 || button > 3) {
      ADD_FAILURE() << "no window " << w << " to click on";
      return;
    }
    Rfb().Pointer(r->X + x, r->Y + y, 0);
    Rfb().Pointer(r->X + x, r->Y + y, kButtonMask[button]);
    Rfb().Pointer(r->X + x, r->Y + y, 0);
  }

  void Clicks(Window w, const std::vector<PicturePoint>& points) override {
    const std::optional<Rect> r = Geometry(w);
    if (!r) {
      ADD_FAILURE() << "no window " << w << " to click on";
      return;
    }
    for (const PicturePoint& p : points) {
      Rfb().Pointer(r->X + p.X, r->Y + p.Y, 0);
      Rfb().Pointer(r->X + p.X, r->Y + p.Y, kButtonMask[1]);
      Rfb().Pointer(r->X + p.X, r->Y + p.Y, 0);
    }
  }

  void MoveMouse(Window w, int x, int y) override {
    const std::optional<Rect> r = Geometry(w);
    if (!r) {
      ADD_FAILURE() << "no window " << w << " to move the pointer on";
      return;
    }
    Rfb().Pointer(r->X + x, r->Y + y, 0);
  }

  void Key(Window w, const std::string& keys) override {
    // Keys go to the window with the keyboard's focus, as xdotool's --window does on X11.
    Focus(w);
    std::istringstream each(keys);
    for (std::string key; each >> key;) {
      std::vector<std::uint32_t> chord;  // "alt+Return": held in order, let go in reverse
      for (std::size_t at = 0; at <= key.size();) {
        std::size_t plus = key.find('+', at + 1);
        if (plus == std::string::npos) plus = key.size();
        const std::string name = key.substr(at, plus - at);
        const std::uint32_t sym = KeysymOf(name);
        if (!sym) {
          ADD_FAILURE() << "no keysym for the key " << name;
          return;
        }
        chord.push_back(sym);
        at = plus + 1;
      }
      for (std::uint32_t sym : chord) Rfb().KeyEvent(sym, true);
      for (auto it = chord.rbegin(); it != chord.rend(); ++it) Rfb().KeyEvent(*it, false);
    }
  }

  // sway answers once the focus has moved.
  void Focus(Window w) override { Command("[con_id=" + std::to_string(w) + "] focus"); }

 private:
  Shot ReadScreen(const Rect& part) override {
    char region[64];
    std::snprintf(region, sizeof region, "%d,%d %dx%d", part.X, part.Y, part.W, part.H);
    const std::optional<std::string> ppm = AsCompositor({"grim", "-t", "ppm", "-g", region, "-"});
    int w = 0, h = 0, max = 0, header = 0;
    if (!ppm || std::sscanf(ppm->c_str(), "P6 %d %d %d%n", &w, &h, &max, &header) != 3 ||
        w != part.W || h != part.H || max != 255 ||
        ppm->size() != static_cast<std::size_t>(header) + 1 + static_cast<std::size_t>(w) * h * 3) {
      ADD_FAILURE() << "grim gave no picture of " << region;
      return Shot();
    }
    Shot s;
    s.Width = w;
    s.Height = h;
    const char* pixels = ppm->data() + header + 1;  // one white space after the maximum
    s.Pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 3);
    return s;
  }

  // A tool of the compositor's, run as its account with its environment.
  std::optional<std::string> AsCompositor(std::vector<std::string> argv) {
    argv.insert(argv.begin(), {WaylandScript().string(), "run", name_});
    return ToolOutput(argv);
  }

  void Command(const std::string& command) {
    if (!AsCompositor({"swaymsg", command})) ADD_FAILURE() << "swaymsg " << command << " failed";
  }

  Json Tree() {
    const std::optional<std::string> out = AsCompositor({"swaymsg", "-r", "-t", "get_tree"});
    if (!out) return Json();  // the compositor went away
    return Json::parse(*out, nullptr, false);
  }

  template <typename Visit>
  static void Walk(const Json& node, Visit visit) {
    if (!node.is_object()) return;
    visit(node);
    for (const char* children : {"nodes", "floating_nodes"})
      if (node.contains(children))
        for (const Json& child : node[children]) Walk(child, visit);
  }

  static Rect RectOf(const Json& r) {
    return {r.value("x", 0), r.value("y", 0), r.value("width", 0), r.value("height", 0)};
  }

  // Connected on first use: a test that only looks needs no pointer.
  RfbClient& Rfb() {
    if (!rfb_) rfb_ = std::make_unique<RfbClient>(vncSocket_);
    return *rfb_;
  }

  std::string name_;
  std::string vncSocket_;
  std::unique_ptr<RfbClient> rfb_;
};

}  // namespace

std::unique_ptr<Desktop> MakeWaylandDesktop(const std::string& name) {
  return std::make_unique<WaylandDesktop>(name);
}

}  // namespace qb::e2e
