#pragma once
// Command strings and the command queues of the lines. Every command for a panel (from the
// command windows, the exclusion, walk-test and multiple-command windows, the automatic
// actions, a terminal) is written as one fixed-width string and put into the command queue
// (`codaComandi`) of the line that serves the key; the command timer of the lines and the
// PAD and interface-bus dialogues later call PescaComando, which reads the string back and
// hands its fields to the line's sender.
//
//   "C" (panels of kinds other than 3, 5, 6), 10 or 18 characters:
//     1 "C" | 2-4 key | 5-6 code | 7-9 parameter | 10 "1"/"0" | 11-14 operator | 15-18 workstation
//   "H" (panel family, kinds 3, 5, 6), 12 or 20 characters:
//     1 "H" | 2-4 key | 5-6 code | 7-11 parameter | 12 "1"/"0" | 13-16 operator | 17-20 workstation
//   "T" (remote-control outputs), 24 characters:
//     1 "T" | 2-4 key | 5-7, 8-10, 11-13, 14-16 four values | 17-20 operator | 21-24 workstation
//   exclusion string (CodaEsclusioni only), 7 or 15 characters:
//     1-3 key | 4-6 zone | 7 "1"/"0" | 8-11 operator | 12-15 workstation
//
// A command whose key has no line, whose operator code is not four characters, or whose
// value does not fit its field is refused whole with a log entry: no string of a command is
// queued unless all of them are. The line queues grow rather than drop, so a command that
// was queued is never cut. A command whose line kind has no sender for it yet (HaMittente of
// lines/ComandiDiretti.h) is refused whole as well, with a log entry and a message to the
// operator: nothing is queued that would never leave.
//
// Commands reach the sender in the order they were queued: after a zone exclusion has been
// sent, the exclusions right behind it in the queue are sent at once, and the first command
// that is not one stays at the head of the queue for the next call.
//
// Zone exclusions picked on a map or a sensor pop-up wait in CodaEsclusioni and are turned
// into commands in batches by TimerEsclusioni, which runs only while some wait.
#include "lines/ComandiDiretti.h"
#include "platform/Coda.h"
#include "platform/Temporizzatore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace korb {

class Avvisi;
class CodeComandi;
class ComandiFamiglia;
class Configurazione;

// Command code of the zone exclusion, the one that is expanded.
inline constexpr int16_t ComandoEsclusione = 6;

// The "C" string (famiglia false) or the "H" string (famiglia true); nothing, logged with
// the routine's name, when a field does not fit or the operator code is not 4 characters.
std::optional<QByteArray> StringaComando(bool famiglia, int chiave, int codice, int32_t parametro, bool conOperatore,
                                         QByteArrayView operatore, int postazione);
// The "T" string; always with operator and workstation.
std::optional<QByteArray> StringaTelecomando(int chiave, const std::array<int, 4>& valori, QByteArrayView operatore,
                                             int postazione);
// The exclusion string.
std::optional<QByteArray> StringaEsclusione(int chiave, int zona, bool conOperatore, QByteArrayView operatore,
                                            int postazione);

struct CampiComando {
    char tipo = 0;                // 'C', 'H' or 'T'
    int16_t chiave = 0;
    int16_t codice = 0;           // C and H
    int32_t parametro = 0;        // C and H
    std::array<int16_t, 4> valori{};   // T
    bool conOperatore = false;    // always true for T
    QByteArray operatore;         // "" without operator
    int16_t postazione = 0;       // 0 without operator
};
// The fields of a command string; nothing when it is not one of the three layouts.
std::optional<CampiComando> LeggiStringaComando(QByteArrayView s);

struct CampiEsclusione {
    int16_t chiave = 0, zona = 0;
    bool conOperatore = false;
    QByteArray operatore;
    int16_t postazione = 0;
};
std::optional<CampiEsclusione> LeggiStringaEsclusione(QByteArrayView s);

// The senders of the lines, which turn a command into records by the kind of the key's line.
class MittenteComandi {
public:
    virtual ~MittenteComandi() = default;
    // Whether the key's line has a sender for commands of this form.
    virtual bool HaMittente(int16_t k, FormaComando forma) const = 0;
    // Why such a command cannot leave now, naming the line and station; "" when it can.
    virtual QString Ostacolo(int16_t k, FormaComando forma) const = 0;
    virtual void InviaComandoSettore(int16_t k, int16_t codice, int16_t parametro, bool conOperatore,
                                     const QByteArray& operatore, int16_t postazione) = 0;
    virtual void InviaComandoZona(int16_t k, int16_t f1, int16_t f2, int16_t f3, int16_t f4,
                                  const QByteArray& operatore, int16_t postazione) = 0;
    virtual void InviaComandoH(int16_t k, int16_t codice, int32_t parametro, bool conOperatore,
                               const QByteArray& operatore, int16_t postazione) = 0;
    virtual void InviaComandoMultiplo(int16_t k, const QByteArray& operatore, int16_t postazione) = 0;
};

// The senders of the lines: the command records of ComandiDiretti, and the panel-family
// commands of ComandiFamiglia.
class MittenteLinee : public MittenteComandi {
public:
    MittenteLinee(ComandiDiretti& diretti, ComandiFamiglia& famiglia) : diretti_(diretti), famiglia_(famiglia) {}
    bool HaMittente(int16_t k, FormaComando forma) const override;
    QString Ostacolo(int16_t k, FormaComando forma) const override;
    void InviaComandoSettore(int16_t k, int16_t codice, int16_t parametro, bool conOperatore,
                             const QByteArray& operatore, int16_t postazione) override;
    void InviaComandoZona(int16_t k, int16_t f1, int16_t f2, int16_t f3, int16_t f4, const QByteArray& operatore,
                          int16_t postazione) override;
    void InviaComandoH(int16_t k, int16_t codice, int32_t parametro, bool conOperatore, const QByteArray& operatore,
                       int16_t postazione) override;
    void InviaComandoMultiplo(int16_t k, const QByteArray& operatore, int16_t postazione) override;

private:
    ComandiDiretti& diretti_;
    ComandiFamiglia& famiglia_;
};

// What the queue asks of the zone-exclusion window.
class ServiziComandi {
public:
    virtual ~ServiziComandi() = default;
    // The item numbers of the selected rows of the zone-exclusion window's zone list, first
    // to last; the rows are deselected.
    virtual std::vector<int16_t> PrendiZoneSelezionate() = 0;
};

class ComandiInCoda {
public:
    struct Collegamenti {
        ServiziRicevitore& chiavi;          // the key table as the lines see it (line, panel)
        CodeComandi& code;                  // the lines' command queues
        MittenteComandi& mittente;
        const Configurazione& cfg;          // parameter 11: the exclusion timer's interval
        ServiziComandi& servizi;
        Avvisi& avvisi;                     // the message of a command refused
    };
    explicit ComandiInCoda(Collegamenti c);
    ComandiInCoda(const ComandiInCoda&) = delete;
    ComandiInCoda& operator=(const ComandiInCoda&) = delete;

    // Queues the strings of one command (a zone exclusion may become several); a negative
    // code is one already expanded. False (logged) when nothing was queued.
    bool NuovoComandoInCoda(int16_t k, int16_t codice, int32_t parametro, bool conOperatore = false,
                            QByteArrayView operatore = {}, int16_t postazione = 0);
    bool NuovoTelecomandoInCoda(int16_t k, int16_t v1, int16_t v2, int16_t v3, int16_t v4, QByteArrayView operatore,
                                int16_t postazione);
    // Takes the oldest command of the line and sends it; after a zone exclusion also the
    // exclusions that follow it.
    void PescaComando(int16_t linea);
    void PescaEsclusione(int16_t linea);

    // Queues one exclusion and starts TimerEsclusioni when it is stopped.
    bool NuovaEsclusioneInCoda(int16_t k, int16_t zona, bool conOperatore, QByteArrayView operatore, int16_t postazione);
    // Handler of TimerEsclusioni: every waiting exclusion becomes commands, a zone-0 command
    // opening each run of one key; then the timer stops.
    void ScaricaCodaEsclusioni();

    // Whether the key's line has a sender for the key's commands ("H" for a panel-family key,
    // "C" otherwise), or for commands of the form given. The command window disables what has none.
    bool HaMittente(int16_t k) const;
    bool HaMittente(int16_t k, FormaComando forma) const;
    // The same, where a command is given: without a sender the command is refused with a log
    // entry naming `routine` and the message TestoSenzaMittente to the operator.
    bool VerificaMittente(int16_t k, FormaComando forma, const char* routine, int16_t codice);

    // The message to the operator of a command refused for want of a sender.
    static constexpr int16_t TestoSenzaMittente = 1210;

    Coda CodaEsclusioni;
    Temporizzatore& TimerEsclusioni() { return timerEsclusioni_; }

private:
    // The key's line, 0 (logged) when the key or its line does not exist.
    int16_t lineaDi(int16_t k, const char* routine);
    bool famiglia(int16_t k) const;
    FormaComando forma(int16_t k) const { return famiglia(k) ? FormaComando::Famiglia : FormaComando::Settore; }
    bool aSettori(int16_t k) const;
    bool accoda(int16_t linea, const std::vector<std::optional<QByteArray>>& stringhe, int16_t k);

    Collegamenti c_;
    Temporizzatore timerEsclusioni_;
};

} // namespace korb
