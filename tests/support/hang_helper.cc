// A child that hangs, for the test of the subprocess harness's deadline: it
// prints one line, then sleeps for ten minutes with its output still open.

#include <chrono>
#include <cstdio>
#include <thread>

int main() {
  (void)std::puts("hanging");
  (void)std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::minutes(10));
}
