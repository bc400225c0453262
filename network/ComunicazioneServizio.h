#pragma once
// The dispatch of the service messages ("Q") a network line receives, by code, to the handler
// of each range (ServiziRete.h), with the station whose link delivered the message:
//
//   104..119   TER, MON, TCP, TTV   the handshake and the link reports
//   121        TER                  a terminal asks for the state of a panel
//   122        any                  the state was answered
//   131        any                  a text message
//   141..149   any                  the login of an operator
//   200..299   any                  the configuration download (the handler checks the kind)
//   300..399   any                  the operator download
//   401..406   any                  the log lines of the link component
//
// Any other code, a code on a line kind the table does not name, and a message that is not a
// service message change nothing. A handler that fails is logged once, as "error
// ComunicazioneDiServizio", after the message was handled to the end; no message is ever
// answered with an error.
#include "network/ServiziRete.h"

#include <QByteArray>
#include <cstdint>

namespace korb {

class ConfigurazioneLinee;

class ComunicazioneServizio {
public:
    ComunicazioneServizio(const ConfigurazioneLinee& linee, GestoriRete gestori) : linee_(linee), g_(gestori) {}

    void ComunicazioneDiServizio(int16_t linea, int16_t stazione, const QByteArray& messaggio);

private:
    const ConfigurazioneLinee& linee_;
    GestoriRete g_;
};

} // namespace korb
