// The global examination record.
#include "shell/exam_state.h"

ExamStateRecord ExamState;
BaseFile ShellBase;
