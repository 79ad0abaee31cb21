#pragma once
// A form on the headless services in a program directory of its own, for the benchmarks.
#include <random>
#include <string>

#include "platform/headless/Headless.h"
#include "shell/HeadlessForm.h"
#include "shell/RunHandler.h"
#include "shell/TForm1.h"
#include "testkit/SoakPlayer.h"

namespace qb::bench {

inline std::filesystem::path Assets() { return std::filesystem::path(QB_SOURCE_DIR) / "assets"; }

class BenchForm {
 public:
  BenchForm()
      : dir_(Assets()),
        form_(HeadlessFormServices(services_, PortableFolders(dir_.Path().string()))) {
    std::mt19937 rng(7);
    for (int i = 0; i < 100000; ++i) services_.Random.Push(static_cast<std::int64_t>(rng() % 1000));
    RunHandler(form_, [&] { form_.FormCreate(); });
  }

  TForm1& Form() { return form_; }
  const std::filesystem::path& Dir() const { return dir_.Path(); }

  void Click(int x, int y) {
    RunHandler(form_, [&] { form_.cgMouseDown(MouseButton::Left, x, y); });
  }

  // Clicks on from the start screen until the first question's answers are on show.
  void ToFirstQuestion() {
    for (int i = 0; i < 20 && form_.AnswerMode != 1; ++i) Click(10, 10);
  }

 private:
  soak::ProgramDir dir_;
  HeadlessServices services_;
  TForm1 form_;
};

}  // namespace qb::bench
