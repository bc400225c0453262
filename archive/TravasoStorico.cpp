/*
 * Moves old events into the history and closes the history into dated archives, either on request
 * or when a scheduled date is reached. A transfer counts the rows due, makes sure the history can
 * take them, moves them in one transaction and compacts the events database. A new archive is
 * started only after a transfer that returned true, so that the closed file includes the latest
 * rows. Both jobs set their next date in the shared schedule even when they fail.
 */
#include "archive/TravasoStorico.h"

#include "archive/DatabaseEventi.h"
#include "archive/LavoriArchivio.h"
#include "archive/OperazioniDb.h"
#include "archive/StoricoAutomatico.h"
#include "base/RegErrore.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/Schema.h"
#include "platform/Testi.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace korb {

namespace {

// The events table's columns, by name, as both files have them.
QString Colonne() {
    // The list is used on both sides of the insertion, so the two files may hold their columns in
    // a different order. It reads the first table of the schema, which must remain the events
    // table.
    const Schema s = DatabaseEventi::schema();
    QStringList c;
    for (const SchemaCampo& f : s.tabelle.front().campi) c << NomeSql(f.nome);
    return c.join(QStringLiteral(", "));
}

void rimuovi(const QString& file) {
    // The journal goes with its database: SQLite could take one left behind for the unfinished
    // transaction of a later file of the same name.
    for (const char* suffisso : {"", "-journal"}) QFile::remove(file + QLatin1String(suffisso));
}

} // namespace

TravasoStorico::StatoStorico TravasoStorico::StatoDelloStorico() const {
    const QString file = c_.operazioni.percorso(FileStorico);
    if (!QFileInfo::exists(file)) return StatoStorico::Assente;
    Database db;
    Recordset rs;
    Esito e = db.apri(file, Durata::CartellaDati, nullptr, OperazioniDb::AttesaBloccoMs);
    // The table is looked for before the count, so that a file without it is reported by that
    // reason. Such a file is Illeggibile and not Assente, because a missing history is built anew,
    // which would replace the content of this one.
    if (e.ok() && db.colonne(DatabaseEventi::Tabella).isEmpty())
        e = Esito::errore(codici::DatabaseNonValido, QStringLiteral("no table %1").arg(DatabaseEventi::Tabella));
    if (e.ok()) e = rs.apriSnapshot(db, QStringLiteral("SELECT count(*) AS n FROM eventi"));
    if (!e.ok()) {
        RegErrore(0, 0, e.numero, QStringLiteral("ErroreApriStorico: %1: %2").arg(file, e.descrizione));
        return StatoStorico::Illeggibile;
    }
    return rs.lungo(QStringLiteral("n")) == 0 ? StatoStorico::Vuoto : StatoStorico::Pronto;
}

bool TravasoStorico::storicoDaScratch() {
    OperazioniDb& op = c_.operazioni;
    // The order protects the history: it is written only by the last copy, once the scratch file
    // has been emptied and compacted. A failure in an earlier step ends the chain with storico.mdb
    // untouched.
    return op.CopiaDb(DatabaseEventi::NomeFile, FileScratch) && op.DelEventiDbs(FileScratch, CondizioneEventi::Tutti()) &&
           op.CompattaDb(FileScratch) && op.CopiaDb(FileScratch, FileStorico);
}

// Gives the number of rows due, 0 when there is none and -1 when the count failed. The caller goes
// on only above 0, so no history is prepared for an empty transfer.
qint64 TravasoStorico::daTravasare(QDate ultimo) const {
    const CondizioneEventi c = CondizioneEventi::FinoAl(ultimo);
    Database db;
    Recordset rs;
    Esito e = db.apri(c_.operazioni.percorso(DatabaseEventi::NomeFile), Durata::CartellaDati, nullptr,
                      OperazioniDb::AttesaBloccoMs);
    if (e.ok()) e = rs.apriSnapshot(db, QStringLiteral("SELECT count(*) AS n FROM eventi WHERE ") + c.dove(), c.parametri());
    if (!e.ok()) {
        RegErrore(0, 0, e.numero, QStringLiteral("errore travasa: %1").arg(e.descrizione));
        return -1;
    }
    return rs.valore(QStringLiteral("n")).toLongLong();
}

qint64 TravasoStorico::travasa(QDate ultimo) {
    const CondizioneEventi c = CondizioneEventi::FinoAl(ultimo);
    const QString colonne = Colonne();
    Database db;
    Esito e = db.apri(c_.operazioni.percorso(DatabaseEventi::NomeFile), Durata::CartellaDati, nullptr,
                      OperazioniDb::AttesaBloccoMs);
    if (e.ok()) e = db.esegui(QStringLiteral("ATTACH DATABASE ? AS storico"), {c_.operazioni.percorso(FileStorico)});
    // Both settings come before the transaction, since SQLite does not change them inside one. The
    // rollback journal is needed because in WAL mode a commit over attached files is atomic for
    // each file but not for the set.
    if (e.ok()) e = db.esegui(QStringLiteral("PRAGMA storico.synchronous = FULL"));
    if (e.ok()) e = db.esegui(QStringLiteral("PRAGMA storico.journal_mode = DELETE"));
    bool inTransazione = false;
    // Remembers that the transaction was really begun, so that an error in the opening, the
    // attachment or the settings does not lead to a rollback of nothing.
    if (e.ok()) inTransazione = (e = db.iniziaTransazione()).ok();
    if (e.ok())
        e = db.esegui(QStringLiteral("INSERT INTO storico.eventi (%1) SELECT %1 FROM main.eventi WHERE %2").arg(colonne, c.dove()),
                      c.parametri());
    qint64 spostate = 0;
    if (e.ok()) {
        Recordset rs;
        // Read before the deletion, which would replace the count of rows inserted with its own.
        e = rs.apriSnapshot(db, QStringLiteral("SELECT changes() AS n"));
        if (e.ok()) spostate = rs.valore(QStringLiteral("n")).toLongLong();
    }
    // The same condition and the same day as the insertion, so the rows removed are those just
    // appended.
    if (e.ok()) e = db.esegui(QStringLiteral("DELETE FROM main.eventi WHERE ") + c.dove(), c.parametri());
    if (e.ok()) e = db.confermaTransazione();
    if (!e.ok()) {
        if (inTransazione) db.annullaTransazione();
        RegErrore(0, 0, e.numero, QStringLiteral("errore travasa: %1").arg(e.descrizione));
        return -1;
    }
    // The rows are already committed here, so the outcome of the detachment does not change the
    // result.
    db.esegui(QStringLiteral("DETACH DATABASE storico"));
    return spostate;
}

bool TravasoStorico::travasaeventi(QDate taglio) {
    // The cut day itself stays in the events database: with a cut of 1 April, rows dated up to 31
    // March are moved.
    const QDate ultimo = taglio.addDays(-1);
    AvanzamentoLavoro& a = c_.avanzamento;
    OperazioniDb& op = c_.operazioni;
    bool risultato = false;

    c_.eventi.ChiudiDbEventi();
    a.Inizia(Testi::istanza().Testo(507));
    a.AvanzaStato(10);

    const qint64 n = daTravasare(ultimo);
    if (n > 0) {
        a.AvanzaStato(10);
        const StatoStorico s = StatoDelloStorico();
        bool pronto = s == StatoStorico::Pronto;
        // An unreadable history leaves pronto false and is not rebuilt, so nothing is moved and
        // its content is kept.
        if (s == StatoStorico::Assente || s == StatoStorico::Vuoto) pronto = storicoDaScratch();
        a.AvanzaStato(20);
        if (pronto && travasa(ultimo) >= 0) {
            a.AvanzaStato(30);
            risultato = op.CompattaDb(DatabaseEventi::NomeFile);
        } else if (s == StatoStorico::Illeggibile) {
            RegErrore(0, 0, codici::DatabaseNonValido,
                      QStringLiteral("errore travasaeventi: %1 cannot be opened, nothing moved").arg(FileStorico));
        }
    }

    a.AvanzaStato(10);
    rimuovi(op.percorso(FileScratch));
    a.AvanzaStato(10);
    // Advanced after a failure too; otherwise the automatic check would find the same date due and
    // repeat the whole job at its next call.
    c_.storico.Dati.DataProssimoTrasferimento = c_.storico.ProssimoTrasferimento(c_.storico.Dati.PeriodoTrasferimento);
    if (!c_.eventi.apreAdOgniScrittura()) {
        const Esito e = c_.eventi.ApriDbEventi();
        if (!e.ok()) RegErrore(0, 0, e.numero, QStringLiteral("errore travasaeventi"));
    }
    a.AvanzaStato(100);
    a.Termina();
    return risultato;
}

bool TravasoStorico::CreaNuovoStorico(QDate giorno) {
    AvanzamentoLavoro& a = c_.avanzamento;
    OperazioniDb& op = c_.operazioni;
    bool risultato = false;
    a.Inizia(Testi::istanza().Testo(506));
    a.AvanzaStato(25);
    // A new file only: a second archive of the same day takes the next free name.
    const QString archivio = NomeArchivioChiuso(op.PercorsoDb(), giorno.addDays(-1));
    // The history is emptied only after its copy has succeeded, as the copy then holds the only
    // other set of those rows. For a creation date of 1 January 2025 the archive is 31122024.mdb.
    if (QFileInfo::exists(op.percorso(FileStorico)) && op.CopiaDb(FileStorico, archivio, true)) {
        a.AvanzaStato(25);
        if (op.DelEventiDbs(FileStorico, CondizioneEventi::Tutti())) {
            a.AvanzaStato(25);
            risultato = op.CompattaDb(FileStorico);
        }
    } else if (!QFileInfo::exists(op.percorso(FileStorico))) {
        RegErrore(0, 0, codici::PercorsoNonValido, QStringLiteral("CreaNuovoStorico: %1 is missing, no new archive").arg(FileStorico));
    }
    c_.storico.Dati.DataProssimaCreazione = c_.storico.ProssimaCreazione(c_.storico.Dati.PeriodoCreazione);
    a.Termina();
    return risultato;
}

void TravasoStorico::TravasaOra() { travasaeventi(c_.storico.Oggi()); }

void TravasoStorico::CreaStoricoOra() {
    const QDate oggi = c_.storico.Oggi();
    // False also means that there was nothing to move, and then no new archive is started.
    if (travasaeventi(oggi)) CreaNuovoStorico(oggi);
}

void TravasoStorico::ControllaArchivioAuto() {
    DatiStorico& d = c_.storico.Dati;
    if (!d.Automatico) return;
    const QDate oggi = c_.storico.Oggi();
    // Creation is tested first because it includes a transfer, which also advances the transfer
    // date; when both fall on 1 April the events are moved once. The cut is the date due and not
    // today: if the check runs on 3 April, the events of 1 to 3 April stay.
    if (d.DataProssimaCreazione.isValid() && oggi >= d.DataProssimaCreazione) {
        const QDate giorno = d.DataProssimaCreazione;
        if (travasaeventi(giorno)) CreaNuovoStorico(giorno);
    } else if (d.DataProssimoTrasferimento.isValid() && oggi >= d.DataProssimoTrasferimento) {
        travasaeventi(d.DataProssimoTrasferimento);
    }
}

} // namespace korb
