/*
 * Takes snapshots from a process's /proc files, which read as 0 when the file or line is missing,
 * and counts send calls over a time span through a perf child, whose CSV output is parsed after
 * waiting for it.
 */
#include "process_figures.h"

#include "child_process.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

double Cpu_Seconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name may itself hold spaces and parentheses, so fields are counted from the last one.
    const size_t name_end = text.rfind(')');
    if (name_end == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(name_end + 2)); // after the command name
    std::string skip;
    // Skips fields 3 to 13; 14 and 15 are the user and system clock ticks.
    for (int i = 3; i < 14; ++i)
        fields >> skip;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / double(sysconf(_SC_CLK_TCK));
}

double Memory_Mib(pid_t pid, const std::string& key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // The colon makes the key match whole; the value is in kB, so 2048 gives 2.
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::atof(line.c_str() + key.size() + 1) / 1024.0;
    return 0;
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // With 200 values, 0.99 picks index 198; the cap keeps p = 1 inside the vector.
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

Datagram_Counter::Datagram_Counter(pid_t pid, double seconds, const std::string& folder, const std::string& name)
    : output(folder + "/" + name + ".csv")
{
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.3f", seconds);
    // The sleep ends the counting after the given seconds.
    process = std::make_unique<Child_Process>(
        std::vector<std::string>{"/usr/bin/perf", "stat", "-x", ",", "-o", output, "-e",
                                 "syscalls:sys_enter_sendmsg,syscalls:sys_enter_sendto", "-p", std::to_string(pid),
                                 "--", "sleep", duration},
        folder + "/" + name + ".log");
}

// Defined here because the header only declares Child_Process, which unique_ptr must see complete
// to delete.
Datagram_Counter::~Datagram_Counter() = default;

std::optional<double> Datagram_Counter::Sent()
{
    if (process->Wait(0) != 0)
        return std::nullopt;
    std::ifstream in(output);
    std::string line;
    double total = 0;
    int counted = 0;
    while (std::getline(in, line)) {
        if (line.find("syscalls:sys_enter_send") == std::string::npos)
            continue;
        char* end = nullptr;
        const double count = std::strtod(line.c_str(), &end);
        if (end == line.c_str())
            return std::nullopt; // "<not supported>" and the like
        total += count;
        ++counted;
    }
    // One line per event: a missing one would pass off a partial sum as the total.
    if (counted != 2)
        return std::nullopt;
    return total;
}
