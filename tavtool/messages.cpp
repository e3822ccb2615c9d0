// Messages of tavtool: problems, and failed file operations with their codes in words.
#include "tavtool/messages.h"

#include "platform/file.h"
#include "tavtool/exit_codes.h"
#include "tavtool/shown_text.h"
#include "tavtool/translation.h"

namespace {

std::string CodeInWords(IoResult code) {
    if (code == IoReadPastEnd)
        return Tr("the file ends too early");
    // Directories, devices, FIFOs and sockets alike: only regular files are read.
    if (code == IoNotRegularFile)
        return Tr("not a regular file");
    if (code == IoForeignLink)
        return Tr("a link of another user, not followed");
    if (code == IoInUse)
        return Tr("open in another program, so it cannot be replaced; nothing was changed");
    return SystemErrorText(code);
}

} // namespace

void SayProblem(Output& err, std::string_view text) {
    err.Put("tavtool: ");
    // Whatever a message echoes, no control code of it reaches the terminal.
    err.Put(WithoutControls(text));
    err.Put('\n');
    err.Drain();
}

int SayFileError(Output& err, std::string_view doing, const std::string& path, IoResult code) {
    SayProblem(err,
               Format(Tr("%s %s: %s (code %s)"), doing, path, CodeInWords(code), IoCode(code)));
    return ExitTrouble;
}

int FinishOutput(Output& out, Output& err, int code) {
    if (IoResult result = out.Flush(); result != IoOk)
        return SayFileError(err, Tr("cannot write"), Tr("the output"), result);
    return code;
}
