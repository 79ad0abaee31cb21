// Wires the real form to the headless services: scripted draws and dialog replies, a silent
// mixer, a clock that moves one timer interval per frame.
#include <ostream>

#include "platform/Cp932.h"
#include "platform/Errors.h"
#include "platform/headless/Headless.h"
#include "replay/Replay.h"
#include "replay/Shots.h"
#include "shell/Dispatch.h"
#include "shell/HeadlessForm.h"
#include "shell/RunHandler.h"
#include "shell/TForm1.h"

namespace qb::replay {
namespace {

void Json(std::ostream& out, const std::string& utf8) {
  out << '"';
  for (unsigned char ch : utf8) {
    switch (ch) {
      case '"': out << "\\\""; break;
      case '\\': out << "\\\\"; break;
      case '\n': out << "\\n"; break;
      case '\r': out << "\\r"; break;
      case '\t': out << "\\t"; break;
      default:
        if (ch < 0x20) {
          static const char hex[] = "0123456789abcdef";
          out << "\\u00" << hex[ch >> 4] << hex[ch & 15];
        } else {
          out << static_cast<char>(ch);
        }
    }
  }
  out << '"';
}

void JsonList(std::ostream& out, const std::vector<std::string>& items) {
  out << '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out << ", ";
    Json(out, items[i]);
  }
  out << ']';
}

// A shot that could not be written: the message, and the script stops there.
struct ShotNotWritten {
  std::string Message;
};

struct Driver {
  HeadlessServices services;
  std::vector<std::string> sounds;
  std::array<std::string, bank::kNarrationRows> narration;
  TForm1 form;

  ShotPlaces shots;
  Draws::Reader drawn;

  Driver(const GameFolders& folders, const Draws& draws,
         const std::vector<std::string>& playersFolders)
      : form(HeadlessFormServices(services, folders)),
        shots(Guarded(folders, playersFolders)),
        drawn(draws) {
    services.Random.DrawFrom([this] { return drawn.Next(); });
    form.OnPlayWave = [this](const std::string& name) { sounds.push_back(name); };
    form.OnSetNarration = [this](int row, const std::string& text) {
      narration[static_cast<std::size_t>(row)] = Utf8FromSjis(text);
    };
  }

  void Dump(std::ostream& out) {
    const tmy& p = form.Player;
    out << "{\"scene\": " << form.Scene << ", \"eventReturnScene\": " << form.EventReturnScene
        << ", \"battleReturnScene\": " << form.BattleReturnScene << ", \"player\": {"
        << "\"lv\": " << p.Lv << ", \"ark\": " << p.Ark << ", \"hp\": " << p.Hp
        << ", \"attack\": " << p.Attack << ", \"intellect\": " << p.Intellect
        << ", \"spirit\": " << p.Spirit << ", \"darkness\": " << p.Darkness
        << ", \"love\": " << p.Love << ", \"sociability\": " << p.Sociability
        << ", \"control\": " << p.Control << ", \"musicality\": " << p.Musicality
        << ", \"weirdness\": " << p.Weirdness << ", \"creativity\": " << p.Creativity
        << ", \"mystery\": " << p.Mystery << ", \"affinity\": " << p.Affinity
        << ", \"playCount\": " << p.PlayCount << ", \"questionSet\": " << p.QuestionSet
        << ", \"itemCount\": " << p.ItemCount() << ", \"distance\": " << p.Distance()
        << ", \"counters\": [";
    for (int i = LastLv; i <= LastArk; ++i) out << (i ? ", " : "") << p.Counters[i];
    out << "], \"items\": {";
    bool first = true;
    for (int k = 0; k < kItemFlags; ++k) {
      if (p.ItemFlag[k] == itemflag::NotHeld) continue;
      out << (first ? "" : ", ") << '"' << k << "\": " << p.ItemFlag[k];
      first = false;
    }
    out << "}}, \"enemy\": {\"present\": " << form.EnemyPresent << ", \"hp\": " << form.EnemyHp
        << ", \"attack\": " << form.EnemyAttack << ", \"defence\": " << form.EnemyDefence
        << ", \"intellect\": " << form.EnemyIntellect << ", \"spirit\": " << form.EnemySpirit
        << "}, \"answerMode\": " << form.AnswerMode << ", \"answerIndex\": " << form.AnswerIndex
        << ", \"mouseY\": " << form.MouseY << ", \"answers\": [";
    for (int k = 1; k <= kAnswerRows; ++k) {
      if (k > 1) out << ", ";
      Json(out, Utf8FromSjis(form.Answer[k]));
    }
    out << "], \"log\": [";
    for (int i = 1; i <= kLogLines; ++i) {
      out << (i > 1 ? ", " : "") << '[' << form.LogKind[i] << ", ";
      Json(out, Utf8FromSjis(form.LogText[i]));
      out << ']';
    }
    out << "], \"narration\": ";
    JsonList(out, {narration.begin(), narration.end()});
    out << ", \"narrationStep\": [";
    for (int r = 0; r < bank::kNarrationRows; ++r) out << (r ? ", " : "") << form.NarrationStep[r];
    out << "], \"sounds\": ";
    JsonList(out, sounds);
    out << ", \"dialogs\": ";
    JsonList(out, services.Dialogs.Shown);
    out << ", \"errors\": ";
    JsonList(out, services.Dialogs.Errors);
    out << "}\n";
    sounds.clear();
    services.Dialogs.Shown.clear();
    services.Dialogs.Errors.clear();
  }

  static std::vector<std::string> Guarded(const GameFolders& played,
                                          std::vector<std::string> playersFolders) {
    playersFolders.push_back(played.Save);
    playersFolders.push_back(played.Data);
    return playersFolders;
  }

  // Which commands draw what a shot writes out. Every frame repaints the whole picture, so a
  // shot shows the last frame before it and whatever the commands after that frame drew on
  // top (a click's report redraws the answers and the log); nothing before that frame can be
  // seen, and those commands can leave the pixels alone. In one pass from the start: the
  // commands since the last frame (that frame among them) are seen once a shot comes.
  static std::vector<bool> SeenCommands(const Script& commands) {
    std::vector<bool> seen(commands.size(), false);
    std::size_t unseenFrom = 0;  // the first command since the last frame not yet seen
    for (auto it = commands.begin(); it != commands.end(); ++it) {
      const std::size_t i = it.Index();
      if (it->Kind == Command::Type::Frame) unseenFrom = i;
      if (it->Kind == Command::Type::Shot) {
        for (std::size_t k = unseenFrom; k <= i; ++k) seen[k] = true;
        unseenFrom = i + 1;
      }
    }
    return seen;
  }

  // The command under way.
  std::size_t running = 0;

  // Runs the commands in order; a close ends the script there. True when it did.
  bool Execute(const Script& commands, std::ostream& out) {
    const std::vector<bool> seen = SeenCommands(commands);
    for (auto it = commands.begin(); it != commands.end(); ++it) {
      const Command& c = *it;
      const std::size_t index = it.Index();
      running = index;
      form.cg.HoldDrawing(!seen[index]);
      switch (c.Kind) {
        case Command::Type::Answer: services.Dialogs.Replies.push_back(ReplyOf(c)); break;
        case Command::Type::Frame:
          // Held frames still run in full (the reveal, the shimmer, the timer) but leave the
          // picture's pixels alone; of one command's frames only the last can be seen.
          for (int i = 0; i < c.Y; ++i) {
            form.cg.HoldDrawing(!(seen[index] && i + 1 == c.Y));
            RunFrame(form, services.Clock);
          }
          break;
        case Command::Type::Dump: Dump(out); break;
        case Command::Type::Shot: {
          try {
            shots.Write(form.cg, c.Text);
          } catch (const PictureError& e) {
            // The contract's own shape: "cannot write the picture PATH: reason", the path as
            // the script has it, escaped.
            const std::string what = e.Problem() ? std::string(e.Problem()->FaultText()) + " " +
                                                       EscapedInput(e.Problem()->Path) + ": " +
                                                       e.Problem()->Reason
                                                 : EscapedInput(e.what());
            throw ShotNotWritten{"qb-replay: line " + std::to_string(c.Line) + ": " + what};
          }
          break;
        }
        case Command::Type::Close: DeliverInput(form, c); return true;
        default: DeliverInput(form, c);
      }
    }
    return false;
  }
};

}  // namespace

int Run(const GameFolders& folders, const Draws& draws, const Script& commands, std::ostream& out,
        std::ostream& err, const std::vector<std::string>& playersFolders) {
  Driver driver(folders, draws, playersFolders);
  // Say where a recording cut short ends.
  auto cutShort = [&] {
    out.flush();
    err << "qb-replay: the script ends "
        << (commands.empty() ? std::string("before any command")
                             : "at line " + std::to_string(commands.back().Line))
        << " without a close, so nothing is saved at its end\n";
  };
  try {
    RunHandler(driver.form, [&] { driver.form.FormCreate(); });
    if (!driver.Execute(commands, out)) cutShort();
  } catch (const OutOfDraws&) {
    // Kept as designed: a recording is written ahead of the files its step writes, and a kill
    // in the step's last save leaves the step's line with the draws it made up to there; its
    // draws ending in that last step, it plays as cut short there, ahead of the disk by that
    // step's saves. Draws that end anywhere else are too few for the script.
    if (!IsCutInItsLastStep(commands, driver.running)) {
      out.flush();
      err << "qb-replay: out of draws\n";
      return kOutOfDrawsStatus;
    }
    out.flush();
    err << "qb-replay: line " << commands.back().Line
        << ": the draws end in this step, the last of the script, as they do in a recording "
           "cut short there\n";
    cutShort();
  } catch (const ShotNotWritten& shot) {
    out.flush();
    err << shot.Message << "\n";
    return kShotNotWrittenStatus;
  }
  driver.form.FormDestroy();
  return kRanToTheEnd;
}

}  // namespace qb::replay
