/*
 * Runs a child program to its end, gathering its standard output, standard error and exit status.
 * Run_Ctl puts the control program's path and socket before the command and hands over to
 * Run_Program, which drains two pipes and then reaps the child.
 */
#include "tests/server/server_ctl.h"

#include "tests/server/child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

Ctl_Run Run_Ctl(const std::string& socket, const std::vector<std::string>& command)
{
    std::vector<std::string> args = {ZORVA_SERVER_CTL_PATH, "--socket", socket};
    args.insert(args.end(), command.begin(), command.end());
    return Run_Program(std::move(args));
}

Ctl_Run Run_Program(std::vector<std::string> args)
{
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = Start_Program(std::move(args), -1, out[1], err[1]);
    // While this process holds a write end, the reads below would never see end of file.
    close(out[1]);
    close(err[1]);
    Ctl_Run run;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0 && poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[i]->append(buffer, size_t(got));
            } else {
                close(fds[i].fd);
                // poll skips negative descriptors, so i still matches into[i].
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
