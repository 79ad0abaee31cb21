/*
 * Lays out a program directory in a temporary folder, then drives a form there by calling its
 * event handlers directly, each through RunHandler. The constructor only copies files; Create must
 * come before any click, frame, key press or LogLines, since they all use form_. StartRun calls
 * Create itself. Sounds and narrations gather through callbacks on the form.
 */
#include "support/FormFixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "shell/HeadlessForm.h"

namespace qb::test {

namespace fs = std::filesystem;

FormFixture::FormFixture(DataFiles files) {
  const fs::path assets = fs::path(QB_SOURCE_DIR) / "assets";
  folders_ = PortableFolders(dir_.Path().string());
  if (files.Installed) {
    folders_ = {GameFolders::Layout::Installed, dir_.Path().string(),
                (dir_.Path() / "player").string(), (dir_.Path() / "player").string()};
    // Made before the copying below, because copy_file does not create missing folders.
    fs::create_directories(dir_.Path() / "player" / "dat");
  }
  fs::create_directories(dir_.Path() / "cg");
  fs::create_directories(dir_.Path() / "dat");
  if (files.Pictures) {
    for (const auto& e : fs::directory_iterator(assets / "cg")) {
      fs::copy_file(e.path(), dir_.Path() / "cg" / e.path().filename());
    }
  }
  for (const auto& e : fs::directory_iterator(assets / "dat")) {
    std::string name = e.path().filename().string();
    // Any file other than my.dat and name.dat counts as a sound.
    bool wanted = name == "my.dat"     ? files.SaveFile
                  : name == "name.dat" ? files.Names
                                       : files.Sounds;
    const fs::path folder = name == "my.dat" ? fs::path(folders_.Save) : dir_.Path();
    if (wanted) fs::copy_file(e.path(), folder / "dat" / name);
  }
}

TForm1& FormFixture::Create() {
  form_ = std::make_unique<TForm1>(HeadlessFormServices(*this, folders_));
  // Both callbacks are set before FormCreate runs, so that what it plays or narrates is recorded
  // too.
  form_->OnPlayWave = [this](const std::string& name) { Sounds.push_back(name); };
  form_->OnSetNarration = [this](int row, const std::string& text) {
    if (row == 0) Narrations.push_back(Utf8FromSjis(text));
  };
  RunHandler(*form_, [&] { form_->FormCreate(); });
  return *form_;
}

void FormFixture::StartRun(int questionSet) {
  Create();
  Random.Push(questionSet);
  for (int i = 0; i < 3; ++i) Click(10, 10);
}

void FormFixture::Click(int x, int y) {
  RunHandler(*form_, [&] { form_->cgMouseDown(MouseButton::Left, x, y); });
}

void FormFixture::RightClick(int x, int y) {
  RunHandler(*form_, [&] { form_->cgMouseDown(MouseButton::Right, x, y); });
}

void FormFixture::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    // The clock moves before the tick, by the interval as it stands then: 50 ms would pass 0.05 s.
    Clock.Pass(form_->Timer1.Interval / 1000.0);
    RunHandler(*form_, [&] { form_->Timer1Timer(); });
  }
}

void FormFixture::PressF1() {
  int key = VK_F1;
  RunHandler(*form_, [&] { form_->FormKeyDown(key); });
}

void FormFixture::Close() {
  RunHandler(*form_, [&] { form_->FormClose(); });
}

std::string FormFixture::ReadFile(const std::string& relative) const {
  // Binary, so that "\r\n" comes back unchanged. The path starts at Dir(), so an installed copy's
  // save is "player/dat/my.dat".
  std::ifstream in(dir_.Path() / fs::path(relative), std::ios::binary);
  if (!in) throw std::runtime_error("no file " + relative);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void FormFixture::WriteFile(const std::string& relative, const std::string& content) const {
  std::ofstream out(dir_.Path() / fs::path(relative), std::ios::binary | std::ios::trunc);
  out << content;
}

std::vector<std::string> FormFixture::LogLines() const {
  std::vector<std::string> lines;
  for (int i = 1; i <= 12; ++i) {
    // Empty rows are skipped, so an index here is not a row number: with only rows 1 and 3 filled,
    // row 3 is lines[1].
    if (!form_->LogText[i].empty()) lines.push_back(Utf8FromSjis(form_->LogText[i]));
  }
  return lines;
}

}  // namespace qb::test
