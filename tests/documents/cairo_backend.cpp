// The document tests draw through the cairo backend, installed as tavtool's main does.
#include "documents/cairo/cairo_documents.h"

namespace {

[[maybe_unused]] const bool Installed = (InstallDocumentBackend(CairoDocumentOps()), true);

} // namespace
