#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace qb::test {

// What a piece of a test gave when it ran in a child process of its own.
struct Apart {
  enum class End { Returned, Hung, Crashed, NoOrdinaryUser };
  End How = End::Crashed;
  std::string Text;  // what the piece returned
};

// Runs body in a forked child that is killed after `seconds`, so that a piece that would block
// for ever ends as Hung instead of stopping the suite. With asOrdinaryUser a child of root
// first becomes the user nobody, for whom permission bits bind; a child of anyone else stays
// who it is. The body must not use GoogleTest's assertions: it says what it found in its text.
Apart RunApart(const std::function<std::string()>& body, bool asOrdinaryUser = false,
               int seconds = 30);

// Gives a folder and everything in it to the user nobody, when root runs the tests, so that a
// body run as an ordinary user can work in a folder root laid out. Otherwise does nothing.
void HandToOrdinaryUser(const std::filesystem::path& folder);

}  // namespace qb::test
