// Messages of tavtool: problems, and failed file operations with their codes in words.
#include "tavtool/messages.h"

#include <cerrno>
#include <cstring>

#include "tavtool/exit_codes.h"

namespace {

std::string CodeInWords(IoResult code) {
    if (code == IoReadPastEnd)
        return "the file ends too early";
    // Directories, devices, FIFOs and sockets alike: only regular files are read.
    if (code == IoNotRegularFile)
        return "not a regular file";
    return std::strerror(IoCode(code));
}

} // namespace

void SayProblem(Output& err, std::string_view text) {
    err.Put("tavtool: ");
    err.Put(text);
    err.Put('\n');
    err.Drain();
}

int SayFileError(Output& err, std::string_view doing, const std::string& path, IoResult code) {
    SayProblem(err, std::string(doing) + " " + path + ": " + CodeInWords(code) + " (code " +
                        std::to_string(IoCode(code)) + ")");
    return ExitTrouble;
}

int FinishOutput(Output& out, Output& err, int code) {
    if (IoResult result = out.Flush(); result != IoOk)
        return SayFileError(err, "cannot write", "the output", result);
    return code;
}
