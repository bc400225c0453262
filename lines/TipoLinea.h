#pragma once
// The kind of a line: the three-letter code of its `tipo` in Links.mdb's Config, read once when
// the lines are loaded (ConfigurazioneLinee::LoadSeriali). The code is taken as stored: "PAL"
// is a receiver-bus line, while "pal" or " PAL" is a text no kind has, Sconosciuto, which no
// handler serves. The text itself stays in the line record for the windows and the row.
//
// Code that acts by kind switches over the enum without a default, so that a new kind makes
// the compiler name every place that must handle it.
#include <QLatin1String>
#include <QString>
#include <cstdint>

namespace korb {

enum class TipoLinea : uint8_t {
    Sconosciuto,   // any other text
    PAL,           // panels behind a receiver on a polled serial bus
    SCH,           // interface-card serial bus
    PAD,           // panels called through an X.28 PAD
    DIR,           // one panel behind the direct-link component
    TLV,           // panel-family panels behind their link component
    TCP,           // panels over TCP/IP, one network link per station
    TTV,           // panel-family panels over TCP/IP
    TER,           // this server's terminal workstations
    MON,           // this workstation's link to its server
    REL,           // relays
    TLC,           // cameras
    CMD,           // video tape recorders
};
// The last kind of the enum (TipoLineaDaTesto reads the codes up to it); a kind added after
// it takes its place here.
constexpr TipoLinea UltimoTipoLinea = TipoLinea::CMD;

// The kind of a stored code, compared as stored; Sconosciuto for any other text.
TipoLinea TipoLineaDaTesto(const QString& testo);
// The code of a kind ("PAL", ...); the empty text for Sconosciuto.
QLatin1String NomeTipoLinea(TipoLinea tipo);

// Lines served by the network link component: TCP, TTV, TER and MON.
bool LineaDiRete(TipoLinea tipo);
// Device lines, which only start their device services and are never opened or ticked:
// REL, TLC and CMD.
bool LineaDispositivo(TipoLinea tipo);

} // namespace korb
