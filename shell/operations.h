// The operations of the other subsystems that the main menu calls.
#pragma once

#include "database/base_file.h"
#include "screens/text_viewer.h"
#include "shell/current_examination.h"
#include "shell/manual_entry.h"
#include "shell/run_presenter.h"
#include "shell/subject_entry.h"
