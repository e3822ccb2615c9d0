// Process end and child programs.
#include "platform/program.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/machine.h"

extern char** environ;

void HaltProgram(int exitCode) {
    if (Machine.shutdown)
        Machine.shutdown();
    std::exit(exitCode);
}

int RunChildProgram(const std::string& path) {
    if (Machine.suspend)
        Machine.suspend();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t child = 0;
    int error = posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ);
    if (error == 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (Machine.resume)
        Machine.resume();
    return error;
}
