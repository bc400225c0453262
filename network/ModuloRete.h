#pragma once
// The module of the workstation network. Built so far: the server's side of its terminals on
// the terminal ("TER") lines: the service messages those lines receive, dispatched by code to
// the handler of each range, the first steps of the handshake (a terminal's link request and
// its ready message), and the terminal assignment and event filter windows, registered with
// the main menu. It provides the lines' side of the network (ReteLinee): it serves TER lines;
// monitoring ("MON") lines, which need the workstation's end of the handshake and the panel
// lists, are not served yet and stay closed. The handlers of the other ranges (link log lines,
// text messages, logins, the operator and configuration downloads, the terminals' commands)
// are given to it: stand-ins until they are built.
#include "base/Modulo.h"
#include "lines/ServiziLinee.h"
#include "network/ServiziRete.h"

#include <functional>
#include <memory>
#include <optional>

namespace korb {

class AssegnazioneTerminali;
class ComunicazioneServizio;
class HandshakeTerminali;
class ModuloBase;
class ModuloLinee;
class ModuloPeriferiche;
class RegistroFinestre;
class ServiziDiritti;
class frmTerminali;

class ModuloRete : public Modulo, public ReteLinee {
public:
    // The handlers of the ranges this module does not build.
    struct Gestori {
        RegistroCollegamento& registro;
        MessaggiTesto& testi;
        LoginRete& login;
        OperatoriRete& operatori;
        ConfigurazioneRete& configurazione;
        ComandiTerminali& comandi;
    };
    struct Collegamenti {
        ModuloBase& base;                  // the event-type names
        ModuloLinee& linee;                // lines, stations, links and the terminals' lists
        ModuloPeriferiche& periferiche;    // the panels the terminals may get
        const ServiziDiritti& diritti;     // whether operators are defined
        Gestori gestori;
        RegistroFinestre& registro;
        std::function<void()> abilitaPrincipale;   // the main window enabled again
    };

    ModuloRete();
    ~ModuloRete() override;
    ModuloRete(const ModuloRete&) = delete;
    ModuloRete& operator=(const ModuloRete&) = delete;

    // Registers the terminal assignment window with the main menu.
    void Collega(Collegamenti c);
    // Start-up step, once the lines and their links exist: the dispatch of service messages
    // and the handshake.
    void CreaServizi();

    // The terminal assignment window, made on first use; nullptr before the lines exist.
    frmTerminali* FinestraTerminali();

    bool ProntoChiusura() override { return true; }
    // ReteLinee
    bool ServizioRete(TipoLinea tipo) const override { return tipo == TipoLinea::TER; }
    void ComunicazioneDiServizio(int16_t linea, int16_t stazione, const QByteArray& messaggio) override;
    void ComunicazioneListaCentrali(int16_t linea, const QByteArray& messaggio) override;
    void RiceviConfigurazione(int16_t linea, int16_t stazione, const QByteArray& messaggio) override;
    void PollTerminali(int16_t linea) override;

    std::unique_ptr<HandshakeTerminali> handshake;
    std::unique_ptr<ComunicazioneServizio> servizio;
    std::unique_ptr<AssegnazioneTerminali> assegnazione;

private:
    std::optional<Collegamenti> c_;
    std::unique_ptr<frmTerminali> frmTerminali_;
};

} // namespace korb
