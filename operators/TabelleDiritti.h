#pragma once
// The command classes and the access rights as data: the caption text of each in the
// operator settings window, whether that window shows the right, and what the right governs
// in the main window (menu items by object name, toolbar buttons by position). The log-in
// enables the menu items and buttons by this table; rights that govern nothing are still
// stored, edited where shown, and sent in the operator download.
#include "base/ServiziDiritti.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace korb {

struct ClasseComando {
    int16_t classe;
    int16_t testo;   // caption
};

inline constexpr std::array<ClasseComando, NumClassiComando> ClassiComando{{
    {0, 283},   // command buttons 4, 5, 7, 15, 16, 17; zone exclusion and inclusion from the pop-ups
    {1, 284},   // command button 0; multiple command 1
    {2, 285},   // command buttons 1, 2, 3, 6; multiple commands 2, 3, 4, 7
    {3, 286},   // command buttons 13, 14; the remote controls
    {4, 359},   // command button 11
    {5, 358},   // command button 12
    {6, 605},   // showing a camera; the camera icons' picture
    {7, 606},   // sent to the video client
    {8, 607},   // sent to the video client
}};

struct DirittoAccessoVoce {
    int16_t diritto;
    int16_t testo;                           // caption of its check box
    bool mostrato;                           // shown in the operator settings window
    std::array<std::string_view, 5> voci;    // main-menu items it enables ("" unused)
    int16_t bottone;                         // toolbar button it enables, 0 for none
};

inline constexpr std::array<DirittoAccessoVoce, NumDirittiAccesso> DirittiAccesso{{
    {0, 301, true, {"mnuImpostaOperatori"}, 1},
    {1, 302, true, {"mnuImpostaPeriferiche"}, 3},   // and the store buttons of the sectors and slot windows
    {2, 303, true, {"mnuEventi"}, 0},
    {3, 468, false, {}, 0},
    {4, 305, true, {}, 0},
    {5, 306, true, {"mnuUscita"}, 0},
    {6, 307, true, {"mnuImpostaStampanti"}, 0},     // and changes in the printer settings
    {7, 395, false, {}, 0},
    {8, 291, true, {"MnuCollegamento"}, 0},
    {9, 430, true, {"mnuImpostaSensori", "MnuIcone", "mnuMappaPannello", "mnuMappaIcone", "MnuDimensione"}, 0},
    {10, 519, false, {}, 15},
    {11, 117, true, {"mnuTerminali"}, 0},
    {12, 363, true, {"relaymnu"}, 0},
    {13, 366, true, {}, 0},                          // the buttons of the relay panel
    {14, 373, true, {"mnuElencoPeriferiche"}, 0},
    {15, 376, true, {"mnuElencoOperatori"}, 0},
    {16, 95, true, {"mnuImpostaVersione"}, 0},
    {17, 431, true, {"Mappamnu"}, 0},
    {18, 274, true, {"MnuRicerca"}, 0},
    {19, 495, true, {"mnuArchAuto"}, 0},
    {20, 359, false, {}, 0},
    {21, 358, false, {}, 0},
    {22, 566, true, {"MnuVerbali"}, 0},
    {23, 574, true, {"VideoCameramnu"}, 0},
    {24, 576, true, {"VideoTapeMnu"}, 0},
    {25, 595, false, {}, 0},
}};

} // namespace korb
