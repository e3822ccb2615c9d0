// The operations of the other subsystems that the main menu calls.
#pragma once

#include "browser/browse_base.h"
#include "database/base_file.h"
#include "scoring/report.h"
#include "scoring/results_screen.h"
#include "scoring/text_viewer.h"
#include "shell/manual_entry.h"
#include "shell/run_presenter.h"
#include "shell/subject_entry.h"
