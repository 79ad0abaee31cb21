// What the process has run out of, told when a start fails because of it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

}  // namespace
}  // namespace qb::test
