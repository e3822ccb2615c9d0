// The document backend on Windows: pages kept as a list of drawings, measured by the DejaVu
// fonts shipped beside the programs, rendered as PDF by libharu, as PNG and on the printer by
// GDI.
#pragma once

#include "documents/document_backend.h"

// The backend, for a program's main to install.
const DocumentOps* Win32DocumentOps();

// The same backend as the DLL's entry point, for LoadDocumentBackend.
extern "C" const DocumentOps* TavDocumentBackend();
