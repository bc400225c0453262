#pragma once
// The automatic rules of the field devices: the rule key of an event or a rule, the rule-key
// index every device kind keeps (AlberoAuto), and the still-active tests that decide whether
// a restore may switch a device off (StatoRegole), read over the key table, the panels on
// line, the keys' event state and the active-event list, as they stand when the event is
// dispatched. Nothing here writes any of them.
//
// A key is a fixed-width digit text: the event type in two digits, the panel in three, the
// sector in one and, but in the short key, the sensor in three; -1 is written as 0, so a rule
// with no sensor and a rule with any sensor are indexed alike.
#include "peripherals/Telecomando.h"

#include <QByteArray>
#include <cstdint>
#include <map>
#include <vector>

namespace korb {

class ListeEventi;
class ListePeriferiche;
class StatiChiavi;
class TabellaChiavi;

// Sensor value that leaves the sensor out of the key (the short key).
inline constexpr int16_t SensoreChiaveBreve = -2;

QByteArray GetChiaveAuto(int16_t TipoEvento, int16_t CodPeriferica, int16_t Settore, int16_t NumSensore);

// One node of a rule-key index: the device (its container's position and its number within
// it) whose rule gave the key, and the next node with the same key (-1 none).
struct NodoAuto {
    int16_t Indice = 0;
    int16_t Numero = 0;
    QByteArray ChiaveAuto;
    int16_t Seguente = -1;
};

// The rule-key index of one device kind. Nodes are numbered from 1 in insertion order; all
// nodes of one key lie on one chain of Seguente links from the first inserted, in insertion
// order. The first node of each key is found through an ordered map (by binary order of the
// key), so rules inserted in ascending key order cost no more to find than any other order.
// The index is rebuilt whole, never patched.
class AlberoAuto {
public:
    static constexpr int MaxNodi = INT16_MAX;

    int16_t NumNodi() const { return int16_t(nodi_.size()); }
    void Svuota();
    // Appends node n = NumNodi() + 1 with the key at the end of its key's chain. False (the
    // index unchanged) once it holds MaxNodi nodes.
    bool Aggiungi(int16_t Indice, int16_t Numero, const QByteArray& ChiaveAuto);
    // The first node of the key's chain, -1 when the key is not in the index.
    int16_t Trova(const QByteArray& ChiaveAuto) const;
    // Node n (1..NumNodi()).
    const NodoAuto& Nodo(int16_t n) const { return nodi_[size_t(n - 1)]; }

private:
    struct Catena {
        int16_t primo, ultimo;
    };
    std::vector<NodoAuto> nodi_;
    std::map<QByteArray, Catena> catene_;
};

// Where the still-active tests read; a source that is not there yet reads as nothing active.
struct FontiRegole {
    const TabellaChiavi* chiavi = nullptr;
    const ListePeriferiche* liste = nullptr;
    const StatiChiavi* stati = nullptr;
    const ListeEventi* eventi = nullptr;
    int16_t ServIdProprio = 0;
};

class StatoRegole {
public:
    explicit StatoRegole(const FontiRegole& f) : f_(f) {}

    // Whether key j's condition flag of event type T is set (12: and neither 13 nor 16;
    // 27, 28: any of the five auxiliary inputs); never for the other types.
    bool EventoAttivo(int16_t T, int16_t j) const;
    // Whether EventoAttivo holds on some key of this server.
    bool EventoAttivoServer(int16_t T) const;
    // Whether the condition of a rule of this server's panel P still holds: on the first key
    // of P that is the panel itself or its sector S, the active-event list holding sensor N of
    // type T (N above 0), else the key's flag of T.
    bool RegolaAttiva(int16_t T, int16_t P, int16_t S, int16_t N) const;
    // Whether one of the rules still holds: any panel through EventoAttivoServer, no panel
    // (-1) never, a panel through RegolaAttiva; deleted rules (-1) are skipped.
    bool RegoleAttive(const TabellaUno<RegolaAuto>& regole, int16_t NumRegole) const;

private:
    const FontiRegole& f_;
};

} // namespace korb
