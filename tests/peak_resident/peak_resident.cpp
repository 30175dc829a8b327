// peak_resident REPORT PROGRAM [ARGS...]
//
// Runs PROGRAM as a child of this small process, waits for it and writes the
// child's peak resident set size in kilobytes to the file REPORT; exits with
// the child's exit status, or 128 + the signal that ended it.
//
// The kernel's peak for a child also counts the memory of the process it was
// started from, up to the moment it starts the new program. A test program
// that holds megabytes of input would lend them to every child it starts;
// started from here, a child inherits only this program's few pages, so the
// figure is the child's own.
//
// Only the C library is used, so that those pages stay few.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: peak_resident REPORT PROGRAM [ARGS...]\n", stderr);
        return 125;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("peak_resident: fork");
        return 125;
    }
    if (child == 0) {
        execv(argv[2], argv + 2);
        std::perror("peak_resident: exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0)
        if (errno != EINTR) {
            std::perror("peak_resident: wait4");
            return 125;
        }
    std::FILE* report = std::fopen(argv[1], "w");
    if (report == nullptr || std::fprintf(report, "%ld\n", usage.ru_maxrss) < 0 || std::fclose(report) != 0) {
        std::perror("peak_resident: report");
        return 125;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
