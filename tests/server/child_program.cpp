#include "tests/server/child_program.h"

#include <stdexcept>

#include <unistd.h>

pid_t Start_Program(std::vector<std::string> args, int input, int output, int error)
{
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid > 0)
        return pid;
    const int wanted[3] = {input, output, error};
    for (int fd = 0; fd < 3; ++fd)
        if (wanted[fd] >= 0)
            dup2(wanted[fd], fd);
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}
