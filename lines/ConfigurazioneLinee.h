#pragma once
// The lines and stations of this workstation and its own identity, loaded at start-up from
// Links.mdb (see SchemaLinks.h) into `Seriali` and `WKS`, which live for the whole run. The
// editing windows work on a copy made by CopiaListaSeriali and copy back what they change.
// Of Links.mdb only `Controls`, `terminals` and the FiltroEventi column of `Schedini` are
// written here; every routine opens the file itself and closes it before it returns.
//
// A workstation code is ServId * 100 + workstation number; lines, stations and WKS keep it
// split in IdHi (the ServId) and IdLo (the number).
//
// Failures: each routine goes on past a failing statement or a bad row and logs once, with
// its own text, when anything failed ("Error loading serial settings", ...). A value that is
// not what its column holds (text in a number column, a number beyond 16 bits, Null) is read
// as the classic number rule reads it (0 when nothing fits), logged with its table, row and
// column, and the rest of the rows still loads. Writers return false when nothing or not all
// was stored, so that the windows can say so.
#include "base/TabellaUno.h"
#include "lines/TipoLinea.h"
#include "peripherals/PerTerminale.h"
#include "platform/Database.h"
#include "platform/Esito.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace korb {

class clsLinkRete;
class clsLinkTalvane;
class Impostazioni;

// One station of a line; a new one holds the defaults that ClearSchedino sets.
struct Schedino {
    int16_t CodPeriferica = 0;                 // panel bound to the station, 0 = free
    std::array<int16_t, 9> chiavi{};           // key index per subunit 0..8, 0 = none
    QString Descrizione;
    int16_t IdSeriale = 0;
    int16_t IdScheda = 0;                      // board code; on "TER" lines the terminal's workstation code
    QString IndPAD = QStringLiteral("11111111");   // X.25 address called for the station
    int16_t IdHi = 0;
    int16_t IdLo = 0;
    std::array<int16_t, 4> SA{255, 255, 255, 255};   // IP address parts
    QString IP = QStringLiteral("255.255.255.255");
    int16_t porta = 1001;
    int16_t Remoto = 0;
    int16_t abilitato = -1;
    int16_t connesso = 0;
    int16_t stato = 0;
    int16_t occupato = 0;
    int16_t timeout = 10;
    int16_t numPerTerminale = 0;
    TabellaUno<PerTerminale> listaPerTerminale;   // entries 1..numPerTerminale are in use
    int16_t operatoreLoggato = 0;
    QString codOperatore;
    QString pwdOperatore;
    QString FiltroEventi = QStringLiteral("1");   // one character per event type, "1" = forwarded
    int16_t richiesto = 0;
    int16_t aggiornato = 0;
    QString timbro = QStringLiteral("00:0000000000");   // hh:mm, then DD, MM, YYYY
    int16_t livello = 0;
    int16_t conferma = 0;
    QString MK;                                // the station key, in clear
    std::shared_ptr<clsLinkRete> linkRete;     // "TCP", "TTV" and "TER" stations
};

// One line.
struct Seriale {
    int16_t IdSeriale = 0;
    QString tipo;                              // the kind's code as stored ("PAL", "SCH", ...), shown as it is
    TipoLinea tipoLinea = TipoLinea::Sconosciuto;   // the kind, read from `tipo` at load
    QString Descrizione;
    int16_t Porta = 0;                         // serial port; on "MON" lines the server's workstation code
    QString Baude;
    QString Parita;
    QString DataBit;
    QString StopBit;
    int16_t abilitata = 0;
    int16_t Remoto = 0;
    int16_t modificata = 0;
    int16_t loginInCorso = 0;
    int16_t inCodaLogin = 0;
    // The operator of a "MON" line's session is added by the workstation network.
    int16_t connessa = 0;
    int16_t loggata = 0;
    int16_t hs1 = 0;
    int16_t hs2 = 0;
    int16_t livello = 0;
    int16_t conferma = 0;
    QString MK;                                // the line key, in clear
    int16_t TimeOut = 0;
    int16_t IdHi = 0;
    int16_t IdLo = 0;
    std::array<int16_t, 4> MA{};               // IP address parts
    QString IP;
    TabellaUno<Schedino> schedini;
    int16_t numSchedini = 0;
    int16_t perifInRicezione = 0;
    std::shared_ptr<clsLinkTalvane> linkTalvane;
    std::shared_ptr<clsLinkRete> linkRete;     // "MON" lines

    // A line built in memory: the kind and its code.
    void ImpostaTipo(TipoLinea t) {
        tipoLinea = t;
        tipo = NomeTipoLinea(t);
    }
};

// This workstation.
struct ConfigWKS {
    QString Descrizione;
    QString DBPath;            // data folder ending in "/", or empty
    int16_t IdWKS = 0;
    int16_t IdHi = 0;
    int16_t IdLo = 0;
    QString PercorsoDbServer;  // this server's panel database, set at start-up
    int16_t tipoWKS = 0;       // 0 stand-alone, 1 server, 2 slave server, 3 local terminal, 4 remote terminal
    int16_t livello = 0;
    int16_t conferma = 0;
    QString MK;                // the workstation key, in clear
};

// Resets a station to its defaults; the operator fields, livello, conferma, MK and the link
// are kept, and the assignment list is cut to one empty entry.
void ClearSchedino(Schedino& S);
// Copies a station's configuration, binding, state flags and assignments; not the operator
// fields, richiesto, aggiornato, timbro, livello, conferma, MK or the link.
void CopiaSchedino(const Schedino& sorgente, Schedino& destinazione);
// Makes `destinazione` a copy of the line table with its stations, without the lines' run-time
// flags, livello, conferma, MK and links.
void CopiaListaSeriali(const TabellaUno<Seriale>& sorgente, TabellaUno<Seriale>& destinazione);

class ConfigurazioneLinee {
public:
    ConfigurazioneLinee(QString PercorsoConfig, const Impostazioni& impostazioni);
    ConfigurazioneLinee(const ConfigurazioneLinee&) = delete;
    ConfigurazioneLinee& operator=(const ConfigurazioneLinee&) = delete;

    TabellaUno<Seriale> Seriali;
    ConfigWKS WKS;
    int16_t NumSeriali() const { return int16_t(Seriali.Num()); }

    QString PercorsoFile() const;
    // Opens Links.mdb, adding what its schema lacks; warns once when others may read the file.
    Esito ApriLinks(Database& db);

    // Loaders, in start-up order: LoadCfgWKS, LoadSeriali (which ends with LoadCfgWKS),
    // LoadSchedini, AllocaSchedini. Each returns true when everything was read.
    bool LoadCfgWKS();
    bool LoadSeriali();
    bool LoadSchedini();
    // Gives "PAL" and "SCH" lines 31 fresh stations and "DIR" lines one, numbered from 1,
    // replacing whatever was loaded for them.
    void AllocaSchedini();

    // The Controls row of panel (ServId, CodPeriferica): station `schedino` of line `linea`,
    // or unbound when `linea` is 0 or less. A line or station that does not exist writes nothing.
    bool SaveControlsLinks(int16_t ServId, int16_t CodPeriferica, int linea, int schedino);
    // Replaces the whole of `terminals` with the assignments of the stations of line `linea`,
    // in one transaction: a failure leaves the table as it was.
    bool SaveTerminalsLinks(int linea);
    // Writes the station's FiltroEventi into its Schedini row (by IdSeriale and IdScheda).
    bool SaveFiltroEventi(const Schedino& S);
    bool DelControlsLinks(int16_t IdSeriale);
    // A deleted panel: its rows of `Controls` and `terminals`, in one transaction (a failure,
    // logged as "Error DelPeriferica", leaves both tables as they were).
    Esito DelPerifericaLinks(int16_t ServId, int16_t CodPeriferica);
    bool DelTerminalsLinks();
    bool DelTerminalsLinksScheda(int16_t idscheda);

    // Texts naming lines, stations, servers, terminals and this workstation.
    QString GetDescrSeriale(int linea) const;
    QString GetDescrSerialeMON(int linea) const;
    QString GetDescrSchedinoTCP(int linea, int schedino) const;
    QString GetDescrServer(int16_t ServId) const;
    QString GetDescrTerminale(int16_t IdHi, int16_t IdLo) const;
    QString GetTitoloWKS() const;

private:
    bool eseguiLinks(const QString& testo, const QString& sql, const Parametri& parametri);

    QString PercorsoConfig_;
    const Impostazioni& impostazioni_;
    bool avvisoPermessi_ = false;
};

} // namespace korb
