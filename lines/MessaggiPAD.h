#pragma once
// The PAD's service-signal texts: signal k (1..28) is recognised when the text received
// between "[" and "]" equals text k. The texts belong to the PAD and network in use, so they
// are site data, stored in PAD.MDB of the data folder, table MessaggiPAD, one text per row in
// table (rowid) order, column MessaggioPAD (text or Null). A text that is missing stays
// "11111111", which the framer never collects, so it never matches.
//
// Loading logs a text that the framer can never collect (a digit, a lower-case letter, a "]"
// inside it, any byte other than a blank or "A".."\\"), naming its row, since its signal could
// never be recognised. A missing PAD.MDB is never created here: the set-up tool writes it.
#include "base/TabellaUno.h"
#include "platform/Esito.h"
#include "platform/Schema.h"

#include <QByteArray>
#include <QString>

namespace korb {

class Configurazione;

class MessaggiServizioPAD {
public:
    static inline const QString NomeFile = QStringLiteral("PAD.MDB");
    static inline const QString Tabella = QStringLiteral("MessaggiPAD");
    static inline const QString Campo = QStringLiteral("MessaggioPAD");
    static constexpr int NumMessaggi = 28;
    static inline const QByteArray TestoAssente = QByteArrayLiteral("11111111");

    static Schema schema();

    // The data folder is cfg.PercorsoDb at the time of each call; `cfg` outlives this.
    explicit MessaggiServizioPAD(const Configurazione& cfg);

    // Sets the 28 texts to "11111111", then fills them from the rows in order (a Null row
    // leaves its text). An empty table logs "PAD.mdb empty!"; any other failure
    // "Error loading PAD mdb". The last error, if any.
    Esito LoadMessaggiPAD();
    // Writes text k into row k for k = 1..28 (rows missing are added), in one transaction: a
    // failure logs "error saving PAD messages" and leaves the file as it was.
    Esito SaveMessaggiPAD();

    // Whether the framer can deliver "[" + text + "]" as it stands.
    static bool Ricevibile(QByteArrayView testo);

    TabellaUno<QByteArray> MessaggiPAD;   // 1..28

private:
    QString percorso() const;

    const Configurazione& cfg_;
};

} // namespace korb
