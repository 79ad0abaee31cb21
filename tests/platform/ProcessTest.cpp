// What the process has run out of, told when a start fails because of it; work done beside
// the program's own thread.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "support/Apart.h"

namespace qb::test {
namespace {

TEST(ExhaustedResource, SaysTooManyOpenFilesOnlyWhenTheDescriptorsAreGone) {
  EXPECT_EQ(ExhaustedResource(8), "");
  // A child with every descriptor its limit allows taken but two.
  const Apart run = RunApart([] {
    constexpr rlim_t kFewDescriptors = 256;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return std::string("no limit");
    limit.rlim_cur = std::min(limit.rlim_cur, kFewDescriptors);
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return std::string("no new limit");
    std::vector<int> taken;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) taken.push_back(fd);
    if (errno != EMFILE || taken.size() < 2) return std::string("the descriptors did not run out");
    ::close(taken.back());
    taken.pop_back();
    ::close(taken.back());
    taken.pop_back();
    return ExhaustedResource(8) + "|" + ExhaustedResource(1);
  });
  ASSERT_EQ(run.How, Apart::End::Returned);
  EXPECT_EQ(run.Text, std::string(std::strerror(EMFILE)) + "|");
}

// SDL sets the whole locale again while a window opens; work begun before must not see it.
TEST(AnswerBeside, TheWorkKeepsTheLocaleOfItsStartWhateverTheProgramSetsMeanwhile) {
  const Apart run = RunApart([] {
    if (!std::setlocale(LC_CTYPE, "C")) return std::string("no C locale");
    std::promise<void> changed;
    std::shared_future<void> moved = changed.get_future().share();
    std::future<bool> answer = AnswerBeside([moved] {
      moved.wait();
      return MB_CUR_MAX == 1;  // the C locale's characters are single bytes, UTF-8's are not
    });
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) return std::string("no C.UTF-8 locale");
    changed.set_value();
    const std::string work = answer.get() ? "kept" : "moved with the program";
    return work + (MB_CUR_MAX > 1 ? "|the program's changed" : "|the program's unchanged");
  });
  ASSERT_EQ(run.How, Apart::End::Returned);
  EXPECT_EQ(run.Text, "kept|the program's changed");
}

}  // namespace
}  // namespace qb::test
