#pragma once
// The printers: 1 events, 2 archive results, 3 lists and data sheets. One process-wide
// instance, initialised by start-up.
//
// Each printer's destination is its setting `Stampante<n>` (see Impostazioni.h):
//   "printer:<name>"  a system printer: fixed-pitch font, 80 columns, a new page at each form
//                     feed or when the page is full;
//   "file:<path>"     text appended, one printed line per line (a relative path lies in the
//                     data folder; a form feed is written as a line of its own);
//   empty             no printer.
// A destination that cannot be used (no printer, a file that cannot be written, a system
// printer that is not installed) makes the printer not ready; the failure is logged once
// with message 22 and the printer number, and again only after the printer has worked.
//
// A job is Apri, any number of Riga, Chiudi. Riga composes the printed line as the classic
// Print with Tab(c) did: column 0 continues right after what was last written, column c
// starts the text at column c (1-based), on a new line when the line already reaches past it.
#include "platform/Esito.h"
#include "platform/Impostazioni.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <array>
#include <cstdint>
#include <memory>

namespace korb {

class FrmImpostaStampanti;
class LavoroStampa;

class Stampa {
public:
    static constexpr int16_t NumStampanti = 3;

    static Stampa& istanza();
    Stampa();
    ~Stampa();

    // Reads the printer settings from cfg.MDB of `PercorsoConfig` (defaults without it);
    // the data folder is the configuration folder until ImpostaCartellaDati says otherwise.
    void Init(const QString& PercorsoConfig);
    void ImpostaCartellaDati(const QString& cartella) { cartellaDati_ = cartella; }
    // Replaces the settings read by Init (an owner that already holds them, or a test).
    void ImpostaImpostazioni(const Impostazioni& impostazioni);

    // pronta = -1 when printer n is ready and a job is open on it (a job already open goes
    // on), else 0. n = -1 only asks whether the event printer can print now: no job is opened
    // and no Chiudi follows.
    void Apri(int16_t n, int16_t& pronta);
    // -1 when printing on printer n is possible now, else 0.
    int16_t Disponibile(int16_t n) const;
    // Writes `testo` from `colonna` (0 = where the line stands) on the current line of the
    // open job; fineRiga non-zero ends the line after it. Without an open job nothing is
    // printed and the misuse is logged (once until the next Apri).
    void Riga(int16_t n, int16_t colonna, const QString& testo, int16_t fineRiga);
    // Ends the job: an unfinished line is printed, then the job goes to its destination.
    void Chiudi(int16_t n);

    // Shows the settings window of the three printers without waiting; the destinations can be
    // changed only when `diritto` is non-zero. Returns the window (the one already open, if any).
    // `prepara` is given the window once made, before it is first shown (its owner, its place).
    FrmImpostaStampanti* ImpostaStampanti(int16_t diritto, const std::function<void(QWidget&)>& prepara = {});

    // The destination text of printer n, and its change by the settings window: applied at
    // once and stored in cfg.MDB; the error says when it could not be stored.
    QString Destinazione(int16_t n) const;
    Esito CambiaDestinazione(int16_t n, const QString& destinazione);

private:
    struct Stato {
        std::unique_ptr<LavoroStampa> lavoro;
        QString riga;                 // the line being composed
        bool segnalata = false;       // the not-ready failure has been logged
        bool rigaSenzaLavoro = false; // a Riga without a job has been logged
    };
    Stato* stato(int16_t n);
    std::unique_ptr<LavoroStampa> creaLavoro(int16_t n) const;
    void segnala(Stato& s, int16_t n);
    static void emetti(Stato& s);

    std::array<Stato, NumStampanti> stati_;
    Impostazioni impostazioni_;
    QString percorsoConfig_;
    QString cartellaDati_;
    QString fileCfg_;
    QPointer<FrmImpostaStampanti> finestra_;
};

} // namespace korb
