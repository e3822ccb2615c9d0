// The presenter's texts: the instructions, the error screen, the labels and the console messages.
#pragma once

#include <string_view>

#include "common/cp866.h"
#include "common/presenter_messages.h"

// The two instruction lines under the pictures.
inline constexpr std::string_view InstructionLine1 =
    " Поставьте у двух более нравящихся портретов \"ДА\", а у двух наименее "_cp;
inline constexpr std::string_view InstructionLine2 =
    "нравящихся \"НЕТ\". Пользуйтесь стрелками и пробелом,следующая картинка- End"_cp;

// The button that ends a series as End does, shown once the subject has used a pointer.
inline constexpr std::string_view NextButtonLabel = "ДАЛЕЕ"_cp;

// The error screen of a selection other than two liked and two disliked.
inline constexpr std::string_view ErrorLine1 = "Необходимо ввести"_cp;
inline constexpr std::string_view ErrorLine2 = "два \"ДА\" и два \"НЕТ\""_cp;

// The labels of the three marks, three characters each: none, liked, disliked.
inline constexpr std::string_view LabelNone = "  -"_cp;
inline constexpr std::string_view LabelLiked = " ДА"_cp;
inline constexpr std::string_view LabelDisliked = "НЕТ"_cp;

// The tablet's page. The instruction in the words of a touch screen; the reminder is the
// error screen's two lines.
inline constexpr std::string_view TabletTitle = "Портреты"_cp;
inline constexpr std::string_view TabletInstruction =
    "Отметьте два портрета, которые нравятся вам больше всех, словом \"ДА\", и два, "
    "которые нравятся меньше всех, словом \"НЕТ\". Касание портрета меняет его отметку. "
    "Затем нажмите ДАЛЕЕ."_cp;
inline constexpr std::string_view TabletReconnecting =
    "Нет связи с программой теста. Соединяюсь снова..."_cp;
inline constexpr std::string_view TabletFinished =
    "Тест закончен. Спасибо! Верните планшет экзаменатору."_cp;
// Refusals: a code that is not this test's (or no more), and a second device.
inline constexpr std::string_view TabletWrongCode =
    "Этот адрес не действует. Попросите экзаменатора показать адрес теста заново."_cp;
inline constexpr std::string_view TabletOtherDevice =
    "Тест уже открыт на другом устройстве. Его можно пройти только на одном планшете."_cp;
