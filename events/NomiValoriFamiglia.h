#pragma once
// What the records of panel-family lines (TLV, TTV) carry past their fixed fields.
//
//  - An analog-value record ("V") becomes one report in CodaValoriAnalogici, which the
//    analog-value window shows one at a time:
//      1-3 key ("000") | 4-8 zone code ("00000") | 9-21 time "hh:mmDDMMYYYY" | 22.. the tail
//    (TLV records carry the current time, TTV records the panel's). Nothing else happens.
//  - The tail of any other record is the panel's own name of the zone the event concerns.
//    It names a sensor of a slot (never a plain zone) whose description is empty: sensor n of
//    module m of line l of slot s (the module's list grows to n when shorter), or direct
//    input n (1..8) of slot s. A sensor that has a name keeps it. The sensor is stored in the
//    panel's database, the panel gets a new change stamp in Modifica.mdb, the total list takes
//    both, and a workstation that announces changed panels announces it.
//
// The name is the panel's text: control characters become blanks, blanks around it go, and
// it is cut to MassimoNomeZona characters; a name that had to be cleaned is logged. When the
// sensor cannot be stored the panel in memory stays as its file (logged); when only the stamp
// cannot be stored, memory and the total list keep the stamp the file holds.
#include "events/DecodificaEventi.h"

#include <QByteArrayView>
#include <QString>

namespace korb {

class AnnunciPeriferiche;
class Coda;
class DatabasePeriferiche;
class ListePeriferiche;
class TabellaChiavi;

inline constexpr int MassimoNomeZona = 50;

// The zone name of a tail; `pulito` false when it had control characters or was too long.
QString NomeZonaDaCoda(QByteArrayView coda, bool* pulito = nullptr);

class NomiValoriFamiglia : public ServiziDecodifica {
public:
    struct Collegamenti {
        Coda& valori;                    // CodaValoriAnalogici
        const TabellaChiavi& chiavi;
        ListePeriferiche& liste;         // the panel on line and the total list
        DatabasePeriferiche& database;   // the panel databases and the change stamps
        AnnunciPeriferiche& annunci;
    };
    explicit NomiValoriFamiglia(Collegamenti c) : c_(c) {}

    void ValoreAnalogico(int16_t chiave, const EventoTLV& record) override;
    void NomeZona(int16_t chiave, const EventoTLV& record) override;

private:
    Collegamenti c_;
};

} // namespace korb
