#pragma once
// The handlers of what the network lines carry, one interface per range of service codes and
// per kind of message, which the network module calls (ComunicazioneDiServizio) and the
// subsystems that own each range implement. Every handler is given the line and the station
// whose link delivered the message (0: the line's own link, on MON lines): that station is
// the sender, and no handler finds it again by the ids of the header. A handler returns a
// failure when a step of it failed; the caller logs it, and nothing is answered for it.
#include "network/MessaggioServizio.h"
#include "platform/Esito.h"

#include <QByteArray>
#include <cstdint>

namespace korb {

// Codes 104..119, 121 and 122: the workstation handshake, the link reports of the link
// component, and the requests for the state of a panel.
class ServizioCollegamento {
public:
    virtual ~ServizioCollegamento() = default;
    virtual Esito ComunicazioneCollegamento(int16_t linea, int16_t stazione, const MessaggioServizio& m) = 0;
};

// Codes 401..406: the log lines of the link component.
class RegistroCollegamento {
public:
    virtual ~RegistroCollegamento() = default;
    virtual Esito RigaCollegamento(int16_t linea, int16_t stazione, const MessaggioServizio& m) = 0;
};

// Code 131: a text message between workstations.
class MessaggiTesto {
public:
    virtual ~MessaggiTesto() = default;
    virtual Esito RiceviTesto(int16_t linea, int16_t stazione, const MessaggioServizio& m) = 0;
};

// Codes 141..149: the login of a workstation's operator.
class LoginRete {
public:
    virtual ~LoginRete() = default;
    virtual Esito ComunicazioneLogin(int16_t codice, int16_t linea, int16_t stazione, int16_t servId, int16_t numero,
                                     const QByteArray& dati) = 0;
};

// Codes 300..399: the operator download.
class OperatoriRete {
public:
    virtual ~OperatoriRete() = default;
    virtual Esito RiceviOperatore(int16_t linea, int16_t stazione, const QByteArray& messaggio) = 0;
};

// Codes 200..299 and the "U" messages: the configuration download; the "L" messages: the panel
// lists a server sends.
class ConfigurazioneRete {
public:
    virtual ~ConfigurazioneRete() = default;
    virtual Esito RiceviConfigurazione(int16_t linea, int16_t stazione, const QByteArray& messaggio) = 0;
    virtual Esito ComunicazioneListaCentrali(int16_t linea, const QByteArray& messaggio) = 0;
};

// The command texts the terminals queued on a TER line.
class ComandiTerminali {
public:
    virtual ~ComandiTerminali() = default;
    virtual void PollTerminali(int16_t linea) = 0;
};

struct GestoriRete {
    ServizioCollegamento& collegamento;
    RegistroCollegamento& registro;
    MessaggiTesto& testi;
    LoginRete& login;
    OperatoriRete& operatori;
    ConfigurazioneRete& configurazione;
    ComandiTerminali& comandi;
};

} // namespace korb
