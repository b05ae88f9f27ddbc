// Tests that run part of themselves in a forked child, some of them as the
// unprivileged user nobody: root writes into any directory, so only nobody
// is stopped by missing permission bits when the tests run as root.
#pragma once

#include <functional>
#include <string>

namespace test {

// Runs `body` in a forked child and returns its exit status (-1 if killed).
int in_child(const std::function<int()>& body);
// Makes everything under `top` owned by nobody when running as root.
void give_to_nobody(const std::string& top);
// In a child: becomes nobody when running as root; false when that failed.
bool drop_root();

}  // namespace test
