#pragma once
// Zones disabled in the supervisor alone: nothing goes to the panel. A disabled zone stays
// listed as an event of type 32, and the duplicate filter then holds back its alarms 12 and
// 14; re-enabling ends the row ("R" 32) and emits type 33. The key counts its disabled zones
// (NumDisabilitate), and is in class 7 of the panel list while the count is above 0.
//
//   DisabilitaZona   zone 1..145 not yet disabled, no walk test on the key: "N" 32, its row
//   RiabilitaZona    a disabled zone (zone 0: every one, while any is): "R" 32, "N" 33, its row
//
// Both answer whether they acted, so that a window moves a zone only when it did. Single
// thread.
#include <QByteArrayView>
#include <cstdint>

namespace korb {

class FiltroListe;
class FlagChiavi;
class NotificheEventi;
class Orologio;
class RegistroEventi;
class StatiChiavi;

class DisabilitazioneZone {
public:
    struct Collegamenti {
        StatiChiavi& stati;
        FlagChiavi& flag;
        NotificheEventi& notifiche;
        FiltroListe& filtro;
        RegistroEventi& registro;
        const Orologio& orologio;
    };
    explicit DisabilitazioneZone(Collegamenti c) : c_(c) {}

    bool DisabilitaZona(int16_t chiave, int32_t zona);
    bool RiabilitaZona(int16_t chiave, int32_t zona);
    // The count goes down (to 0 for zone 0) and the rows of the zone (of every zone) end.
    void RipristinoDisabilitazione(int16_t chiave, int32_t zona);

private:
    Collegamenti c_;
};

} // namespace korb
