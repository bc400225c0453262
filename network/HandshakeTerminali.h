#pragma once
// The server's end of the workstation handshake on a terminal ("TER") line, for the station
// whose link delivered the message:
//
//   104 link request  a station not allowed gets an empty panel list and 105; a second request
//                     while the first waits for its 114 gets nothing; otherwise the station is
//                     busy (occupato), nobody is logged in on it, and it gets 116
//   114 ready         a station not allowed gets an empty list and 105; on a server without
//                     operators a local station (not Remoto) gets 142 and its panel list and
//                     counts as logged in (logged once per login: Testo 541 and the station's ids);
//                     otherwise it must log in: 145
//
// Every answer is a service message with this workstation's ids, arguments 0 and no data. The
// other codes of the handshake, the link reports and the state requests, and every code on
// the other line kinds, are not handled here yet: they change nothing.
#include "network/ServiziRete.h"

namespace korb {

class ConfigurazioneLinee;
class LinkLinee;
class ListeTerminali;
class ServiziDiritti;
struct Schedino;

class HandshakeTerminali : public ServizioCollegamento {
public:
    struct Collegamenti {
        ConfigurazioneLinee& linee;
        LinkLinee& link;
        ListeTerminali& liste;            // the panel list of a station
        const ServiziDiritti& diritti;    // whether operators are defined
    };
    explicit HandshakeTerminali(Collegamenti c) : c_(c) {}

    Esito ComunicazioneCollegamento(int16_t linea, int16_t stazione, const MessaggioServizio& m) override;

private:
    bool rispondi(int16_t linea, int16_t stazione, int16_t codice);
    bool listaVuota(int16_t linea, int16_t stazione);
    Esito richiesta(int16_t linea, int16_t stazione, Schedino& S);
    Esito pronto(int16_t linea, int16_t stazione, Schedino& S);

    Collegamenti c_;
};

} // namespace korb
