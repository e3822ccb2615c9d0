// The document backend on cairo and pango: pages kept as recordings, rendered as PDF, PNG or SVG.
#pragma once

#include "documents/document_backend.h"

// The backend, for a program's main to install.
const DocumentOps* CairoDocumentOps();

// The same backend as the shared library's entry point, for LoadDocumentBackend.
extern "C" const DocumentOps* TavDocumentBackend();
