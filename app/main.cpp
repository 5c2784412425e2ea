/*
 * Passes the arguments after argv[0] to RunGame and returns its exit code.
 */
#include <string>
#include <vector>

#include "app/GameRunner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return plonq::RunGame(args);
}
