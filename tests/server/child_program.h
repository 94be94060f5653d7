#pragma once
// A program started for a test with the given descriptors as its standard input, output and
// error (-1: the test's own); the test's other descriptors are close-on-exec.
#include <string>
#include <vector>

#include <sys/types.h>

// args[0] is the program's path. Throws when it cannot fork.
pid_t Start_Program(std::vector<std::string> args, int input, int output, int error);
