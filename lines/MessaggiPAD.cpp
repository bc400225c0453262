/*
 * Keeps the service-signal texts in a 1-based table in memory and moves them to and from the
 * database, one text per row. Loading first fills the table with the placeholder and then
 * overwrites it row by row, so a failure part-way leaves a mixture of read texts and placeholders.
 * Saving pairs text and row by position alone, inside one transaction. Both open the database for
 * the single call and close it again.
 */
#include "lines/MessaggiPAD.h"

#include "base/Configurazione.h"
#include "base/RegErrore.h"
#include "base/UpdateRecordset.h"
#include "lines/LettorePAD.h"
#include "platform/Database.h"
#include "platform/Log.h"
#include "platform/Recordset.h"

namespace korb {

Schema MessaggiServizioPAD::schema() { return {{{Tabella, {{Campo, TipoCampo::Testo}}, {}}}}; }

MessaggiServizioPAD::MessaggiServizioPAD(const Configurazione& cfg) : cfg_(cfg) {
    MessaggiPAD.ridimensiona(NumMessaggi);
    for (QByteArray& t : MessaggiPAD) t = TestoAssente;
}

QString MessaggiServizioPAD::percorso() const { return TrovaFile(cfg_.PercorsoDb, NomeFile); }

bool MessaggiServizioPAD::Ricevibile(QByteArrayView testo) {
    // The 2 is for the "[" and "]" around the text, which count towards the same collection limit.
    // An empty text passes both tests.
    if (testo.size() + 2 > LettorePAD::LimiteRaccolta) return false;
    for (char c : testo) {
        const int b = uint8_t(c);
        if (b != ' ' && (b < 65 || b > 92)) return false;   // "]" (93) would end the signal early
    }
    return true;
}

Esito MessaggiServizioPAD::LoadMessaggiPAD() {
    MessaggiPAD.ridimensiona(NumMessaggi);
    for (QByteArray& t : MessaggiPAD) t = TestoAssente;

    Passi p(QStringLiteral("Error loading PAD mdb"));
    static const Schema s = schema();
    Database db;
    Recordset rs;
    p.passo([&] { return db.apri(percorso(), Durata::CartellaDati, &s); });
    if (db.aperto())
        p.passo([&] { return rs.apriSnapshot(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(NomeSql(Campo), NomeSql(Tabella))); });
    if (rs.aperto() && rs.RecordCount() == 0) {
        RegErrore(0, 0, p.ultimo().numero, QStringLiteral("PAD.mdb empty!"));
        return {};
    }
    if (rs.aperto()) {
        rs.MoveFirst();
        // Rows past the 28th are ignored; with fewer rows, the remaining texts keep the
        // placeholder.
        for (int k = 1; k <= NumMessaggi && !rs.Eof(); ++k, rs.MoveNext()) {
            p.passo([&] {
                if (rs.valore(Campo).isNull()) return;
                MessaggiPAD[k] = rs.bytes(Campo);
                // A text that fails this check is logged but stays in the table.
                if (!Ricevibile(MessaggiPAD[k]))
                    RegErrore(0, 0, 0, QStringLiteral("PAD.mdb: the text of signal %1 (\"%2\") can never be received: "
                                                      "only blanks and the codes 65 to 92 (\"A\"..\"\\\") can be")
                                           .arg(k)
                                           .arg(Leggibile(MessaggiPAD[k], 64)));
            });
        }
    }
    rs.chiudi();
    db.chiudi();
    return p.ultimo();
}

Esito MessaggiServizioPAD::SaveMessaggiPAD() {
    Passi p(QStringLiteral("error saving PAD messages"));
    static const Schema s = schema();
    Database db;
    Recordset rs;
    bool scritto = p.passo([&] { return db.apri(percorso(), Durata::CartellaDati, &s); }) &&
                   p.passo([&] { return db.iniziaTransazione(); });
    if (!scritto) return p.ultimo();
    scritto = p.passo([&] { return rs.apriDynaset(db, Tabella); });
    // Rows present before the save. The count is not updated as rows are added: with 20 rows,
    // texts 1 to 20 edit and 21 to 28 append.
    const int righe = rs.RecordCount();
    for (int k = 1; scritto && k <= NumMessaggi; ++k) {
        scritto = p.passo([&] {
            Esito e;
            if (k <= righe) {
                // The k-th row, counting from the first (rows added go after the existing ones).
                rs.MoveFirst();
                for (int i = 1; i < k; ++i) rs.MoveNext();
                e = rs.Edit();
            } else {
                e = rs.AddNew();
            }
            if (e.ok()) e = rs.imposta(Campo, QString::fromLatin1(MessaggiPAD.valore(k, "SaveMessaggiPAD")));
            if (e.ok() && !UpdateRecordset(rs))
                e = Esito::errore(codici::RecordBloccato, QStringLiteral("row %1 not stored").arg(k));
            // Drops the pending edit or new row; returning the error then ends the loop and leads
            // to the rollback below.
            if (!e.ok()) rs.CancelUpdate();
            return e;
        });
    }
    rs.chiudi();
    if (scritto) scritto = p.passo([&] { return db.confermaTransazione(); });
    if (!scritto) db.annullaTransazione();
    db.chiudi();
    return p.ultimo();
}

} // namespace korb
