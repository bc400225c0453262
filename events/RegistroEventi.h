#pragma once
// The rows the event engine appends to the events table: decoded panel events (RegEvento),
// commands sent to panels (RegComandoOperatore, RegComandoSettore) and the walk-test start
// and end rows. Rows go through ScrittoreEventi (the events database of the archive), which
// retries a locked file and keeps a row it cannot store yet, in order, for a later retry.
//
// Key-based rows take the key's panel number and sector and the ServId of its panel record
// in ListaPerOnLine. Events decoded on a MON line are archived by the server that relays
// them, so they write nothing here. Slave servers and local terminals (roles 2 and 3) write
// none of these rows, and so keep none waiting: the server that owns the panels archives
// them in the file they share, and a second writer would store each twice. The current
// operator's code comes from a callable ("0000", nobody, without one).
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace korb {

class ListePeriferiche;
class Orologio;
class ScrittoreEventi;
class TabellaChiavi;
class VistaLineeTipi;
struct RigaEvento;

// The event type archived for a command code 1..17 (0 for the codes without one); nothing for
// codes outside 1..17, which are never archived.
std::optional<int16_t> TipoEventoComando(int16_t comando);
// The event type archived for a remote-control command letter ("A" 25, "B" 24, "D" 26, else 0).
int16_t TipoEventoLettera(int16_t lettera);

class RegistroEventi {
public:
    using OperatoreCorrente = std::function<QString()>;

    // `eventi` null: the rows are refused with a log entry.
    RegistroEventi(const TabellaChiavi& chiavi, const ListePeriferiche& liste, const VistaLineeTipi& linee,
                   ScrittoreEventi* eventi, const Orologio& orologio, OperatoreCorrente operatore = {});

    // A decoded panel event, with the time and date of its own time text.
    void RegEvento(QByteArrayView ora, int16_t k, int16_t tipo, int32_t zona);
    // A command sent to a panel: only on servers and remote terminals.
    void RegComandoOperatore(int16_t k, int16_t comando, int32_t zona, const QString& operatore, int16_t postazione);
    // A remote-control command; the letter arrives as its character code.
    void RegComandoSettore(int16_t k, int16_t lettera, int32_t zona, int16_t stato, const QString& operatore,
                           int16_t postazione);
    void RegInizioTest(int16_t k);
    void RegFineTest(int16_t k);

private:
    // Whether this workstation's role archives the rows of these writers.
    bool archivia() const;
    // The row of key k with its panel's fields; nothing (logged) for no key.
    std::optional<RigaEvento> rigaChiave(int16_t k, int32_t zona, const char* routine) const;
    void scrivi(const RigaEvento& riga, const char* routine);
    void oraCorrente(RigaEvento& riga) const;
    QString operatoreCorrente() const;

    const TabellaChiavi& chiavi_;
    const ListePeriferiche& liste_;
    const VistaLineeTipi& linee_;
    ScrittoreEventi* eventi_;
    const Orologio& orologio_;
    OperatoreCorrente operatore_;
};

} // namespace korb
