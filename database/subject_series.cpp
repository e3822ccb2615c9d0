// One subject's series, in one pass over the live records.
#include "database/subject_series.h"

IoResult ReadSubjectSeries(BaseFile& base, int16_t last, std::string_view surname,
                           std::vector<SeriesExamination>& series) {
    return ScanSubjectSeries(base, last, surname, [&](int16_t n, BaseRecordSpan bytes) {
        series.push_back({n, DecodeBaseRecord(bytes)});
    });
}
