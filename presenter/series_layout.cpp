// Labels of the marks and names of the portrait files.
#include "presenter/series_layout.h"

#include "presenter/texts.h"

std::string_view MarkLabel(PortraitMark mark) {
    switch (mark) {
    case PortraitMark::Liked:
        return LabelLiked;
    case PortraitMark::Disliked:
        return LabelDisliked;
    case PortraitMark::None:
        break;
    }
    return LabelNone;
}

std::string PortraitFileName(int series, int position) {
    std::string name = "r00.pcx";
    name[1] = char('0' + series);
    name[2] = char('0' + position);
    return name;
}
