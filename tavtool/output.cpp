// Writing buffered output out.
#include "tavtool/output.h"

#include <cerrno>
#include <iostream>
#include <streambuf>
#include <unistd.h>

#include "platform/file.h"
#include "platform/machine.h"

// Needs size to be at least used. Pointers from an earlier Room are invalid afterwards.
void Output::Grow(std::size_t size) {
    std::unique_ptr<char[]> larger(new char[size]);
    if (used > 0)
        std::memcpy(larger.get(), buffer.get(), used);
    buffer = std::move(larger);
    capacity = size;
}

IoResult Output::Flush() {
    if (fd < 0)
        return error;
    if (used > 0 && error == IoOk) {
        if (const int failure = WriteStandardStream(fd, buffer.get(), used); failure != 0)
            error = ResultOfErrno(failure);
    }
    used = 0;
    return error;
}

namespace {

// An unbuffered stream buffer over one standard stream: what is put goes out at once.
class StandardStreamBuffer : public std::streambuf {
  public:
    explicit StandardStreamBuffer(int target) : fd(target) {}

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return WriteStandardStream(fd, &byte, 1) == 0 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* bytes, std::streamsize size) override {
        return WriteStandardStream(fd, bytes, std::size_t(size)) == 0 ? size : 0;
    }

  private:
    int fd;
};

} // namespace

void RouteStandardStreams() {
    // Never destroyed: the streams are flushed after every static object is gone.
    static StandardStreamBuffer* const out = new StandardStreamBuffer(1);
    static StandardStreamBuffer* const err = new StandardStreamBuffer(2);
    std::cout.flush();
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
}
