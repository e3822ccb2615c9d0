// The global examination record.
#include "common/exam_state.h"

ExamStateRecord ExamState;
