/*
 * Forks so that a test body can give up root for good while the parent keeps its own rights and
 * only reads back an exit status.
 */
#include "support/child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

int test::in_child(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void test::give_to_nobody(const std::string& top) {
    if (geteuid() != 0) return;
    ASSERT_EQ(lchown(top.c_str(), kNobody, kNobody), 0);
    for (auto& entry : std::filesystem::recursive_directory_iterator(top))
        ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0);
}

bool test::drop_root() {
    if (geteuid() != 0) return true;
    // The group goes first, because after setuid the process may no longer change it.
    return setgid(kNobody) == 0 && setuid(kNobody) == 0;
}
