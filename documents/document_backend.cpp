// The installed document backend, and the shared library it is loaded from on demand.
#include "documents/document_backend.h"

#ifndef _WIN32
#include <climits>
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

// Keeps one backend table for the whole program and passes every document call through it. The
// table is either handed over by the program's main or fetched from a shared library on the first
// request. The forwarding functions use it without a null check, so a backend must be in place
// before a document is opened, rendered or asked about its fonts.
const DocumentOps* Installed = nullptr;

#ifndef _WIN32
// The backend's library once loaded, never closed.
void* LoadedLibrary = nullptr;

// The backend's library and its one entry point, beside the programs.
constexpr const char* BackendLibrary = "libtavdocuments.so";
constexpr const char* BackendEntry = "TavDocumentBackend";

std::string ProgramFolder() {
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string program(path, std::size_t(length));
    // The slash stays on, so a file name can be appended directly: "/opt/x/prog" gives "/opt/x/".
    return program.substr(0, program.rfind('/') + 1);
}
#endif

} // namespace

void InstallDocumentBackend(const DocumentOps* ops) {
    Installed = ops;
}

const DocumentOps* DocumentBackend() {
    return Installed;
}

bool LoadDocumentBackend() {
    if (Installed != nullptr)
        return true;
#ifdef _WIN32
    return false;
#else
    const std::string folder = ProgramFolder();
    if (folder.empty())
        return false;
    // A full path keeps dlopen from searching the system's library folders; RTLD_NOW makes an
    // unresolved symbol fail here, not in the middle of drawing.
    void* library = dlopen((folder + BackendLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    using Entry = const DocumentOps* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(library, BackendEntry));
    // On failure this stays null, so a later call tries again.
    Installed = entry != nullptr ? entry() : nullptr;
    if (Installed == nullptr) {
        dlclose(library);
        return false;
    }
    // Kept loaded to the end: the backend's font caches live in it.
    LoadedLibrary = library;
    return true;
#endif
}

// A document never opened has no state and needs no backend. One that was opened is closed through
// the table installed at that moment, which must be the one that opened it.
Document::~Document() {
    if (state != nullptr)
        Installed->close(state);
}

void OpenDocument(Document& document, double widthPt, double heightPt, DocumentFormat format) {
    document.state = Installed->open(widthPt, heightPt, format, document.canvas);
}

int DocumentPageCount(const Document& document) {
    return Installed->pageCount(document.state);
}

std::string RenderDocument(Document& document, DocumentFormat format, int dpi, int page,
                           std::string& bytes) {
    return Installed->render(document.state, format, dpi, page, bytes);
}

// Ask this before PrintDocument, which calls print unchecked.
bool DocumentBackendPrints() {
    return Installed != nullptr && Installed->print != nullptr;
}

int PrintDocument(Document& document, bool& noPrinter) {
    return Installed->print(document.state, noPrinter);
}

std::string MissingDocumentFont() {
    return Installed->missingFont();
}
