// Process end and child programs.
#include "platform/program.h"

#include <cerrno>
#include <csignal>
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
    // The child starts with every signal at its default and none blocked.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    int error = posix_spawn(&child, path.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (error == 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (Machine.resume)
        Machine.resume();
    return error;
}
